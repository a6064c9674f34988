/*
 * Stands in for the program's dialogs and clock during tests. TScriptedDialogs records each text
 * it is asked to show and answers from the Answers queue, then from DefaultAnswer. AskWithdrawable
 * runs the test's WhileAsked callback as though a question were open, and Withdraw can cancel the
 * question during that callback. TTestFixture installs these dialogs and a counter that returns
 * the static Now, and seeds the random generator. It builds and destroys the windows at most once
 * each, tracked by m_windows.
 */
#include "common/Fixture.h"

#include "common/ProgramStart.h"

#include "board/UQuadrivo.h"
#include "board/USudokuApp.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QFile>
#include <QHeaderView>
#include <QTreeWidget>

// Five seconds in nanoseconds. Tests add to it to move the program's clock.
int64_t TTestFixture::Now = 5000000000LL;

int TScriptedDialogs::MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    Shown.push_back({text, type, buttons});
    return nextAnswer();
}

// Each call uses up one queued answer. Once the queue is empty, every call returns DefaultAnswer.
int TScriptedDialogs::nextAnswer()
{
    if (Answers.empty())
        return DefaultAnswer;
    const int a = Answers.front();
    Answers.pop_front();
    return a;
}

int TScriptedDialogs::AskWithdrawable(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    Shown.push_back({text, type, buttons});
    m_open = true;
    m_withdrawn = false;
    if (WhileAsked) {
        // The callback is moved out and cleared before it runs, so a question asked inside it does
        // not run it again.
        const std::function<void()> meanwhile = std::move(WhileAsked);
        WhileAsked = nullptr;
        meanwhile();
    }
    m_open = false;
    // The answer queued for it is used up either way.
    const int answer = nextAnswer();
    if (!m_withdrawn)
        return answer;
    Withdrawn << text;
    // A withdrawn question returns mrNone, and its text goes to Withdrawn.
    return mrNone;
}

void TScriptedDialogs::Withdraw()
{
    // Does nothing unless an AskWithdrawable is open.
    if (m_open)
        m_withdrawn = true;
}

QString TScriptedDialogs::SaveFileName(QWidget *, const QString &, const QString &, const QString &, const QString &)
{
    return NextFileName;
}

QString TScriptedDialogs::OpenFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return NextFileName;
}

QString TScriptedDialogs::Directory(QWidget *, const QString &, const QString &)
{
    return NextFileName;
}

bool TScriptedDialogs::ChooseColor(QWidget *, QColor &color)
{
    // When not confirmed, color is left untouched and the call returns false.
    if (!ColorConfirmed)
        return false;
    color = NextColor;
    return true;
}

void TScriptedDialogs::Reset()
{
    Shown.clear();
    Answers.clear();
    DefaultAnswer = mrOk;
    WhileAsked = nullptr;
    Withdrawn.clear();
    NextFileName.clear();
    NextColor = QColor();
    ColorConfirmed = false;
    m_open = false;
    m_withdrawn = false;
}

QStringList TScriptedDialogs::Texts() const
{
    QStringList out;
    for (const TShown &s : Shown)
        out << s.Text;
    return out;
}

QColor PaintedCellColour(QTreeWidget *view, int row, int column)
{
    const QTreeWidgetItem *item = view->topLevelItem(row);
    if (!item)
        return QColor();
    // The grab is in device pixels, so logical coordinates are scaled by the ratio. A column at
    // 100 with width 80 gives x 140, which is read at 280 when the ratio is 2.
    const QImage screen = view->viewport()->grab().toImage();
    const QRect cell = view->visualItemRect(item);
    const int x = view->header()->sectionViewportPosition(column) + view->header()->sectionSize(column) / 2;
    const qreal dpr = screen.devicePixelRatio();
    return screen.pixelColor(qRound(x * dpr), qRound(cell.center().y() * dpr));
}

TTestFixture::TTestFixture()
{
    ReloadSudokuEnv();
    RegForget();
    InstallDialogService(&Dialogs);
    // Reads Now on each call, so changing Now moves the program's counter.
    SetPerfCounterSource([] { return Now; });
    RandSeed(12345);
}

TTestFixture::~TTestFixture()
{
    DestroyWindows();
    // The folder goes with the fixture: nothing may be written there later.
    RegForget();
    InstallDialogService(nullptr);
    SetPerfCounterSource(nullptr);
}

void TTestFixture::StartProgram()
{
    // Written before the windows exist, so start-up finds the terms already accepted.
    RegWriteInteger(QStringLiteral("Disclaimer"), 1);
    CreateWindows();
    RunStartupTo(kStartScreenStep);
}

void TTestFixture::CreateWindows()
{
    if (m_windows)
        return;
    CreateSudokuWindows();
    m_windows = true;
}

void TTestFixture::DestroyWindows()
{
    if (!m_windows)
        return;
    DestroySudokuWindows();
    m_windows = false;
}

void TTestFixture::RunStartupTo(int step)
{
    RunStartup(step);
}

void TTestFixture::ClearSettings()
{
    RegForget();
    QFile::remove(SettingsFilePath());
}

void TTestFixture::FreshStart(bool acceptedTerms, const std::function<void()> &beforeWindows)
{
    DestroyWindows();
    ClearSettings();
    if (acceptedTerms)
        RegWriteInteger(QStringLiteral("Disclaimer"), 1);
    if (beforeWindows)
        beforeWindows();
    // Texts shown while tearing down and clearing do not count against the test.
    Dialogs.Shown.clear();
    CreateWindows();
}

void TTestFixture::BeginTest()
{
    Dialogs.Reset();
    if (Form1)
        Form1->HelpCursor = 0;
}

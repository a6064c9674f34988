/*
 * Provides the trace window, a debug log of timed lines, and the free functions TraceCat and
 * TraceLine that the rest of the program calls to write to it through the global Trace. Each
 * traced line carries the microseconds since the previous one. Category checkboxes filter which
 * lines TraceCat lets through. While the window is visible, a timer repeatedly fills a small
 * status list from the main window and the web form, and can dump board grids, solver grids, ghost
 * cells or player data into the log. The timer runs only while the window is shown: hiding it
 * stops the timer, and showing it again starts it.
 */
#include "board/ULog.h"

#include "board/UQuadrivo.h"
#include "net/UWebForm.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QEvent>
#include <QVBoxLayout>

// Stays null until a trace window is created and assigned; until then the two free functions below
// do nothing.
TTrace *Trace = nullptr;

// Routes a line through the category filter of the trace window, if there is one.
void TraceCat(int category, const QString &text)
{
    if (Trace)
        Trace->TraceCat(category, text);
}

void TraceLine(const QString &text)
{
    if (Trace)
        Trace->TraceLine(text);
}

TTrace::TTrace(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Trace"));
    resize(854, 753);

    Panel1 = new TPanel(this);
    Panel1->setFixedHeight(209);
    Panel2 = new TPanel(Panel1);
    Panel2->setGeometry(0, 0, 144, 209);
    DebugBox = new TListBox(Panel1);
    // DebugBox fills Panel1 to the right of Panel2's 144-pixel column of controls: 854 - 144 = 710
    // pixels wide.
    DebugBox->setGeometry(144, 0, 854 - 144, 209);

    Button1 = new TButton(Panel2, QStringLiteral("Debug ein"));
    Button1->setGeometry(4, 2, 136, 22);
    Edit1 = new TEdit(Panel2, QStringLiteral("500"));
    Edit1->setGeometry(4, 26, 136, 20);
    auto box = [this](const QString &caption, int top) {
        auto *cb = new TCheckBox(Panel2, caption);
        cb->setGeometry(4, top, 136, 16);
        return cb;
    };
    cb_telegramm_out = box(QStringLiteral("Telegramm Out"), 48);
    cb_telegramm_in = box(QStringLiteral("Telegramm In"), 64);
    CB_Resolver = box(QStringLiteral("Solver"), 80);
    cb_Bingo = box(QStringLiteral("Bingo"), 96);
    cb_turnier = box(QStringLiteral("Turnier"), 112);
    cb_sonst = box(QStringLiteral("Sonstiges"), 128);
    DurchFelder = box(QStringLiteral("DurchFelder"), 146);
    SolverFelder = box(QStringLiteral("SolverFelder"), 162);
    CB_Ghost = box(QStringLiteral("Ghost"), 178);
    SpielerDaten = box(QStringLiteral("SpielerDaten"), 194);
    // The last checkbox is 14 pixels high instead of 16, so its bottom (194 + 14 = 208) stays
    // inside Panel1's 209-pixel height.
    SpielerDaten->setGeometry(4, 194, 136, 14);

    LogBox = new TListBox(this);
    LogBox->setUniformItemSizes(true);
    // A program that runs for days keeps only the newest lines.
    LogBox->MaxItems = kMaxLogLines;

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(Panel1);
    lay->addWidget(LogBox, 1);

    // The list refreshes only while the window is shown (see showEvent).
    Timer1 = new TTimer(this, 500, false);
    // The flag lets the first showEvent start the timer, so the status list is filled as soon as
    // the window first appears.
    m_refreshWhenShown = true;
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Nobody sees the lists of a hidden window; they are rebuilt when it shows.
        if (!isVisible()) {
            Timer1->SetEnabled(false);
            m_refreshWhenShown = true;
            return;
        }
        Timer1Timer();
    });
    connect(Button1, &QPushButton::clicked, this, &TTrace::Button1Click);
    connect(LogBox, &QListWidget::itemDoubleClicked, this, &TTrace::LogBoxDblClick);
}

void TTrace::InitTraceClock()
{
    // With a counter frequency of 10,000,000 per second this gives 10 ticks per microsecond. Below
    // 1 MHz the integer division gives 0, and TraceLine then stamps every line with 0.
    TicksPerMicrosecond = PerfFrequency() / 1000000;
}

QString TTrace::FormatTraceLine(int64_t deltaMicroseconds, const QString &text)
{
    // The number is right-aligned in eight columns, so a delta of 500 becomes "     500µs " before
    // the text.
    return QStringLiteral("%1").arg(QString::number(deltaMicroseconds), 8) + QStringLiteral("µs ") + text;
}

void TTrace::TraceLine(const QString &text)
{
    const int64_t now = PerfCounter();
    int64_t delta = 0;
    // The first line, and any line traced before InitTraceClock, gets a delta of 0. After that,
    // 5000 ticks at 10 ticks per microsecond give 500.
    if (LastCounter > 0 && TicksPerMicrosecond > 0)
        delta = (now - LastCounter) / TicksPerMicrosecond;
    LogBox->Add(FormatTraceLine(delta, text));
    LastCounter = now;
}

bool TTrace::IsCatOn(int category) const
{
    // Only categories 1 to 5 and 9 have a checkbox. Every other number, 0 included, is always
    // traced.
    switch (category) {
    case 1:
        return cb_telegramm_out->isChecked();
    case 2:
        return cb_telegramm_in->isChecked();
    case 3:
        return CB_Resolver->isChecked();
    case 4:
        return cb_Bingo->isChecked();
    case 5:
        return cb_turnier->isChecked();
    case 9:
        return cb_sonst->isChecked();
    default:
        return true;
    }
}

void TTrace::TraceCat(int category, const QString &text)
{
    if (IsCatOn(category))
        TraceLine(text);
}

void TTrace::TraceAppend(const QString &text)
{
    // The text joins the log's whole text, in which every item ends with a
    // line break; its own line breaks become new items.
    QString all;
    // For example, items "a" plus the text "b\r\nc\r\n" give "a\nb\nc\n". Splitting that gives a,
    // b, c and an empty last part, which is dropped. An empty text leaves the items unchanged.
    for (const QString &item : LogBox->Items())
        all += item + QStringLiteral("\r\n");
    all += text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = all.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    LogBox->SetItems(lines);
}

void TTrace::DumpGrids()
{
    if (!Form1)
        return;
    for (int k = 0; k <= 8; ++k) {
        // Board 0 is always dumped; boards 1 to 8 are dumped only for players that have a name.
        if (k >= 1 && Form1->Players[k].Name.isEmpty())
            continue;
        TraceLine(QStringLiteral("Feld von ") + QString::number(k));
        for (int y = 1; y <= 9; ++y) {
            QString values, states;
            for (int x = 1; x <= 9; ++x) {
                const TGridEntry &e = Form1->Boards[k][x][y];
                values += QString::number(e.Value);
                // Each row shows the nine values, then the nine states. A negative state prints as
                // "*" so that every state takes one character.
                states += e.State < 0 ? QStringLiteral("*") : QString::number(e.State);
            }
            TraceLine(values + QStringLiteral(" | ") + states);
        }
    }
}

void TTrace::DumpPlayers()
{
    // Empties the log first, so when SpielerDaten is checked the log holds only the player list
    // after each tick.
    LogBox->clear();
    if (!Form1)
        return;
    for (int p = 1; p <= 8; ++p) {
        const TPlayerRecord &r = Form1->Players[p];
        TraceLine(QStringLiteral("Name(%1) IP(%2)ID(%3) Over(%4) Login(%5)")
                      .arg(r.Name, r.Address)
                      .arg(r.PlayerNo)
                      .arg(BoolToTF(r.GameOver), BoolToTF(r.Active)));
    }
}

void TTrace::DumpSolverGrids()
{
    TraceLine(QStringLiteral("Solverfelder"));
    TraceLine(QStringLiteral("FMaser | FUser"));
    for (int y = 1; y <= 9; ++y) {
        QString game, test;
        for (int x = 1; x <= 9; ++x) {
            // Without a SolverGridValue function, both grids print as zeros.
            game += QString::number(SolverGridValue ? SolverGridValue(0, x, y) : 0);
            test += QString::number(SolverGridValue ? SolverGridValue(1, x, y) : 0);
        }
        TraceLine(game + QStringLiteral(" | ") + test);
    }
}

void TTrace::DumpGhostCells()
{
    // Also empties the log, so any grid dump from the same tick is replaced by this list.
    LogBox->clear();
    if (!Form1)
        return;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            const TGridEntry &e = Form1->Boards[0][x][y];
            LogBox->addItem(
                QStringLiteral("Feld(%1,%2) uID(%3) time(%4)").arg(x).arg(y).arg(e.FirstFinder).arg(e.FoundTime));
        }
}

void TTrace::Button1Click()
{
    // Starts the refresh by hand, even when the window was shown while the timer was stopped.
    Timer1->SetEnabled(true);
}

void TTrace::LogBoxDblClick()
{
    LogBox->clear();
}

void TTrace::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Starts the timer again only if it was stopped by hiding or by the hidden-window check in the
    // timeout.
    if (m_refreshWhenShown) {
        m_refreshWhenShown = false;
        Timer1->SetEnabled(true);
    }
}

void TTrace::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // Only a running timer is marked for restart, so a timer that was off before hiding stays off
    // after showing.
    if (Timer1->isActive()) {
        Timer1->SetEnabled(false);
        m_refreshWhenShown = true;
    }
}

void TTrace::Timer1Timer()
{
    bool ok = false;
    const int interval = Edit1->text().trimmed().toInt(&ok);
    // A text that is no number refreshes nothing this tick; trace lines go on.
    if (!ok)
        return;
    // Zero or a negative value keeps the previous interval, but the lists are still refreshed on
    // this tick.
    if (interval > 0)
        Timer1->setInterval(interval);

    DebugBox->clear();
    DebugBox->addItem(
        QStringLiteral("offene Fenster : ") +
        QStringLiteral("%1").arg(Form1 ? Form1->VisibleFormsMask() : 0, 4, 16, QLatin1Char('0')).toUpper());
    if (WEBForm)
        DebugBox->addItem(QStringLiteral("Loop[%1] Loopid[%2] Dummy[%3]")
                              .arg(WEBForm->GameLoopId)
                              .arg(WEBForm->LastMessageId)
                              .arg(WEBForm->RequestCounter));
    if (Form1)
        for (int p = 1; p <= 4; ++p)
            DebugBox->addItem(QStringLiteral("Spieler(%1): %2 -> %3 ")
                                  .arg(p)
                                  .arg(Form1->Players[p].Name)
                                  .arg(Form1->Players[p].UsedMarks));

    // Only the grid dumps need this; DumpGhostCells and DumpPlayers empty the log themselves.
    if (DurchFelder->isChecked() || SolverFelder->isChecked() || CB_Ghost->isChecked())
        LogBox->clear();
    if (DurchFelder->isChecked())
        DumpGrids();
    if (SolverFelder->isChecked())
        DumpSolverGrids();
    if (CB_Ghost->isChecked())
        DumpGhostCells();
    if (SpielerDaten->isChecked())
        DumpPlayers();
}

void TTrace::FormActivate()
{
    // Runs on every window activation, so the trace window jumps back to the screen's top-left
    // corner each time it is activated.
    move(0, 0);
}

bool TTrace::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(e);
}

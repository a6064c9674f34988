/*
 * Runs the ghost mode window. It lists the ghost files in the program folder, checks the file
 * named in the name box, and lets that file's owner create or clear it before a game is played
 * against replayed entries. A file counts only when it exists, its checksum holds and its ghost
 * data reports no problem, and loadValidGhostFile applies this check before each load, clear and
 * save. Starting forces the options ghost mode needs, makes this machine the host and enables a
 * timer. LoadGhostGame copies each cell's finder and time onto board 0, SetupGhostPlayers names
 * one player slot per ghost, and each timer tick enters the ghost numbers whose time has passed.
 * SaveGhostResult merges the finished board back into the file, and the global GhostFileName is
 * shared by all these steps.
 */
#include "competitions/Ughost.h"

#include "board/ULog.h"
#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "files/UCompetitionFile.h"
#include "files/UGhostData.h"
#include "net/UNETZ.h"
#include "screens/UGameOptionen.h"
#include "screens/UOptionen.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"
#include "solver/UBingo.h"
#include "ui/DialogService.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>

TFormGhost *FormGhost = nullptr;
// Holds a full path after DateiNameChange or CreateGhostFile, but only a bare file name after
// FormShow has filled the list.
QString GhostFileName;

namespace {
// The layout is fixed: the body height is 290 − 32 − 40 = 218.
constexpr int kWidth = 535;
constexpr int kHeight = 290;
constexpr int kTitleHeight = 32;
constexpr int kFooterHeight = 40;

const QString kMain = QString::fromLatin1(kGhostMainSection);

// Loads and checks a ghost file: it exists, its checksum holds and its
// contents can be played.
bool loadValidGhostFile(const QString &path, TIniFile &ini, TGhostData *data = nullptr)
{
    // A missing path or a folder fails before anything is read.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // The caller's ini is replaced even when a later check fails, so callers must not write to it
    // when this returns false.
    ini = TIniFile(path);
    if (!ini.Load() || !VerifyChecksum(ini, kMain))
        return false;
    // The data is handed out only once it is valid, so on failure *data keeps its old value.
    const TGhostData d = ReadGhostData(ini);
    if (!GhostDataProblem(d).isEmpty())
        return false;
    if (data)
        *data = d;
    return true;
}
// The columns fit the list: each small column is as wide as its head or its
// widest value (or the widest value it can hold at all, so that the columns
// keep their places from file to file), and the file name takes the rest.
void fitListColumns(QTreeWidget *list)
{
    // Index 0 is the stretched file name column and is never measured; every other entry is the
    // longest text that column can show.
    static const char *const widest[6] = {nullptr, "Schwer(Import)", "unbekannt", "7", "00:00.0", "ungültig"};
    const QFontMetrics head(list->header()->font());
    const QFontMetrics cells(list->font());
    // Extra width for the margins: a widest text of 60 pixels gives a 74-pixel column.
    constexpr int kPadding = 14;
    for (int c = 1; c < 6; ++c) {
        int w = std::max(head.horizontalAdvance(list->headerItem()->text(c)),
                         cells.horizontalAdvance(QString::fromUtf8(widest[c])));
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            w = std::max(w, cells.horizontalAdvance(list->topLevelItem(r)->text(c)));
        list->header()->resizeSection(c, w + kPadding);
    }
}
} // namespace

// The same frameless, on-top tool window, with every child placed by absolute geometry.
TFormGhost::TFormGhost(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Ghost"));
    const int bodyHeight = kHeight - kTitleHeight - kFooterHeight;

    TitelPanel = new TPanel(this);
    TitelPanel->setGeometry(0, 0, kWidth, kTitleHeight);
    TitelLabel = new TLabel(TitelPanel, QStringLiteral("Ghostmodus :"));
    TitelLabel->setGeometry(10, 4, 300, 24);
    TitelLabel->SetFontSize(12, true);

    Panel_Body = new TPanel(this);
    Panel_Body->setGeometry(0, kTitleHeight, kWidth, bodyHeight);
    DateiName = new TLabeledEdit(Panel_Body, QStringLiteral("Dateiname :"));
    DateiName->setGeometry(10, 24, 250, 22);
    DateiName->PlaceLabel();
    Passwort = new TLabeledEdit(Panel_Body, QStringLiteral("Passwort"));
    Passwort->setGeometry(275, 24, 250, 22);
    Passwort->setEchoMode(QLineEdit::Password);
    Passwort->PlaceLabel();
    // Only the captions of the two edits turn white; the edits keep their own palette.
    for (QWidget *w : {static_cast<QWidget *>(DateiName->EditLabel), static_cast<QWidget *>(Passwort->EditLabel)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        w->setPalette(pal);
    }
    GhostList = new TListView(Panel_Body);
    // The list fills the body below the edits, with a height of 218 − 62 = 156.
    GhostList->setGeometry(10, 54, kWidth - 20, bodyHeight - 62);
    GhostList->setRootIsDecorated(false);
    GhostList->setHeaderLabels({QStringLiteral("Dateiname"), QStringLiteral("Schwierigkeit"), QStringLiteral("Merker"),
                                QStringLiteral("Geister"), QStringLiteral("Zeit"), QStringLiteral("Status")});
    for (int c = 1; c < 6; ++c)
        GhostList->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    // Only column 0 stretches, so the fitted widths of columns 1 to 5 stay as they are set.
    GhostList->header()->setStretchLastSection(false);
    GhostList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Fitted once while the list is still empty, so the columns have widths before any file is
    // read.
    fitListColumns(GhostList);
    GhostList->SetGridLines(true);
    FileListBox1 = new TFileListBox(this);
    FileListBox1->Mask = QStringLiteral("*.Ghost");
    // Matching is case-sensitive, so only files whose extension is exactly ".Ghost" are listed.
    FileListBox1->CaseSensitive = true;
    // Hidden: it only gathers the file names, and GhostList is the list the user sees.
    FileListBox1->hide();

    footer_panel = new TPanel(this);
    footer_panel->setGeometry(0, kHeight - kFooterHeight, kWidth, kFooterHeight);
    // All four footer buttons share the hover handlers, which receive the label itself.
    auto button = [this](const QString &text, const char *face, int x, int w, TImage *&pic) {
        TLabel *l = MakeFaceButton(footer_panel, text, face, QRect(x, 7, w, 26), pic);
        l->SetFontSize(8, false);
        connect(l, &TLabel::MouseEnter, this, [this, l] { BTC_zurueckMouseEnter(l); });
        connect(l, &TLabel::MouseLeave, this, [this, l] { BTC_zurueckMouseLeave(l); });
        return l;
    };
    BTC_zurueck = button(QStringLiteral("zurück"), "BIM_Zurueck", 10, 100, PIC_zurueck);
    BTC_neu = button(QStringLiteral("neu"), "BIM_neu", 118, 100, PIC_neu);
    BTC_clear = button(QStringLiteral("Ghosts löschen"), "BIM_clear", 226, 130, PIC_clear);
    bt_start = button(QStringLiteral("Starten"), "BIM_start", kWidth - 170, 160, PIC_start);

    Timer1 = new TTimer(this, 10, false);

    // Typing in either box reruns the state check, so the buttons follow both the name and the
    // password.
    connect(DateiName, &QLineEdit::textChanged, this, &TFormGhost::DateiNameChange);
    connect(Passwort, &QLineEdit::textChanged, this, &TFormGhost::DateiNameChange);
    connect(GhostList, &QTreeWidget::itemDoubleClicked, this, &TFormGhost::GhostListDblClick);
    connect(BTC_neu, &TLabel::Click, this, &TFormGhost::BTC_neuClick);
    connect(BTC_clear, &TLabel::Click, this, &TFormGhost::BTC_clearClick);
    connect(bt_start, &TLabel::Click, this, &TFormGhost::bt_startClick);
    connect(BTC_zurueck, &TLabel::Click, this, &TFormGhost::BTC_zurueckClick);
    connect(Timer1, &QTimer::timeout, this, &TFormGhost::Timer1Timer);

    for (TPanel *p : {TitelPanel, footer_panel}) {
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->SetColor(ColorFromBGR(0x409FFF));
        SetColourRole(p, TColourRole::Field);
    }
    Panel_Body->SetColor(ColorFromBGR(0x005EBB));
    SetColourRole(Panel_Body, TColourRole::Menu);
    FormCreate();
}

QString TFormGhost::GhostFilePath(const QString &name)
{
    // A name that is not a safe competition name gives an empty path, which every caller treats as
    // no file.
    if (!IsSafeCompetitionName(name))
        return QString();
    return ProgramDir() + QLatin1Char('/') + name + QStringLiteral(".Ghost");
}

void TFormGhost::FormCreate()
{
    resize(kWidth, kHeight);
}

void TFormGhost::FormShow()
{
    // Opening the list ends any pending request for a new file.
    NewGhostFile = false;
    FileListBox1->SetDirectory(ProgramDir());
    FileListBox1->Update();
    GhostList->clear();
    for (int i = 0; i < FileListBox1->Count(); ++i) {
        const QString file = FileListBox1->Item(i);
        // GhostFileName holds only the bare name here, until DateiNameChange sets a full path
        // again.
        GhostFileName = QFileInfo(file).completeBaseName();
        TIniFile ini(ProgramDir() + QLatin1Char('/') + file);
        ini.Load();
        const TGhostData data = ReadGhostData(ini);
        const bool valid = VerifyChecksum(ini, kMain) && GhostDataProblem(data).isEmpty();
        const TGhostSummary s = SummarizeGhostData(data);
        // GhostCount ends up as the participant count of the last listed file.
        GhostCount = s.Participants;
        auto *row = new QTreeWidgetItem(GhostList);
        row->setText(0, GhostFileName);
        row->setText(1, GhostLevelText(data, &TFormGO::LevelName));
        row->setText(2, data.HasMerker ? data.MerkerText : QStringLiteral("unbekannt"));
        // The participant count includes the player, so the ghost column shows one less: 4
        // participants are 3 ghosts.
        row->setText(3, QString::number(s.Participants - 1));
        row->setText(4, FormatTenths(s.LongestTime));
        // Every listed file gets a row, valid or not, and the Status column tells them apart.
        row->setText(5, valid ? QStringLiteral("gültig") : QStringLiteral("ungültig"));
        for (int c = 1; c < 6; ++c)
            row->setTextAlignment(c, Qt::AlignCenter);
    }
    // Refitted after filling, so a longer value widens its column.
    fitListColumns(GhostList);
}

void TFormGhost::FormActivate()
{
    // Activation rechecks the name, because the file may have changed while the window was hidden.
    DateiNameChange();
    PlaceOverMainWindow(this, true);
}

void TFormGhost::DateiNameChange()
{
    const QString name = DateiName->text();
    if (name.isEmpty()) {
        bt_start->SetCaption(QStringLiteral("Dateiname eingeben"));
        bt_start->setEnabled(false);
        BTC_neu->setEnabled(false);
        BTC_clear->setEnabled(false);
        return;
    }
    GhostFileName = GhostFilePath(name);
    if (GhostFileName.isEmpty() || !QFileInfo(GhostFileName).isFile()) {
        bt_start->SetCaption(QStringLiteral("Dateiname unbekannt"));
        bt_start->setEnabled(false);
        // A name that would leave the data folder can never become a file.
        BTC_neu->setEnabled(!GhostFileName.isEmpty());
        BTC_clear->setEnabled(false);
        return;
    }
    TIniFile ini;
    if (!loadValidGhostFile(GhostFileName, ini)) {
        bt_start->SetCaption(QStringLiteral("Datei ungültig"));
        bt_start->setEnabled(false);
        // A broken file can be replaced by a new one without knowing its password.
        BTC_neu->setEnabled(true);
        // Clearing would make a tampered file valid again.
        BTC_clear->setEnabled(false);
        return;
    }
    // The user counts as owner when the typed password matches the one stored in the main section.
    const bool owner = PasswordMatches(ini, Passwort->text(), kMain);
    // Only the owner may clear or recreate a valid file, while anyone may start a game with it.
    BTC_clear->setEnabled(owner);
    BTC_neu->setEnabled(owner);
    bt_start->SetCaption(QStringLiteral("Spiel starten"));
    bt_start->setEnabled(true);
}

void TFormGhost::GhostListDblClick()
{
    QTreeWidgetItem *row = GhostList->currentItem();
    // Setting the text fires textChanged, which runs DateiNameChange for the chosen file.
    if (row)
        DateiName->setText(row->text(0));
}

void TFormGhost::BTC_neuClick()
{
    // Marks that a new file is wanted and shows the game options window for its settings.
    NewGhostFile = true;
    if (FormGO) {
        FormGO->show();
        FormGO->ApplyOptionRules();
    }
    hide();
}

void TFormGhost::CreateGhostFile()
{
    // Nothing is created unless the main window prepares a new game first.
    if (!Form1 || !FormGO || !Form1->PrepareNewGame())
        return;
    const QString path = GhostFilePath(DateiName->text());
    if (path.isEmpty())
        return;
    GhostFileName = path;
    // An existing file is replaced once the user confirms; no password is checked here.
    if (QFileInfo::exists(path) && MessageDlg(QStringLiteral("Datei schon vorhanden.\r\nDatei überschreiben ?"),
                                              TMsgDlgType::Confirmation, TMsgDlgButtons::YesNo) != mrYes)
        return;
    const TGameOptionValues options = FormGO->Values();
    // An import adds 10 to the stored level, so level 3 imported is stored as 13.
    const int level = options.Level + (options.Import ? 10 : 0);
    // The new file replaces the old one in one step, so a failed write keeps it.
    TIniFile ini = NewGhostDocument(path, PasswordDigest(Passwort->text()), GhostFeld, level, options.MaxMarks);
    QString error;
    if (!ini.Save(&error))
        ReportSaveFailure(path, error);
}

void TFormGhost::BTC_clearClick()
{
    if (Form1 && Form1->HelpCursor == -20)
        return;
    TIniFile ini;
    // The file may have changed since the state rule looked at it.
    if (!loadValidGhostFile(GhostFileName, ini) || !PasswordMatches(ini, Passwort->text(), kMain)) {
        DateiNameChange();
        return;
    }
    // Zeroed owner and time grids remove every recorded ghost entry from the file.
    const int32_t owner[10][10] = {};
    const int64_t time[10][10] = {};
    QString error;
    if (!WriteGhostCells(ini, owner, time) || !ini.Save(&error))
        ReportSaveFailure(GhostFileName, error);
    // The list and the buttons are rebuilt, so the cleared file shows its new state.
    FormShow();
    DateiNameChange();
}

void TFormGhost::bt_startClick()
{
    if (!FormGO || !Form1 || !NETZ)
        return;
    // Each setting the mode needs is forced with a notice instead of blocking the start.
    if (!FormGO->IsEvaluationImmediate()) {
        ShowMessage(QStringLiteral(
            "Im Ghostmodus muss die Fehlerauswertung sofort sein.\n\rDie Auswertung wird umgeschaltet."));
        FormGO->SetEvaluation(1);
    }
    if (FormGO->GetRating() != 4) {
        ShowMessage(QStringLiteral("Im Ghostmodus muss die Bewertung Profi sein.\n\rDie Bewertung wird umgeschaltet."));
        FormGO->SetRating(4);
    }
    if (FormGO->HasMarkBonus()) {
        ShowMessage(QStringLiteral("Ghostmodus kann nur ohne Bonus gespielt werden.\n\rDer Bonus wird abgewählt."));
        FormGO->SetMarkBonus(0);
    }
    if (IsBingoActive()) {
        ShowMessage(QStringLiteral("Im Ghostmodus ist kein Bingo möglich.\n\rDer Bingomodus wird abgewählt."));
        FormGO->SetGameType(1);
    }
    Form1->ResetPlayers();
    NETZ->BecomeHost();
    // GhostMode is set before the game starts, and the timer is enabled only after StartGame
    // returns.
    GhostMode = true;
    hide();
    Form1->StartGame();
    Timer1->SetEnabled(true);
}

void TFormGhost::BTC_zurueckClick()
{
    if (Form1)
        Form1->ResetPlayers();
    Timer1->SetEnabled(false);
    // Disabling the timer and clearing GhostMode ends any replay, and each tick also checks
    // GhostMode.
    GhostMode = false;
    hide();
    if (FormStart)
        FormStart->show();
}

bool TFormGhost::LoadGhostGame()
{
    TIniFile ini;
    TGhostData data;
    // With an invalid file the mode is left completely, and the window comes back with fresh
    // button states.
    if (!Form1 || !FormGO || !loadValidGhostFile(GhostFileName, ini, &data)) {
        TraceLine(QStringLiteral("Ghostdatei ungültig: ") + GhostFileName);
        GhostMode = false;
        Timer1->SetEnabled(false);
        MessageDlg(QStringLiteral("Die Ghostdatei ist ungültig.\r\nDas Spiel wird nicht gestartet."),
                   TMsgDlgType::Error, TMsgDlgButtons::OK);
        show();
        DateiNameChange();
        return false;
    }
    GhostFeld = data.Feld;
    FormGO->SetMaxMarks(GhostMarkLimit(data.MerkerText));
    FormGO->SetLevelFromGhostFile(GhostLevel(data.LevelText));
    Form1->LoadPuzzleString(GhostFeld);
    // GhostCount starts at 1 and rises to the highest first finder on the board: finders up to 4
    // give 4.
    GhostCount = 1;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            // Cell indices run from 1 to 9, and board 0 receives each cell's recorded finder and
            // time.
            TGridEntry &c = Form1->Boards[0][x][y];
            c.FirstFinder = data.Owner[x][y];
            c.FoundTime = data.Time[x][y];
            GhostCount = std::max(GhostCount, c.FirstFinder);
        }
    return true;
}

void TFormGhost::SetupGhostPlayers()
{
    if (!Form1)
        return;
    // Slots 2 up to GhostCount, but never past 8, become ghosts: with a GhostCount of 4, slots 2,
    // 3 and 4 become Ghost(1) to Ghost(3).
    for (int k = 2; k <= std::min(GhostCount, 8); ++k) {
        TPlayerRecord &p = Form1->Players[k];
        // Names are cut to 15 characters.
        p.Name = QStringLiteral("Ghost(%1)").arg(k - 1).left(15);
        p.Address = QStringLiteral("Ghost%1").arg(k);
        p.Active = true;
        p.PlayerNo = k;
    }
    Form1->UpdatePlayerTable();
}

void TFormGhost::Timer1Timer()
{
    // Nothing is replayed while the game is paused or outside a running ghost game.
    if (!Form1 || !NETZ || !GhostMode || !Form1->GameRunning || Form1->Paused)
        return;
    const int64_t t = Form1->GameTimeTenths();
    const int ghosts = std::min(GhostCount, 8);
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            // An entry may end the game: nothing more is replayed after it.
            if (!Form1->GameRunning)
                return;
            const TGridEntry &c = Form1->Boards[0][x][y];
            // An entry is replayed once its time has passed; it is skipped when its time is 0 or
            // still ahead, or when its finder is below 2 or beyond the ghost slots.
            if (c.FoundTime == 0 || c.FoundTime >= t || c.FirstFinder < 2 || c.FirstFinder > ghosts)
                continue;
            // A cell that is already filled on any layer is not entered again, so each entry is
            // replayed at most once.
            if (!IsCellFreeOnAllLayers(Form1->Boards, x, y))
                continue;
            NETZ->EnterGhostNumber(x, y, c.FirstFinder, c.Value);
        }
}

void TFormGhost::SaveGhostResult()
{
    if (!Form1)
        return;
    TIniFile ini;
    // A file deleted or replaced during the game is never recreated or made valid.
    if (!loadValidGhostFile(GhostFileName, ini)) {
        TraceLine(QStringLiteral("Ghostdatei ungültig, Ergebnis wird nicht gespeichert: ") + GhostFileName);
        return;
    }
    // The merge decides whether the result is kept; the no-points and too-many-ghosts outcomes
    // return without writing.
    const TGhostMerge m = MergeGhostResult(Form1->Boards[0], GhostCount);
    switch (m.Outcome) {
    case TGhostMergeOutcome::NoPoints:
        ShowMessage(QStringLiteral("Es wurden keine Punkte erzielt,\r\nErgebnis wird nicht gespeichert."));
        return;
    case TGhostMergeOutcome::TooManyGhosts:
        ShowMessage(QStringLiteral("Mehr als 7 Geister sind nicht möglich,\r\nErgebnis wird nicht gespeichert."));
        return;
    // This outcome still saves, after showing its notice.
    case TGhostMergeOutcome::SavedDroppedGhost:
        ShowMessage(QStringLiteral("Mindestens ein Geist erhält keine Punkte,\r\nGeist wird gelöscht."));
        break;
    case TGhostMergeOutcome::Saved:
        break;
    }
    QString error;
    // Writes the merged owners, times and puzzle back into the loaded file and saves it.
    if (!WriteGhostCells(ini, m.Owner, m.Time, m.Feld) || !ini.Save(&error))
        ReportSaveFailure(GhostFileName, error);
}

void TFormGhost::BTC_zurueckMouseEnter(TLabel *label)
{
    // The caption grows only while the button is enabled, and leaving sets size 8, not bold.
    if (label->isEnabled())
        label->SetFontSize(9, true);
}

void TFormGhost::BTC_zurueckMouseLeave(TLabel *label)
{
    label->SetFontSize(8, false);
}

void TFormGhost::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Each show rebuilds the list before the state check runs.
    FormShow();
    FormActivate();
}

void TFormGhost::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Regaining focus rechecks the name and places the window again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

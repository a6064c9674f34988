/*
 * A frameless tool window that keeps the game codes of started games and starts a new game from a
 * typed or copied code. Lines enter the list newest first through AddGameCodeLine, and a click on
 * a row copies its whole text into the Vorgabe field. The field's text decides whether "Starten"
 * is enabled, and StartClick checks the code with ParseGameCode before it closes the dialog and
 * calls Form1->StartGame. "Zurück" and a close from the window manager both show FormStart again.
 * FirstActivate is set at creation and on every close and cleared at the first activation, so the
 * dialog is placed over the main window once per opening.
 */
#include "screens/UVorgabe.h"

#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "codes/UQuadrivo_Codes.h"
#include "screens/UOptionen.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "ui/DialogService.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLocale>

TVorgabe *Vorgabe = nullptr;

namespace {
// The three bands stack to a window 32 + 330 + 38 = 400 pixels high.
constexpr int kWidth = 600;
constexpr int kTitleHeight = 32;
constexpr int kBodyHeight = 330;
constexpr int kFooterHeight = 38;
} // namespace

// The code is appended unchanged directly after the '>' marker, with no space, so the whole line
// fits one list row.
QString MakeGameCodeLine(const QDateTime &started, const QString &gameCode)
{
    // German form inside a German line, whatever the system's locale.
    return QStringLiteral("Gestartet :") + started.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
           QStringLiteral(" Spielcode >") + gameCode;
}

QStringList TVorgabe::ExplanationLines()
{
    return {QStringLiteral("Die Spielcodes von den gestarteten "),
            QStringLiteral("Spielen werden in die Liste geschrieben."),
            QStringLiteral("Durch anklicken können die Spielcodes"),
            QStringLiteral("in die Vorgabe kopiert werden."),
            QStringLiteral("Bei Programmende gehen die Spielcodes "),
            QStringLiteral("verloren.")};
}

TVorgabe::TVorgabe(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Spiele wiederholen"));
    resize(kWidth, kTitleHeight + kBodyHeight + kFooterHeight);

    TitelPanel = new TPanel(this);
    TitelPanel->setGeometry(0, 0, kWidth, kTitleHeight);
    TitelLabel = new TLabel(TitelPanel, QStringLiteral("Wiederholung :"));
    TitelLabel->setGeometry(10, 4, 300, 24);
    TitelLabel->SetFontSize(12, true);

    Panel_Body = new TPanel(this);
    Panel_Body->setGeometry(0, kTitleHeight, kWidth, kBodyHeight);
    ListLabel = new TLabel(Panel_Body, QStringLiteral("Codes gestarteter Spiele :"));
    ListLabel->setGeometry(10, 8, 300, 16);
    GespielteSpiele = new TListBox(Panel_Body);
    // Lines can be wider than the list, hence the horizontal scroll bar when needed.
    GespielteSpiele->setGeometry(10, 26, kWidth - 20, 150);
    GespielteSpiele->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SpielVorgabe = new TLabeledEdit(Panel_Body, QStringLiteral("Vorgabe :"));
    SpielVorgabe->setGeometry(10, 206, kWidth - 20, 22);
    SpielVorgabe->PlaceLabel();
    // The lines are joined with newlines, and the trailing spaces on two of them stay in the text.
    Erklaerung = new TLabel(Panel_Body, ExplanationLines().join(QLatin1Char('\n')));
    Erklaerung->setGeometry(10, 238, kWidth - 20, 88);
    Erklaerung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // These three texts are drawn white so they stand out on the body panel's colour.
    for (QWidget *w : {static_cast<QWidget *>(ListLabel), static_cast<QWidget *>(SpielVorgabe->EditLabel),
                       static_cast<QWidget *>(Erklaerung)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        w->setPalette(pal);
    }

    footer_panel = new TPanel(this);
    footer_panel->setGeometry(0, kTitleHeight + kBodyHeight, kWidth, kFooterHeight);
    // Builds a 120 by 26 footer button at x, hands its face image back through the reference, and
    // gives it the 8 point bold base font that the hover handlers enlarge and restore.
    auto button = [this](const QString &text, const char *faceName, int x, TImage *&face) {
        TLabel *l = MakeFaceButton(footer_panel, text, faceName, QRect(x, 6, 120, 26), face);
        l->SetFontSize(8, true);
        connect(l, &TLabel::MouseEnter, this, [this, l] { BTC_startMouseEnter(l); });
        connect(l, &TLabel::MouseLeave, this, [this, l] { BTC_startMouseLeave(l); });
        return l;
    };
    BTC_Zurueck = button(QStringLiteral("Zurück"), "BIM_Zurueck", 10, BIM_Zurueck);
    // At x = 600 - 130 = 470 the button ends at 590, which leaves the same 10 pixel margin as
    // "Zurück" on the left.
    BTC_start = button(QStringLiteral("Starten"), "BIM_start", kWidth - 130, BIM_start);
    // The button starts disabled because the field starts empty; SpielVorgabeChange keeps it in
    // step from then on.
    BTC_start->setEnabled(false);

    // A single click is enough; the row index is passed on so the handler can check its range.
    connect(GespielteSpiele, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { GespielteSpieleDblClick(GespielteSpiele->row(item)); });
    connect(SpielVorgabe, &QLineEdit::textChanged, this, &TVorgabe::SpielVorgabeChange);
    connect(BTC_start, &TLabel::Click, this, &TVorgabe::StartClick);
    connect(BTC_Zurueck, &TLabel::Click, this, &TVorgabe::schliessenClick);

    for (TPanel *p : {TitelPanel, footer_panel}) {
        // Raised edges set the dialog off from a main window of the same colour.
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->SetColor(ColorFromBGR(0x409FFF));
        SetColourRole(p, TColourRole::Field);
    }
    Panel_Body->SetColor(ColorFromBGR(0x005EBB));
    SetColourRole(Panel_Body, TColourRole::Menu);
    FormCreate();
}

void TVorgabe::AddGameCodeLine(const QString &line)
{
    // Row 0 takes the line, so the newest game always sits at the top.
    GespielteSpiele->Insert(0, line);
}

void TVorgabe::GespielteSpieleDblClick(int row)
{
    // row() gives -1 for an item that is not in the list, and the range check skips it.
    if (row >= 0 && row < GespielteSpiele->Count())
        SpielVorgabe->setText(GespielteSpiele->Item(row));
}

void TVorgabe::SpielVorgabeChange()
{
    // Only an empty field disables the button; text made only of spaces still enables it.
    BTC_start->setEnabled(!SpielVorgabe->text().isEmpty());
}

void TVorgabe::StartClick()
{
    const QString typed = SpielVorgabe->text();
    if (typed.isEmpty())
        return;
    // A code that cannot be played is refused here, so the dialog stays open
    // for a corrected one.
    TGameCodeParts parts;
    QString error;
    // Only whether the parse succeeds matters here; on failure its error text is shown and the
    // focus goes back to the field for a correction.
    if (!ParseGameCode(typed, parts, error)) {
        MessageDlg(error, TMsgDlgType::Error, TMsgDlgButtons::OK);
        SpielVorgabe->setFocus();
        return;
    }
    // This close is not spontaneous, so closeEvent does not bring FormStart back before the game
    // starts.
    close();
    if (Form1)
        Form1->StartGame();
}

void TVorgabe::schliessenClick()
{
    // Because this close is not spontaneous, closeEvent leaves FormStart alone, and it is shown
    // here exactly once.
    close();
    if (FormStart)
        FormStart->show();
}

void TVorgabe::BTC_startMouseEnter(TLabel *label)
{
    // A disabled "Starten" keeps its normal size under the mouse.
    if (label->isEnabled())
        label->SetFontSize(10, true);
}

void TVorgabe::BTC_startMouseLeave(TLabel *label)
{
    // Resets to 8 point bold whether or not the button is enabled, so this also undoes a hover
    // left over when the window closed.
    label->SetFontSize(8, true);
}

void TVorgabe::FormCreate()
{
    FirstActivate = true;
}

void TVorgabe::FormActivate()
{
    if (!FirstActivate)
        return;
    // Cleared before the placement, so later activations, for example after switching back from
    // another window, leave the position the player chose.
    FirstActivate = false;
    PlaceOverMainWindow(this);
}

void TVorgabe::FormClose()
{
    FirstActivate = true;
}

void TVorgabe::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The button that closed the dialog last time may still show its hover font.
    BTC_startMouseLeave(BTC_start);
    BTC_startMouseLeave(BTC_Zurueck);
    FormActivate();
}

void TVorgabe::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Activation is reported through changeEvent, so the first activation after each opening
    // reaches FormActivate from here or from showEvent.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TVorgabe::closeEvent(QCloseEvent *e)
{
    FormClose();
    QWidget::closeEvent(e);
    // Closed from outside (the window manager's close) it goes back as
    // "Zurück" does, so the player is not left without a way on.
    if (e->spontaneous() && e->isAccepted() && FormStart)
        FormStart->show();
}

/*
 * Builds the print window and records the running game's board on one page of its print preview.
 * The constructor stacks a title, the preview, three option rows and a footer; each option keeps
 * its on/off state in the Tag of a hidden marker label. FormShow toggles an option, turns marks
 * and colour off when found fields are off, and calls RenderPrintPage, which gathers the board
 * from Form1 and NETZ into a TBoardPrintInput for RenderBoardPage. Printing is left to the
 * preview; the window places itself over the main window only on its first activation after
 * creation or closing.
 */
#include "print/UDrucken.h"

#include "board/UFeld.h"
#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "net/UNETZ.h"
#include "print/Preview.h"
#include "screens/UOptionen.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "ui/DialogService.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

// Null until assigned; nothing in this file sets it.
TFormDrucken *FormDrucken = nullptr;

namespace {
// Window width; the four heights below stack from top to bottom and add up to the window's height
// of 560.
constexpr int kWidth = 322;
constexpr int kTitleHeight = 44;
constexpr int kPreviewHeight = 373;
constexpr int kOptHeight = 105;
constexpr int kFooterHeight = 38;

// Text drawn with its top-left corner at (x, y), as page canvases place text.
void textOut(QPainter &p, int x, int y, const QString &text)
{
    // The huge rectangle with TextDontClip keeps the text on one line from (x, y), with no
    // wrapping or clipping whatever its length.
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}
} // namespace

void RenderBoardPage(TPrintPreview *preview, const TBoardPrintInput &in)
{
    // PlayerNo selects the own layer, so only layers 1 to 8 are accepted; layer 0 is read only in
    // the owner search.
    const int p = in.PlayerNo;
    if (!preview || !in.Boards || p < 1 || p > 8)
        return;
    const TBoards &boards = *in.Boards;
    preview->BeginDoc();
    QPainter *c = preview->Canvas();
    if (!c)
        return;
    // In page units the board fills the page width less a 500-unit margin on each side, in nine
    // equal cells; e.g. W = 10000 gives cell = 1000 and mini = 333, the side of one pencil-mark
    // square.
    const int W = preview->PageBounds().right() + 1;
    const int cell = (W - 1000) / 9;
    const int mini = cell / 3;
    const QFont big = preview->PageFont(72), small = preview->PageFont(16);
    const QFontMetrics bigMetrics(big);
    // Width 0 makes a cosmetic pen, one device pixel wide whatever the page scale, for the
    // coloured squares' outlines.
    QPen pen(Qt::black, 0);
    c->setPen(pen);
    c->setBrush(Qt::NoBrush);
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            // The owner is the highest State any of layers 0 to 8 holds for the cell; 1 to 8 name
            // the player whose find it is, 0 leaves the cell to pencil marks.
            int owner = boards[0][x][y].State;
            for (int k = 1; k <= 8; ++k)
                owner = std::max(owner, boards[k][x][y].State);
            int v = boards[p][x][y].Value;
            const int s = boards[p][x][y].State;
            // On a shared board another player's find lives on that player's
            // layer; what the own layer holds then, with state 0, is stale.
            if (s == 0 && owner >= 1 && owner <= 8)
                v = boards[owner][x][y].Value;
            c->setFont(big);
            c->setBrush(Qt::NoBrush);
            // Values 1 to 9 are drawn as their symbols; any other value, such as 0, prints as its
            // number.
            const QString text = v >= 1 && v <= 9 ? SymbolOfDigit(v) : QString::number(v);
            // dx centres the big text in its cell; it is reused for the pencil marks below, so
            // they shift with the big text's width.
            const int dx = (cell - bigMetrics.horizontalAdvance(text)) / 2;
            const int left = 500 + (x - 1) * cell, top = 500 + (y - 1) * cell;
            // A cell's text is drawn when its own state is -1, or, with found fields on, when some
            // layer has taken it.
            if (s == -1 || (in.Found && !IsCellFreeOnAllLayers(boards, x, y))) {
                // The fill needs the player table and an owner from 1 to 8; without them the text
                // is drawn with no fill.
                if (in.Colour && owner >= 1 && owner <= 8 && in.Players) {
                    c->setBrush(ColorFromBGR(in.Players[owner].Color));
                    c->drawRect(QRect(QPoint(left, top), QPoint(500 + x * cell - 1, 500 + y * cell - 1)));
                }
                c->setBrush(Qt::NoBrush);
                textOut(*c, 500 + dx + (x - 1) * cell, 200 + (y - 1) * cell, text);
            }
            // Pencil marks go only on cells no player owns; d numbers the mark squares row by row,
            // so r = 2, col = 3 is mark 6.
            if (in.Marks && owner == 0 && in.Cells) {
                for (int r = 1; r <= 3; ++r)
                    for (int col = 1; col <= 3; ++col) {
                        const int d = 3 * (r - 1) + col;
                        const int st = in.Cells[x][y].Mark(d).State;
                        // States 1 and 2 choose the first and second mark colour; every other
                        // state draws nothing.
                        if (st != 1 && st != 2)
                            continue;
                        if (in.Colour) {
                            c->setPen(Qt::NoPen);
                            c->setBrush(ColorFromBGR(st == 1 ? in.Mark1Colour : in.Mark2Colour));
                            c->drawRect(QRect(QPoint(left + (col - 1) * mini, top + (r - 1) * mini),
                                              QPoint(left + col * mini - 1, top + r * mini - 1)));
                        }
                        c->setFont(small);
                        c->setBrush(Qt::NoBrush);
                        // The pen was dropped for the fill; it is set back so the mark's digit and
                        // the next cells draw in black.
                        c->setPen(pen);
                        textOut(*c, 350 + dx + (x - 1) * cell + (col - 1) * mini, 600 + (y - 1) * cell + (r - 1) * mini,
                                SymbolOfDigit(d));
                    }
            }
        }
    // Ten lines each way; every third (i = 0, 3, 6, 9) is 200 units thick to outline the 3x3
    // boxes, the others 100. Both axes run to W - 500, so the board is square and its height is
    // taken from the page width.
    for (int i = 0; i <= 9; ++i) {
        c->setPen(QPen(Qt::black, i % 3 == 0 ? 200 : 100, Qt::SolidLine, Qt::RoundCap));
        c->drawLine(500 + i * cell, 500, 500 + i * cell, W - 500);
        c->drawLine(500, 500 + i * cell, W - 500, 500 + i * cell);
    }
    preview->EndDoc();
}

// A frameless tool window that stays on top; its height is the sum of the four bands.
TFormDrucken::TFormDrucken(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Drucken"));
    resize(kWidth, kTitleHeight + kPreviewHeight + kOptHeight + kFooterHeight);

    Panel_Title = new TPanel(this);
    Panel_Title->setGeometry(0, 0, kWidth, kTitleHeight);
    TitleLabel = new TLabel(Panel_Title, QStringLiteral("Drucken :"));
    TitleLabel->setGeometry(10, 8, 300, 28);
    TitleLabel->SetFontSize(12, true);

    PrintPreview1 = new TPrintPreview(this);
    PrintPreview1->setGeometry(0, kTitleHeight, kWidth, kPreviewHeight);
    PrintPreview1->PrintJobTitle = QStringLiteral("Sudoku");
    // Failures and notices from the preview's printing reach the user as error and information
    // dialogs.
    connect(PrintPreview1, &TPrintPreview::OnPrintError, this,
            [](const QString &text) { MessageDlg(text, TMsgDlgType::Error, TMsgDlgButtons::OK); });
    connect(PrintPreview1, &TPrintPreview::OnPrintNotice, this,
            [](const QString &text) { MessageDlg(text, TMsgDlgType::Information, TMsgDlgButtons::OK); });

    Panel_Opt = new TPanel(this);
    Panel_Opt->setGeometry(0, kTitleHeight + kPreviewHeight, kWidth, kOptHeight);
    // Builds one option row, row * 30 below the panel's top: a picture and a caption, both calling
    // FormShow with the option's tag when clicked, plus a hidden marker whose Tag (0 or 1) holds
    // the option's state.
    auto option = [this](const QString &caption, int tag, int row, TImage *&pic, TLabel *&label, TLabel *&marker) {
        pic = new TImage(Panel_Opt);
        pic->setGeometry(16, 12 + row * 30, 20, 20);
        pic->Tag = tag;
        label = new TLabel(Panel_Opt, caption);
        label->setGeometry(44, 12 + row * 30, 260, 20);
        label->Tag = tag;
        MakeCaptionButton(label);
        marker = new TLabel(Panel_Opt);
        marker->hide();
        marker->Tag = 0;
        connect(pic, &TImage::Click, this, [this, tag] { FormShow(tag); });
        connect(label, &TLabel::Click, this, [this, tag] { FormShow(tag); });
    };
    // Tags: 2 found fields, 3 pencil marks, 1 colour; FormShow relies on these numbers.
    option(QStringLiteral("gefundene Felder drucken"), 2, 0, PIC_Felder, BTC_Felder, felderM);
    option(QStringLiteral("gesetzte Merker drucken"), 3, 1, PIC_Merker, BTC_Merker, MerkerM);
    option(QStringLiteral("Farbig drucken"), 1, 2, pic_farbig, BTC_farbig, farbigM);
    // Marks and colour depend on found fields, which start off.
    BTC_Merker->setEnabled(false);
    BTC_farbig->setEnabled(false);

    Panel_Footer = new TPanel(this);
    Panel_Footer->setGeometry(0, kTitleHeight + kPreviewHeight + kOptHeight, kWidth, kFooterHeight);
    BTC_Abbruch =
        MakeFaceButton(Panel_Footer, QStringLiteral("Abbruch"), "BIM_Abbruch", QRect(10, 6, 120, 26), BIM_Abbruch);
    BTC_Drucken = MakeFaceButton(Panel_Footer, QStringLiteral("Drucken"), "BIM_Drucken",
                                 QRect(kWidth - 130, 6, 120, 26), BIM_Drucken);
    connect(BTC_Abbruch, &TLabel::Click, this, &TFormDrucken::BTC_closeClick);
    connect(BTC_Drucken, &TLabel::Click, this, &TFormDrucken::BTC_DruckenClick);
    FormCreate();
}

void TFormDrucken::tick(TImage *picture, bool on)
{
    // Without FormOpt there are no tick pictures and the picture stays as it is.
    if (FormOpt)
        picture->SetPicture((on ? FormOpt->Pic_hacken : FormOpt->pic_box)->Picture());
}

void TFormDrucken::FormShow(int tag)
{
    // Clicks on a disabled option are ignored; tag 2 is always accepted, and tag 0 toggles nothing
    // but still refreshes ticks and page.
    if ((tag == 1 && !BTC_farbig->isEnabled()) || (tag == 3 && !BTC_Merker->isEnabled()))
        return;
    TLabel *marker = tag == 1 ? farbigM : tag == 2 ? felderM : tag == 3 ? MerkerM : nullptr;
    if (marker)
        marker->Tag = marker->Tag == 1 ? 0 : 1;
    const bool found = felderM->Tag == 1;
    tick(PIC_Felder, found);
    BTC_Merker->setEnabled(found);
    BTC_farbig->setEnabled(found);
    // Turning found fields off clears marks and colour as well, so they return off when it is
    // turned on again; e.g. clicking found fields off with colour on leaves all three Tags at 0.
    if (!found) {
        MerkerM->Tag = 0;
        farbigM->Tag = 0;
    }
    tick(PIC_Merker, MerkerM->Tag == 1);
    tick(pic_farbig, farbigM->Tag == 1);
    RenderPrintPage();
}

void TFormDrucken::RenderPrintPage()
{
    // Without the main form or the network state there is no board or own player, and the preview
    // keeps its last page.
    if (!Form1 || !NETZ)
        return;
    TBoardPrintInput in;
    in.Boards = &Form1->Boards;
    in.Cells = Form1->Cells;
    in.Players = Form1->Players;
    in.PlayerNo = NETZ->MyPlayerNo;
    in.Found = felderM->Tag == 1;
    in.Marks = MerkerM->Tag == 1;
    in.Colour = farbigM->Tag == 1;
    // Without FormOpt the mark colours keep the defaults of TBoardPrintInput.
    if (FormOpt) {
        in.Mark1Colour = FormOpt->Merker1ColorValue;
        in.Mark2Colour = FormOpt->Merker2ColorValue;
    }
    RenderBoardPage(PrintPreview1, in);
}

void TFormDrucken::BTC_DruckenClick()
{
    // Printing runs only when the preview's State() is 0; the game board is shown again either
    // way.
    if (PrintPreview1->State() == 0)
        PrintPreview1->Print();
    if (Form1 && Form1->brett)
        Form1->brett->show();
}

void TFormDrucken::BTC_closeClick()
{
    // FormClose rearms FirstActivate, so the next opening places the window over the main window
    // again.
    hide();
    FormClose();
    if (Form1 && Form1->brett)
        Form1->brett->show();
}

void TFormDrucken::FormActivate()
{
    // Only the first activation after creation or closing places the window; later activations
    // keep its position.
    if (!FirstActivate)
        return;
    FirstActivate = false;
    PlaceOverMainWindow(this);
}

void TFormDrucken::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The printer is chosen when the window opens, so that a printer that
    // goes away while it is open is told about rather than passed over.
    if (PrintPreview1->HasPrinter())
        PrintPreview1->Printer();
    // Tag 0 toggles nothing: it brings ticks and page up to date with the current board each time
    // the window opens.
    FormShow(0);
    FormActivate();
}

void TFormDrucken::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormDrucken::closeEvent(QCloseEvent *e)
{
    // Closing by any other way than Abbruch also rearms FirstActivate, but unlike BTC_closeClick
    // it does not show the board.
    FormClose();
    QWidget::closeEvent(e);
}

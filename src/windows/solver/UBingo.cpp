/*
 * A small frameless, always-on-top card that shows the current bingo numbers and can be dragged
 * with the left mouse button, together with the program's bingo routines. Each routine builds a
 * short-lived TProgramDraw that ties a TBingoDraw to the window's list and draw flag, the solver,
 * the main window's boards and settings read freshly from the game options. When a window it needs
 * is missing, the routine returns early or returns false. ShowBingoNumbers writes the text,
 * resizes the card to fit it and shows or hides the window according to DrawNumbers.
 */
#include "solver/UBingo.h"

#include "board/ULog.h"
#include "board/UQuadrivo.h"
#include "net/UNETZ.h"
#include "screens/UGameOptionen.h"
#include "solver/USolver.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

TFormBingo *FormBingo = nullptr;

namespace {

constexpr int kBingoTraceCategory = 4;

// The window's background: a warm card with a thin frame, stretched to
// whatever width the numbers need.
QPixmap BingoCardPicture()
{
    // The picture is the same 115 by 101 size the window starts at.
    QPixmap pm(115, 101);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 101);
    g.setColorAt(0, QColor(0xFF, 0xF3, 0xC4));
    g.setColorAt(1, QColor(0xF5, 0xB9, 0x42));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(0x9A, 0x5B, 0x00), 2));
    // Inset by one pixel so the 2 pixel pen's stroke stays inside the picture.
    p.drawRect(QRectF(1, 1, 113, 99));
    return pm;
}

} // namespace

// ---- settings -------------------------------------------------------------------

TBingoSettings BingoSettingsFromOptions()
{
    // Without the options window, the defaults of TBingoSettings are returned.
    TBingoSettings s;
    if (!FormGO)
        return s;
    const TGameOptionValues v = FormGO->Values();
    // Out-of-range values are pulled in, so 7 becomes 4 and 0 becomes 1.
    s.Max = std::clamp(v.BingoMax, 1, 4);
    s.RefillEmpty = v.BingoFill == 2;
    // Numbers is the opposite of the fields option.
    s.Numbers = !v.BingoFields;
    // Values 0, 1 and 2 each set exactly one of these three flags; any other value leaves all
    // three false.
    s.Fixed = v.BingoChange == 0;
    s.Alternate = v.BingoChange == 1;
    s.Random = v.BingoChange == 2;
    return s;
}

// ---- the window ---------------------------------------------------------------------

TFormBingo::TFormBingo(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Bingo"));
    // The companion calls place() when the main window needs it and decides in setVisible whether
    // a show or hide is let through.
    m_companion = new TMainWindowCompanion(this, [this] { place(); });
    resize(115, 101);
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 115, 101);
    Image1->SetPicture(BingoCardPicture());
    Zahl = new TLabel(this);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(80);
    Zahl->setFont(f);
    // The label's background is translucent, so the card shows around the digits.
    Zahl->setAttribute(Qt::WA_TranslucentBackground);
    Zahl->move(25, 2);
    // Both the card and the number forward their own coordinates together with the control, so a
    // drag can start on either one.
    for (TMouseControl *c : {static_cast<TMouseControl *>(Image1), static_cast<TMouseControl *>(Zahl)}) {
        c->setMouseTracking(true);
        connect(c, &TMouseControl::MouseDown, this,
                [this, c](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { Image1MouseDown(c, b, x, y); });
        connect(c, &TMouseControl::MouseMove, this,
                [this, c](Qt::KeyboardModifiers, int x, int y) { Image1MouseMove(c, x, y); });
        connect(c, &TMouseControl::MouseUp, this, [this] { Image1MouseUp(); });
    }
}

void TFormBingo::Image1MouseDown(QWidget *control, Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // The window system moves the window when it can; otherwise the window
    // follows the mouse itself until the button is released.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // The origin is stored in window coordinates, so a press on the label and a press on the card
    // are measured alike.
    m_dragOrigin = control ? control->mapTo(this, QPoint(x, y)) : QPoint(x, y);
}

void TFormBingo::Image1MouseMove(QWidget *control, int x, int y)
{
    setCursor(Qt::SizeAllCursor);
    if (!m_dragging)
        return;
    const QPoint at = control ? control->mapTo(this, QPoint(x, y)) : QPoint(x, y);
    // The window moves by the mouse's offset from the origin. With the origin at (10,10) and the
    // mouse at (15,12), it moves by (5,2), and after the move that point is back under (10,10).
    move(pos() + (at - m_dragOrigin));
}

void TFormBingo::Image1MouseUp()
{
    m_dragging = false;
}

void TFormBingo::FormActivate()
{
    TraceCat(kBingoTraceCategory, QStringLiteral("Bingo ein"));
    place();
}

void TFormBingo::place()
{
    if (!Form1)
        return;
    // 20 pixels into the tool panel, at the head of its free band: the
    // numbers stay in sight beside the game and cover none of its buttons.
    const QRect main = Form1->frameGeometry();
    const QRect band = Form1->ToolBand();
    const QScreen *screen = Form1->screen();
    // The left edge is the frame's left plus the panel's x plus 20. QRect::bottom() is one pixel
    // short of the band's end, hence the + 1.
    move(PlaceInToolBand(main.left() + Form1->ToolPanel->x() + 20, band.top(), band.bottom() + 1,
                         frameGeometry().size(), false, main, screen ? screen->availableGeometry() : QRect()));
}

void TFormBingo::setVisible(bool visible)
{
    // When the companion refuses, the call has no effect at all.
    if (m_companion && !m_companion->Admit(visible))
        return;
    QWidget::setVisible(visible);
}

void TFormBingo::showEvent(QShowEvent *e)
{
    // Placed when it appears, not at every activation: a press that starts a
    // drag activates the window too.
    if (!e->spontaneous())
        FormActivate();
    QWidget::showEvent(e);
}

// ---- the program's routines -------------------------------------------------------

namespace {

// The draw on the program's list, board, solver and options.
struct TProgramDraw {
    // These fallbacks are declared before Draw, so they already exist when Draw's constructor
    // binds references to them.
    TBoards EmptyBoards;
    TSolverEngine EmptySolver;
    bool Spare = false;
    TBingoList SpareList;
    TBingoDraw Draw;
    TProgramDraw()
        : Draw(FormBingo ? FormBingo->BingoList : SpareList, FormBingo ? FormBingo->DrawNumbers : Spare,
               FormSolver ? static_cast<TSolverEngine &>(*FormSolver) : EmptySolver,
               Form1 ? Form1->Boards : EmptyBoards, BingoSettingsFromOptions())
    {
        // The trace hook is set only while the category is switched on, so otherwise no text is
        // built for it.
        if (::Trace && ::Trace->IsCatOn(kBingoTraceCategory))
            Draw.Trace = [](const QString &text) { ::TraceCat(kBingoTraceCategory, text); };
    }
};

} // namespace

bool NextBingoDraw(bool first)
{
    if (!FormBingo || !Form1 || !FormSolver)
        return false;
    // A fresh draw on every call picks up any option changes made since the last one.
    TProgramDraw d;
    // The second argument is true only when a network session exists and this program is player 1
    // in it.
    return d.Draw.NextBingoDraw(first, NETZ && NETZ->MyPlayerNo == 1);
}

bool RefillBingo(TSolverGrid &grid)
{
    if (!FormBingo || !Form1 || !FormSolver)
        return false;
    TProgramDraw d;
    return d.Draw.RefillBingo(grid);
}

void AddUniqueCandidates(const TSolverGrid &grid, int kind)
{
    if (!FormBingo)
        return;
    TProgramDraw d;
    d.Draw.AddUniqueCandidates(grid, kind);
}

void RemoveBingoEntry(int x, int y, int value)
{
    if (!FormBingo)
        return;
    TProgramDraw d;
    d.Draw.RemoveBingoEntry(x, y, value);
}

void UpdateBingoKind(bool first)
{
    if (!FormBingo)
        return;
    TProgramDraw d;
    d.Draw.UpdateBingoKind(first);
}

bool IsBingoNumbersNow()
{
    // Without the window, the answer comes straight from the options.
    if (!FormBingo)
        return BingoSettingsFromOptions().Numbers;
    TProgramDraw d;
    return d.Draw.IsBingoNumbersNow();
}

void ClearBingoList()
{
    TraceCat(kBingoTraceCategory, QStringLiteral("Lösche BingoLst"));
    // BagValues is kept here, while ResetBingo clears it but leaves the board's marks alone.
    if (FormBingo) {
        TBingoList &l = FormBingo->BingoList;
        l.OfferValues.clear();
        l.OfferX.clear();
        l.OfferY.clear();
        l.InputSinceDraw.clear();
        // Whole entries: a slot left with its cell would still look taken.
        std::fill(std::begin(l.Entries), std::end(l.Entries), BingoEntry{});
        l.EntryCount = 0;
    }
    if (!Form1)
        return;
    // The board's cells are indexed 1 to 9 in both directions.
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            TCellView &cv = Form1->Cells[x][y];
            if (!cv.BingoMark)
                continue;
            // Only cells that carry a bingo mark are touched: the mark is cleared and the shown
            // state of each of the nine digit marks is set to -1.
            cv.BingoMark = 0;
            for (int d = 1; d <= 9; ++d)
                cv.Mark(d).ShownState = -1;
        }
}

void ResetBingo()
{
    if (!FormBingo)
        return;
    TBingoList &l = FormBingo->BingoList;
    l.OfferValues.clear();
    l.OfferX.clear();
    l.OfferY.clear();
    l.BagValues.clear();
    l.InputSinceDraw.clear();
    l.EntryCount = 0;
    std::fill(std::begin(l.Entries), std::end(l.Entries), BingoEntry{});
}

void ShowBingoNumbers(const QString &text)
{
    // Nothing changes unless bingo is active and there is a text to show.
    if (!FormBingo || !IsBingoActive() || text.isEmpty())
        return;
    TFormBingo *w = FormBingo;
    w->Zahl->setText(text);
    w->Zahl->adjustSize();
    // The label gets 25 pixels on each side, so a label 120 pixels wide gives a window 170 wide;
    // the height stays as it is.
    w->resize(w->Zahl->width() + 50, w->height());
    w->Image1->setGeometry(0, 0, w->width(), w->height());
    // The number is centred vertically in the unchanged height.
    w->Zahl->move(25, (w->height() - w->Zahl->height()) / 2);
    // The text is updated in either case, so it is already current when DrawNumbers later shows
    // the window.
    if (w->DrawNumbers)
        w->show();
    else
        w->hide();
    TraceCat(kBingoTraceCategory, QStringLiteral("Zahlen(%1)").arg(text));
}

// ---- option setters ------------------------------------------------------------

void SetBingoFill(int mode)
{
    // Without the options window the setting is dropped.
    if (FormGO)
        FormGO->SetBingoFill(mode);
}

void SetBingoKind(int kind)
{
    if (FormGO)
        FormGO->SetBingoKind(kind);
}

void SetBingoChange(int mode)
{
    if (FormGO)
        FormGO->SetBingoChange(mode);
}

bool IsBingoActive()
{
    // Bingo counts as active only while the options window exists and reports game type 4.
    return FormGO && FormGO->GetGameType() == 4;
}

/*
 * Builds, lays out and redraws the 9 x 9 board of Form1 and its 3 x 3 blocks, each cell with a
 * background, a digit label and nine mark pictures with labels. The drawn controls keep their own
 * state, and each setter asks the board widget to repaint only its cell or block, and only when a
 * value really changes. TFormFeld creates the controls once, places them from ComputeBoardLayout
 * and brings mark pictures in line with mark states. The free functions draw one cell, blink a
 * mark and reset cells. Almost everything reads the globals Form1 and FormOpt and returns early
 * when either is missing.
 */
#include "board/UFeld.h"

#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "competitions/Ughost.h"
#include "net/UNETZ_Judge.h"
#include "screens/UOptionen.h"
#include "settings/USonstiges.h"
#include "solver/UBingo.h"

#include <QPainter>

TFormFeld *FormFeld = nullptr;

// ---- the drawn controls -------------------------------------------------------

void TBoardControl::Attach(TBoardWidget *board, int cellX, int cellY)
{
    // Cells are attached with positive coordinates and blocks with negative ones. Both are stored
    // as int8_t, which holds the board's 1..9 range.
    m_board = board;
    m_cellX = int8_t(cellX);
    m_cellY = int8_t(cellY);
}

void TBoardControl::Changed()
{
    if (!m_board)
        return;
    // The sign of the stored coordinates chooses what is repainted. For example, Attach(board, -2,
    // -3) leads here to InvalidateBlock(2, 3). A control never attached keeps m_board null and
    // repaints nothing.
    if (m_cellX > 0)
        m_board->InvalidateCell(m_cellX, m_cellY);
    else if (m_cellX < 0)
        m_board->InvalidateBlock(-m_cellX, -m_cellY);
}

void TBoardControl::SetVisible(bool on)
{
    // Like every setter below, an unchanged value returns without a repaint, so the repeated calls
    // made by layout and redraw cost nothing.
    if (m_visible == on)
        return;
    m_visible = on;
    Changed();
}

void TBoardControl::SetBounds(int left, int top, int width, int height)
{
    const QRect r(left, top, width, height);
    if (m_bounds == r)
        return;
    m_bounds = r;
    Changed();
}

void TBoardPanel::SetColor(const QColor &c)
{
    if (m_color == c)
        return;
    m_color = c;
    Changed();
}

bool TBoardImage::Shows(const TImage *bank) const
{
    // The cacheKey comparison makes a bank whose picture was replaced since count as not shown, so
    // SetPicture copies the new picture.
    return bank && m_kind == TKind::Bank && m_source == bank && m_picture.cacheKey() == bank->Picture().cacheKey();
}

void TBoardImage::SetPicture(const TImage *bank)
{
    // A null bank clears the image instead of keeping the old picture.
    if (!bank) {
        ClearPicture();
        return;
    }
    if (Shows(bank))
        return;
    m_kind = TKind::Bank;
    m_source = bank;
    m_picture = bank->Picture();
    Changed();
}

void TBoardImage::SetColorTile(int32_t bgr)
{
    setColoured(TKind::Tile, bgr);
}

void TBoardImage::SetFill(int32_t bgr)
{
    setColoured(TKind::Fill, bgr);
}

void TBoardImage::ClearPicture()
{
    setColoured(TKind::None, 0);
}

void TBoardImage::setColoured(TKind kind, int32_t bgr)
{
    // Tile, fill and none share one colour field. A change of kind alone, with the same colour,
    // still repaints, and any bank picture held before is dropped.
    if (m_kind == kind && m_colour == bgr)
        return;
    m_kind = kind;
    m_source = nullptr;
    m_picture = QPixmap();
    m_colour = bgr;
    Changed();
}

void TBoardLabel::SetCaption(const QString &c)
{
    if (m_caption == c)
        return;
    m_caption = c;
    Changed();
}

void TBoardLabel::SetFontSize(int points, bool bold)
{
    if (m_fontSize == points && m_bold == bold)
        return;
    m_fontSize = points;
    m_bold = bold;
    Changed();
}

void TBoardLabel::SetFontColor(const QColor &c)
{
    if (m_fontColor == c)
        return;
    m_fontColor = c;
    Changed();
}

int BoardFontPixels(int points)
{
    // Converts points to pixels at 96 dpi, rounding to the nearest pixel because 36 is half of 72.
    // For example, 11 points gives (1056 + 36) / 72 = 15 pixels.
    return (points * 96 + 36) / 72;
}

QString SymbolOfDigit(int d)
{
    // The symbol set is used only when it has at least d characters. For d = 3 that is its third
    // character; otherwise the decimal digit is used.
    if (d < 1 || d > 9)
        return QString();
    if (Form1 && Form1->SymbolSet.size() >= d)
        return Form1->SymbolSet.mid(d - 1, 1);
    return QString::number(d);
}

QString ControlHint(const QObject *control)
{
    const auto *w = qobject_cast<const QWidget *>(control);
    // A null control or one that is not a widget yields an empty hint.
    return w ? w->toolTip() : QString();
}

// ---- the board view -------------------------------------------------------------

TFormFeld::TFormFeld(QWidget *parent) : QWidget(parent) {}

void TFormFeld::CreateBoardControls()
{
    // The flag is set only after both globals exist, so a call made too early does nothing and a
    // later call still builds the controls.
    if (m_boardCreated || !Form1 || !FormOpt)
        return;
    m_boardCreated = true;
    TBoardWidget *board = Form1->brett;
    board->SetModel(Form1->Cells, Form1->BlockPanels);

    for (int by = 1; by <= 3; ++by)
        for (int bx = 1; bx <= 3; ++bx) {
            TBoardPanel &bp = Form1->BlockPanels[bx][by];
            // Negative coordinates make changes to a block panel repaint the whole block.
            bp.Attach(board, -bx, -by);
            bp.SetCaption(QString());
            bp.SetColor(ColorFromBGR(FormOpt->TrennColor1Value));
            bp.SetVisible(true);
        }

    const int markFont = FormOpt->SizeZahlen->value();
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            TCellView &cv = Form1->Cells[x][y];
            cv.Panel.Attach(board, x, y);
            cv.Panel.SetColor(ColorFromBGR(FormOpt->TrennColor2Value));
            cv.Panel.SetVisible(true);

            cv.Background.Attach(board, x, y);
            // Cell controls carry tag 100 + 10y + x, marks carry 10y + x. For the cell x = 4, y =
            // 7 that gives 174 and 74.
            cv.Background.Tag = 100 + 10 * y + x;
            cv.Background.Hint = QStringLiteral("-1");
            cv.Background.SetPicture(FormOpt->orgFest);
            cv.Background.SetVisible(true);

            cv.DigitLabel.Attach(board, x, y);
            cv.DigitLabel.Tag = 100 + 10 * y + x;
            cv.DigitLabel.Hint = QStringLiteral("-1");
            cv.DigitLabel.SetFontSize(48, false);
            cv.DigitLabel.SetFontColor(Qt::black);
            cv.DigitLabel.SetVisible(true);

            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c) {
                    // Marks are numbered row by row and indexed [column][row]. Row 2, column 3
                    // holds digit 6.
                    const QString digit = QString::number(3 * (r - 1) + c);
                    TMarkEntry &m = cv.Marks[c][r];
                    m.Image.Attach(board, x, y);
                    m.Image.Tag = 10 * y + x;
                    m.Image.Hint = digit;
                    m.Image.SetPicture(FormOpt->orgNoMerker);
                    // Marks start hidden; DrawCell shows them when a cell is drawn with its marks.
                    m.Image.SetVisible(false);
                    m.Label.Attach(board, x, y);
                    m.Label.Tag = 10 * y + x;
                    m.Label.Hint = digit;
                    m.Label.SetCaption(digit);
                    m.Label.SetFontSize(markFont, true);
                    m.Label.SetFontColor(Qt::black);
                    m.Label.SetVisible(false);
                }
        }
}

void TFormFeld::LayoutBoard()
{
    // m_inLayout stops the nested call that the resize below would cause.
    if (!Form1 || !FormOpt || m_inLayout)
        return;
    m_inLayout = true;
    // The window never gets smaller than 800 x 600; the resize this causes
    // comes back here and is passed over, the sizes below already count it.
    const int clientW = std::max(Form1->width(), 800);
    const int clientH = std::max(Form1->height(), 600);
    if (clientW != Form1->width() || clientH != Form1->height())
        Form1->resize(clientW, clientH);

    const int toolW = Form1->ToolPanel ? Form1->ToolPanel->width() : 0;
    // The board gets the client width minus the tool panel's width.
    const TBoardLayout l =
        ComputeBoardLayout(clientW - toolW, clientH, FormOpt->SpanBlock->value(), FormOpt->SpanZelle->value());

    // The board is one widget: it is repainted once after the changes, so it
    // needs no hiding while they are made.
    for (int by = 1; by <= 3; ++by)
        for (int bx = 1; bx <= 3; ++bx)
            Form1->BlockPanels[bx][by].SetBounds(l.BlockLeft(bx), l.BlockTop(by), l.Block, l.Block);

    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            TCellView &cv = Form1->Cells[x][y];
            cv.Panel.SetBounds(l.CellLeft(x), l.CellTop(y), l.Cell, l.Cell);
            // The background and digit label fill the cell from its own corner; the cell panel
            // carries the position on the board.
            cv.Background.SetBounds(0, 0, l.Cell, l.Cell);
            cv.DigitLabel.SetBounds(0, 0, l.Cell, l.Cell);
            cv.Background.SetVisible(true);
            cv.DigitLabel.SetVisible(true);
            // The digit font follows the cell size, while the label's boldness is kept.
            cv.DigitLabel.SetFontSize(l.DigitFont, cv.DigitLabel.Bold());
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c) {
                    TMarkEntry &m = cv.Marks[c][r];
                    m.Image.SetBounds(l.MarkPos(c), l.MarkPos(r), l.Mark, l.Mark);
                    m.Label.SetBounds(l.MarkPos(c), l.MarkPos(r), l.Mark, l.Mark);
                }
        }
    // Moved cells leave their old place behind: the whole board is repainted.
    Form1->brett->update();
    m_inLayout = false;
}

void TFormFeld::RefreshMarks()
{
    if (!Form1 || !FormOpt)
        return;
    const int numberSize = FormOpt->SizeZahlen->value();
    const int markSize = FormOpt->SizeMerker->value();
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c) {
                    TMarkEntry &m = Form1->Cells[x][y].Marks[c][r];
                    // Only marks whose state moved on since their last refresh are touched.
                    // Recording ShownState first means an unknown state is also passed over on
                    // later calls.
                    if (m.State == m.ShownState)
                        continue;
                    m.ShownState = m.State;
                    switch (m.State) {
                    case 0:
                        m.Label.SetFontSize(numberSize, true);
                        m.Image.SetPicture(FormOpt->orgNoMerker);
                        // With number size 1, a free mark shows no digit at all.
                        if (numberSize == 1)
                            m.Label.SetCaption(QString());
                        break;
                    case 1:
                    case 2: {
                        m.Label.SetFontSize(markSize, true);
                        m.Image.SetPicture(m.State == 1 ? FormOpt->org1Merker : FormOpt->org2Merker);
                        // The mark's digit comes from the first character of its hint, set at
                        // creation, and is shown through the symbol set.
                        const int d = m.Label.Hint.left(1).toInt();
                        m.Label.SetCaption(SymbolOfDigit(d));
                        break;
                    }
                    default:
                        break;
                    }
                }
}

void TFormFeld::ClearAllMarkStates()
{
    // Only State is cleared. ShownState keeps its old value, so the next RefreshMarks repaints
    // every mark that had been set.
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c)
                    Form1->Cells[x][y].Marks[c][r].State = 0;
}

bool TFormFeld::IsCellFreeOnAllLayers(int x, int y) const
{
    return ::IsCellFreeOnAllLayers(Form1->Boards, x, y);
}

int TFormFeld::MaxStateOverLayers(int x, int y) const
{
    int m = Form1->Boards[0][x][y].State;
    // Takes the highest state over the layers 0 to 8.
    for (int k = 1; k <= 8; ++k)
        m = std::max(m, Form1->Boards[k][x][y].State);
    return m;
}

void TFormFeld::CountLayer(int k, int &Free, int &FreeAll, int &Differing) const
{
    // Counts in ghost mode only when the ghost form exists and has that mode on.
    const TLayerCount n = ::CountLayer(Form1->Boards, k, FormGhost && FormGhost->GhostMode);
    Free = n.Free;
    FreeAll = n.FreeAll;
    Differing = n.Differing;
}

// ---- drawing single cells -------------------------------------------------------

namespace {
// Offered Bingo fields show the "must" picture on their free marks while the
// draw offers fields rather than numbers.
bool bingoOffersFields()
{
    return FormBingo && !FormBingo->DrawNumbers;
}
} // namespace

void DrawCell(int x, int y, bool showMarks)
{
    if (!Form1 || !FormOpt || !IsBoardIndex(x) || !IsBoardIndex(y))
        return;
    TCellView &cv = Form1->Cells[x][y];
    // The hover tag uses the marks' 10y + x form. A tag of 74 lights the cell x = 4, y = 7.
    const bool hovered = x == Form1->HoverTag % 10 && y == Form1->HoverTag / 10;
    const bool keyboard = FormOpt->IsKeyboardOn();
    const bool editor = Form1->EditorMode;
    // A lit cell gets the separator colour on its panel, and the labels of its free marks are
    // shown. Set marks show their labels either way.
    const bool lit = keyboard || hovered || editor;
    cv.Panel.SetColor(lit ? ColorFromBGR(FormOpt->TrennColor2Value) : QColor(Qt::white));
    const bool mustPicture = cv.BingoMark && bingoOffersFields();
    cv.Background.SetVisible(!showMarks);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            TMarkEntry &m = cv.Marks[c][r];
            m.Image.SetVisible(showMarks);
            if (mustPicture && m.State == 0)
                m.Image.SetPicture(FormOpt->pic_muss);
            // A label is never shown without its mark picture.
            m.Label.SetVisible(m.Image.Visible() && (lit || m.State != 0));
        }
}

namespace {
// The picture of a mark at rest, by its state.
const TImage *markStatePicture(int state)
{
    return state == 1 ? FormOpt->org1Merker : state == 2 ? FormOpt->org2Merker : FormOpt->orgNoMerker;
}
} // namespace

void ShowMarkImage(int x, int y, int d)
{
    // The digit comes from a caption another machine filled: anything but
    // 1..9 shows nothing.
    if (!Form1 || !FormOpt || d < 1 || d > 9 || !IsBoardIndex(x) || !IsBoardIndex(y))
        return;
    TCellView &cv = Form1->Cells[x][y];
    TMarkEntry &m = cv.Mark(d);
    // Odd blink ticks show the mark's picture at rest and even ticks the error picture.
    m.Image.SetPicture(cv.BlinkTicks % 2 != 0 ? markStatePicture(m.State) : FormOpt->orgError);
}

int BlinkDigit(const TCellView &cv)
{
    bool ok = false;
    // A caption that is not a number gives 0, so no mark is restored.
    const int d = cv.DigitLabel.Caption().trimmed().toInt(&ok);
    return ok ? d : 0;
}

void StopBlink(TCellView &cv)
{
    if (cv.BlinkTicks <= 0)
        return;
    // Cut short on an even tick, the blinking mark would keep the error
    // picture: nothing else repaints a mark whose state did not change.
    const int d = BlinkDigit(cv);
    // Restoring needs the pictures in FormOpt and a digit of 1..9 from the caption.
    if (FormOpt && d >= 1 && d <= 9)
        cv.Mark(d).Image.SetPicture(markStatePicture(cv.Mark(d).State));
    cv.BlinkTicks = 0;
}

void StartBlink(TCellView &cv, int digit)
{
    // A new blink replaces the caption that names the blinking digit, so a
    // blink still running ends first and its mark comes to rest.
    StopBlink(cv);
    // Six is even, so a ShowMarkImage right after the start shows the error picture.
    cv.BlinkTicks = 6;
    cv.DigitLabel.SetCaption(QString::number(digit));
}

void ResetChangedCells()
{
    if (!Form1)
        return;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            TCellView &cv = Form1->Cells[x][y];
            // Only cells with owner 0 are reset. Setting their owner to -1 afterwards means a
            // second call passes over them.
            if (cv.Owner != 0)
                continue;
            cv.ShowMarks = 0;
            DrawCell(x, y, false);
            cv.Owner = -1;
        }
    // The board is shown after the cells are redrawn.
    Form1->brett->show();
}

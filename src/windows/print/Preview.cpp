// The print preview: the sheet of paper, the component's paper and units, and
// the display of the stored pages with zoom, scrolling and grab-dragging.
#include "print/Preview.h"

#include "print/Preview_Screen.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

using PreviewScreen::screenDpi;

namespace {
// A hand drawn on a 32 x 32 cursor: four fingers and a thumb, open or closed.
QCursor drawHand(bool closed)
{
    // The pixmap starts transparent, so only the drawn hand outline shows in the cursor.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A closed hand lowers the finger tops from y 4 to y 11, so the fingers look curled; the two
    // outer fingers start 2 px lower still. For example, the second finger of the open hand is the
    // rect x 12.5, y 4, 4 x 14.
    const int fingerTop = closed ? 11 : 4;
    for (int i = 0; i < 4; ++i)
        path.addRoundedRect(QRectF(8 + i * 4.5, fingerTop + (i == 0 || i == 3 ? 2 : 0), 4, 14), 2, 2);
    // The palm overlaps the lower ends of the fingers so that they join into one shape.
    path.addRoundedRect(QRectF(8, 13, 18, 12), 4, 4);
    // The thumb is tucked in on a closed hand and stretched out to the left on an open one.
    path.addRoundedRect(closed ? QRectF(4, 14, 6, 5) : QRectF(2, 12, 8, 4), 2, 2);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    // simplified() merges the overlapping rounded rects into one outline, so the pen draws only
    // the outer edge and not each rect's inner lines.
    p.drawPath(path.simplified());
    p.end();
    // The hot spot is the middle of the 32 x 32 pixmap.
    return QCursor(pm, 16, 16);
}
} // namespace

QCursor PreviewHandCursor()
{
    // A function-local static is drawn once, on the first call; every later call returns the same
    // cursor.
    static const QCursor c = drawHand(false);
    return c;
}

QCursor PreviewGrabCursor()
{
    static const QCursor c = drawHand(true);
    return c;
}

// ---- paper view ---------------------------------------------------------------

TPaperPreview::TPaperPreview(QWidget *parent) : QWidget(parent)
{
    // The shadow colour is read from the palette once, here; a later palette change does not
    // update it.
    ShadowColor = palette().color(QPalette::Dark);
    // paintEvent covers the whole widget with the cached bitmap, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The default page is 105 x 148 pixels; the widget adds a border on both sides and one shadow
    // width.
    resize(105 + 2 * BorderSize + ShadowSize, 148 + 2 * BorderSize + ShadowSize);
}

QRect TPaperPreview::GetPageRect() const
{
    // The page is the widget minus the border on each side and the shadow on the right and bottom.
    // QRect corner points are inclusive, hence the -1. For width 100, B 2 and S 3: left 2, right
    // 94, so the page is 93 = 100 - 4 - 3 wide.
    return QRect(QPoint(BorderSize, BorderSize),
                 QPoint(width() - (BorderSize + ShadowSize) - 1, height() - (BorderSize + ShadowSize) - 1));
}

void TPaperPreview::SetPaperSize(int w, int h)
{
    // Negative sizes count as 0, which leaves only the frame and shadow.
    resize(std::max(w, 0) + 2 * BorderSize + ShadowSize, std::max(h, 0) + 2 * BorderSize + ShadowSize);
}

void TPaperPreview::InvalidatePage()
{
    // Only the page area is marked stale; the frame stays in the bitmap and is not redrawn.
    m_pageDrawn = false;
    update();
}

void TPaperPreview::InvalidateFrame()
{
    // A frame redraw must also redraw the page, because drawFrame fills the whole widget, page
    // area included.
    m_frameDrawn = false;
    InvalidatePage();
}

void TPaperPreview::drawFrame(QPainter &p)
{
    const int w = width(), h = height(), B = BorderSize, S = ShadowSize;
    // This fill also wipes the page area, which is why render marks the page for redrawing after
    // every frame draw.
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (B > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(BorderColor);
        // Inside-frame: the border lies wholly within (0, 0, w - S, h - S).
        p.drawRect(0, 0, w - S, B);
        p.drawRect(0, h - S - B, w - S, B);
        p.drawRect(0, 0, B, h - S);
        p.drawRect(w - S - B, 0, B, h - S);
    }
    if (S > 0) {
        // The shadow strips start S pixels in from the top and from the left. This offsets the
        // shadow diagonally and leaves the top-right and bottom-left S x S corners in the window
        // colour.
        p.fillRect(QRect(QPoint(w - S, S), QPoint(w - 1, h - 1)), ShadowColor);
        p.fillRect(QRect(QPoint(S, h - S), QPoint(w - 1, h - 1)), ShadowColor);
    }
}

void TPaperPreview::render()
{
    // A new pixmap has undefined contents, so a size change forces the frame, and with it the
    // page, to be redrawn.
    if (m_bitmap.size() != size()) {
        m_bitmap = QPixmap(size());
        m_frameDrawn = false;
        // A null pixmap, as QPixmap gives when it cannot hold the size, leaves nothing to paint
        // on.
        if (m_bitmap.isNull())
            return;
    }
    QPainter p(&m_bitmap);
    if (!m_frameDrawn) {
        drawFrame(p);
        m_frameDrawn = true;
        m_pageDrawn = false;
    }
    if (!m_pageDrawn) {
        const QRect r = GetPageRect();
        // The clip keeps the page handlers from drawing over the border or the shadow.
        p.setClipRect(r);
        p.fillRect(r, PaperColor);
        // The handlers draw on the cached bitmap on top of the paper colour. The view's own
        // handler is connected in the same thread, so it runs before the clip is lifted.
        emit PaintPage(p, r);
        p.setClipping(false);
        m_pageDrawn = true;
    }
}

const QPixmap &TPaperPreview::Bitmap()
{
    // Brings the cached image up to date before handing it out, so callers never get a stale page.
    render();
    return m_bitmap;
}

void TPaperPreview::paintEvent(QPaintEvent *)
{
    render();
    if (m_bitmap.isNull())
        return;
    QPainter p(this);
    // Every repaint is only a copy of the cache; the page itself is redrawn only after an
    // invalidation.
    p.drawPixmap(0, 0, m_bitmap);
}

void TPaperPreview::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A resize discards the cache and marks both layers as stale, so the next render draws
    // everything at the new size.
    m_bitmap = QPixmap(size());
    m_frameDrawn = false;
    m_pageDrawn = false;
}

void TPaperPreview::mousePressEvent(QMouseEvent *e)
{
    // Mouse events are passed on as signals; the print preview connects them to its grab-dragging.
    emit MouseDown(e);
}
void TPaperPreview::mouseMoveEvent(QMouseEvent *e)
{
    emit MouseMove(e);
}
void TPaperPreview::mouseReleaseEvent(QMouseEvent *e)
{
    emit MouseUp(e);
}

// ---- the component ------------------------------------------------------------

TPrintPreview::TPrintPreview(QWidget *parent) : QScrollArea(parent)
{
    // Strong focus lets keyPressEvent receive the scrolling, paging and zoom keys.
    setFocusPolicy(Qt::StrongFocus);
    // The host's size is set by UpdateLayout and not by the scroll area, so the scroll bars follow
    // the laid-out paper.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_host = new QWidget;
    m_paper = new TPaperPreview(m_host);
    // The paper stays hidden until the store has pages; storeChanged shows it.
    m_paper->hide();
    setWidget(m_host);
    Cursor = QCursor(Qt::ArrowCursor);
    DragCursor = PreviewHandCursor();
    GrabCursor = PreviewGrabCursor();
    connect(m_paper, &TPaperPreview::PaintPage, this, &TPrintPreview::paintPage);
    connect(m_paper, &TPaperPreview::MouseDown, this, &TPrintPreview::paperMouseDown);
    connect(m_paper, &TPaperPreview::MouseMove, this, &TPrintPreview::paperMouseMove);
    connect(m_paper, &TPaperPreview::MouseUp, this, &TPrintPreview::paperMouseUp);
    connect(&m_store, &TMetafileList::Changed, this, &TPrintPreview::storeChanged);
    connect(&m_store, &TMetafileList::Failed, this, &TPrintPreview::storeFailed);
    // The store counts pages from 0 and the view from 1, so index 2 is page 3. The overlays and
    // the page are redrawn only when the changed page is the one on show.
    connect(&m_store, &TMetafileList::CurrentChanged, this, [this](int index) {
        if (index + 1 == m_currentPage) {
            updateOverlays();
            m_paper->InvalidatePage();
        }
        emit OnChange();
    });
    setExtentFromPaper();
}

TPrintPreview::~TPrintPreview()
{
    // A running job is aborted before the canvas and page objects it may use are deleted.
    if (m_state == 1 || m_direct)
        Abort();
    delete m_canvas;
    delete m_page;
    if (!m_autoFormName.isEmpty())
        m_forms.Remove(m_autoFormName);
}

void TPrintPreview::setExtentFromPaper()
{
    // A custom paper keeps its own extent. A table paper's size is converted from the row's units
    // into the current units, and landscape swaps the sides.
    if (m_paperType != pCustom) {
        const TPaperRow &r = PaperSizeTable[m_paperType];
        m_extentX = ConvertUnits(r.Width, screenDpi(), r.Units, m_units);
        m_extentY = ConvertUnits(r.Height, screenDpi(), r.Units, m_units);
        if (m_orientation == poLandscape)
            std::swap(m_extentX, m_extentY);
    }
    extentChanged();
}

void TPrintPreview::extentChanged()
{
    const int dpi = screenDpi();
    // Both sides are at least 1 pixel, so the layout never gets an empty paper.
    m_pixelsX = std::max(1, ConvertUnits(m_extentX, dpi, m_units, mmPixel, dpi));
    m_pixelsY = std::max(1, ConvertUnits(m_extentY, dpi, m_units, mmPixel, dpi));
    UpdateLayout();
}

void TPrintPreview::SetUnits(TUnits u)
{
    if (u == m_units)
        return;
    const TUnits old = m_units;
    m_units = u;
    if (m_paperType != pCustom) {
        setExtentFromPaper();
    } else {
        // A custom size cannot be looked up again, so its sides are converted from the old units
        // to the new ones and clamped.
        m_extentX = ClampPaperSide(ConvertUnits(m_extentX, screenDpi(), old, u));
        m_extentY = ClampPaperSide(ConvertUnits(m_extentY, screenDpi(), old, u));
        extentChanged();
    }
}

void TPrintPreview::SetOrientation(TPrinterOrientation o)
{
    // The orientation cannot change while m_state is non-zero. A change swaps the sides: 210 x 297
    // becomes 297 x 210.
    if (m_state != 0 || o == m_orientation)
        return;
    m_orientation = o;
    std::swap(m_extentX, m_extentY);
    extentChanged();
}

void TPrintPreview::SetPaperType(TPaperType t)
{
    // Out-of-range types are ignored, as are changes while m_state is non-zero.
    if (m_state != 0 || t == m_paperType || t < 0 || t > pCustom)
        return;
    m_paperType = t;
    m_formName.clear();
    setExtentFromPaper();
}

void TPrintPreview::SetPaperSize(int w, int h)
{
    // Clamping comes before the comparison, so a repeated out-of-range request counts as no
    // change.
    w = ClampPaperSide(w);
    h = ClampPaperSide(h);
    if (m_state != 0 || (w == m_extentX && h == m_extentY))
        return;
    m_extentX = w;
    m_extentY = h;
    // FindPaperType is given the portrait order of the sides, so in landscape the swapped extent
    // is passed back as h, w.
    m_paperType = m_orientation == poLandscape ? FindPaperType(h, w, m_units) : FindPaperType(w, h, m_units);
    m_formName.clear();
    extentChanged();
}

QFont TPrintPreview::PageFont(int points) const
{
    QFont f = Font;
    // Pixel sizes in page units keep the physical size on every device.
    f.setPixelSize(std::max(1, ConvertUnits(points, screenDpi(), mmPoints, m_units)));
    return f;
}

// ---- display ------------------------------------------------------------------

std::unique_ptr<QPicture> TPrintPreview::recordOverlay(bool on, int pageNo,
                                                       void (TPrintPreview::*signal)(int, QPainter *))
{
    // Without the switch on, a valid page and a connected handler, no overlay is recorded, and
    // paintPage skips that layer.
    if (!on || pageNo < 1 || !isSignalConnected(QMetaMethod::fromSignal(signal)))
        return nullptr;
    auto pic = std::make_unique<QPicture>();
    // A QPicture records the handler's drawing, so DrawPage can replay it at any page size.
    QPainter p(pic.get());
    p.setFont(PageFont(Font.pointSize()));
    emit(this->*signal)(pageNo, &p);
    p.end();
    return pic;
}

void TPrintPreview::UpdateAnnotation(int pageNo)
{
    m_annotation = recordOverlay(m_annotationOn, pageNo, &TPrintPreview::OnAnnotation);
}

void TPrintPreview::UpdateBackground(int pageNo)
{
    m_background = recordOverlay(m_backgroundOn, pageNo, &TPrintPreview::OnBackground);
}

void TPrintPreview::updateOverlays()
{
    // Both overlays are recorded again for the page now on show.
    UpdateBackground(m_currentPage);
    UpdateAnnotation(m_currentPage);
}

void TPrintPreview::SetAnnotation(bool on)
{
    if (on == m_annotationOn)
        return;
    m_annotationOn = on;
    UpdateAnnotation(m_currentPage);
    m_paper->InvalidatePage();
}

void TPrintPreview::SetBackground(bool on)
{
    if (on == m_backgroundOn)
        return;
    m_backgroundOn = on;
    UpdateBackground(m_currentPage);
    m_paper->InvalidatePage();
}

void TPrintPreview::storeFailed(int index, const QString &text)
{
    // Outside painting, the failure is reported at once.
    if (!m_painting) {
        fail(text);
        return;
    }
    // A page that cannot be shown is told once, and not from inside the paint
    // event; a page that could not be stored was told when it was recorded.
    if (m_store.WriteFailed(index) || index == m_badShownPage)
        return;
    m_badShownPage = index;
    // A zero-delay single shot reports the failure after the paint event has returned, from the
    // event loop.
    QTimer::singleShot(0, this, [this, text] { fail(text); });
}

void TPrintPreview::storeChanged()
{
    // A changed store may hold new pages, so a page that failed before may be reported again.
    m_badShownPage = -1;
    // An empty store shows no page. With the first pages, the layout is made before the paper is
    // shown, on page 1. When pages are removed, the current page is clamped: page 5 of a store cut
    // to 3 becomes page 3.
    if (m_store.Count() == 0) {
        m_currentPage = 0;
        m_paper->hide();
    } else if (m_currentPage == 0) {
        UpdateLayout();
        m_currentPage = 1;
        m_paper->show();
    }
    m_currentPage = std::min(m_currentPage, m_store.Count());
    updateOverlays();
    m_paper->InvalidatePage();
    emit OnChange();
}

void TPrintPreview::SetCurrentPage(int n)
{
    if (m_store.Count() == 0)
        return;
    // Out-of-range requests land on the first or last page; PageDown on the last page changes
    // nothing.
    n = std::clamp(n, 1, m_store.Count());
    if (n == m_currentPage)
        return;
    m_currentPage = n;
    updateOverlays();
    m_paper->InvalidatePage();
    emit OnChange();
}

void TPrintPreview::paintPage(QPainter &p, const QRect &rect)
{
    if (m_currentPage < 1 || m_currentPage > m_store.Count())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The layers go from bottom to top: background, stored page, annotation.
    if (m_background)
        DrawPage(p, *m_background, QRectF(rect));
    // The page is read after the overlays: it stays the loaded page.
    m_painting = true;
    const QPicture *page = m_store.GetMetafile(m_currentPage - 1);
    m_painting = false;
    if (page) {
        // The grey image is rendered at the page size. If GrayPage returns a null image, the page
        // is drawn as vectors instead.
        const QImage grey = GrayscalePreview ? GrayPage(*page, rect.size()) : QImage();
        if (!grey.isNull())
            p.drawImage(rect.topLeft(), grey);
        else
            DrawPage(p, *page, QRectF(rect));
    }
    if (m_annotation)
        DrawPage(p, *m_annotation, QRectF(rect));
}

void TPrintPreview::UpdateLayout()
{
    if (!m_paper)
        return;
    QScrollBar *hb = horizontalScrollBar(), *vb = verticalScrollBar();
    const QSize full = maximumViewportSize(); // the viewport without scroll bars
    const int areaW = full.width() - 2 * Margin, areaH = full.height() - 2 * Margin;
    int percentX = 0, percentY = 0;
    // The scroll position is kept as a percentage, and only while a page is shown.
    const bool keep = ZoomSavePos && m_currentPage > 0;
    if (keep) {
        percentX = ScrollPercent(hb->value(), m_host->width(), viewport()->width());
        percentY = ScrollPercent(vb->value(), m_host->height(), viewport()->height());
    }
    // A new layout starts at the top left; only a remembered position is restored.
    hb->setValue(0);
    vb->setValue(0);
    // The scroll bar width lets LayoutPreview reserve room for the bars it decides to show.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const TPaperFrame frame{m_paper->BorderSize, m_paper->ShadowSize};
    const TPreviewLayout l =
        LayoutPreview(m_zoomState, m_zoom, areaW, areaH, m_pixelsX, m_pixelsY, frame, Margin, bar, bar);
    const int oldZoom = m_zoom;
    m_scrollX = l.ScrollX;
    m_scrollY = l.ScrollY;
    // The host is at least the paper plus margins. Along an axis that does not scroll, it fills
    // the viewport minus the other axis's bar, so nothing scrolls along that axis.
    m_host->resize(std::max(l.Left + l.Paper.Width + Margin, l.ScrollX ? 0 : full.width() - (l.ScrollY ? bar : 0)),
                   std::max(l.Top + l.Paper.Height + Margin, l.ScrollY ? 0 : full.height() - (l.ScrollX ? bar : 0)));
    m_paper->setGeometry(l.Left, l.Top, l.Paper.Width, l.Paper.Height);
    if (keep) {
        hb->setValue(ScrollFromPercent(percentX, m_host->width(), viewport()->width()));
        vb->setValue(ScrollFromPercent(percentY, m_host->height(), viewport()->height()));
    }
    // In the automatic zoom states, the zoom computed by the layout becomes the current zoom.
    if (m_zoomState != zsZoomOther)
        m_zoom = l.Paper.Zoom;
    // A new layout ends any grab. The open hand is shown only when there is something to scroll.
    m_grabbing = false;
    m_paper->setCursor(m_scrollX || m_scrollY ? DragCursor : Cursor);
    if (m_zoom != oldZoom)
        emit OnZoomChange();
}

void TPrintPreview::SetZoomState(TZoomState s)
{
    if (s == m_zoomState)
        return;
    m_zoomState = s;
    UpdateLayout();
}

void TPrintPreview::SetZoom(int v)
{
    // The early return needs both the same value and the zsZoomOther state, so choosing the
    // current value from a fit mode still switches to a fixed zoom.
    v = ClampZoom(v, m_zoomMin, m_zoomMax);
    if (v == m_zoom && m_zoomState == zsZoomOther)
        return;
    const int old = m_zoom;
    const TZoomState oldState = m_zoomState;
    m_zoom = v;
    m_zoomState = zsZoomOther;
    UpdateLayout();
    if (!m_paper->BitmapValid()) {
        // Too large for a bitmap: back to the zoom that worked.
        m_zoom = old;
        // The old state is restored as well, so a fit mode that was active before stays in force.
        m_zoomState = oldState;
        UpdateLayout();
        return;
    }
    // UpdateLayout did not emit this: m_zoom was set before the layout ran, so the layout saw no
    // change.
    emit OnZoomChange();
}

void TPrintPreview::SetZoomMin(int v)
{
    // The minimum must stay between 1 and the maximum; a fixed zoom below the new minimum is
    // raised to it.
    if (v < 1 || v > m_zoomMax)
        return;
    m_zoomMin = v;
    if (m_zoomState == zsZoomOther && m_zoom < v)
        SetZoom(v);
}

void TPrintPreview::SetZoomMax(int v)
{
    if (v < m_zoomMin)
        return;
    m_zoomMax = v;
    if (m_zoomState == zsZoomOther && m_zoom > v)
        SetZoom(v);
}

void TPrintPreview::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
    UpdateLayout();
}

void TPrintPreview::keyPressEvent(QKeyEvent *e)
{
    QScrollBar *hb = horizontalScrollBar(), *vb = verticalScrollBar();
    // Only Shift, Ctrl and Alt are compared, so the keypad flag does not spoil the plain test; the
    // keypad is checked on its own.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool plain = mods == Qt::NoModifier, shift = mods == Qt::ShiftModifier, ctrl = mods == Qt::ControlModifier;
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // move returns void, so "return move(...)" ends the handler without passing the key to
    // QScrollArea.
    auto move = [](QScrollBar *b, int v) { b->setValue(v); };
    switch (e->key()) {
    case Qt::Key_Home:
        if (plain)
            return move(hb, 0);
        if (ctrl)
            return move(vb, 0);
        break;
    case Qt::Key_End:
        if (plain)
            return move(hb, hb->maximum());
        if (ctrl)
            return move(vb, vb->maximum());
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool horizontal = e->key() == Qt::Key_Left || e->key() == Qt::Key_Right;
        const int sign = e->key() == Qt::Key_Left || e->key() == Qt::Key_Up ? -1 : 1;
        QScrollBar *b = horizontal ? hb : vb;
        const int client = horizontal ? viewport()->width() : viewport()->height();
        if (plain)
            return move(b, b->value() + sign * b->singleStep());
        // Shift moves by 1 pixel, Ctrl by a whole viewport, and a plain arrow by the bar's single
        // step.
        if (shift)
            return move(b, b->value() + sign);
        if (ctrl)
            return move(b, b->value() + sign * client);
        break;
    }
    case Qt::Key_PageDown:
        if (plain)
            return SetCurrentPage(m_currentPage + 1);
        if (ctrl)
            return SetCurrentPage(TotalPages());
        break;
    case Qt::Key_PageUp:
        if (plain)
            return SetCurrentPage(m_currentPage - 1);
        if (ctrl)
            return SetCurrentPage(1);
        break;
    case Qt::Key_Plus:
        // Only the keypad plus and minus zoom; the same keys elsewhere go to the base class.
        if (keypad && plain)
            return SetZoom(m_zoom + ZoomStep);
        break;
    case Qt::Key_Minus:
        if (keypad && plain)
            return SetZoom(m_zoom - ZoomStep);
        break;
    default:
        break;
    }
    QScrollArea::keyPressEvent(e);
}

void TPrintPreview::wheelEvent(QWheelEvent *e)
{
    // The sign of notches gives the direction: positive is wheel up.
    const int notches = m_wheel.Add(e->angleDelta().y());
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const Qt::MouseButtons buttons = e->buttons();
    bool handled = true;
    // Each notch acts once, so three notches with Ctrl change the zoom by three times ZoomStep.
    for (int i = 0; i < std::abs(notches); ++i) {
        const bool up = notches > 0;
        if (mods == Qt::NoModifier && buttons == Qt::NoButton) {
            QScrollBar *vb = verticalScrollBar();
            vb->setValue(vb->value() + (up ? -vb->singleStep() : vb->singleStep()));
        } else if ((mods == Qt::ShiftModifier && buttons == Qt::NoButton) ||
                   (mods == Qt::NoModifier && buttons == Qt::MiddleButton)) {
            SetCurrentPage(m_currentPage + (up ? -1 : 1));
        } else if (mods == Qt::ControlModifier && buttons == Qt::NoButton) {
            SetZoom(m_zoom + (up ? ZoomStep : -ZoomStep));
        } else {
            handled = false;
        }
    }
    // Unhandled combinations are not accepted, so the event goes on to the parent. With no notch,
    // the event is still accepted.
    e->setAccepted(handled);
}

void TPrintPreview::paperMouseDown(QMouseEvent *e)
{
    // Clicking the paper takes the focus, so the keys work after a click.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (m_scrollX || m_scrollY) {
        m_grabbing = true;
        m_paper->setCursor(GrabCursor);
    }
    // The grab point is stored even when nothing scrolls; paperMouseMove then ignores it, because
    // m_grabbing stays false.
    m_grabPoint = e->position().toPoint();
}

void TPrintPreview::paperMouseMove(QMouseEvent *e)
{
    if (!(e->buttons() & Qt::LeftButton) || !m_grabbing)
        return;
    // The paper moves with the scroll bar, so the grab point stays under the mouse. Dragging 10 px
    // to the right lowers the bar value by 10, and the next move is measured from the same point.
    const QPoint d = e->position().toPoint() - m_grabPoint;
    // The paper view moves with the scroll bar, so the grabbed point follows the mouse.
    if (m_scrollX)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
    if (m_scrollY)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
}

void TPrintPreview::paperMouseUp(QMouseEvent *)
{
    if (m_grabbing) {
        m_grabbing = false;
        // Releasing the button shows the open hand again.
        m_paper->setCursor(DragCursor);
    }
}

// The routines the windows share: the keypad translation, the Tag of a
// control, the help cursor, the control under the mouse and the placing of
// a set-up window over the main window.
#include "board/UQuadrivo.h"

#include <QCursor>
#include <QScreen>
#include <functional>

namespace {
// Function-local static holding an optional replacement for the pointer position. It is empty
// until SetCursorPosSource fills it, and it is shared by every caller of cursorPos.
std::function<QPoint()> &cursorSource()
{
    static std::function<QPoint()> source;
    return source;
}

QPoint cursorPos()
{
    // An installed source wins. With none, the global screen position from QCursor is used.
    return cursorSource() ? cursorSource()() : QCursor::pos();
}

// A control of the window toolkit's class with this exact name, and its Tag.
bool controlTag(const QObject *control, int &tag)
{
    // The casts are tried in this order and the first match gives the Tag. If no cast matches, tag
    // is left as it was passed in and false is returned.
    if (auto *c = qobject_cast<const TMouseControl *>(control)) {
        tag = c->Tag;
        return true;
    }
    if (auto *c = qobject_cast<const TBitBtn *>(control)) {
        tag = c->Tag;
        return true;
    }
    if (auto *c = qobject_cast<const TButton *>(control)) {
        tag = c->Tag;
        return true;
    }
    if (auto *c = qobject_cast<const TSpinEdit *>(control)) {
        tag = c->Tag;
        return true;
    }
    if (auto *c = qobject_cast<const TRadioButton *>(control)) {
        tag = c->Tag;
        return true;
    }
    return false;
}
} // namespace

// ---- shared routines -------------------------------------------------------

int TranslateKeypadKey(int key, bool onKeypad, bool numLockHeld)
{
    // Translation happens only for a key from the keypad with NumLock not held. For example,
    // keypad 8 with NumLock off arrives as Key_Up and comes back as Key_8. Any other key passes
    // through unchanged.
    if (!onKeypad || numLockHeld)
        return key;
    switch (key) {
    case Qt::Key_Clear:
        return Qt::Key_5;
    case Qt::Key_PageUp:
        return Qt::Key_9;
    case Qt::Key_PageDown:
        return Qt::Key_3;
    case Qt::Key_End:
        return Qt::Key_1;
    case Qt::Key_Home:
        return Qt::Key_7;
    case Qt::Key_Left:
        return Qt::Key_4;
    case Qt::Key_Up:
        return Qt::Key_8;
    case Qt::Key_Right:
        return Qt::Key_6;
    case Qt::Key_Down:
        return Qt::Key_2;
    case Qt::Key_Insert:
        return Qt::Key_0;
    case Qt::Key_Delete:
        return Qt::Key_Period;
    default:
        return key;
    }
}

// A null control gives def. Otherwise the most-derived class name must equal one of the listed
// names exactly, so a subclass under another name also gives def.
int GetControlTagOr(const QObject *control, int def)
{
    if (!control)
        return def;
    static const char *const classes[] = {"TBitBtn", "TImage",      "TPanel",    "TLabel",
                                          "TButton", "TWebBrowser", "TSpinEdit", "TRadioButton"};
    const char *name = control->metaObject()->className();
    for (const char *c : classes)
        if (qstrcmp(name, c) == 0) {
            // tag is preset to def, so a failed cast still yields def.
            int tag = def;
            return controlTag(control, tag) ? tag : def;
        }
    return def;
}

int GetControlTag(const QObject *control)
{
    // -1 stands for "no Tag" wherever this is used.
    return GetControlTagOr(control, -1);
}

void SetHelpCursor(QWidget *control, Qt::KeyboardModifiers shift)
{
    if (!Form1)
        return;
    // Help mode (-20) is set only when Ctrl is the sole modifier, with the keypad flag ignored.
    // Ctrl+Shift, for example, gives 0. The mode is updated even when control is null.
    Form1->HelpCursor = (shift & ~Qt::KeypadModifier) == Qt::ControlModifier ? -20 : 0;
    if (!control)
        return;
    // Only controls of these exact classes get their cursor changed; any other control keeps its
    // own.
    static const char *const classes[] = {"TLabel",    "TPanel",    "TBoundLabel", "TLabeledEdit", "TImage",
                                          "TTreeView", "TListView", "TSpinEdit",   "TRadioButton"};
    const char *name = control->metaObject()->className();
    for (const char *c : classes)
        if (qstrcmp(name, c) == 0) {
            if (Form1->HelpCursor == -20)
                control->setCursor(Qt::WhatsThisCursor);
            else
                control->setCursor(Qt::ArrowCursor);
            return;
        }
}

void WireHelpCursor(TMouseControl *control, const std::function<void(QWidget *, Qt::KeyboardModifiers)> &handler)
{
    // The lambda holds its own copy of handler, and control is the context object, so each
    // connection ends when the control is destroyed.
    QObject::connect(control, &TMouseControl::MouseMove, control,
                     [control, handler](Qt::KeyboardModifiers shift, int, int) { handler(control, shift); });
    QObject::connect(
        control, &TMouseControl::MouseDown, control,
        [control, handler](Qt::MouseButton, Qt::KeyboardModifiers shift, int, int) { handler(control, shift); });
}

void SetCursorPosSource(std::function<QPoint()> source)
{
    // Passing an empty function restores QCursor::pos as the source.
    cursorSource() = std::move(source);
}

void TrackHoveredControl(QObject *control)
{
    TrackHoveredControlAt(control, cursorPos());
}

void TrackHoveredControlAt(QObject *control, QPoint p)
{
    if (!Form1)
        return;
    // A call at the last recorded position changes nothing. A new control under an unmoved pointer
    // therefore keeps the old HoverTag.
    if (p.x() == Form1->LastMouseX && p.y() == Form1->LastMouseY)
        return;
    Form1->LastMouseX = p.x();
    Form1->LastMouseY = p.y();
    int tag = GetControlTag(control);
    // Tags above 100 are folded down: 105 becomes 5. A tag of 100, or -1 for no tag, stays as it
    // is.
    if (tag > 100)
        tag -= 100;
    Form1->HoverTag = tag;
}

void PlaceOverMainWindow(QWidget *w, bool wholeWindow)
{
    if (!Form1 || !w)
        return;
    // Left and Top are the outer (frame) position; under a window manager the
    // client area starts further in. The vertical centring uses the client height.
    const QRect main = Form1->frameGeometry();
    const int clientH = Form1->height();
    // Unless wholeWindow is set, the tool panel's width is taken off the width to centre in.
    const int toolW = Form1->ToolPanel && !wholeWindow ? Form1->ToolPanel->width() : 0;
    // Example: frame left 100, width 800, tool panel 200, window 300 gives 100 + (800-200-300)/2 =
    // 250. The result is never below 1.
    const int left = std::max(1, main.left() + (main.width() - toolW - w->width()) / 2);
    int top;
    // Example: client height 600 and window height 400 give a top of frame top + 100.
    if (w->height() < clientH) {
        top = main.top() + (clientH - w->height()) / 2;
    } else {
        top = main.top();
        const QScreen *screen = Form1->screen();
        // Only a window at least as tall as the client area, whose bottom would pass the screen's
        // bottom, is moved up.
        if (screen && top + w->height() > screen->geometry().bottom())
            top = main.top() + main.height() - w->height(); // flush with its bottom edge
    }
    w->move(left, top);
}

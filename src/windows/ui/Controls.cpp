/*
 * A family of thin wrappers over Qt widgets, most built on TMouseControl, a plain-text QLabel that
 * turns Qt mouse events into signals carrying the button, modifiers and widget coordinates. It
 * emits Click only when a left press that began on the control ends on it while it is enabled. It
 * also tracks hover so that hiding the control still sends MouseLeave. TLabel, TImage and TPanel
 * build on it, and MakeCaptionButton ties its hover signals to font changes. The remaining classes
 * give Qt's spin box, buttons, line edits, list and tree widgets and timer constructors that take
 * the parent first, plus item caps, file masks, grid lines and password characters.
 */
#include "ui/Controls.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

// Captions never interpret markup: names, chat and server notices show as sent.
TMouseControl::TMouseControl(QWidget *parent) : QLabel(parent)
{
    // Without tracking, Qt delivers moves only while a button is held, so MouseMove would go
    // silent while merely hovering.
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
}

void TMouseControl::mousePressEvent(QMouseEvent *e)
{
    // Any other button clears the flag, so a right press followed by a left release gives no
    // Click.
    m_pressed = e->button() == Qt::LeftButton;
    const QPoint p = e->position().toPoint();
    emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void TMouseControl::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    emit MouseUp(e->button(), e->modifiers(), p.x(), p.y());
    // Press on the control, drag out and release: MouseUp still reports the outside point, but the
    // rect test stops Click.
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(p) && isEnabled())
        emit Click();
}

void TMouseControl::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double click arrives here instead of in mousePressEvent, so m_pressed
    // stays false and the release that follows emits MouseUp only: a double click gives one Click,
    // then DblClick.
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

void TMouseControl::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // Qt's floating-point position is rounded to whole pixels.
    emit MouseMove(e->modifiers(), p.x(), p.y());
}

void TMouseControl::enterEvent(QEnterEvent *)
{
    // Remembered so that hideEvent knows whether a MouseLeave is still owed.
    m_hovered = true;
    emit MouseEnter();
}

void TMouseControl::leaveEvent(QEvent *)
{
    m_hovered = false;
    emit MouseLeave();
}

// A window that hides under the mouse (a button that closes its own window)
// sends no leave: the control leaves here, so a caption button does not come
// back in its hover font.
void TMouseControl::hideEvent(QHideEvent *e)
{
    QLabel::hideEvent(e);
    // A release after the control is shown again must not complete a press made before it was
    // hidden.
    m_pressed = false;
    if (m_hovered) {
        m_hovered = false;
        emit MouseLeave();
    }
}

TLabel::TLabel(QWidget *parent, const QString &caption) : TMouseControl(parent)
{
    setText(caption);
    // Every label starts at 8 points and not bold, whatever font it inherits from its parent.
    SetFontSize(8, false);
}

void TLabel::SetFontSize(int points, bool bold)
{
    // Starts from the current font, so the family and other attributes stay and only size and
    // weight change.
    QFont f = font();
    f.setPointSize(points);
    f.setBold(bold);
    setFont(f);
}

void MakeCaptionButton(TLabel *label, int hoverSize, int normalSize, bool normalBold)
{
    label->setCursor(Qt::PointingHandCursor);
    // The label is the connection context, so both lambdas are disconnected when it is destroyed.
    // A disabled label keeps its normal font on hover, while leaving always restores the normal
    // size and weight.
    QObject::connect(label, &TLabel::MouseEnter, label, [label, hoverSize] {
        if (label->isEnabled())
            label->SetFontSize(hoverSize, true);
    });
    QObject::connect(label, &TLabel::MouseLeave, label,
                     [label, normalSize, normalBold] { label->SetFontSize(normalSize, normalBold); });
}

TImage::TImage(QWidget *parent) : TMouseControl(parent) {}

void TImage::SetPicture(const QPixmap &pm)
{
    // The same picture again (the player tables set theirs after every
    // result telegram): nothing to paint.
    if (pm.cacheKey() == m_picture.cacheKey())
        return;
    m_picture = pm;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    // Nothing is drawn at all, not even QLabel's text, since this paintEvent replaces the label's
    // own.
    if (m_picture.isNull())
        return;
    QPainter p(this);
    // Stretch scales the pixmap to the whole control; otherwise it sits at its own size at the top
    // left and is clipped.
    if (Stretch)
        p.drawPixmap(rect(), m_picture);
    else
        p.drawPixmap(0, 0, m_picture);
}

TPanel::TPanel(QWidget *parent) : TMouseControl(parent)
{
    // Without auto-fill the palette's Window colour set by SetColor would never be painted.
    setAutoFillBackground(true);
}

void TPanel::SetColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

TSpinEdit::TSpinEdit(QWidget *parent, int minValue, int maxValue, int value) : QSpinBox(parent)
{
    // Range first, so the value is clamped to it: range 1..9 with value 12 gives 9.
    setRange(minValue, maxValue);
    setValue(value);
}

TRadioButton::TRadioButton(QWidget *parent, const QString &caption) : QRadioButton(caption, parent) {}

TCheckBox::TCheckBox(QWidget *parent, const QString &caption) : QCheckBox(caption, parent) {}

TButton::TButton(QWidget *parent, const QString &caption) : QPushButton(caption, parent) {}

TBitBtn::TBitBtn(QWidget *parent, const QString &caption) : QPushButton(caption, parent) {}

TEdit::TEdit(QWidget *parent, const QString &text) : QLineEdit(text, parent) {}

TLabeledEdit::TLabeledEdit(QWidget *parent, const QString &caption) : QLineEdit(parent)
{
    // The label is a sibling on the same parent, not a child of the edit, so it can lie outside
    // the edit's rectangle; PlaceLabel positions it.
    EditLabel = new TLabel(parent, caption);
}

void TLabeledEdit::PlaceLabel()
{
    if (!EditLabel)
        return;
    const QSize hint = EditLabel->sizeHint();
    if (LabelPosition == TLabelPosition::Left) {
        EditLabel->resize(hint);
        // Edit at (100, 50), height 20, hint 40x14, spacing 3: label at (57, 53), its right edge 3
        // pixels left of the edit and centred vertically.
        EditLabel->move(x() - hint.width() - LabelSpacing, y() + (height() - hint.height()) / 2);
    } else {
        // Above: left-aligned with the edit, its bottom LabelSpacing above the edit's top. Here
        // the label keeps its current size.
        EditLabel->move(x(), y() - hint.height() - LabelSpacing);
    }
}

void TLabeledEdit::moveEvent(QMoveEvent *e)
{
    QLineEdit::moveEvent(e);
    // Re-placed after every move and resize so the label follows the edit.
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    PlaceLabel();
}

namespace {
// The style's password character is the only way to choose it in Qt.
class TPasswordCharStyle : public QProxyStyle {
public:
    explicit TPasswordCharStyle(QChar c) : m_char(c) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Every other hint comes from the base style, so only the password character changes.
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_char.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_char;
};
} // namespace

void TLabeledEdit::SetPasswordChar(QChar c)
{
    auto *style = new TPasswordCharStyle(c);
    // Parented to the edit so it is freed with it; setStyle does not take ownership.
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

TListBox::TListBox(QWidget *parent) : QListWidget(parent) {}

QStringList TListBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

void TListBox::SetItems(const QStringList &items)
{
    clear();
    // Only the newest MaxItems are kept: with MaxItems 100 and 150 items, items 50 to 149 are
    // shown. A MaxItems of 0 or less means no cap.
    addItems(MaxItems > 0 && items.size() > MaxItems ? items.mid(items.size() - MaxItems) : items);
}

void TListBox::Add(const QString &s)
{
    // The oldest goes first, so an item costs the same however many came before.
    if (MaxItems > 0)
        while (count() >= MaxItems)
            delete takeItem(0);
    // The loop trims more than one item when the list already holds more than MaxItems, such as
    // after MaxItems was lowered.
    addItem(s);
}

QString TListBox::Item(int i) const
{
    const QListWidgetItem *it = item(i);
    // An index out of range gives an empty string rather than a crash.
    return it ? it->text() : QString();
}

TFileListBox::TFileListBox(QWidget *parent) : QListWidget(parent) {}

bool TFileListBox::SetDirectory(const QString &dir)
{
    // A missing directory leaves the current directory and list as they were.
    if (!QDir(dir).exists())
        return false;
    m_directory = QDir::cleanPath(dir);
    Update();
    return true;
}

void TFileListBox::Update()
{
    clear();
    if (m_directory.isEmpty())
        return;
    QDir d(m_directory);
    d.setNameFilters({Mask});
    // Only readable files are listed, with no folders; CaseSensitive makes the Mask match
    // case-sensitive.
    d.setFilter(CaseSensitive ? QDir::Files | QDir::Readable | QDir::CaseSensitive : QDir::Files | QDir::Readable);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    addItems(d.entryList());
}

QString TFileListBox::Item(int i) const
{
    const QListWidgetItem *it = item(i);
    return it ? it->text() : QString();
}

namespace {
class TGridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xD0, 0xD0, 0xD0));
        // The rect is shrunk by one pixel at the right and bottom so the light grey frame lies
        // inside the cell; save and restore keep the caller's pen.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};
} // namespace

TListView::TListView(QWidget *parent) : QTreeWidget(parent)
{
    // No expand decoration, so rows start at the left edge as in a flat list.
    setRootIsDecorated(false);
}

void TListView::SetGridLines(bool on)
{
    QAbstractItemDelegate *old = itemDelegate();
    setItemDelegate(on ? new TGridLineDelegate(this) : new QStyledItemDelegate(this));
    // The old delegate may still be in use by pending paints, so it is deleted later, and only if
    // the view owns it.
    if (old && old->parent() == this)
        old->deleteLater();
}

TTreeView::TTreeView(QWidget *parent) : QTreeWidget(parent) {}

TTimer::TTimer(QObject *parent, int intervalMs, bool enabled) : QTimer(parent)
{
    // Coarse timers may fire up to 5 % early; a time-out such as the game
    // search's must not cut off answers that arrive in its last moments.
    setTimerType(Qt::PreciseTimer);
    setInterval(intervalMs);
    if (enabled)
        start();
}

void TTimer::SetEnabled(bool on)
{
    // A running timer is left alone, so enabling it again does not restart its count, as start()
    // would.
    if (on && !isActive())
        start();
    else if (!on)
        stop();
}

// The shared routines that need the desktop: opening a link or file with the
// desktop's program, the conversion to Qt colours and the fitting of a font.
#include "board/USonstiges_Desktop.h"

#include <QColor>
#include <QDesktopServices>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QUrl>
#include <functional>

namespace {
// Function-local static: it exists on first use and stays empty until SetShellOpenHandler fills
// it.
std::function<void(const QString &)> &shellOpenHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}
} // namespace

void SetShellOpenHandler(std::function<void(const QString &)> handler)
{
    shellOpenHandler() = std::move(handler);
}

void ShellOpen(QWidget *, const QString &target)
{
    if (shellOpenHandler()) {
        shellOpenHandler()(target);
        return;
    }
    const QUrl url = QUrl::fromUserInput(target);
    QDesktopServices::openUrl(url);
}

QColor ColorFromBGR(int32_t colour)
{
    // The low byte is red: 0x0000FF gives red 255, 0xFF0000 gives blue 255; the top byte is
    // ignored.
    const uint32_t c = uint32_t(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int32_t ColorToBGR(const QColor &c)
{
    return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QFont FontFittingWidth(QFont font, const QString &text, int width, int smallest)
{
    // A font sized in points has pixelSize -1, so QFontInfo gives the pixel size it resolves to.
    int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (pixelSize > smallest && QFontMetrics(font).horizontalAdvance(text) > width) {
        // The first overflow only narrows the font at its size, unless it already has another
        // stretch; shrinking stops at smallest even if the text still overflows.
        if (font.stretch() == QFont::Unstretched || font.stretch() == QFont::AnyStretch) {
            font.setStretch(QFont::SemiCondensed);
            continue;
        }
        font.setPixelSize(--pixelSize);
    }
    return font;
}

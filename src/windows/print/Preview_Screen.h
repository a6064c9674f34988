// The screen resolution that the print preview converts page units by.
#pragma once

#include <QGuiApplication>
#include <QScreen>

namespace PreviewScreen {
inline int screenDpi()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    const int dpi = s ? qRound(s->logicalDotsPerInchY()) : 96;
    return dpi > 0 ? dpi : 96;
}
} // namespace PreviewScreen

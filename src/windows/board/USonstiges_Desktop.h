#pragma once
// The shared routines that need the desktop: opening a link or file with the
// desktop's program, the conversion to Qt colours and the fitting of a font.
// They stand beside the window-free ones of settings/USonstiges.h.

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
class QColor;
class QFont;

void ShellOpen(QWidget *window, const QString &target);
// Replaces what ShellOpen does (tests); an empty function restores the desktop's.
void SetShellOpenHandler(std::function<void(const QString &target)> handler);

// Colour value 0x00BBGGRR to a Qt colour and back.
QColor ColorFromBGR(int32_t colour);
int32_t ColorToBGR(const QColor &c);

// The font unchanged when text fits width pixels in it; else semi-condensed,
// then a pixel smaller at a time (not below smallest) until it fits.
QFont FontFittingWidth(QFont font, const QString &text, int width, int smallest = 5);

#pragma once
// Places a stored window rectangle on the screens that exist now: a position
// from a monitor that is gone, a size larger than any screen or a value that
// would overflow never reaches the window.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The smallest window the main window is restored to.
inline constexpr int kMinWindowWidth = 200;
inline constexpr int kMinWindowHeight = 150;

// The rectangle to give a window that was stored at left/top with the size
// width x height. `areas` are the usable areas of the screens, the primary
// first. A size of 0 or less takes `fallback`; every size is raised to the
// minimum and cut to the screen the window goes to. A window that lies
// wholly on one screen keeps its place; otherwise it goes onto the screen it
// overlaps most (the primary when it overlaps none), moved no further than
// needed. With no screen at all only the size is made sane.
QRect FitWindowToScreens(int left, int top, int width, int height, const QList<QRect> &areas, QSize fallback);

// The same for the screens of the running application.
QRect FitWindowToScreens(int left, int top, int width, int height, QSize fallback);

// The size of the window manager's frame above and left of a window's inside,
// learnt from where the inside lay right after the frame was put at
// `placedFrame`. Nothing when the distance is no frame's (none, negative, or
// larger than any title bar: the window manager put the window elsewhere).
std::optional<QPoint> FrameOffsetFromPlacement(QPoint placedFrame, QPoint inside);

// The corner to store for a window whose frame and inside Qt reports as
// `frame` and `inside`. Some window managers (twm among them) never tell the
// frame's size, so Qt's frame is the inside: then the frame's corner is the
// inside's less the offset learnt at placing, if one was learnt.
QPoint FrameCornerToStore(QPoint frame, QPoint inside, const std::optional<QPoint> &learntOffset);

#pragma once
// Windows that accompany the main window (the message overlay, the hint
// window, the Bingo window): they lie over the main window, go away while it
// is minimised and come back with it, and follow it when it moves or changes
// size. Besides, whether the main window is really on the screen, whatever
// the window manager reports.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

// Whether the main window is away from the screen (minimised). Qt keeps a
// requested minimise even where no window manager carries it out, and some
// window managers never report the restore; the platform's exposure of the
// window tells the truth in both cases. The owner feeds the window's events
// in; a step that answers true means the minimise Qt believes in is stale and
// is to be cleared (which comes back as StateChanged(false)).
class TScreenPresence {
public:
    // Qt's window state: minimised or not (asked for or reported).
    bool StateChanged(bool minimised, bool exposed);
    // The platform put the window on the screen (true) or took it off.
    bool ExposureChanged(bool exposed);
    // Some time after a minimise: a window that is still exposed and never
    // left the screen was not minimised by anyone.
    bool MinimiseCheck(bool exposed) const;
    // A mouse press in the window: only a window on the screen gets one.
    bool UserInput() const { return m_minimised; }
    bool Away() const { return m_minimised; }

private:
    bool m_minimised = false;
    bool m_leftScreen = false; // the window went off the screen since the minimise
};

// Where a companion window goes in the tool panel's free band, the strip
// between the clock, option labels and game buttons above and the lower
// button rows below (all in screen coordinates). `left` is the window's left
// edge as its own rule gives it; it lies at the band's top, or with atBottom
// at its bottom. A window taller than the band goes beside the main window
// (right of it when the screen has room there, else left of it) at the
// band's top, so that it covers none of the main window's buttons; with room
// on neither side it stays at the band's top.
QPoint PlaceInToolBand(int left, int bandTop, int bandBottom, QSize own, bool atBottom, const QRect &mainFrame,
                       const QRect &screen);

// Ties a companion window to the main window. The window's setVisible asks
// Admit() first; the place function puts it where it belongs (it runs when the
// window is shown, resized, and when the main window moves, changes size or
// rearranges its tool panel).
class TMainWindowCompanion : public QObject {
    Q_OBJECT
public:
    TMainWindowCompanion(QWidget *window, std::function<void()> place);

    // From the window's setVisible: false when a show is to wait for the main
    // window's return (it is remembered and done then).
    bool Admit(bool visible);
    // Shown, but held back while the main window is away.
    bool WaitsForMainWindow() const { return m_waiting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mainPlaceChanged();
    void mainPresenceChanged(bool away);

    QWidget *m_window;
    std::function<void()> m_place;
    bool m_waiting = false;
};

// After a window of the program came to the front: an open question box is
// put above it again, so that a question is never behind another window.
void KeepQuestionOnTop();

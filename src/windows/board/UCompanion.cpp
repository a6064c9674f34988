#include "board/UCompanion.h"

#include "board/UQuadrivo.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

// ---- presence of the main window ----------------------------------------------

bool TScreenPresence::StateChanged(bool minimised, bool exposed)
{
    m_minimised = minimised;
    // A window manager may take the window off the screen before it reports
    // the minimise.
    m_leftScreen = minimised && !exposed;
    return false;
}

bool TScreenPresence::ExposureChanged(bool exposed)
{
    if (!m_minimised)
        return false;
    if (!exposed) {
        m_leftScreen = true;
        return false;
    }
    // Back on the screen after it left: restored, reported or not.
    return m_leftScreen;
}

bool TScreenPresence::MinimiseCheck(bool exposed) const
{
    return m_minimised && !m_leftScreen && exposed;
}

// ---- placing ------------------------------------------------------------------------

QPoint PlaceInToolBand(int left, int bandTop, int bandBottom, QSize own, bool atBottom, const QRect &mainFrame,
                       const QRect &screen)
{
    if (own.height() <= bandBottom - bandTop)
        return QPoint(left, atBottom ? bandBottom - own.height() : bandTop);
    int top = bandTop;
    if (!screen.isEmpty())
        top = std::max(screen.top(), std::min(top, screen.top() + screen.height() - own.height()));
    if (screen.isEmpty() || mainFrame.right() + 1 + own.width() <= screen.left() + screen.width())
        return QPoint(mainFrame.right() + 1, top);
    if (mainFrame.left() - own.width() >= screen.left())
        return QPoint(mainFrame.left() - own.width(), top);
    return QPoint(left, bandTop);
}

// ---- companion windows ------------------------------------------------------------

TMainWindowCompanion::TMainWindowCompanion(QWidget *window, std::function<void()> place)
    : QObject(window), m_window(window), m_place(std::move(place))
{
    window->installEventFilter(this);
    if (Form1) {
        connect(Form1, &TForm1::PlaceChanged, this, &TMainWindowCompanion::mainPlaceChanged);
        connect(Form1, &TForm1::PresenceChanged, this, &TMainWindowCompanion::mainPresenceChanged);
    }
}

bool TMainWindowCompanion::Admit(bool visible)
{
    m_waiting = visible && Form1 && Form1->IsAway();
    return !m_waiting;
}

bool TMainWindowCompanion::eventFilter(QObject *watched, QEvent *event)
{
    // A window that changes its size while shown keeps to its place (the
    // hint window grows with its text, the Bingo window with its numbers).
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Resize) &&
        m_window->isVisible() && m_place)
        m_place();
    return QObject::eventFilter(watched, event);
}

void TMainWindowCompanion::mainPlaceChanged()
{
    if (m_window->isVisible() && m_place)
        m_place();
}

void TMainWindowCompanion::mainPresenceChanged(bool away)
{
    if (away) {
        if (m_window->isVisible()) {
            m_window->hide();
            m_waiting = true;
        }
    } else if (m_waiting) {
        m_waiting = false;
        m_window->show();
        m_window->raise();
        KeepQuestionOnTop();
    }
}

void KeepQuestionOnTop()
{
    if (QWidget *question = QApplication::activeModalWidget())
        question->raise();
}

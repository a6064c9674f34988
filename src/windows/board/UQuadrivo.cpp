/*
 * Builds and runs the main window. It starts as a 600 x 220 splash picture and then holds the
 * board widget plus a tool panel docked at the right edge, with the clock, the option labels,
 * stacked button groups, a table and the chat. An event filter installed on the whole application
 * does three jobs: it rearranges the tool panel when a group changes, feeds expose and click
 * events to the presence tracker, and rewrites keypad keys. The presence tracker decides whether
 * the window counts as away, including a minimise that no window manager carried out, and
 * PresenceChanged reports each change. Closing logs out of the web and network games and stores
 * the window's frame position.
 */
#include "board/UQuadrivo.h"

#include "board/ULog.h"
#include "board/UQuadrivo_Builtin.h"
#include "board/UWindowFit.h"
#include "competitions/UChallenge.h"
#include "competitions/Ughost.h"
#include "net/UNETZ.h"
#include "net/USucheSpiele.h"
#include "net/UWebForm.h"
#include "print/UDrucken.h"
#include "screens/UDisclaimer.h"
#include "screens/UGameOptionen.h"
#include "screens/UInfo.h"
#include "screens/UOptionen.h"
#include "screens/USpielEnde.h"
#include "screens/UStart.h"
#include "screens/UVorgabe.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHostInfo>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

TForm1 *Form1 = nullptr;

namespace {
// The program's name, as the caption and the close query call it.
const QString kSplashTitle = QStringLiteral("Quadrivo");

// The splash picture, drawn here: a board-blue gradient with the title.
QPixmap makeSplashPicture()
{
    QPixmap pm(600, 220);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 600, 220);
    g.setColorAt(0, QColor(0x1B, 0x4F, 0x8C));
    g.setColorAt(1, QColor(0x0B, 0x24, 0x44));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // A small 3 x 3 block of cells on the left.
    const int cell = 44, left = 28, top = 44;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const QRect rc(left + c * (cell + 4), top + r * (cell + 4), cell, cell);
            p.fillRect(rc, QColor(0xFF, 0x9F, 0x40));
            p.setPen(Qt::black);
            QFont f(QStringLiteral("Verdana"));
            f.setPixelSize(26);
            f.setBold(true);
            p.setFont(f);
            // Because 4 and 9 share no factor, (k * 4) % 9 + 1 over k = 0..8 gives each digit
            // once: 1 5 9 / 4 8 3 / 7 2 6.
            p.drawText(rc, Qt::AlignCenter, QString::number(((r * 3 + c) * 4) % 9 + 1));
        }
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Verdana"));
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(190, 30, 400, 90), Qt::AlignLeft | Qt::AlignVCenter, kSplashTitle);
    QFont sub(QStringLiteral("Verdana"));
    sub.setPixelSize(18);
    p.setFont(sub);
    p.drawText(QRect(194, 150, 400, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("allein oder mit bis zu acht Spielern"));
    return pm;
}
} // namespace

// ---- the window --------------------------------------------------------------

TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Sudoku"));
    // The questions about a running game open over the board they are about.
    SetGameWindow(this);
    buildControls();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::buildControls()
{
    Blinken = new TTimer(this, 300, false);
    WartezeitTimer = new TTimer(this, 1000, false);
    MsgTimer = new TTimer(this, 100, false);
    SplashTimer = new TTimer(this, 10, true);
    connect(Blinken, &QTimer::timeout, this, &TForm1::BlinkenTimer);
    connect(WartezeitTimer, &QTimer::timeout, this, &TForm1::WartezeitTimerTimer);
    connect(MsgTimer, &QTimer::timeout, this, &TForm1::MsgTimerTimer);
    connect(SplashTimer, &QTimer::timeout, this, &TForm1::SplashTimerTimer);
    // A window manager minimises within a moment of being asked.
    m_minimiseCheck = new QTimer(this);
    // The check fires once, 1.5 s after a minimise, to see whether the window really left the
    // screen.
    m_minimiseCheck->setSingleShot(true);
    m_minimiseCheck->setInterval(1500);
    connect(m_minimiseCheck, &QTimer::timeout, this, &TForm1::CheckMinimise);

    LogoPic = new TImage(this);
    LogoPic->SetPicture(makeSplashPicture());
    LogoPic->setAccessibleName(kSplashTitle);
    Label1 = new TLabel(this);
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);

    brett = new TBoardWidget(this);
    brett->hide();

    ToolPanel = new TPanel(this);
    ToolPanel->setFixedWidth(330);
    ToolPanel->hide();

    auto caption = [this](QWidget *parent, const QString &text, int x, int y, int w) {
        auto *l = new TLabel(parent, text);
        l->setGeometry(x, y, w, 20);
        // Every caption also gets the help cursor. With a modifier held, moving over it goes
        // through BTC31MouseMove to SetHelpCursor.
        MakeCaptionButton(l);
        WireHelpCursor(l, [this](QWidget *c, Qt::KeyboardModifiers shift) { BTC31MouseMove(c, shift); });
        return l;
    };
    auto info = [](QWidget *parent, int x, int y, int w) {
        auto *l = new TLabel(parent);
        l->setGeometry(x, y, w, 16);
        return l;
    };

    Zeit = new TLabel(ToolPanel, QStringLiteral("00:00.0"));
    Zeit->setGeometry(10, 8, 310, 40);
    Zeit->setAlignment(Qt::AlignCenter);
    Zeit->SetFontSize(24, true);

    Spiel_Label = info(ToolPanel, 10, 52, 310);
    modus_label = info(ToolPanel, 10, 70, 310);
    art_label = info(ToolPanel, 10, 88, 150);
    grad_label = info(ToolPanel, 165, 88, 155);
    Regel_label = info(ToolPanel, 10, 106, 150);
    Auswertung_Label = info(ToolPanel, 165, 106, 155);
    spielfeld_Label = info(ToolPanel, 10, 124, 150);
    Merker_label = info(ToolPanel, 165, 124, 155);
    // The option summary shows its help topic under Ctrl, like every button.
    for (TLabel *l : {art_label, grad_label, Regel_label, Auswertung_Label, spielfeld_Label, Merker_label}) {
        connect(l, &TLabel::Click, this, &TForm1::Pic_einstellClick);
        WireHelpCursor(l, [this](QWidget *c, Qt::KeyboardModifiers shift) { BTC31MouseMove(c, shift); });
    }

    // The tool buttons: caption labels over button faces, in a grid of
    // three columns (left 0, 108, 216) and rows of 44 pixels.
    auto tool = [&caption](QWidget *parent, const QString &text, const char *name, int col, int row) {
        auto *face = new TImage(parent);
        face->setObjectName(QStringLiteral("BIM_") + QLatin1String(name));
        // Column 2, row 1 gives a 104 x 40 face at (216, 46), with its caption label exactly on
        // top of it.
        face->setGeometry(col * 108, row * 44 + 2, 104, 40);
        TLabel *l = caption(parent, text, col * 108, row * 44 + 2, 104);
        l->setObjectName(QLatin1String(name));
        l->resize(104, 40);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto group = [this](int rows) {
        auto *p = new TPanel(ToolPanel);
        // Each group is 44 pixels per row of buttons: one row gives 44 and the editor's two rows
        // give 88.
        p->resize(324, 44 * rows);
        return p;
    };

    Panel_Einzel = group(1);
    BTC_Tipp = tool(Panel_Einzel, QStringLiteral("Tipp"), "BTC_Tipp", 0, 0);
    BTC_Pause = tool(Panel_Einzel, QStringLiteral("Pause"), "BTC_Pause", 1, 0);
    BTC_Weiter = tool(Panel_Einzel, QStringLiteral("Weiter"), "BTC_Weiter", 2, 0);
    connect(BTC_Tipp, &TLabel::Click, this, [this] { BTC_TippClick(BTC_Tipp); });
    connect(BTC_Pause, &TLabel::Click, this, &TForm1::BTC_PauseClick);
    connect(BTC_Weiter, &TLabel::Click, this, &TForm1::BTC_WeiterClick);

    Panel_Edit = group(2);
    Panel_Edit->hide();
    BTC_Testen = tool(Panel_Edit, QStringLiteral("Testen"), "BTC_Testen", 0, 0);
    BTC_Edit_Ende = tool(Panel_Edit, QStringLiteral("Editor beenden"), "BTC_Edit_Ende", 1, 0);
    BTC_Neu = tool(Panel_Edit, QStringLiteral("Neu"), "BTC_Neu", 2, 0);
    BTC_Laden = tool(Panel_Edit, QStringLiteral("Laden"), "BTC_Laden", 0, 1);
    BTC_Speichern = tool(Panel_Edit, QStringLiteral("Speichern"), "BTC_Speichern", 1, 1);
    connect(BTC_Testen, &TLabel::Click, this, &TForm1::BTC_TestenClick);
    connect(BTC_Neu, &TLabel::Click, this, &TForm1::BTC_NeuClick);
    connect(BTC_Laden, &TLabel::Click, this, &TForm1::BTC_LadenClick);
    connect(BTC_Speichern, &TLabel::Click, this, &TForm1::BTC_SpeichernClick);
    connect(BTC_Edit_Ende, &TLabel::Click, this, &TForm1::BTC_Edit_EndeClick);

    Tabelle_Panel = new TPanel(ToolPanel);
    Tabelle_Panel->resize(324, 26 + 23);
    Tabelle_kopf = new TImage(Tabelle_Panel);
    Tabelle_kopf->setGeometry(0, 0, 324, 26);
    h_pic = new TImage(ToolPanel);
    h_pic->hide();

    ChatBox = new TListBox(ToolPanel);
    ChatBox->resize(324, 150);
    // Every line is one line of the same font: the list need not measure
    // them all again for each new one. It keeps the newest lines only.
    ChatBox->setUniformItemSizes(true);
    // A limited chat list does not grow without bound in a long session.
    ChatBox->MaxItems = kChatLines;
    Edit1 = new TEdit(ToolPanel);
    Edit1->resize(236, 26);
    auto *sendFace = new TImage(ToolPanel);
    sendFace->setObjectName(QStringLiteral("BIM_Senden"));
    sendFace->resize(84, 28);
    Senden = caption(ToolPanel, QStringLiteral("Senden"), 0, 0, 84);
    Senden->resize(84, 28);
    Senden->setAlignment(Qt::AlignCenter);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::Button2Click);
    connect(Senden, &TLabel::Click, this, &TForm1::Button2Click);
    m_sendFace = sendFace;

    Panel_Menue = group(1);
    BTC_Menue = tool(Panel_Menue, QStringLiteral("Menü"), "BTC_Menue", 0, 0);
    Panel_Steuer = group(1);
    BTC_Spiel_Ende = tool(Panel_Steuer, QStringLiteral("Spiel beenden"), "BTC_Spiel_Ende", 0, 0);
    BTC_Info = tool(Panel_Steuer, QStringLiteral("Info"), "BTC_Info", 1, 0);
    BTC_Close = tool(Panel_Steuer, QStringLiteral("Beenden"), "BTC_Close", 2, 0);
    connect(BTC_Spiel_Ende, &TLabel::Click, this, &TForm1::BTC_Spiel_EndeClick);
    connect(BTC_Menue, &TLabel::Click, this, &TForm1::BTC_MenueClick);
    connect(BTC_Info, &TLabel::Click, this, &TForm1::BTC_InfoClick);
    connect(BTC_Close, &TLabel::Click, this, &TForm1::BTC_CloseClick);
    ArrangeToolPanel();

    FileBox = new TFileListBox(this);
    FileBox->hide();
    L_Spiele = new TListBox(this);
    M_Spiele = new TListBox(this);
    S_Spiele = new TListBox(this);
    P_Spiele = new TListBox(this);
    TListBox *lists[] = {L_Spiele, M_Spiele, S_Spiele, P_Spiele};
    // The four hidden lists are filled from the built-in table, level by level: list i gets
    // kBuiltinCounts[i] entries of kBuiltinPuzzles[i].
    for (int level = 0; level < 4; ++level) {
        lists[level]->hide();
        for (int i = 0; i < kBuiltinCounts[level]; ++i)
            lists[level]->addItem(QString::fromLatin1(kBuiltinPuzzles[level][i]));
    }

    LogBoxonoff1 = new QAction(QStringLiteral("LogBox on / off"), this);
    LogBoxonoff1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    TippOn1 = new QAction(QStringLiteral("TippOn"), this);
    TippOn1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    Drucken1 = new QAction(QStringLiteral("Drucken"), this);
    Drucken1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    for (QAction *a : {LogBoxonoff1, TippOn1, Drucken1}) {
        // Window-wide context makes the shortcuts work while any child of this window has focus,
        // not just the window itself.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(LogBoxonoff1, &QAction::triggered, this, &TForm1::LogBoxonoff1Click);
    connect(TippOn1, &QAction::triggered, this, [this] { BTC_TippClick(TippOn1); });
    connect(Drucken1, &QAction::triggered, this, &TForm1::Drucken1Click);
}

void TForm1::FormCreate()
{
    // The filter is application-wide because it must see key events sent to any widget, expose
    // events on the window handle and the tool panel groups' resize, show and hide events.
    // FormDestroy removes it.
    qApp->installEventFilter(this);
    FirstShow = true;
}

void TForm1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    FormShow();
}

void TForm1::FormShow()
{
    // Later shows, for example after a minimise, keep the current size and place.
    if (!FirstShow)
        return;
    FirstShow = false;
    RandSeed(uint64_t(PerfCounter()));
    resize(600, 220);
    if (const QScreen *s = screen()) {
        const QRect g = s->availableGeometry();
        // Centres the splash on the available screen area: on a 1920 x 1040 area at (0, 0) it
        // lands at (660, 410).
        move(g.left() + (g.width() - 600) / 2, g.top() + (g.height() - 220) / 2);
    }
    LogoPic->setGeometry(0, 0, 600, 220);
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (LogoPic->isVisible())
        LogoPic->setGeometry(0, 0, width(), height());
    // The tool panel is always docked to the right edge at full height; FormPaint then gives the
    // board the rest.
    ToolPanel->setGeometry(width() - ToolPanel->width(), 0, ToolPanel->width(), height());
    FormPaint();
    emit PlaceChanged();
}

void TForm1::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    learnFrameOffset();
    emit PlaceChanged();
}

void TForm1::learnFrameOffset()
{
    // Runs only while a placement is waiting for its frame offset and the window is visible.
    if (!m_placedFrame || !isVisible())
        return;
    // Only the window manager's first answers to the placing count: a later
    // move is the user's.
    if (m_placedAt.elapsed() > 3000) {
        m_placedFrame.reset();
        return;
    }
    // Equal outer and inner corners mean Qt does not know the frame yet. Only then is the offset
    // worked out from where the window manager put the window.
    if (frameGeometry().topLeft() != geometry().topLeft())
        return; // the frame is known: nothing to learn
    if (const auto offset = FrameOffsetFromPlacement(*m_placedFrame, geometry().topLeft()))
        m_frameOffset = offset;
}

void TForm1::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    // The presence tracker gets both the minimised flag and whether the window is really exposed,
    // since either can be true without the other.
    const bool exposed = windowHandle() && windowHandle()->isExposed();
    notePresence(m_presence.StateChanged(isMinimized(), exposed));
    // Without a window manager nobody minimises the window and nothing says
    // so; the check finds it still on the screen.
    if (isMinimized())
        m_minimiseCheck->start();
    else
        m_minimiseCheck->stop();
}

void TForm1::CheckMinimise()
{
    notePresence(m_presence.MinimiseCheck(windowHandle() && windowHandle()->isExposed()));
}

void TForm1::notePresence(bool clearStaleMinimise)
{
    // This step only corrects Qt's state. Presence is reported when the resulting state change
    // comes back through changeEvent.
    if (clearStaleMinimise) {
        // Qt's own state says minimised while the window is on the screen:
        // cleared, so that the next minimise is carried out again (comes
        // back here through changeEvent).
        setWindowState(windowState() & ~Qt::WindowMinimized);
        return;
    }
    // PresenceChanged is emitted only when the away state actually changes, not on every event.
    if (m_away == m_presence.Away())
        return;
    m_away = m_presence.Away();
    emit PresenceChanged(m_away);
}

QRect TForm1::ToolBand() const
{
    // Above: the clock, the option labels and the game buttons below them.
    int top = Merker_label->geometry().bottom() + 1;
    for (const QWidget *w : {static_cast<const QWidget *>(Panel_Einzel), static_cast<const QWidget *>(Panel_Edit)})
        if (w->isVisibleTo(ToolPanel) && w->height() > 0)
            top = std::max(top, w->geometry().bottom() + 1);
    // Below: the menu and control buttons, or the panel's end.
    int bottom = ToolPanel->height();
    for (const QWidget *w : {static_cast<const QWidget *>(Panel_Menue), static_cast<const QWidget *>(Panel_Steuer)})
        if (w->isVisibleTo(ToolPanel) && w->height() > 0)
            bottom = std::min(bottom, w->y());
    top += 4;
    // With the 4-pixel margins, the band's height never drops below zero when the lower buttons
    // overlap the upper part.
    bottom = std::max(top, bottom - 4);
    const QPoint origin = ToolPanel->mapToGlobal(QPoint(0, 0));
    return QRect(origin.x(), origin.y() + top, ToolPanel->width(), bottom - top);
}

void TForm1::FormPaint()
{
    // While the splash timer runs, the board keeps its old geometry.
    if (SplashTimer->isActive())
        return;
    brett->setGeometry(0, 0, width() - (ToolPanel->isVisible() ? ToolPanel->width() : 0), height());
    if (FormFeld)
        FormFeld->LayoutBoard();
}

void TForm1::QuitProgram()
{
    // Leaves without the close query: nothing of this run is stored.
    SplashTimer->SetEnabled(false);
    m_quitWithoutQuery = true;
    // A second instance exits with code 1, all others with 0.
    QCoreApplication::exit(SecondInstance ? 1 : 0);
}

void TForm1::closeEvent(QCloseEvent *e)
{
    // No close query during the splash or after QuitProgram; either way the close is accepted and
    // the application ends.
    if (!SplashTimer->isActive() && !m_quitWithoutQuery)
        FormCloseQuery();
    e->accept();
    QCoreApplication::quit();
}

void TForm1::FormCloseQuery()
{
    if (WEBForm && WEBForm->LoggedIn) {
        WEBForm->SendLogout();
        // The program ends right after: give the log-out its chance to arrive.
        WEBForm->WaitForRequests(2000);
    }
    // With more than one player online, the chat closes and the player's own role is logged off.
    // Player 1 sends the server log-off, higher numbers the client log-off, and 0 sends nothing.
    // The players are then reset.
    if (CountOnlinePlayers() > 1) {
        if (FormCha)
            FormCha->close();
        HostsNetworkGame = false;
        if (NETZ) {
            if (NETZ->MyPlayerNo > 1)
                NETZ->SendLogoff();
            else if (NETZ->MyPlayerNo == 1)
                NETZ->SendServerLogoff();
        }
        ResetPlayers();
        if (NETZ)
            NETZ->MyPlayerNo = 0;
    }
    // FrameCornerToStore combines Qt's frame and inner corners with the learned offset, so the
    // stored position is the outer corner even when Qt reports no frame.
    const QPoint corner = FrameCornerToStore(frameGeometry().topLeft(), geometry().topLeft(), m_frameOffset);
    RegWriteInteger(QStringLiteral("Window1Top"), corner.y());
    RegWriteInteger(QStringLiteral("Window1Left"), corner.x());
    RegWriteInteger(QStringLiteral("Window1Width"), width());
    RegWriteInteger(QStringLiteral("Window1Height"), height());
}

void TForm1::FormDestroy()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // A held lock is released before the object is dropped.
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

void TForm1::ArrangeToolPanel()
{
    // The groups stack below the option labels; a collapsed or hidden group
    // takes no room, so the table and the chat move up.
    int y = 146;
    auto place = [&y](QWidget *w, int left = 3) {
        w->move(left, y);
        // Hidden groups are still moved, so that when they appear they sit at the current stacking
        // point before the next rearrangement.
        if (w->isVisibleTo(w->parentWidget()) && w->height() > 0)
            y += w->height() + 4;
    };
    place(Panel_Einzel);
    place(Panel_Edit);
    place(Tabelle_Panel);
    place(ChatBox);
    Edit1->move(3, y);
    m_sendFace->move(243, y - 1);
    Senden->move(243, y - 1);
    y += 32;
    place(Panel_Menue);
    place(Panel_Steuer);
    emit PlaceChanged();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The expose event comes to the QWindow, not to a widget, which is why the filter must watch
    // the whole application.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()) {
        notePresence(m_presence.ExposureChanged(windowHandle()->isExposed()));
        learnFrameOffset();
        return false;
    }
    // While the window counts as away, a click on any widget of this window reports user input to
    // the presence tracker; the click itself is still delivered.
    if (event->type() == QEvent::MouseButtonPress && m_presence.Away() && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        notePresence(m_presence.UserInput());
        return false;
    }
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
        (watched == Panel_Einzel || watched == Panel_Edit || watched == Tabelle_Panel || watched == Panel_Menue ||
         watched == Panel_Steuer)) {
        // Returning false lets the panel's own event run as well.
        ArrangeToolPanel();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    if (ke->key() == Qt::Key_NumLock) {
        // NumLock is tracked as held while pressed, for TranslateKeypadKey.
        m_numLockHeld = event->type() == QEvent::KeyPress;
        return false;
    }
    const int key = TranslateKeypadKey(ke->key(), ke->modifiers() & Qt::KeypadModifier, m_numLockHeld);
    if (key == ke->key())
        return false;
    // Deliver the same message with the keypad digit instead.
    QString text;
    // Text goes with the new key so text fields get a character: Qt::Key_7 gives "7" and the
    // period gives a comma.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        text = QChar('0' + (key - Qt::Key_0));
    else if (key == Qt::Key_Period)
        text = QStringLiteral(",");
    QKeyEvent translated(event->type(), key, ke->modifiers(), text, ke->isAutoRepeat(), ke->count());
    QCoreApplication::sendEvent(watched, &translated);
    // The original event is swallowed; only the translated one reaches the widget.
    return true;
}

void TForm1::BTC31MouseEnter(TLabel *label)
{
    if (label->isEnabled())
        label->SetFontSize(9, true);
}

void TForm1::BTC31MouseLeave(TLabel *label)
{
    // Leaving resets every caption to 8 points, not bold, whether or not the entry enlarged it.
    label->SetFontSize(8, false);
}

void TForm1::BTC31MouseMove(QWidget *control, Qt::KeyboardModifiers shift)
{
    SetHelpCursor(control, shift);
}

void TForm1::FormMouseMove(QObject *control, QPoint globalPos)
{
    TrackHoveredControlAt(control, globalPos);
}

void TForm1::Edit1Change()
{
    // The message appears on every change while the text is longer than 35 characters; the text is
    // not shortened here.
    if (Edit1->text().size() > 35)
        MessageDlg(QStringLiteral("Nicht mehr als 35 Zeichen!"), TMsgDlgType::Information, TMsgDlgButtons::OK);
}

void TForm1::Button2Click()
{
    const QString text = Edit1->text();
    if (text.isEmpty())
        return;
    // A line can go to both the local network and the web chat in the same click. The edit is
    // cleared even when neither applies.
    if (NETZ && NETZ->IsListenerActive() && Players[1].Active)
        NETZ->SendChat(text, QStringLiteral("all"));
    if (WEBForm && (WEBForm->LoggedIn || WEBForm->isVisible()))
        WEBForm->SendChat(text);
    Edit1->clear();
}

void TForm1::LogBoxonoff1Click()
{
    if (!Trace)
        return;
    // A minimised trace window counts as hidden, so the shortcut brings it back instead of hiding
    // it.
    if (Trace->isVisible() && !Trace->isMinimized()) {
        Trace->hide();
    } else {
        Trace->showNormal();
        Trace->show();
        Trace->raise();
    }
}

void TForm1::Drucken1Click()
{
    // Printing takes the board's place: the board is hidden while the print window is shown.
    if (!brett->isVisible())
        return;
    brett->hide();
    if (FormDrucken)
        FormDrucken->show();
}

void TForm1::BTC_InfoClick()
{
    // The start, game options and options windows are closed before help topic 1 opens.
    for (QWidget *w :
         {static_cast<QWidget *>(FormStart), static_cast<QWidget *>(FormGO), static_cast<QWidget *>(FormOpt)})
        if (w && w->isVisible())
            w->close();
    if (FormInfo)
        FormInfo->ShowHelp(1);
}

void TForm1::BTC_CloseClick()
{
    // While HelpCursor is -20, the button opens help topic 11 instead of asking whether to quit.
    if (HelpCursor == -20) {
        if (FormInfo)
            FormInfo->ShowHelp(11);
        return;
    }
    if (MessageDlg(QStringLiteral("Quadrivo beenden?"), TMsgDlgType::Confirmation, TMsgDlgButtons::YesNo) == mrYes)
        close();
}

void TForm1::Pic_einstellClick()
{
    if (HelpCursor == -20 && FormInfo)
        FormInfo->ShowHelp(7);
}

int TForm1::VisibleFormsMask() const
{
    // Each visible window sets its own bit: Info (8) together with Options (16) gives 24.
    int mask = 0;
    auto vis = [](const QWidget *w) { return w && w->isVisible(); };
    if (vis(Vorgabe))
        mask |= 1;
    if (vis(FormGhost))
        mask |= 2;
    if (vis(Disclaimer))
        mask |= 4;
    if (vis(FormInfo))
        mask |= 8;
    if (vis(FormOpt))
        mask |= 16;
    if (vis(FormSucheSpiele))
        mask |= 32;
    if (vis(FormGO))
        mask |= 64;
    if (vis(FormCha))
        mask |= 512;
    return mask;
}

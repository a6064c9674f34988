/*
 * Runs the internet play window: a log-in panel and a game-choice panel with a lobby list share
 * one widget, and only one of them shows at a time. Button clicks and the lobby timer queue GET
 * requests, which go to the server strictly one after another through sendNextByPass. Each reply
 * body passes through InterpretServerReply and then applyRecord, which turns a decoded record into
 * UI steps. Once a game starts, the 50 ms Timer polls for game records on its own request, which
 * does not wait in that queue, and at the game's end the lobby timer resumes. Player count, level
 * and the remember-log-in switch are written to the registry and mirrored in the Tag of hidden
 * labels.
 */
#include "net/UWebForm.h"

#include "board/UFeld.h"
#include "board/ULog.h"
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "net/UNETZ.h"
#include "net/UWeb_Game.h"
#include "screens/UOptionen.h"
#include "screens/USpielEnde.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"
#include "ui/DialogService.h"

#include <QEvent>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <optional>

// The window's single instance, reached from the other screens; it stays null until something
// creates the form.
TWEBForm *WEBForm = nullptr;

// Server codes of the lobby rows, index for index with kLobbyCaptions; applyLobby puts a lobby
// item's names in the row whose code matches the item's Code.
const int TWEBForm::kLobbyCodes[kLobbyRows] = {0, 12, 13, 14, 22, 23, 24, 32, 33, 34, 42, 43, 44};

namespace {
constexpr int kWidth = 300;
constexpr int kLoginHeight = 250;
constexpr int kGameHeight = 146;
constexpr int kRowHeight = 18;
constexpr int kHeadHeight = 30;
constexpr int kFooterHeight = 40;
// The forum's registration page, opened in the default browser.
const char kRegisterPage[] = "https://forum.quadrivo.de/register";

const char *const kLobbyCaptions[TWEBForm::kLobbyRows] = {
    "Eingang",    "Leicht [2]", "Leicht [3]", "Leicht [4]", "Mittel [2]", "Mittel [3]", "Mittel [4]",
    "Schwer [2]", "Schwer [3]", "Schwer [4]", "Profi [2]",  "Profi [3]",  "Profi [4]"};

// A bold 8-point clickable caption, 16 pixels high, that shows the help cursor.
TLabel *captionButton(QWidget *parent, const QString &text, int x, int y, int w)
{
    auto *l = new TLabel(parent, text);
    l->setGeometry(x, y, w, 16);
    // This window's captions rest bold, as their leave handler leaves them.
    l->SetFontSize(8, true);
    MakeCaptionButton(l, 10, 8, true);
    WireHelpCursor(l);
    return l;
}

// A caption button over the program's button face, as in every window.
TLabel *faceButton(QWidget *parent, const QString &text, const char *faceName, const QRect &r)
{
    TImage *face = nullptr;
    // MakeFaceButton hands back the face image through face; it is lowered so that the caption
    // stays above it and gets the clicks.
    TLabel *l = MakeFaceButton(parent, text, faceName, r, face);
    l->SetFontSize(8, true);
    MakeCaptionButton(l, 10, 8, true);
    face->lower();
    return l;
}

// Title and footer in the field colour, the body in the menu colour, as the
// program options colour every window.
TPanel *colouredPanel(QWidget *parent, const QRect &r, TColourRole role)
{
    auto *p = new TPanel(parent);
    p->setGeometry(r);
    // Field panels get a raised frame, while body panels stay flat; SetColourRole lets the program
    // options recolour either one later.
    if (role == TColourRole::Field) {
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->SetColor(ColorFromBGR(0x409FFF));
    } else {
        p->SetColor(ColorFromBGR(0x005EBB));
    }
    SetColourRole(p, role);
    return p;
}

TImage *checkPicture(QWidget *parent, int x, int y)
{
    auto *p = new TImage(parent);
    p->setGeometry(x, y, 13, 13);
    return p;
}

// Shows the ticked or the empty box picture from the options form; without FormOpt it leaves the
// picture as it is.
void showPicture(TImage *p, bool on)
{
    if (p && FormOpt)
        p->SetPicture((on ? FormOpt->Pic_hacken : FormOpt->pic_box)->Picture());
}

bool mayReach(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (!SudokuEnv().LoopbackOnly)
        return true;
    QHostAddress a;
    return a.setAddress(url.host()) && a.protocol() == QAbstractSocket::IPv4Protocol && a.isLoopback();
}
} // namespace

TWEBForm::TWEBForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Internet"));

    // ---- log-in panel: title, the two edits, the switch, the notes, the buttons ----
    Panel_login = colouredPanel(this, QRect(0, 0, kWidth, kLoginHeight), TColourRole::Menu);
    TPanel *loginHead = colouredPanel(Panel_login, QRect(0, 0, kWidth, kHeadHeight), TColourRole::Field);
    auto *forum = new TLabel(loginHead, QStringLiteral("Username / Passwort aus Forum"));
    forum->setGeometry(10, 0, kWidth - 20, kHeadHeight);
    forum->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    forum->SetFontSize(9, true);
    iNet_User = new TLabeledEdit(Panel_login, QStringLiteral("Username :"));
    iNet_Passwort = new TLabeledEdit(Panel_login, QStringLiteral("Passwort :"));
    iNet_Passwort->SetPasswordChar(QLatin1Char('#'));
    // Rows start 12 pixels under the head and 30 apart: user at 42, password at 72, which leaves
    // top at 102 for the remember switch.
    int top = kHeadHeight + 12;
    for (TLabeledEdit *e : {iNet_User, iNet_Passwort}) {
        e->LabelPosition = TLabeledEdit::TLabelPosition::Left;
        e->LabelSpacing = 6;
        e->EditLabel->SetFontSize(8, true);
        e->setGeometry(100, top, kWidth - 110, 22);
        top += 30;
    }
    login_merken_1 = checkPicture(Panel_login, 10, top + 2);
    // Both the picture and its caption carry 107, outside PIC_Player1Click's ranges; they are
    // wired to login_merken_1Click instead.
    login_merken_1->Tag = 107;
    BTC_Login_merken = captionButton(Panel_login, QStringLiteral("Benutzer / Passwort merken"), 28, top, kWidth - 38);
    BTC_Login_merken->Tag = 107;
    // A hidden label whose Tag holds the remember-log-in setting (1 on, 0 off).
    Login_merkenM = new TLabel(Panel_login);
    Login_merkenM->hide();
    auto *info = new TLabel(Panel_login,
                            QStringLiteral("Zum Anmelden wird ein Benutzerkonto benötigt. Ein Konto kann kostenlos im "
                                           "Forum angelegt werden; \"registrieren\" öffnet den Standard-Browser mit "
                                           "der Seite zur Registrierung."));
    // The note fills the space between the switch and the footer: with top at 102, it starts at
    // 128 and is 250 - 40 - 102 - 32 = 76 pixels high.
    info->setGeometry(10, top + 26, kWidth - 20, kLoginHeight - kFooterHeight - top - 32);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TPanel *loginFooter =
        colouredPanel(Panel_login, QRect(0, kLoginHeight - kFooterHeight, kWidth, kFooterHeight), TColourRole::Field);
    BTC_Login_anmelden = faceButton(loginFooter, QStringLiteral("anmelden"), "BIM_Login_anmelden", QRect(8, 7, 90, 26));
    BTC_Login_registrieren =
        faceButton(loginFooter, QStringLiteral("registrieren"), "BIM_Login_registrieren", QRect(105, 7, 90, 26));
    BTC_Zurueck = faceButton(loginFooter, QStringLiteral("Zurück"), "BIM_Zurueck", QRect(202, 7, 90, 26));
    BTC_Zurueck->setToolTip(QStringLiteral("Login Fenster schliessen"));

    // ---- game panel: players, level, lobby, buttons ----
    Panel_spiel = colouredPanel(this, QRect(0, 0, kWidth, kGameHeight), TColourRole::Menu);
    auto *title = new TLabel(Panel_spiel, QStringLiteral("Spiel wählen:"));
    title->setGeometry(10, 4, 200, 16);
    title->SetFontSize(9, true);
    auto *players = new TLabel(Panel_spiel, QStringLiteral("Anzahl Spieler"));
    players->setGeometry(10, 22, 200, 14);
    for (int n = 1; n <= 4; ++n) {
        PIC_Player[n] = checkPicture(Panel_spiel, 10 + (n - 1) * 50, 39);
        BTC_Player[n] = captionButton(Panel_spiel, QString::number(n), 26 + (n - 1) * 50, 38, 30);
        // Picture and caption share the tag 1..4, so PIC_Player1Click reads the player count from
        // either control.
        PIC_Player[n]->Tag = BTC_Player[n]->Tag = n;
    }
    auto *level = new TLabel(Panel_spiel, QStringLiteral("Schwierigkeit"));
    level->setGeometry(10, 56, 200, 14);
    const char *levels[5] = {nullptr, "Leicht", "Mittel", "Schwer", "Profi"};
    // Each level word keeps room for its bold hover font up to the next picture.
    for (int n = 1; n <= 4; ++n) {
        PIC_Level[n] = checkPicture(Panel_spiel, 10 + (n - 1) * 72, 73);
        BTC_Level[n] = captionButton(Panel_spiel, QString::fromLatin1(levels[n]), 26 + (n - 1) * 72, 72, 56);
        // Level tags are 11..14, which keeps them apart from the player tags; PIC_Player1Click
        // subtracts 10.
        PIC_Level[n]->Tag = BTC_Level[n]->Tag = 10 + n;
    }
    // Hidden labels whose Tag holds the chosen player count and level; the game request and the
    // web game read them.
    PlayerM = new TLabel(Panel_spiel);
    LevelM = new TLabel(Panel_spiel);
    PlayerM->hide();
    LevelM->hide();
    LobbyLabel = new TLabel(Panel_spiel, QStringLiteral("Lobby :"));
    LobbyLabel->setGeometry(10, 90, 100, 14);
    LobbyLabel->SetFontSize(8, true);
    Lobby_Panel = new TPanel(Panel_spiel);
    // Sits just under the "Lobby :" label and starts with no height; applyLobby gives it one row
    // per lobby item.
    Lobby_Panel->setGeometry(10, LobbyLabel->geometry().bottom() + 1, kWidth - 20, 0);
    Lobby_Panel->hide();
    for (int i = 0; i < kLobbyRows; ++i) {
        LobbyRow[i] = new TPanel(Lobby_Panel);
        LobbyRow[i]->setGeometry(0, i * kRowHeight, kWidth - 20, kRowHeight);
        auto *caption = new TLabel(LobbyRow[i], QString::fromLatin1(kLobbyCaptions[i]));
        caption->SetFontSize(8, true);
        caption->setGeometry(0, 1, 80, kRowHeight - 2);
        LobbyNames[i] = new TLabel(LobbyRow[i], QStringLiteral("Spielernamen"));
        LobbyNames[i]->setGeometry(82, 1, kWidth - 104, kRowHeight - 2);
        LobbyRow[i]->hide();
    }
    // The lobby shows the game panel's own colour through it.
    Lobby_Panel->setAutoFillBackground(false);
    for (TPanel *row : LobbyRow)
        row->setAutoFillBackground(false);
    Panel_footer =
        colouredPanel(Panel_spiel, QRect(0, kGameHeight - kFooterHeight, kWidth, kFooterHeight), TColourRole::Field);
    BTC_Spiel_anmelden =
        faceButton(Panel_footer, QStringLiteral("Starten"), "BIM_Spiel_anmelden", QRect(8, 7, 100, 26));
    BTC_spiel_zurueck =
        faceButton(Panel_footer, QStringLiteral("Zurück"), "BIM_spiel_zurueck", QRect(kWidth - 108, 7, 100, 26));
    Panel_spiel->hide();

    // Straight to the server: a proxy from the environment would carry the
    // requests somewhere else.
    m_net.setProxy(QNetworkProxy::NoProxy);

    // ---- timers ----
    Timer = new TTimer(this, 50, false);
    // Nobody is logged in yet: the lobby timer waits for the log-in.
    Lobby = new TTimer(this, 1, false);

    connect(BTC_Login_anmelden, &TLabel::Click, this, &TWEBForm::BTC_Login_anmeldenClick);
    connect(BTC_Login_registrieren, &TLabel::Click, this, &TWEBForm::BTC_Login_registrierenClick);
    connect(login_merken_1, &TImage::Click, this, &TWEBForm::login_merken_1Click);
    connect(BTC_Login_merken, &TLabel::Click, this, &TWEBForm::login_merken_1Click);
    connect(BTC_Zurueck, &TLabel::Click, this, &TWEBForm::BTC_ZurueckClick);
    // Every player and level control reports itself as the sender, so one handler tells them apart
    // by tag.
    for (int n = 1; n <= 4; ++n)
        for (TMouseControl *c :
             {static_cast<TMouseControl *>(PIC_Player[n]), static_cast<TMouseControl *>(BTC_Player[n]),
              static_cast<TMouseControl *>(PIC_Level[n]), static_cast<TMouseControl *>(BTC_Level[n])})
            connect(c, &TMouseControl::Click, this, [this, c] { PIC_Player1Click(c); });
    connect(BTC_Spiel_anmelden, &TLabel::Click, this, &TWEBForm::BTC_Spiel_anmeldenClick);
    connect(BTC_spiel_zurueck, &TLabel::Click, this, &TWEBForm::BTC_spiel_zurueckClick);
    connect(Timer, &QTimer::timeout, this, &TWEBForm::TimerTimer);
    connect(Lobby, &QTimer::timeout, this, &TWEBForm::LobbyTimer);

    // The window opens on the log-in panel.
    showLoginPanel();
}

// ---- settings ---------------------------------------------------------------

void TWEBForm::SetRememberLogin(int on)
{
    RegWriteInteger(QStringLiteral("inetmerken"), on);
    // The tag, not the registry, is what a click toggles and what applyLogin checks before storing
    // the credentials.
    Login_merkenM->Tag = on;
    showPicture(login_merken_1, on == 1);
}

void TWEBForm::SetWebLevel(int n)
{
    RegWriteInteger(QStringLiteral("level"), n);
    ApplyWebLevel(n);
}

// Marks only picture n; a level outside 1..4 leaves every level picture unticked.
void TWEBForm::ApplyWebLevel(int n)
{
    LevelM->Tag = n;
    for (int i = 1; i <= 4; ++i)
        showPicture(PIC_Level[i], i == n);
}

void TWEBForm::SetWebPlayers(int n)
{
    // A stored count the server cannot play (a hand-edited or broken value)
    // becomes the default, as an impossible level does.
    if (n < 1 || n > 4)
        n = 2;
    // The corrected value is stored as well: a stored 7 is read as 2, written back as 2 and shown
    // ticked at 2.
    RegWriteInteger(QStringLiteral("Player"), n);
    PlayerM->Tag = n;
    for (int i = 1; i <= 4; ++i)
        showPicture(PIC_Player[i], i == n);
}

// ---- requests ---------------------------------------------------------------

TWebCredentials TWEBForm::credentials() const
{
    // The password leaves only as the digest that WebPasswordDigest makes from it, never as typed.
    return {iNet_User->text(), WebPasswordDigest(iNet_Passwort->text())};
}

QString TWEBForm::base() const
{
    return SudokuEnv().ServerUrl;
}

// Returns null when no server is configured or mayReach refuses the URL; callers then skip the
// request. Each request has a transfer timeout, bypasses the cache and uses HTTP/1.
QNetworkReply *TWEBForm::get(const QByteArray &target)
{
    const QUrl url = QUrl::fromEncoded(target);
    if (base().isEmpty() || !mayReach(url)) {
        TraceLine(QStringLiteral("Internet: Ziel nicht erlaubt: ") + QString::fromLatin1(target));
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(RequestTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return m_net.get(request);
}

void TWEBForm::queueByPass(const QByteArray &target, bool quiet)
{
    // Each entry keeps its quiet flag, so a quiet request's silence never raises the message box.
    m_queue.emplace_back(target, quiet);
    sendNextByPass();
}

bool TWEBForm::serverAnswered(const QNetworkReply *reply, bool quiet)
{
    // Only a request that got no answer at all counts: refused, unreachable,
    // broken off or timed out. What the server answers, whatever its HTTP
    // status, is its reply.
    const QNetworkReply::NetworkError e = reply->error();
    // Qt numbers the errors where nothing came back (refused, unreachable, timeout, cancelled)
    // below the proxy errors; proxy, content and HTTP errors start at ProxyConnectionRefusedError
    // and count as an answer here.
    if (e == QNetworkReply::NoError || e >= QNetworkReply::ProxyConnectionRefusedError) {
        // An answer re-arms the box, so the next silence is told once more.
        m_silenceTold = false;
        return true;
    }
    TraceLine(QStringLiteral("Internet: keine Antwort: ") + reply->errorString());
    if (quiet || m_silenceTold)
        return false;
    // Set first: the box waits for the user while the polls go on.
    m_silenceTold = true;
    MessageDlg(QStringLiteral("Der Spielserver antwortet nicht.\r\nBitte die Internetverbindung prüfen und es "
                              "später noch einmal versuchen."),
               TMsgDlgType::Error, TMsgDlgButtons::OK);
    return false;
}

// One request at a time, in the order asked: none cuts another short and every
// answer is interpreted.
void TWEBForm::sendNextByPass()
{
    // Starts requests until one is in flight; a target that get refuses is dropped and the next
    // one is tried, so a refused entry cannot stall the queue.
    while (!m_byPassReply && !m_queue.empty()) {
        // Plain names, not a structured binding: clang 14 cannot capture one.
        const QByteArray target = m_queue.front().first;
        const bool quiet = m_queue.front().second;
        m_queue.pop_front();
        QNetworkReply *reply = get(target);
        if (!reply)
            continue;
        m_byPassReply = reply;
        connect(reply, &QNetworkReply::finished, this, [this, reply, quiet] {
            // The body is read first, and deleteLater only defers the deletion, so the reply can
            // still be checked for its error in this handler.
            const QByteArray body = reply->readAll();
            reply->deleteLater();
            // Cleared before the reply is handled: a handler that queues a request (SendLogout
            // from applyLogin) starts it at once, and the sendNextByPass after it then finds that
            // request in flight.
            m_byPassReply = nullptr;
            serverAnswered(reply, quiet);
            ByPassNavigateComplete2(body);
            sendNextByPass();
        });
    }
}

// Runs a local event loop until every request has finished or ms milliseconds have passed; a 5 ms
// timer checks RequestsIdle, and other events are handled meanwhile.
void TWEBForm::WaitForRequests(int ms)
{
    if (RequestsIdle())
        return;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [this, &loop] {
        if (RequestsIdle())
            loop.quit();
    });
    limit.start(ms);
    check.start(5);
    loop.exec();
}

void TWEBForm::BTC_Login_anmeldenClick()
{
    if (iNet_User->text().isEmpty() || iNet_Passwort->text().isEmpty()) {
        MessageDlg(QStringLiteral("Name und Passwort eingeben."), TMsgDlgType::Information, TMsgDlgButtons::OK);
        return;
    }
    // The user asks: a server that still does not answer is told again.
    m_silenceTold = false;
    // ByPassTag grows with each request, so no two requests carry the same tag.
    queueByPass(WebLoginTarget(base(), credentials(), ByPassTag++));
}

void TWEBForm::BTC_Spiel_anmeldenClick()
{
    if (Form1)
        Form1->ResetPlayers();
    m_silenceTold = false;
    queueByPass(WebGameRequestTarget(base(), credentials(), LevelM->Tag, PlayerM->Tag, ByPassTag++));
}

void TWEBForm::SendPress(int x, int y, int z)
{
    const QByteArray target = WebPressTarget(base(), x, y, z, credentials(), ByPassTag++);
    TraceLine(QString::fromLatin1(target));
    queueByPass(target);
}

void TWEBForm::SendChat(const QString &text)
{
    // Global chat while logged in without a running game poll; during a game the chat goes to the
    // game.
    const bool global = LoggedIn && !Timer->Enabled();
    queueByPass(WebChatTarget(base(), global, credentials(), text, ByPassTag++));
}

void TWEBForm::SendLogout()
{
    // Quiet: a server that does not answer a log-out raises no box. Only the request is queued;
    // the local state below changes at once.
    queueByPass(WebLogoutTarget(base(), credentials(), ByPassTag++), true);
    // The server forgets us now: the next request here is a new log-in.
    LoggedIn = false;
    Lobby->SetEnabled(false);
    showLoginPanel();
}

void TWEBForm::TimerTimer()
{
    // Only one poll is out at a time; a tick that comes while one is pending does nothing, so a
    // slow server is not flooded every 50 ms.
    if (PollPending)
        return;
    ++RequestCounter;
    // The poll carries GameLoopId and LastMessageId, so the server can answer with only the
    // records after the last one handled.
    QNetworkReply *reply = get(WebPollTarget(base(), GameLoopId, LastMessageId, credentials(), RequestCounter));
    if (!reply)
        return;
    // Polls go out directly, not through the request queue, so they never wait behind lobby or
    // chat requests.
    PollPending = true;
    m_pollReply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // A failed or timed-out poll reads as an empty reply; either way the
        // next tick polls again.
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        m_pollReply = nullptr;
        // A reply that arrives after the game ended and the timer stopped is thrown away unread.
        if (Timer->Enabled()) {
            serverAnswered(reply, false);
            WebLoopNavigateComplete2(body);
        }
        PollPending = false;
    });
}

void TWEBForm::startLobby(int firstTickMs)
{
    if (!LobbyActive || !LoggedIn)
        return;
    // Only the first tick uses firstTickMs; LobbyTimer then sets 5000 ms. For example,
    // startLobby(LobbyFirstTickMs) after a log-in asks at once, and every later ask comes 5 s
    // apart.
    Lobby->setInterval(firstTickMs);
    Lobby->start();
}

void TWEBForm::LobbyTimer()
{
    // Logged out or in a game: nothing to ask for until the next log-in or
    // the game's end starts the timer again.
    if (!LobbyActive || !LoggedIn || (Form1 && Form1->GameRunning)) {
        // The timer stops itself; only startLobby starts it again.
        Lobby->SetEnabled(false);
        return;
    }
    if (Lobby->interval() != 5000)
        Lobby->setInterval(5000);
    ++RequestCounter;
    queueByPass(WebLobbyTarget(base(), credentials(), RequestCounter));
}

void TWEBForm::WebLoopNavigateComplete2(const QByteArray &body)
{
    const QString text = WebReplyText(body);
    const TWebPollReply poll = DecodeWebPollReply(text);
    // A web page instead of a reply is traced as what it counts for.
    TraceLine(text.indexOf(QStringLiteral("<BODY>")) > 0 ? QStringLiteral("0|") : text);
    // A poll with no message id carries no records; LastMessageId stays put and the next poll asks
    // for the same records again.
    if (poll.MessageId > 0) {
        LastMessageId = poll.MessageId;
        InterpretServerReply(poll.Records);
    }
    PollPending = false;
}

void TWEBForm::ByPassNavigateComplete2(const QByteArray &body)
{
    InterpretServerReply(WebReplyText(body));
}

// ---- panels -----------------------------------------------------------------

// Up until the game starts: the start record closes it.
void TWEBForm::showConnecting()
{
    if (!FormMeld)
        return;
    // A Dauer of zero keeps the notice up until the start record closes it (see the comment
    // above).
    FormMeld->Dauer = 0;
    FormMeld->ShowTextSized(QStringLiteral("Verbinde..."), 14);
}

void TWEBForm::showLoginPanel()
{
    Panel_spiel->hide();
    Panel_login->show();
    resize(Panel_login->width(), Panel_login->height());
    // Makes the next activation place the resized window over the main window again.
    FirstActivate = true;
}

void TWEBForm::showGamePanel()
{
    // Each log-in starts from the panel as it was built: a lobby of an earlier
    // log-in must not keep the buttons below the window's bottom edge.
    Lobby_Panel->hide();
    // Back to the built size: lobby zero high, panel 146 high and footer at 106.
    Lobby_Panel->resize(Lobby_Panel->width(), 0);
    Panel_spiel->resize(Panel_spiel->width(), kGameHeight);
    Panel_footer->move(0, kGameHeight - kFooterHeight);
    Panel_login->hide();
    Panel_spiel->show();
    resize(Panel_spiel->width(), Panel_spiel->height());
    FirstActivate = true;
}

void TWEBForm::FormActivate()
{
    // Only the first activation after a panel switch moves the window; later ones leave it where
    // the user put it.
    if (!FirstActivate)
        return;
    FirstActivate = false;
    PlaceOverMainWindow(this);
}

void TWEBForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    FormActivate();
}

void TWEBForm::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Both showing and activation can come first, so both call FormActivate; the FirstActivate
    // flag keeps it to one move.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TWEBForm::BTC_Login_registrierenClick()
{
    ShellOpen(this, QString::fromLatin1(kRegisterPage));
}

void TWEBForm::login_merken_1Click()
{
    // Toggles: any tag other than 1 turns the setting on.
    SetRememberLogin(Login_merkenM->Tag != 1 ? 1 : 0);
}

void TWEBForm::PIC_Player1Click(QObject *sender)
{
    const int tag = GetControlTag(sender);
    // Tags 1..4 pick the player count and 11..14 the level (14 gives level 4); any other tag is
    // ignored.
    if (tag >= 1 && tag <= 4)
        SetWebPlayers(tag);
    else if (tag >= 11 && tag <= 14)
        SetWebLevel(tag - 10);
}

void TWEBForm::BTC_ZurueckClick()
{
    hide();
    if (FormStart)
        FormStart->show();
}

void TWEBForm::BTC_spiel_zurueckClick()
{
    // A local log-out only: nothing is sent to the server, and the lobby timer stops.
    LoggedIn = false;
    Lobby->SetEnabled(false);
    showLoginPanel();
    // showLoginPanel has just set FirstActivate, so this re-places the window at once without
    // waiting for an activation.
    FormActivate();
}

// ---- reply records ------------------------------------------------------------

void TWEBForm::InterpretServerReply(const QString &text)
{
    const TWebReply reply = DecodeWebReply(text);
    for (const QString &e : reply.Errors)
        TraceLine(QStringLiteral("Internet: Eintrag übergangen: ") + e);
    bool players = false;
    for (const TWebRecord &r : reply.Records) {
        // A record may set stop, which skips every record after it in this reply.
        bool stop = false;
        applyRecord(r, stop);
        // Records with these letters can change the player list; the table is redrawn once after
        // the whole reply instead of once per record.
        players = players || r.Letter == 'I' || r.Letter == 'X' || r.Letter == 'D' || r.Letter == 'c';
        if (stop)
            break;
    }
    if (players && Form1)
        Form1->UpdatePlayerTable();
}

void TWEBForm::applyLogin(const TWebRecord &r, bool &stop)
{
    // The typed credentials are stored only while remember-log-in is on.
    if (Login_merkenM->Tag == 1) {
        RegWriteString(QStringLiteral("iNetUser"), iNet_User->text());
        RegWriteString(QStringLiteral("iNetPW"), iNet_Passwort->text());
    }
    const QString version = QString::fromLatin1(kWebClientVersion);
    // A client older than r.Text may not play: the rest of the reply is dropped and the user stays
    // on the log-in panel.
    if (WebVersionLess(version, r.Text)) {
        MessageDlg(QStringLiteral("Es ist eine aktuellere Version verfügbar.\r\nDiese Version läuft nicht "
                                  "mehr.\r\nVersion bitte updaten."),
                   TMsgDlgType::Information, TMsgDlgButtons::OK);
        stop = true;
        return;
    }
    // Older than r.Text2 only: the user is told, and the log-in goes on.
    if (WebVersionLess(version, r.Text2))
        MessageDlg(QStringLiteral("Es ist eine aktuellere Version mit kleinen Änderungen verfügbar.\r\nEin "
                                  "Update ist noch nicht notwendig."),
                   TMsgDlgType::Information, TMsgDlgButtons::OK);
    // A positive number names an unfinished game that can be resumed.
    if (r.Number > 0) {
        if (MessageDlg(QStringLiteral("Das letzte Spiel wurde noch nicht beendet.\r\nSpiel weiterspielen?"),
                       TMsgDlgType::Confirmation, TMsgDlgButtons::YesNo) == mrYes) {
            TWebSession s = session();
            BeginWebGame(s, r.Number);
            hide();
            Timer->SetEnabled(true);
            showConnecting();
            if (Form1)
                Form1->BTC_Spiel_Ende->setEnabled(true);
            LoggedIn = true;
            ResumedGame = true;
            showGamePanel();
            stop = true;
            return;
        }
        // Declined: the game is logged out, and the code below then runs the ordinary log-in path.
        SendLogout();
    }
    ResumedGame = false;
    LoggedIn = true;
    LobbyActive = true;
    showGamePanel();
    // Height at the built 146 pixels until the first lobby reply resizes it.
    resize(Panel_spiel->width(), kGameHeight);
    if (isVisible())
        FormActivate();
    if (NETZ)
        NETZ->ResetPlayerStats();
    // The lobby fills at once after every log-in, not at a tick left over
    // from an earlier one.
    startLobby(LobbyFirstTickMs);
}

void TWEBForm::applyLobby(const TWebRecord &r)
{
    for (TLabel *l : LobbyNames)
        l->clear();
    for (const TWebLobbyItem &item : r.Lobby)
        for (int i = 0; i < kLobbyRows; ++i)
            if (kLobbyCodes[i] == item.Code)
                LobbyNames[i]->setText(item.Names);
    // Worked example: "Lobby :" ends at 103, so the lobby starts at 104. With three items, the
    // lobby is 54 high, the panel 104 + 40 + 54 + 18 = 216, and the footer moves to 176, which
    // leaves one empty row above it.
    const int lobbyHeight = kRowHeight * int(r.Lobby.size());
    const int panelHeight = LobbyLabel->geometry().bottom() + 1 + kFooterHeight + lobbyHeight + kRowHeight;
    Lobby_Panel->resize(Lobby_Panel->width(), lobbyHeight);
    Panel_spiel->resize(Panel_spiel->width(), panelHeight);
    Panel_footer->move(0, panelHeight - kFooterHeight);
    resize(width(), panelHeight);
    Lobby_Panel->show();
    // The rows that hold names, one under the other.
    int y = 0;
    // Rows without names are hidden, and the named ones close up from the top in code order.
    for (int i = 0; i < kLobbyRows; ++i) {
        const bool used = !LobbyNames[i]->text().isEmpty();
        LobbyRow[i]->setVisible(used);
        if (used) {
            LobbyRow[i]->move(0, y);
            y += kRowHeight;
        }
    }
}

TWebSession TWEBForm::session()
{
    // A snapshot by value of the ids and flags that ApplyWebRecord reads.
    return {GameLoopId, LastMessageId, RequestCounter, LoggedIn, ResumedGame};
}

void TWEBForm::applyRecord(const TWebRecord &r, bool &stop)
{
    TForm1 *f = Form1;
    TWebSession s = session();
    std::optional<TWebGame> game;
    // The game view exists only while the main form does; ApplyWebRecord gets null otherwise, and
    // NETZ's player number is passed by address when NETZ exists.
    if (f)
        game.emplace(TWebGame{f->Players, f->Boards, f->SymbolSet, f->GameRunning, f->GameStartCount, f->CountsPerTenth,
                              NETZ ? &NETZ->MyPlayerNo : nullptr, iNet_User->text(), PlayerM->Tag});
    // ApplyWebRecord decides the step from the record; this switch only carries out the window
    // side of it.
    switch (ApplyWebRecord(r, s, game ? &*game : nullptr)) {
    case TWebStep::None:
        break;
    case TWebStep::Login:
        applyLogin(r, stop);
        break;
    case TWebStep::LoginFailed:
        MessageDlg(QStringLiteral("Anmeldung nicht erfolgreich."), TMsgDlgType::Information, TMsgDlgButtons::OK);
        Lobby->SetEnabled(false);
        break;
    case TWebStep::GameStarts:
        hide();
        Timer->SetEnabled(true);
        showConnecting();
        if (f)
            f->BTC_Spiel_Ende->setEnabled(true);
        break;
    case TWebStep::GameFull:
        MessageDlg(QStringLiteral("Spiel mittlerweile voll.\r\nBitte nochmal versuchen!"), TMsgDlgType::Information,
                   TMsgDlgButtons::OK);
        break;
    case TWebStep::Lobby:
        applyLobby(r);
        break;
    case TWebStep::OwnPlayer:
        DistributePlayerColours();
        break;
    case TWebStep::ResetBoard:
        if (NETZ)
            NETZ->ResetBoardCells();
        DistributePlayerColours();
        break;
    case TWebStep::StartBoard:
        if (FormFeld) {
            FormFeld->ClearAllMarkStates();
            FormFeld->RefreshMarks();
        }
        f->ChatBox->clear();
        if (FormMeld)
            FormMeld->hide();
        f->brett->show();
        break;
    case TWebStep::ShowCell: {
        DrawCell(r.X, r.Y, false);
        TCellView &cv = f->Cells[r.X][r.Y];
        // The cell shows the server's digit r.Z in colour 0, with its marks off and the owner from
        // the record; HighlightTicks starts at 7.
        cv.ShowMarks = 0;
        cv.DigitLabel.SetCaption(QString::number(r.Z));
        cv.DigitColor = 0;
        cv.DigitLabel.SetFontColor(ColorFromBGR(0));
        cv.Owner = r.Owner;
        cv.HighlightTicks = 7;
        break;
    }
    case TWebStep::BlinkCell: {
        StartBlink(f->Cells[r.X][r.Y], r.Z);
        break;
    }
    case TWebStep::HideBoard:
        f->brett->hide();
        break;
    case TWebStep::Chat:
        f->ChatBox->Add(r.Text);
        // Scrolls to the line just added.
        f->ChatBox->setCurrentRow(f->ChatBox->Count() - 1);
        break;
    case TWebStep::ClearChat:
        f->ChatBox->clear();
        break;
    case TWebStep::Notice:
        // The server gives its notices no time: they go after the usual two
        // seconds instead of staying over the board for the whole game.
        if (FormMeld) {
            FormMeld->Dauer = TFormMeld::kNoticeTicks;
            // 'm' notices use the small 14-point size and all others 35 points.
            FormMeld->ShowTextSized(r.Text, r.Letter == 'm' ? 14 : 35);
        }
        break;
    case TWebStep::Message:
        MessageDlg(r.Text, TMsgDlgType::Information, TMsgDlgButtons::OK);
        break;
    case TWebStep::GameEnds:
        // Game polls stop, and the lobby comes back after 5 s instead of at once.
        Timer->SetEnabled(false);
        // Back in the lobby, which is asked again at its usual pace.
        startLobby(5000);
        if (FormSpielEnde) {
            // Flags that the end screen's table is still to come before it is shown.
            FormSpielEnde->TablePending = true;
            FormSpielEnde->ShowGameEnd();
        }
        break;
    }
}

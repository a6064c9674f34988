/*
 * The game's start screen: a frameless tool window with three tabs (single player, multi-player,
 * other), whose panels ShowStartTab shows one at a time and sizes from heights that FormCreate
 * saves in each panel's Tag. Each caption and tick picture carries an int Tag that its click
 * handler decodes into the state shared by all handlers: PlayMode (1, 10 or 20, the tab), GameKind
 * (1–4 single-player kinds, 5 tournament, 6 duel, 0 none) and LanMode (1 open, 2 search, 0 or -1
 * neither). The "weiter" buttons then hand control to other windows through the global form
 * pointers and close this one. Network steps go through thin NETZ wrappers, and a LAN join runs
 * LanGameFound, then LanLoginAnswered or LanLoginFailed, with m_joinAwaitsAnswer set in between.
 */
#include "screens/UStart.h"

#include "board/UFeld.h"
#include "board/ULog.h"
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "competitions/UChallenge.h"
#include "competitions/UDuell.h"
#include "competitions/Ughost.h"
#include "net/UNETZ.h"
#include "net/USucheSpiele.h"
#include "net/UWebForm.h"
#include "screens/UGameOptionen.h"
#include "screens/UInfo.h"
#include "screens/UOptionen.h"
#include "screens/UVorgabe.h"
#include "settings/USonstiges.h"
#include "solver/UBingo.h"
#include "ui/DialogService.h"

#include <QCloseEvent>
#include <QEvent>

TFormStart *FormStart = nullptr;

namespace {
constexpr int kWidth = 340;
// The head holds the title row and, along its bottom edge, the 26-pixel-high tab pictures, which
// start at y = 62 - 26 = 36.
constexpr int kTitleHeight = 62;
constexpr int kFooterHeight = 38;

// Light text on the menu colour; a locked choice fades into the background.
void setTextColour(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    // The disabled text colour replaces the default grey, so setEnabled(false) on a choice fades
    // its caption toward the menu colour.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xE0, 0xA8, 0x70));
    w->setPalette(pal);
}
} // namespace

// buildControls must come first: FormCreate reads the built panels' heights into their Tags.
TFormStart::TFormStart(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Spielstart"));
    buildControls();
    FormCreate();
}

QStringList TFormStart::LanTextLines()
{
    // Joined with newlines in a word-wrapping label, so each entry starts a new line and long ones
    // wrap further.
    return {QStringLiteral("Hier kann in einem kleinen Netzwerk(z.B. Zuhause, "),
            QStringLiteral("Arbeit) gegen andere Mitspieler "), QStringLiteral("Quadrivo gespielt werden. (Standard)")};
}

QStringList TFormStart::INetTextLines()
{
    return {QStringLiteral("Hier kann über das Internet gegen andere Mitspieler "),
            QStringLiteral("Quadrivo gespielt werden. (Betatest)")};
}

void TFormStart::buildControls()
{
    // Only a starting size; ShowStartTab sets the height from the shown panel's saved height.
    resize(kWidth, 260);

    // A caption label that acts as a button, with the hover fonts and the
    // help cursor of this window.
    auto caption = [this](QWidget *parent, const QString &text, int tag, const QRect &r) {
        auto *l = new TLabel(parent, text);
        l->Tag = tag;
        l->setGeometry(r);
        l->setCursor(Qt::PointingHandCursor);
        // Collected so that FormShow can reset every caption's hover font when the window opens
        // again.
        m_captions << l;
        connect(l, &TLabel::MouseEnter, this, [this, l] { BT_einzelMouseEnter(l); });
        connect(l, &TLabel::MouseLeave, this, [this, l] { BT_einzelMouseLeave(l); });
        connect(l, &TLabel::MouseMove, this,
                [this, l](Qt::KeyboardModifiers shift, int, int) { Tab_EinzelspielerMouseMove(l, shift); });
        return l;
    };
    auto picture = [this](QWidget *parent, int tag, const QRect &r) {
        auto *p = new TImage(parent);
        p->Tag = tag;
        p->setGeometry(r);
        connect(p, &TImage::MouseMove, this,
                [this, p](Qt::KeyboardModifiers shift, int, int) { Tab_EinzelspielerMouseMove(p, shift); });
        return p;
    };
    // A footer or panel button: the face picture with its caption centred over it.
    auto button = [this](QWidget *parent, const QString &text, int tag, const QRect &r, TImage *&face,
                         const char *faceName) {
        TLabel *l = MakeFaceButton(parent, text, faceName, r, face);
        // Face and caption share the tag, so either one as sender decodes to the same value.
        l->Tag = face->Tag = tag;
        m_captions << l;
        connect(l, &TLabel::MouseEnter, this, [this, l] { BT_einzelMouseEnter(l); });
        connect(l, &TLabel::MouseLeave, this, [this, l] { BT_einzelMouseLeave(l); });
        return l;
    };
    // One choice: the tick picture and its caption beside it.
    auto choice = [&](QWidget *parent, const QString &text, int tag, int x, int y, TImage *&pic) {
        // The 16-pixel box sits 2 pixels down to centre it in the 20-pixel caption row; the
        // caption starts 24 pixels to its right.
        pic = picture(parent, tag, QRect(x, y + 2, 16, 16));
        pic->setCursor(Qt::PointingHandCursor);
        TLabel *l = caption(parent, text, tag, QRect(x + 24, y, 250, 20));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };

    // ---- head ----
    TitelPanel = new TPanel(this);
    TitelPanel->setGeometry(0, 0, kWidth, kTitleHeight);
    TitelLabel = new TLabel(TitelPanel, QStringLiteral("Spielstart :"));
    TitelLabel->setGeometry(10, 4, 300, 24);
    TitelLabel->SetFontSize(12, true);
    auto tab = [&](const QString &text, int tag, int x, TImage *&pic) {
        pic = picture(TitelPanel, tag, QRect(x, kTitleHeight - 26, 100, 26));
        pic->setCursor(Qt::PointingHandCursor);
        TLabel *l = caption(TitelPanel, text, tag, pic->geometry());
        l->setAlignment(Qt::AlignCenter);
        // Caption and picture both report the click, and the tag (10, 20 or 1) tells
        // Tab_EinzelspielerClick which tab was meant.
        connect(l, &TLabel::Click, this, [this, l] { Tab_EinzelspielerClick(l); });
        connect(pic, &TImage::Click, this, [this, pic] { Tab_EinzelspielerClick(pic); });
        return l;
    };
    // The tags are the PlayMode values that ShowStartTab understands; the tabs are 100 wide at x =
    // 8, 120 and 232, 112 apart.
    Tab_Einzelspieler = tab(QStringLiteral("Einzelspieler"), 10, 8, Pic_Einzelspieler);
    Tab_Mehrspieler = tab(QStringLiteral("Mehrspieler"), 20, 120, Pic_Mehrspieler);
    Tab_Sonstiges = tab(QStringLiteral("Sonstiges"), 1, 232, Pic_Sonstiges);
    // Two 2-pixel bevels on the head's bottom edge, placed by ShowStartTab left and right of the
    // active tab so that only that tab stays open toward its panel.
    BL = new TBevel(this);
    BR = new TBevel(this);
    for (TBevel *b : {BL, BR}) {
        b->setFrameShadow(QFrame::Raised);
        b->setLineWidth(1);
    }

    // ---- single player ----
    Panel_EinzelSpieler = new TPanel(this);
    Panel_EinzelSpieler->setGeometry(0, kTitleHeight, kWidth, 180);
    struct TSingle {
        const char *Text;
        TImage **Pic;
        TLabel **Btc;
    } singles[] = {{"normales Spiel", &Pic_normal, &BTC_Normal},
                   {"Ghost Spiel", &Pic_Ghost, &BTC_Ghost},
                   {"Challenge Spiel", &Pic_Challenge, &BTC_Challenge},
                   {"ein Spiel wiederholen", &Pic_Wiederholung, &BTC_Wiederholung}};
    // k is both the tag and the GameKind of each choice; rows are 28 apart: y = 14, 42, 70, 98.
    for (int k = 1; k <= 4; ++k) {
        TSingle &s = singles[k - 1];
        *s.Btc = choice(Panel_EinzelSpieler, QString::fromUtf8(s.Text), k, 40, 14 + (k - 1) * 28, *s.Pic);
        TImage *pic = *s.Pic;
        TLabel *btc = *s.Btc;
        connect(pic, &TImage::Click, this, [this, pic] { Pic_normalClick(pic); });
        connect(btc, &TLabel::Click, this, [this, btc] { Pic_normalClick(btc); });
    }
    Panel_EinzelFooter = new TPanel(Panel_EinzelSpieler);
    // The footer fills the last 38 pixels of the 180-pixel panel, from y = 142.
    Panel_EinzelFooter->setGeometry(0, 180 - kFooterHeight, kWidth, kFooterHeight);
    BTC_EinzelSpielerStart = button(Panel_EinzelFooter, QStringLiteral("weiter"), 12, QRect(222, 6, 108, 26),
                                    BIM_EinzelSpielerStart, "BIM_EinzelSpielerStart");
    connect(BTC_EinzelSpielerStart, &TLabel::Click, this, &TFormStart::BTC_EinzelSpielerStartClick);

    // ---- LAN or internet ----
    Panel_verbindung = new TPanel(this);
    Panel_verbindung->setGeometry(0, kTitleHeight, kWidth, 196);
    auto memo = [&](const QStringList &lines, int y) {
        auto *m = new TLabel(Panel_verbindung, lines.join(QLatin1Char('\n')));
        m->setGeometry(20, y, 310, 50);
        m->setWordWrap(true);
        m->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return m;
    };
    BTC_LAN =
        button(Panel_verbindung, QStringLiteral("Mehrspieler(LAN)"), 0, QRect(20, 12, 160, 26), BIM_LAN, "BIM_LAN");
    Memo_LAN = memo(LanTextLines(), 44);
    BTC_iNet = button(Panel_verbindung, QStringLiteral("Mehrspieler(Internet)"), 0, QRect(20, 104, 160, 26), BIM_iNet,
                      "BIM_iNet");
    Memo_iNet = memo(INetTextLines(), 136);
    connect(BTC_LAN, &TLabel::Click, this, &TFormStart::BTC_LANClick);
    connect(BTC_iNet, &TLabel::Click, this, &TFormStart::BTC_iNetClick);

    // ---- multi-player ----
    Panel_Mehrspieler = new TPanel(this);
    Panel_Mehrspieler->setGeometry(0, kTitleHeight, kWidth, 200);
    // Tags: 1 open, 3 tournament, 5 duel, 2 search, 4 join the first found; the sub-choices are
    // indented to x = 64 under the choice they refine.
    BTC_eroeffnen = choice(Panel_Mehrspieler, QStringLiteral("Spiel eröffnen"), 1, 40, 12, pic_eroeffnen);
    BTC_Turnier = choice(Panel_Mehrspieler, QStringLiteral("als Turnier eröffnen"), 3, 64, 38, Pic_Turnier);
    BTC_Duell = choice(Panel_Mehrspieler, QStringLiteral("als Duell eröffnen"), 5, 64, 64, pic_Duell);
    BTC_suchen = choice(Panel_Mehrspieler, QStringLiteral("Spiel suchen"), 2, 40, 96, pic_suchen);
    BTC_Beitreten =
        choice(Panel_Mehrspieler, QStringLiteral("1. gefundenen Spiel beitreten"), 4, 64, 122, Pic_beitreten);
    // All ten pictures and captions route through BTC_suchenClick, which decodes the sender's tag.
    for (TMouseControl *c :
         std::initializer_list<TMouseControl *>{pic_eroeffnen, BTC_eroeffnen, pic_suchen, BTC_suchen, Pic_Turnier,
                                                BTC_Turnier, Pic_beitreten, BTC_Beitreten, pic_Duell, BTC_Duell})
        connect(c, &TMouseControl::Click, this, [this, c] { BTC_suchenClick(c); });
    // The sub-choices stay locked until their parent choice is picked.
    BTC_Turnier->setEnabled(false);
    BTC_Beitreten->setEnabled(false);
    BTC_Duell->setEnabled(false);
    Panel_MehrFooter = new TPanel(Panel_Mehrspieler);
    Panel_MehrFooter->setGeometry(0, 200 - kFooterHeight, kWidth, kFooterHeight);
    BTC_Zurueck =
        button(Panel_MehrFooter, QStringLiteral("Zurück"), 20, QRect(10, 6, 108, 26), BIM_Zurueck, "BIM_Zurueck");
    BTC_weiter =
        button(Panel_MehrFooter, QStringLiteral("weiter"), 12, QRect(222, 6, 108, 26), BIM_weiter, "BIM_weiter");
    // "Zurück" acts as the multi-player tab: back to the choice of LAN or internet.
    connect(BTC_Zurueck, &TLabel::Click, this, [this] { Tab_EinzelspielerClick(BTC_Zurueck); });
    connect(BTC_weiter, &TLabel::Click, this, &TFormStart::BTC_weiterClick);

    // ---- other ----
    Panel_Sonstiges = new TPanel(this);
    Panel_Sonstiges->setGeometry(0, kTitleHeight, kWidth, 64);
    BTC_Optionen =
        button(Panel_Sonstiges, QStringLiteral("Optionen"), 0, QRect(20, 18, 140, 26), BIM_Optionen, "BIM_Optionen");
    BTC_Editor =
        button(Panel_Sonstiges, QStringLiteral("Editor"), 0, QRect(180, 18, 140, 26), BIM_Editor, "BIM_Editor");
    connect(BTC_Optionen, &TLabel::Click, this, &TFormStart::BTC_OptionenClick);
    connect(BTC_Editor, &TLabel::Click, this, &TFormStart::BTC_EditorClick);

    // Started by a quick search in SearchLanGame; WarteTimer stops it at its first timeout, and
    // LanGameFound stops it when a game answers first.
    Warte = new TTimer(this, 2000, false);
    connect(Warte, &QTimer::timeout, this, &TFormStart::WarteTimer);

    // The program options colour and skin this window: the field colour for
    // head and footers, the menu colour for the bodies, the button face for
    // every "BIM_" picture. Until they do, the default colours apply.
    for (TPanel *p : {TitelPanel, Panel_EinzelFooter, Panel_MehrFooter}) {
        // Raised edges set the window off from a main window of the same colour.
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->SetColor(ColorFromBGR(0x409FFF));
        SetColourRole(p, TColourRole::Field);
    }
    for (TPanel *p : {Panel_EinzelSpieler, Panel_verbindung, Panel_Mehrspieler, Panel_Sonstiges}) {
        p->SetColor(ColorFromBGR(0x005EBB));
        SetColourRole(p, TColourRole::Menu);
    }
    for (TLabel *l : {BTC_Normal, BTC_Ghost, BTC_Challenge, BTC_Wiederholung, Memo_LAN, Memo_iNet, BTC_eroeffnen,
                      BTC_Turnier, BTC_Duell, BTC_suchen, BTC_Beitreten})
        setTextColour(l, Qt::white);
}

TLabel *MakeFaceButton(QWidget *parent, const QString &caption, const char *faceName, const QRect &r, TImage *&face)
{
    // The face is made before the caption, so the caption lies above it and receives the clicks;
    // the face comes back through the reference, named after faceName.
    face = new TImage(parent);
    face->setObjectName(QString::fromLatin1(faceName));
    face->setGeometry(r);
    auto *l = new TLabel(parent, caption);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    // Face and caption both switch to the help cursor on mouse moves, depending on the modifier
    // keys.
    for (TMouseControl *c : {static_cast<TMouseControl *>(face), static_cast<TMouseControl *>(l)})
        QObject::connect(c, &TMouseControl::MouseMove, c,
                         [c](Qt::KeyboardModifiers shift, int, int) { SetHelpCursor(c, shift); });
    return l;
}

// ---- interfaces ----------------------------------------------------------------

void TFormStart::ShowStartTab(int n)
{
    // The bevels lie on the last two pixels of the head.
    const int y = TitelPanel->height() - 2;
    // First both span the whole width; if n is none of 1, 10 or 20, the method returns with them
    // like this and all panels hidden.
    BL->setGeometry(0, y, width(), 2);
    BR->setGeometry(0, y, width(), 2);
    for (TPanel *p : {Panel_EinzelSpieler, Panel_Mehrspieler, Panel_verbindung, Panel_Sonstiges})
        p->hide();
    // The main window's menu, edit and single-player panels collapse to height 0 while this screen
    // is up.
    if (Form1)
        for (TPanel *p : {Form1->Panel_Einzel, Form1->Panel_Edit, Form1->Panel_Menue})
            if (p)
                p->resize(p->width(), 0);
    TPanel *panel = nullptr;
    TImage *tabPic = nullptr;
    if (n == 1) {
        panel = Panel_Sonstiges;
        tabPic = Pic_Sonstiges;
    } else if (n == 10) {
        panel = Panel_EinzelSpieler;
        tabPic = Pic_Einzelspieler;
    } else if (n == 20) {
        panel = Panel_verbindung;
        tabPic = Pic_Mehrspieler;
    }
    if (!panel)
        return;
    panel->show();
    // Height = saved panel height + head: tab 1 gives 64 + 62 = 126, tab 10 gives 180 + 62 = 242,
    // tab 20 gives 196 + 62 = 258.
    resize(width(), panel->Tag + TitelPanel->height());
    // For tab 20: the picture starts at x = 120 and is 100 wide, so BL covers 0–120 and BR covers
    // 220–340.
    BL->setGeometry(0, y, tabPic->x(), 2);
    const int right = tabPic->x() + tabPic->width();
    BR->setGeometry(right, y, width() - right, 2);
    // Keeps the bevels above the head panel and its tab pictures, which they overlap.
    BL->raise();
    BR->raise();
}

void TFormStart::SelectSingleMode(int k)
{
    // Values outside 1..4 (0, 5 or 6 left from the multi-player page) clear all four ticks and
    // lock "weiter".
    GameKind = k;
    TImage *pics[] = {Pic_normal, Pic_Ghost, Pic_Challenge, Pic_Wiederholung};
    for (int i = 1; i <= 4; ++i)
        showTick(pics[i - 1], i == k);
    BTC_EinzelSpielerStart->setEnabled(k >= 1 && k <= 4);
}

void TFormStart::ApplyTabImages()
{
    if (!FormFeld)
        return;
    FormFeld->PaintButtonFace(Pic_Einzelspieler, Tab_Einzelspieler);
    FormFeld->PaintButtonFace(Pic_Mehrspieler, Tab_Mehrspieler);
    FormFeld->PaintButtonFace(Pic_Sonstiges, Tab_Sonstiges);
}

void TFormStart::showTick(TImage *pic, bool on)
{
    // Ticks are copies of the options window's pictures, Pic_hacken for on and pic_box for off;
    // without that window nothing changes.
    if (!FormOpt)
        return;
    const TImage *bank = on ? FormOpt->Pic_hacken : FormOpt->pic_box;
    if (bank)
        pic->SetPicture(bank->Picture());
}

void TFormStart::LanGameFound(const QString &address)
{
    // Stops the quick-search timer, so its "no game found" notice cannot follow a found game.
    Warte->stop();
    // The start-up timer stops at its next tick.
    if (Form1)
        Form1->SplashTimer->Tag = 156;
    close();
    // Until the host answers: the waiting notice would tell the player he
    // is in a game that may never have heard of him.
    if (FormMeld) {
        FormMeld->Dauer = 0;
        FormMeld->ShowText(QStringLiteral("Ein Spiel wurde gefunden.\n\rAnmeldung läuft ..."));
    }
    TraceLine(QStringLiteral("Ein Spiel wurde gefunden."));
    // Set before the login goes out, so an answer handled at once still finds it set.
    m_joinAwaitsAnswer = true;
    lanSendLogin(address);
}

void TFormStart::LanLoginAnswered()
{
    // Answers to logins that LanGameFound did not send are ignored; the host's login to its own
    // address in OpenLanGame never sets the flag.
    if (!m_joinAwaitsAnswer)
        return;
    m_joinAwaitsAnswer = false;
    if (FormMeld) {
        FormMeld->Dauer = 0;
        FormMeld->ShowText(QStringLiteral("Auf weitere Spieler warten,\n\rSpieler 1 startet das Spiel."));
    }
}

void TFormStart::LanLoginFailed()
{
    m_joinAwaitsAnswer = false;
    // Back at the search: the search window when it is still open, else
    // this screen's multi-player page, where "suchen" searches again.
    const bool searchWindowOpen = FormSucheSpiele && FormSucheSpiele->isVisible();
    // If the search window or this screen is still open, the player is already back at a search;
    // otherwise this screen reopens.
    if (!searchWindowOpen && !isVisible()) {
        if (Form1)
            Form1->ShowStartScreen();
        else
            show();
        // Must follow the show: the showEvent runs FormShow, whose ShowStartTab hides every panel
        // and shows the PlayMode tab's panel, which would cover this page.
        showMultiPlayerPage();
    }
    const QString text = QStringLiteral("Keine Antwort auf die Anmeldung.\n\rNochmals suchen.");
    if (FormMeld) {
        FormMeld->Dauer = 50;
        FormMeld->ShowText(text);
    }
    TraceLine(QStringLiteral("Keine Antwort auf die Anmeldung."));
}

// ---- tabs ----------------------------------------------------------------------

void TFormStart::Tab_EinzelspielerClick(QObject *sender)
{
    // A sender without a usable tag counts as the single-player tab, and so does any tag other
    // than 1, 10 or 20.
    int tag = sender ? GetControlTagOr(sender, 10) : 10;
    if (tag != 1 && tag != 10 && tag != 20)
        tag = 10;
    // With HelpCursor at -20, a click opens help page 4, 5 or 6 for the tab instead of switching.
    if (Form1 && Form1->HelpCursor == -20) {
        if (FormInfo)
            FormInfo->ShowHelp(tag == 10 ? 4 : tag == 20 ? 5 : 6);
        return;
    }
    // Any tab change ends this machine's role in a LAN game, as host or as client.
    if (Form1 && Form1->HostsNetworkGame) {
        // The clients are told that the host leaves.
        Form1->HostsNetworkGame = false;
        if (NETZ) {
            NETZ->SendServerLogoff();
            NETZ->MyPlayerNo = 0;
        }
    } else if (NETZ) {
        // A client that turns to another game leaves the host's, or the
        // host would wait for it at the next start.
        NETZ->LeaveHostsGame();
    }
    if (Form1)
        Form1->ResetPlayers();

    PlayMode = tag;
    ShowStartTab(PlayMode);
    if (Form1)
        Form1->SinglePlayerGame = PlayMode == 10;

    // Refreshes the single-player ticks from the kept GameKind; a 5 or 6 left from the
    // multi-player page shows none.
    SelectSingleMode(GameKind);
    // A nullptr sender gives tag -1: both main ticks are cleared and the sub-choice ticks redrawn;
    // the LanMode and "weiter" states it leaves are overwritten right below.
    BTC_suchenClick(nullptr);
    LanMode = 0;
    Panel_Mehrspieler->hide();
    Panel_verbindung->hide();
    BTC_weiter->setEnabled(false);

    if (PlayMode == 1 || PlayMode == 10) {
        // Leaving the network tabs turns the listener off, after the game options window backs out
        // of its network state.
        if (NETZ && NETZ->IsListenerActive()) {
            if (FormGO)
                FormGO->BTC_ZurueckClick();
            setListener(false);
        }
        // Resets the multi-player page for its next visit: opening allowed, tournament and duel
        // locked.
        BTC_weiter->setEnabled(true);
        BTC_eroeffnen->setEnabled(true);
        BTC_Turnier->setEnabled(false);
        BTC_Duell->setEnabled(false);
    }
    // Tab 20 shows the LAN or internet choice; the multi-player page itself appears only after
    // BTC_LANClick or showMultiPlayerPage.
    if (PlayMode == 20)
        Panel_verbindung->show();
}

void TFormStart::Tab_EinzelspielerMouseMove(QWidget *control, Qt::KeyboardModifiers shift)
{
    SetHelpCursor(control, shift);
}

void TFormStart::BT_einzelMouseEnter(TLabel *label)
{
    // Locked captions do not enlarge on hover.
    if (label->isEnabled())
        label->SetFontSize(9, true);
}

void TFormStart::BT_einzelMouseLeave(TLabel *label)
{
    // Back to 8 points, not bold, the size every caption returns to on leave and in FormShow.
    label->SetFontSize(8, false);
}

// ---- single player -------------------------------------------------------------

void TFormStart::Pic_normalClick(QObject *sender)
{
    if (Form1 && Form1->HelpCursor == -20) {
        if (FormInfo)
            FormInfo->ShowHelp(4);
        return;
    }
    // The picture's or caption's tag, 1 to 4, becomes GameKind.
    SelectSingleMode(GetControlTag(sender));
}

void TFormStart::BTC_EinzelSpielerStartClick()
{
    // Clicks are ignored while the button is locked, that is, while no kind 1 to 4 is picked.
    if (!BTC_EinzelSpielerStart->isEnabled())
        return;
    if (Form1) {
        Form1->BTC_Tipp->setEnabled(false);
        Form1->BTC_Pause->setEnabled(false);
        Form1->BTC_Weiter->setEnabled(false);
        // Every valid kind allows pause; hint and resume stay off at the start.
        if (GameKind >= 1 && GameKind <= 4)
            Form1->BTC_Pause->setEnabled(true);
    }
    if (FormGO)
        FormGO->ApplyOptionRules();
    // A replay preset from an earlier game must not carry over into the new one.
    if (Vorgabe)
        Vorgabe->SpielVorgabe->clear();
    // Kinds 1, 2 and 4 make this machine the LAN host before opening their window; the challenge
    // (3) does not; any other value only closes the screen.
    switch (GameKind) {
    case 1:
        lanBecomeHost();
        if (FormGO)
            FormGO->show();
        break;
    case 2:
        lanBecomeHost();
        if (FormGhost)
            FormGhost->show();
        break;
    case 3:
        if (FormCha)
            FormCha->SetupChallenge();
        break;
    case 4:
        lanBecomeHost();
        if (Vorgabe)
            Vorgabe->show();
        break;
    default:
        break;
    }
    close();
}

// ---- connection choice -----------------------------------------------------------

void TFormStart::BTC_LANClick()
{
    // Without the listener no game can be opened or found: say so and stay
    // at the choice of LAN or internet.
    if (!setListener(true)) {
        // Shows port 0 when no network object exists.
        MessageDlg(QStringLiteral("Der Netzwerkempfang konnte nicht gestartet werden (Port %1).\n"
                                  "Bitte den Port in den Optionen prüfen.")
                       .arg(NETZ ? NETZ->Port : 0),
                   TMsgDlgType::Warning, TMsgDlgButtons::OK);
        return;
    }
    // Opening a plain game is the default on the multi-player page.
    GameKind = 1;
    showMultiPlayerPage();
}

void TFormStart::showMultiPlayerPage()
{
    Panel_Mehrspieler->show();
    Panel_verbindung->hide();
    // 200 + 62 = 262 pixels high.
    resize(width(), Panel_Mehrspieler->Tag + TitelPanel->height());
}

void TFormStart::BTC_iNetClick()
{
    // The internet game is another game: a LAN client leaves its host's first.
    if (NETZ)
        NETZ->LeaveHostsGame();
    hide();
    if (WEBForm)
        WEBForm->show();
}

// ---- multi-player ------------------------------------------------------------------

void TFormStart::BTC_suchenClick(QObject *sender)
{
    // No sender gives tag -1, which falls through to the reset path below.
    const int tag = sender ? GetControlTag(sender) : -1;
    if (sender && Form1 && Form1->HelpCursor == -20) {
        if (tag >= 1 && tag <= 4 && FormInfo)
            FormInfo->ShowHelp(5);
        return;
    }
    // Indexed by tag: 1 open, 3 tournament, 4 join first, 5 duel; tags 0 and 2 have no entry, so
    // searching is never refused as locked.
    const TLabel *captionOf[6] = {nullptr, BTC_eroeffnen, nullptr, BTC_Turnier, BTC_Beitreten, BTC_Duell};
    // A click on a locked choice, through its caption or its picture, does nothing.
    if (tag >= 1 && tag <= 5 && captionOf[tag] && !captionOf[tag]->isEnabled())
        return;

    showTick(pic_eroeffnen, false);
    showTick(pic_suchen, false);
    BTC_weiter->setEnabled(true);
    if (tag == 1 || tag == 3 || tag == 5)
        LanMode = 1;
    else if (tag == 2 || tag == 4)
        LanMode = 2;
    else
        LanMode = -1;

    if (LanMode == 1) {
        JoinFirstFound = false;
        showTick(pic_eroeffnen, true);
        BTC_Turnier->setEnabled(true);
        BTC_Duell->setEnabled(true);
        BTC_Beitreten->setEnabled(false);
        BTC_weiter->SetCaption(QStringLiteral("weiter"));
        // Toggles: tournament twice goes 5 → 0, back to a plain open game; tournament and duel
        // exclude each other because GameKind holds one value.
        if (tag == 3)
            GameKind = GameKind == 5 ? 0 : 5;
        else if (tag == 5)
            GameKind = GameKind == 6 ? 0 : 6;
    } else if (LanMode == 2) {
        showTick(pic_suchen, true);
        BTC_Turnier->setEnabled(false);
        BTC_Duell->setEnabled(false);
        BTC_Beitreten->setEnabled(true);
        BTC_weiter->SetCaption(QStringLiteral("suchen"));
        // A search opens nothing, so no game kind applies.
        GameKind = 0;
        // Picking "suchen" itself turns join-first on; its sub-choice (tag 4) toggles it.
        if (tag == 2)
            JoinFirstFound = true;
        else
            JoinFirstFound = !JoinFirstFound;
    }
    // Drawn last from the kept state, so with LanMode -1 the sub-choice ticks still show what
    // GameKind and JoinFirstFound hold.
    showTick(Pic_Turnier, GameKind == 5);
    showTick(pic_Duell, GameKind == 6);
    showTick(Pic_beitreten, JoinFirstFound);
}

void TFormStart::BTC_weiterClick()
{
    if (!BTC_weiter->isEnabled())
        return;
    if (Vorgabe)
        Vorgabe->SpielVorgabe->clear();
    if (LanMode == 1)
        OpenLanGame();
    else if (LanMode == 2)
        SearchLanGame();
}

void TFormStart::OpenLanGame()
{
    // Only the first opening logs in as host; opening again while already host keeps the role and
    // sends no second login.
    if (Form1 && !Form1->HostsNetworkGame) {
        // A client of another host's game (back here by "Menü") leaves it
        // first: its table is that host's, and that host's next start
        // would wait for it.
        if (NETZ && NETZ->LeaveHostsGame())
            Form1->ResetPlayers();
        BTC_eroeffnen->setEnabled(false);
        Form1->HostsNetworkGame = true;
        // Logging in to the own address makes this machine player 1.
        lanSendLogin(FormOpt ? FormOpt->SelfIp->text() : QString());
    }
    if (GameKind == 5) {
        if (FormCha)
            FormCha->SetupTournament();
        // The tournament data goes out only when more than one player is online.
        if (Form1 && Form1->CountOnlinePlayers() > 1)
            lanSendTournamentData(0);
    } else if (GameKind == 6) {
        if (FormDuell) {
            FormDuell->DuelActive = true;
            FormDuell->show();
        }
    } else {
        if (FormMeld) {
            FormMeld->Dauer = 50;
            FormMeld->ShowText(QStringLiteral("Warte auf weitere Spieler,\n\rdann Spiel starten."));
        }
        if (FormGO)
            FormGO->show();
    }
    close();
}

void TFormStart::SearchLanGame()
{
    // The quick search broadcasts and stays on this screen while Warte runs; otherwise the search
    // window opens at its first tab.
    if (JoinFirstFound) {
        const QString text = QStringLiteral("Suche ein Spiel ...");
        if (FormMeld) {
            FormMeld->Dauer = 20;
            FormMeld->ShowText(text);
        }
        TraceLine(text);
        lanSendSearch(NETZ ? NETZ->BroadcastTarget() : QStringLiteral("255.255.255.255"));
        // A repeated search restarts the wait.
        Warte->start();
        return;
    }
    close();
    if (FormSucheSpiele) {
        FormSucheSpiele->show();
        FormSucheSpiele->ShowTab(1);
    }
}

void TFormStart::WarteTimer()
{
    // Stopping at the first tick makes the wait a one-shot.
    Warte->stop();
    if (FormMeld) {
        FormMeld->Dauer = 20;
        FormMeld->ShowText(QStringLiteral("Konnte kein Spiel finden.\n\rNochmals suchen."));
    }
    TraceLine(QStringLiteral("Konnte kein Spiel finden."));
}

// ---- other -------------------------------------------------------------------------

void TFormStart::BTC_OptionenClick()
{
    close();
    if (FormOpt)
        FormOpt->show();
    // The board is hidden while the options are shown.
    if (Form1)
        Form1->brett->hide();
}

void TFormStart::BTC_EditorClick()
{
    if (Form1 && Form1->HelpCursor == -20) {
        if (FormInfo)
            FormInfo->ShowHelp(15);
        return;
    }
    close();
    // The board cells, the bingo list and the mark states are all cleared, so the editor starts
    // from an empty board.
    if (NETZ)
        NETZ->ResetBoardCells();
    ClearBingoList();
    if (FormFeld) {
        FormFeld->ClearAllMarkStates();
        FormFeld->RefreshMarks();
    }
    if (!Form1)
        return;
    Form1->EditorMode = true;
    Form1->ClearBoardForEditor();
    // The edit panel opens at 88 pixels, after ShowStartTab had collapsed it to 0.
    Form1->Panel_Edit->resize(Form1->Panel_Edit->width(), 88);
    Form1->Panel_Edit->show();
}

// ---- the network calls ---------------------------------------------------------------

bool TFormStart::setListener(bool on)
{
    // False without a network object or when the listener cannot be switched; BTC_LANClick stays
    // on the choice page then.
    return NETZ && NETZ->SetListenerActive(on);
}

void TFormStart::lanBecomeHost()
{
    if (NETZ)
        NETZ->BecomeHost();
}

void TFormStart::lanSendLogin(const QString &address)
{
    if (NETZ)
        NETZ->SendLogin(address);
}

void TFormStart::lanSendSearch(const QString &address)
{
    if (NETZ)
        NETZ->SendSearch(address);
}

void TFormStart::lanSendTournamentData(int part)
{
    if (NETZ)
        NETZ->SendTournamentData(part);
}

// ---- life cycle ------------------------------------------------------------------------

void TFormStart::FormCreate()
{
    FirstActivate = true;
    GameKind = 1;
    // Saves the built heights 180, 200, 196 and 64, which ShowStartTab, showMultiPlayerPage and
    // FormShow use to size the window and panels.
    for (TPanel *p : {Panel_EinzelSpieler, Panel_Mehrspieler, Panel_verbindung, Panel_Sonstiges})
        p->Tag = p->height();
}

void TFormStart::FormShow()
{
    // Every way back here from the editor (the help window's, too) leaves
    // it: a game started from here must not take clicks as editor entries.
    if (Form1 && Form1->EditorMode)
        Form1->LeaveEditor();
    for (TLabel *l : m_captions)
        BT_einzelMouseLeave(l);
    // The width returns to 340 on each opening.
    resize(kWidth, height());
    ShowStartTab(PlayMode);
    // Each panel is set back under the head at full width and its saved height.
    for (TPanel *p : {Panel_EinzelSpieler, Panel_Mehrspieler, Panel_verbindung, Panel_Sonstiges})
        p->setGeometry(0, TitelPanel->height(), kWidth, p->Tag);
    ApplyTabImages();
}

void TFormStart::FormActivate()
{
    // Placed over the main window only at the first activation after each opening; FormClose arms
    // it again.
    if (!FirstActivate)
        return;
    FirstActivate = false;
    PlaceOverMainWindow(this);
}

void TFormStart::FormClose()
{
    FirstActivate = true;
}

void TFormStart::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    FormShow();
    FormActivate();
}

void TFormStart::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Later activations in the same opening do nothing, because FirstActivate is already false.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormStart::closeEvent(QCloseEvent *e)
{
    // Every way on starts from this window: the window manager's close would
    // leave the player only "Info" and "Beenden", so it is refused. The
    // program's own closes go through.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    // Arms the placement for the next opening; hide(), as in BTC_iNetClick, sends no close event
    // and leaves FirstActivate false.
    FormClose();
    QWidget::closeEvent(e);
}

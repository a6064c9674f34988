// The terms gate at the first start, and the start screen with every route
// from it: which window opens, which game kind and play mode follow, the
// overlay texts and the state of the listener.
#include "board/ULog.h"
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "common/Fixture.h"
#include "competitions/UChallenge.h"
#include "competitions/UDuell.h"
#include "competitions/Ughost.h"
#include "net/UNETZ.h"
#include "net/USucheSpiele.h"
#include "net/UWebForm.h"
#include "screens/UDisclaimer.h"
#include "screens/UGameOptionen.h"
#include "screens/UInfo.h"
#include "screens/UOptionen.h"
#include "screens/UStart.h"
#include "screens/UVorgabe.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <functional>

namespace {
// A tick shows the tick picture of the bank, a box the empty box.
bool ticked(const TImage *pic)
{
    // Qt gives equal cache keys to images that share their data. A picture assigned from the
    // bank's tick therefore matches, while one drawn anew with the same pixels would not.
    return pic->Picture().cacheKey() == FormOpt->Pic_hacken->Picture().cacheKey();
}
// Compares against the empty box the same way. A picture can be neither ticked nor boxed, so the
// tests check both where it matters.
bool boxed(const TImage *pic)
{
    return pic->Picture().cacheKey() == FormOpt->pic_box->Picture().cacheKey();
}

// The windows a route may lead to, by name.
QWidget *windowNamed(const QString &name)
{
    // The table holds the addresses of the global window pointers, not their values. After the
    // fixture destroys and creates the windows again, a lookup still reads the current pointer.
    // The cast to QWidget** lets one table hold globals of different form types.
    static const std::pair<const char *, QWidget **> windows[] = {
        {"FormGO", reinterpret_cast<QWidget **>(&FormGO)},
        {"FormGhost", reinterpret_cast<QWidget **>(&FormGhost)},
        {"Vorgabe", reinterpret_cast<QWidget **>(&Vorgabe)},
        {"FormDuell", reinterpret_cast<QWidget **>(&FormDuell)},
        {"FormSucheSpiele", reinterpret_cast<QWidget **>(&FormSucheSpiele)},
        {"WEBForm", reinterpret_cast<QWidget **>(&WEBForm)},
        {"FormOpt", reinterpret_cast<QWidget **>(&FormOpt)},
        {"FormStart", reinterpret_cast<QWidget **>(&FormStart)},
    };
    // A linear search in which the first matching name wins.
    for (const auto &w : windows)
        if (name == QLatin1String(w.first))
            return *w.second;
    // An unknown name gives nullptr. The callers pass only names from kRouteWindows or from the
    // close test's rows, which are all in the table.
    return nullptr;
}
// The seven windows a route may open. The start screen is left out because routes checks it on its
// own through startVisible.
const QStringList kRouteWindows = {"FormGO",          "FormGhost", "Vorgabe", "FormDuell",
                                   "FormSucheSpiele", "WEBForm",   "FormOpt"};

// A close request as the window manager's close button sends it: a
// spontaneous close event, and the window hidden when it takes it.
void closeFromOutside(QWidget *w)
{
    // A QEvent starts out accepted, so a window whose close handler does not ignore the event
    // counts as closing.
    QCloseEvent e;
    // Marking the event spontaneous lets the window's close handler tell it apart from a call to
    // close() in the program.
    QSpontaneKeyEvent::setSpontaneous(&e);
    // notify(), not sendEvent(): sendEvent marks every event as the program's own.
    QCoreApplication::instance()->notify(w, &e);
    // Only an accepted close hides the window. An ignored one leaves it shown, as a real close
    // request would.
    if (e.isAccepted())
        w->hide();
}

// Runs the program's loop until something ends it; 99 when nothing did.
int runLoopAfter(const std::function<void()> &action)
{
    // The zero-time shot runs the action only once exec() has started, so an exit or quit that the
    // action triggers ends this very loop.
    QTimer::singleShot(0, action);
    // The guard ends a loop that nothing else ends after 10 seconds with code 99, so the test
    // cannot hang.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    // exec() returns the code given to exit(); quit() gives 0. A result of 0 therefore means the
    // program ended its loop itself, before the guard.
    return QCoreApplication::exec();
}
} // namespace

// Qt Test runs each private slot as a test. It calls initTestCase once before all tests, init
// before each test and each data row, and cleanupTestCase after the last test. A slot ending in
// _data supplies the rows for the slot of the same name.
class TstStart : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

    // The listener binds to loopback on a port free when the test began.
    int port = 0;
    // The callback writes the port found in initTestCase as the "Port" setting of the fresh start,
    // so the listener that "lan" starts later uses that port.
    void freshStart(bool acceptedTerms)
    {
        fx->FreshStart(acceptedTerms, [this] { RegWriteString("Port", QString::number(port)); });
    }

    // Most tests begin here: terms already accepted, start-up run to 160, and the start screen on
    // view.
    void startedProgram()
    {
        freshStart(true);
        fx->RunStartupTo(160);
        QVERIFY(FormStart->isVisible());
    }

    // One action of a route, by name.
    void act(const QString &step)
    {
        // Each lambda captures the start screen pointer as it is when act is called.
        TFormStart *s = FormStart;
        // The handlers take the clicked control as their sender, so one handler serves several
        // controls. Tab_EinzelspielerClick serves the three tabs and "back", Pic_normalClick the
        // four single choices, and BTC_suchenClick open, search, tournament, duel and join first.
        const std::pair<const char *, std::function<void()>> actions[] = {
            {"tab single", [s] { s->Tab_EinzelspielerClick(s->Tab_Einzelspieler); }},
            {"tab multi", [s] { s->Tab_EinzelspielerClick(s->Tab_Mehrspieler); }},
            {"tab other", [s] { s->Tab_EinzelspielerClick(s->Tab_Sonstiges); }},
            {"normal", [s] { s->Pic_normalClick(s->BTC_Normal); }},
            {"ghost", [s] { s->Pic_normalClick(s->Pic_Ghost); }},
            {"challenge", [s] { s->Pic_normalClick(s->BTC_Challenge); }},
            {"repeat", [s] { s->Pic_normalClick(s->BTC_Wiederholung); }},
            {"single weiter", [s] { s->BTC_EinzelSpielerStartClick(); }},
            {"lan", [s] { s->BTC_LANClick(); }},
            {"inet", [s] { s->BTC_iNetClick(); }},
            {"open", [s] { s->BTC_suchenClick(s->BTC_eroeffnen); }},
            {"search", [s] { s->BTC_suchenClick(s->pic_suchen); }},
            {"tournament", [s] { s->BTC_suchenClick(s->BTC_Turnier); }},
            {"duel", [s] { s->BTC_suchenClick(s->BTC_Duell); }},
            {"join first", [s] { s->BTC_suchenClick(s->BTC_Beitreten); }},
            {"weiter", [s] { s->BTC_weiterClick(); }},
            {"back", [s] { s->Tab_EinzelspielerClick(s->BTC_Zurueck); }},
            {"options", [s] { s->BTC_OptionenClick(); }},
            {"editor", [s] { s->BTC_EditorClick(); }},
        };
        // The first action with a matching name runs, and act returns at once.
        for (const auto &a : actions)
            if (step == QLatin1String(a.first)) {
                a.second();
                return;
            }
        // A misspelt step fails the running test with the step's name, not silently doing nothing.
        QFAIL(qPrintable("unknown step " + step));
    }

private slots:
    // One fixture serves the whole run, and each test prepares its own state through it.
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        // The port is looked up once, so every fresh start writes the same port. If initTestCase
        // fails, Qt Test runs no test at all.
        port = FreeLoopbackPort();
        QVERIFY(port > 0);
    }
    // Releases the fixture after the last test.
    void cleanupTestCase() { fx.reset(); }
    // Runs before every test and every data row.
    void init() { fx->BeginTest(); }

    // ---- the terms gate ------------------------------------------------------

    void termsAcceptedOnceStoreAndGoOn()
    {
        // Without the tick, the terms have not been accepted yet.
        freshStart(false);
        // At 150 the start-up waits on the gate: the main window is hidden and its start-up timer
        // stopped.
        fx->RunStartupTo(150);
        QVERIFY(Disclaimer->isVisible());
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form1->SplashTimer->isActive());
        // The default 7 proves a stored 0: if nothing were stored, 7 would come back.
        QCOMPARE(RegReadInteger("Disclaimer", 7), 0);
        QVERIFY(!Disclaimer->BitBtn1->isEnabled());
        QCOMPARE(Disclaimer->BitBtn1->text(), QString("Weiter >"));
        QCOMPARE(Disclaimer->CheckBox1->text(), QString("Nutzungsbedingungen zustimmen"));
        QVERIFY(Disclaimer->Box->toPlainText().contains("Nutzungsbedingungen"));
        // The tick alone enables "Weiter >", unticking disables it again.
        Disclaimer->CheckBox1->click();
        QVERIFY(Disclaimer->BitBtn1->isEnabled());
        Disclaimer->CheckBox1->click();
        QVERIFY(!Disclaimer->BitBtn1->isEnabled());
        // The tick is set again before "Weiter >" is clicked, since the previous step left it
        // unticked.
        Disclaimer->CheckBox1->click();
        Disclaimer->BitBtn1->click();
        // Here the default is 0, so reading 1 proves that accepting stored 1.
        QCOMPARE(RegReadInteger("Disclaimer", 0), 1);
        QVERIFY(!Disclaimer->isVisible());
        QVERIFY(Form1->isVisible());
        // The start-up resumes from the gate and reaches the start screen.
        fx->RunStartupTo(160);
        QVERIFY(FormStart->isVisible());
        QCOMPARE(FormStart->PlayMode, 10);

        // The next start does not ask again.
        fx->DestroyWindows();
        fx->CreateWindows();
        fx->RunStartupTo(160);
        QVERIFY(!Disclaimer->isVisible());
        QVERIFY(FormStart->isVisible());
    }

    // One row declines with "Abbrechen", the other closes the gate window through close().
    void termsDeclinedEndTheProgram_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("Abbrechen") << false;
        QTest::newRow("title bar") << true;
    }

    void termsDeclinedEndTheProgram()
    {
        QFETCH(bool, titleBar);
        freshStart(false);
        fx->RunStartupTo(150);
        QVERIFY(Disclaimer->isVisible());
        // A size different from the stored one, so the width read afterwards shows whether
        // declining wrote the geometry.
        Form1->resize(900, 700);
        // Declining must end the program's loop. Code 0 comes from the program itself, while 99
        // would mean only the guard ended it.
        const int rc = runLoopAfter([titleBar] {
            if (titleBar)
                Disclaimer->close();
            else
                Disclaimer->BitBtn2->click();
        });
        QCOMPARE(rc, 0);
        QVERIFY(!Disclaimer->isVisible());
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form1->SplashTimer->isActive());
        // Nothing stored: the terms still wait, the window geometry is the default.
        Form1->close();
        QCOMPARE(RegReadInteger("Disclaimer", 7), 0);
        QCOMPARE(RegReadInteger("Window1Width", 0), 1020);
    }

    // ---- the start screen ----------------------------------------------------------

    void startUpShowsTheSingleTab()
    {
        startedProgram();
        QCOMPARE(FormStart->windowTitle(), QString("Spielstart"));
        QCOMPARE(FormStart->TitelLabel->text(), QString("Spielstart :"));
        QCOMPARE(FormStart->PlayMode, 10);
        QCOMPARE(FormStart->GameKind, 1);
        // Width 340 is also the value the centring check below works with.
        QCOMPARE(FormStart->width(), 340);
        QVERIFY(Form1->SinglePlayerGame);
        QVERIFY(FormStart->Panel_EinzelSpieler->isVisible());
        QVERIFY(!FormStart->Panel_Mehrspieler->isVisible());
        QVERIFY(!FormStart->Panel_verbindung->isVisible());
        QVERIFY(!FormStart->Panel_Sonstiges->isVisible());
        // A panel's Tag serves as its height in the layout: the window is that Tag plus the title
        // panel.
        QCOMPARE(FormStart->height(), FormStart->Panel_EinzelSpieler->Tag + FormStart->TitelPanel->height());
        QVERIFY(ticked(FormStart->Pic_normal));
        // Only the normal game is ticked, matching GameKind 1.
        QVERIFY(boxed(FormStart->Pic_Ghost) && boxed(FormStart->Pic_Challenge) && boxed(FormStart->Pic_Wiederholung));
        QVERIFY(FormStart->BTC_EinzelSpielerStart->isEnabled());
        // The multiplayer choices stay disabled until a way of playing is chosen on the LAN panel.
        QVERIFY(!FormStart->BTC_Turnier->isEnabled());
        QVERIFY(!FormStart->BTC_Beitreten->isEnabled());
        QVERIFY(!FormStart->BTC_Duell->isEnabled());
        QVERIFY(!NETZ->IsListenerActive());
        // The tab strip's base line leaves a gap for the active tab.
        QCOMPARE(FormStart->BL->width(), FormStart->Pic_Einzelspieler->x());
        QCOMPARE(FormStart->BR->x(), FormStart->Pic_Einzelspieler->x() + FormStart->Pic_Einzelspieler->width());
        // The line sits two pixels above the title panel's bottom edge.
        QCOMPARE(FormStart->BL->y(), FormStart->TitelPanel->height() - 2);
        // The tool-panel groups are collapsed while the start screen is up.
        QCOMPARE(Form1->Panel_Einzel->height(), 0);
        QCOMPARE(Form1->Panel_Menue->height(), 0);
        QVERIFY(!FormStart->Pic_Einzelspieler->Picture().isNull());
        // Placed over the board area of the main window.
        const QRect main = Form1->geometry();
        QCOMPARE(FormStart->x(),
                 std::max(1, main.left() + (main.width() - Form1->ToolPanel->width() - FormStart->width()) / 2));
        // Vertically it is centred over the whole main window height.
        QCOMPARE(FormStart->y(), main.top() + (main.height() - FormStart->height()) / 2);
    }

    // The multi tab first shows the connection choice (Panel_verbindung); Panel_Mehrspieler
    // appears only after "lan".
    void tabsLayTheWindowOut_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("playMode");
        QTest::addColumn<QString>("panel");
        QTest::newRow("single") << "tab single" << 10 << "Panel_EinzelSpieler";
        QTest::newRow("multi") << "tab multi" << 20 << "Panel_verbindung";
        QTest::newRow("other") << "tab other" << 1 << "Panel_Sonstiges";
    }

    void tabsLayTheWindowOut()
    {
        QFETCH(QString, tab);
        QFETCH(int, playMode);
        QFETCH(QString, panel);
        startedProgram();
        act(tab);
        QCOMPARE(FormStart->PlayMode, playMode);
        QCOMPARE(Form1->SinglePlayerGame, playMode == 10);
        TPanel *panels[] = {FormStart->Panel_EinzelSpieler, FormStart->Panel_verbindung, FormStart->Panel_Mehrspieler,
                            FormStart->Panel_Sonstiges};
        const char *names[] = {"Panel_EinzelSpieler", "Panel_verbindung", "Panel_Mehrspieler", "Panel_Sonstiges"};
        // Exactly one of the four panels is visible, and the window height fits that panel's Tag.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(panels[i]->isVisible(), panel == QLatin1String(names[i]));
            if (panel == QLatin1String(names[i]))
                QCOMPARE(FormStart->height(), panels[i]->Tag + FormStart->TitelPanel->height());
        }
        // No tab alone picks a LAN mode.
        QCOMPARE(FormStart->LanMode, 0);
    }

    // The columns give the expected end state after the steps. GameKind runs 1 normal, 2 ghost, 3
    // challenge, 4 repeat, 5 tournament, 6 duel, and 0 when no kind is ticked. LanMode is 1 for
    // open and 2 for search.
    void routes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("window");    // the one route window that is open; empty: not checked
        QTest::addColumn<bool>("startVisible"); // the start screen stays open
        QTest::addColumn<int>("gameKind");
        QTest::addColumn<int>("playMode");
        QTest::addColumn<int>("lanMode");
        QTest::addColumn<bool>("joinFirst");
        QTest::addColumn<bool>("listener");
        // dauer is compared only when an overlay is expected.
        QTest::addColumn<QString>("overlay"); // overlay text, empty: no overlay
        QTest::addColumn<int>("dauer");

        const QString noOverlay;
        // The program's own line break, "\n\r", is part of the expected text.
        const QString wait = QStringLiteral("Warte auf weitere Spieler,\n\rdann Spiel starten.");
        QTest::newRow("normal game") << QStringList{"tab single", "normal", "single weiter"} << "FormGO" << false << 1
                                     << 10 << 0 << false << false << noOverlay << 0;
        // The ghost row skips the tab step because the single tab is already active after
        // start-up.
        QTest::newRow("ghost game") << QStringList{"ghost", "single weiter"} << "FormGhost" << false << 2 << 10 << 0
                                    << false << false << noOverlay << 0;
        QTest::newRow("challenge") << QStringList{"challenge", "single weiter"} << "" << false << 3 << 10 << 0 << false
                                   << false << noOverlay << 0;
        QTest::newRow("repeat a game") << QStringList{"repeat", "single weiter"} << "Vorgabe" << false << 4 << 10 << 0
                                       << false << false << noOverlay << 0;
        QTest::newRow("connection choice")
            << QStringList{"tab multi"} << "" << true << 1 << 20 << 0 << false << false << noOverlay << 0;
        // "lan" turns the listener on, and it stays on through the open and search rows.
        QTest::newRow("lan panel") << QStringList{"tab multi", "lan"} << "" << true << 1 << 20 << 0 << false << true
                                   << noOverlay << 0;
        QTest::newRow("open lan game") << QStringList{"tab multi", "lan", "open", "weiter"} << "FormGO" << false << 1
                                       << 20 << 1 << false << true << wait << 50;
        QTest::newRow("tournament") << QStringList{"tab multi", "lan", "open", "tournament", "weiter"} << "" << false
                                    << 5 << 20 << 1 << false << true << noOverlay << 0;
        // A second click on tournament unticks it. GameKind drops to 0, and "weiter" then opens
        // the game options as for a normal hosted game.
        QTest::newRow("tournament twice is a normal game")
            << QStringList{"tab multi", "lan", "open", "tournament", "tournament", "weiter"} << "FormGO" << false << 0
            << 20 << 1 << false << true << wait << 50;
        QTest::newRow("duel") << QStringList{"tab multi", "lan", "open", "duel", "weiter"} << "FormDuell" << false << 6
                              << 20 << 1 << false << true << noOverlay << 0;
        // Searching ticks join-first by default, so "weiter" keeps the start screen up and waits
        // with an overlay instead of opening the game list.
        QTest::newRow("search joins the first game")
            << QStringList{"tab multi", "lan", "search", "weiter"} << "" << true << 0 << 20 << 2 << true << true
            << "Suche ein Spiel ..." << 20;
        // Unticking join-first makes "weiter" open the list of found games.
        QTest::newRow("search without join-first lists games")
            << QStringList{"tab multi", "lan", "search", "join first", "weiter"} << "FormSucheSpiele" << false << 0
            << 20 << 2 << false << true << noOverlay << 0;
        // The internet route opens the web window and starts no listener.
        QTest::newRow("internet") << QStringList{"tab multi", "inet"} << "WEBForm" << false << 1 << 20 << 0 << false
                                  << false << noOverlay << 0;
        // "back" returns to the connection choice and resets LanMode to 0, but leaves the listener
        // on.
        QTest::newRow("back from the lan panel") << QStringList{"tab multi", "lan", "open", "back"} << "" << true << 1
                                                 << 20 << 0 << false << true << noOverlay << 0;
        QTest::newRow("single again switches the listener off")
            << QStringList{"tab multi", "lan", "tab single"} << "" << true << 1 << 10 << 0 << false << false
            << noOverlay << 0;
        QTest::newRow("program options") << QStringList{"tab other", "options"} << "FormOpt" << false << 1 << 1 << 0
                                         << false << false << noOverlay << 0;
        QTest::newRow("editor") << QStringList{"tab other", "editor"} << "" << false << 1 << 1 << 0 << false << false
                                << noOverlay << 0;
    }

    // Runs the named steps in order from a started program, then compares every column.
    void routes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, window);
        QFETCH(bool, startVisible);
        QFETCH(int, gameKind);
        QFETCH(int, playMode);
        QFETCH(int, lanMode);
        QFETCH(bool, joinFirst);
        QFETCH(bool, listener);
        QFETCH(QString, overlay);
        QFETCH(int, dauer);
        startedProgram();
        for (const QString &step : steps)
            act(step);
        QCOMPARE(FormStart->isVisible(), startVisible);
        // With a window named, each of the seven route windows is checked, and only the named one
        // may be visible. The failure message names the window.
        if (!window.isEmpty())
            for (const QString &name : kRouteWindows)
                QVERIFY2(windowNamed(name)->isVisible() == (name == window), qPrintable(name));
        QCOMPARE(FormStart->GameKind, gameKind);
        QCOMPARE(FormStart->PlayMode, playMode);
        QCOMPARE(FormStart->LanMode, lanMode);
        QCOMPARE(FormStart->JoinFirstFound, joinFirst);
        QCOMPARE(NETZ->IsListenerActive(), listener);
        // The single-player flag follows play mode 10 in every row.
        QCOMPARE(Form1->SinglePlayerGame, playMode == 10);
        QCOMPARE(FormMeld->isVisible(), !overlay.isEmpty());
        if (!overlay.isEmpty()) {
            QCOMPARE(FormMeld->MeldTXT->text(), overlay);
            QCOMPARE(FormMeld->Dauer, dauer);
        }
        // An opened LAN game that went on with "weiter" makes this program the host.
        if (steps.last() == "weiter" && lanMode == 1)
            QVERIFY(Form1->HostsNetworkGame);
        // Turns the listener off after the checks so it does not stay bound into the next row.
        NETZ->SetListenerActive(false);
    }

    void aListenerThatCannotStartIsReported()
    {
        startedProgram();
        act("tab multi");
        // An address this machine does not have: the bind fails, nothing is sent.
        NETZ->BindAddress = "192.0.2.1";
        act("lan");
        QVERIFY(!NETZ->IsListenerActive());
        // On failure the screen stays on the connection choice rather than moving to the
        // multiplayer panel.
        QVERIFY(FormStart->Panel_verbindung->isVisible());
        QVERIFY(!FormStart->Panel_Mehrspieler->isVisible());
        // The emptiness check comes first because back() on an empty container is undefined.
        QVERIFY(!fx->Dialogs.Shown.empty());
        QVERIFY(fx->Dialogs.Shown.back().Text.startsWith("Der Netzwerkempfang konnte nicht gestartet werden"));
        QVERIFY(fx->Dialogs.Shown.back().Type == TMsgDlgType::Warning);
    }

    void singleWeiterPreparesTheMainWindow()
    {
        startedProgram();
        // Each control is first set opposite to what "weiter" should leave, so every check below
        // shows a change made by "weiter".
        Vorgabe->SpielVorgabe->setText("alter Code");
        Form1->BTC_Tipp->setEnabled(true);
        Form1->BTC_Weiter->setEnabled(true);
        Form1->BTC_Pause->setEnabled(false);
        act("single weiter");
        QVERIFY(!Form1->BTC_Tipp->isEnabled());
        QVERIFY(!Form1->BTC_Weiter->isEnabled());
        QVERIFY(Form1->BTC_Pause->isEnabled());
        QVERIFY(Vorgabe->SpielVorgabe->text().isEmpty());
        // Single play keeps the board to the own player.
        QVERIFY(FormGO->IsOwnBoard());
    }

    // Kinds 1 to 4 are single modes. Kinds 0 and 6 tick nothing and leave "weiter" disabled.
    void singleChoicesTickOneAndEnableWeiter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("normal") << 1 << true;
        QTest::newRow("ghost") << 2 << true;
        QTest::newRow("challenge") << 3 << true;
        QTest::newRow("repeat") << 4 << true;
        QTest::newRow("none") << 0 << false;
        QTest::newRow("duel is no single mode") << 6 << false;
    }

    void singleChoicesTickOneAndEnableWeiter()
    {
        QFETCH(int, kind);
        QFETCH(bool, enabled);
        startedProgram();
        // Called directly, not through a click, so that kinds no control sends, such as 0 and 6,
        // can be given.
        FormStart->SelectSingleMode(kind);
        QCOMPARE(FormStart->GameKind, kind);
        const TImage *pics[] = {FormStart->Pic_normal, FormStart->Pic_Ghost, FormStart->Pic_Challenge,
                                FormStart->Pic_Wiederholung};
        // Kind k belongs to pics[k - 1], so kind 2 ticks Pic_Ghost alone. For 0 or 6 no picture is
        // ticked.
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(ticked(pics[k - 1]), k == kind);
        QCOMPARE(FormStart->BTC_EinzelSpielerStart->isEnabled(), enabled);
        // A disabled "weiter" does nothing.
        FormStart->BTC_EinzelSpielerStartClick();
        QCOMPARE(FormStart->isVisible(), !enabled);
    }

    void multiChoicesFollowTheState()
    {
        startedProgram();
        act("tab multi");
        act("lan");
        QVERIFY(FormStart->Panel_Mehrspieler->isVisible());
        QVERIFY(!FormStart->Panel_verbindung->isVisible());
        // The window grows or shrinks to the multiplayer panel's Tag.
        QCOMPARE(FormStart->height(), FormStart->Panel_Mehrspieler->Tag + FormStart->TitelPanel->height());
        // Disabled choices ignore clicks.
        act("join first");
        QCOMPARE(FormStart->LanMode, 0);
        QVERIFY(!FormStart->JoinFirstFound);
        act("open");
        QVERIFY(ticked(FormStart->pic_eroeffnen) && boxed(FormStart->pic_suchen));
        QVERIFY(FormStart->BTC_Turnier->isEnabled() && FormStart->BTC_Duell->isEnabled());
        QVERIFY(!FormStart->BTC_Beitreten->isEnabled());
        // The caption names what "weiter" will do: "weiter" after open, "suchen" after search.
        QCOMPARE(FormStart->BTC_weiter->Caption(), QString("weiter"));
        act("tournament");
        QVERIFY(ticked(FormStart->Pic_Turnier) && boxed(FormStart->pic_Duell));
        // Tournament and duel exclude each other: picking duel unticks tournament and sets
        // GameKind 6.
        act("duel");
        QCOMPARE(FormStart->GameKind, 6);
        QVERIFY(boxed(FormStart->Pic_Turnier) && ticked(FormStart->pic_Duell));
        // Search clears open and duel, ticks join-first, and swaps which choices are enabled.
        act("search");
        QVERIFY(boxed(FormStart->pic_eroeffnen) && ticked(FormStart->pic_suchen));
        QVERIFY(ticked(FormStart->Pic_beitreten) && boxed(FormStart->pic_Duell));
        QVERIFY(!FormStart->BTC_Turnier->isEnabled() && !FormStart->BTC_Duell->isEnabled());
        QVERIFY(FormStart->BTC_Beitreten->isEnabled());
        QCOMPARE(FormStart->BTC_weiter->Caption(), QString("suchen"));
        // Tournament is disabled now, so GameKind keeps the 0 that search left.
        act("tournament"); // disabled now
        QCOMPARE(FormStart->GameKind, 0);
        // Join-first toggles: the first click turns it off and the second turns it back on.
        act("join first");
        QVERIFY(!FormStart->JoinFirstFound);
        QVERIFY(boxed(FormStart->Pic_beitreten));
        act("join first");
        QVERIFY(FormStart->JoinFirstFound);
        NETZ->SetListenerActive(false);
    }

    void searchTimesOutAndMayBeRepeated()
    {
        startedProgram();
        for (const char *s : {"tab multi", "lan", "search", "weiter"})
            act(s);
        // The search waits 2000 ms for an answer.
        QVERIFY(FormStart->Warte->isActive());
        QCOMPARE(FormStart->Warte->interval(), 2000);
        QVERIFY(Trace->LogBox->Items().join('\n').contains("Suche ein Spiel ..."));
        // Calling the timer handler directly acts as the timeout without waiting two seconds.
        FormStart->WarteTimer();
        QVERIFY(!FormStart->Warte->isActive());
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Konnte kein Spiel finden.\n\rNochmals suchen."));
        QCOMPARE(FormMeld->Dauer, 20);
        QVERIFY(Trace->LogBox->Items().join('\n').contains("Konnte kein Spiel finden."));
        // After a failed search the start screen stays up with "weiter" enabled, so the player can
        // search again.
        QVERIFY(FormStart->isVisible());
        QVERIFY(FormStart->BTC_weiter->isEnabled());
        act("weiter");
        QVERIFY(FormStart->Warte->isActive());
        // Stopped by hand so the timer cannot fire during a later test.
        FormStart->Warte->stop();
        NETZ->SetListenerActive(false);
    }

    void aFoundGameLogsInAndStopsTheStartUp()
    {
        freshStart(true);
        // At 152 the start-up timer is still running. The start screen and search timer are
        // started by hand to match a search in progress.
        fx->RunStartupTo(152);
        QVERIFY(Form1->SplashTimer->isActive());
        FormStart->show();
        FormStart->Warte->start();
        // A found game stops the search, closes the start screen and sets the start-up timer's Tag
        // to 156.
        FormStart->LanGameFound("127.0.0.5");
        QVERIFY(!FormStart->Warte->isActive());
        QVERIFY(!FormStart->isVisible());
        QCOMPARE(Form1->SplashTimer->Tag, 156);
        // The login runs until the host answers with a number.
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Ein Spiel wurde gefunden.\n\rAnmeldung läuft ..."));
        // Dauer 0 keeps the overlay up until the next message replaces it.
        QCOMPARE(FormMeld->Dauer, 0);
        QVERIFY(Trace->LogBox->Items().join('\n').contains("Ein Spiel wurde gefunden."));
        FormStart->LanLoginAnswered();
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Auf weitere Spieler warten,\n\rSpieler 1 startet das Spiel."));
        QCOMPARE(FormMeld->Dauer, 0);
        // Cancels the pending login before the next start-up tick.
        NETZ->CancelLogin();
        // The next tick of the start-up timer stops it; the start screen stays closed.
        Form1->SplashTimerTimer();
        QVERIFY(!Form1->SplashTimer->isActive());
        QVERIFY(!FormStart->isVisible());
    }

    void aTabClickWhileHostingTellsTheClients()
    {
        startedProgram();
        // Opening and going on makes this program the host and disables "Spiel eröffnen".
        for (const char *s : {"tab multi", "lan", "open", "weiter"})
            act(s);
        QVERIFY(Form1->HostsNetworkGame);
        QVERIFY(!FormStart->BTC_eroeffnen->isEnabled());
        // Fills player slot 1 so the check below can show that the tab click clears it.
        NETZ->MyPlayerNo = 1;
        Form1->Players[1].Name = "Gastgeber";
        Form1->Players[1].Active = true;
        // "weiter" closed the start screen, so it is shown again before the tab click.
        FormStart->show();
        // Any tab click while hosting drops the hosting role, the player number and slot 1.
        act("tab multi");
        QVERIFY(!Form1->HostsNetworkGame);
        QCOMPARE(NETZ->MyPlayerNo, 0);
        QVERIFY(Form1->Players[1].Name.isEmpty());
        QVERIFY(!Form1->Players[1].Active);
        NETZ->SetListenerActive(false);
    }

    void returningWhileHostingOpensNoSecondTime()
    {
        startedProgram();
        for (const char *s : {"tab multi", "lan", "open", "weiter"})
            act(s);
        QVERIFY(Form1->HostsNetworkGame);
        // Back from the game options to the start screen, and "weiter" again.
        FormStart->show();
        // Re-enabled by hand to see whether a second "weiter" disables it again.
        FormStart->BTC_eroeffnen->setEnabled(true);
        act("weiter");
        QVERIFY(Form1->HostsNetworkGame);
        // Only the first opening locks "Spiel eröffnen".
        QVERIFY(FormStart->BTC_eroeffnen->isEnabled());
        NETZ->SetListenerActive(false);
    }

    void editorClearsTheBoard()
    {
        startedProgram();
        // A mark set beforehand shows that entering the editor clears the board.
        Form1->Cells[3][4].Marks[1][1].State = 2;
        act("tab other");
        act("editor");
        QVERIFY(!FormStart->isVisible());
        QVERIFY(Form1->EditorMode);
        QCOMPARE(Form1->Cells[3][4].Marks[1][1].State, 0);
        // The editor panel gets a height of 88. isVisibleTo checks it relative to the tool panel,
        // whether or not the tool panel itself is on screen.
        QCOMPARE(Form1->Panel_Edit->height(), 88);
        QVERIFY(Form1->Panel_Edit->isVisibleTo(Form1->ToolPanel));
    }

    void optionsHideTheBoard()
    {
        startedProgram();
        // The board is shown first, so its hiding is caused by the options step.
        Form1->brett->show();
        act("tab other");
        act("options");
        // isVisibleTo(Form1) checks the board relative to the main window, whether or not that
        // window is on screen.
        QVERIFY(!Form1->brett->isVisibleTo(Form1));
        QVERIFY(FormOpt->isVisible());
    }

    void helpClickModeShowsTopicsOnly_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("single tab") << "tab single";
        QTest::newRow("multi tab") << "tab multi";
        QTest::newRow("other tab") << "tab other";
        QTest::newRow("single choice") << "ghost";
        QTest::newRow("multi choice") << "search";
        QTest::newRow("editor") << "editor";
    }

    void helpClickModeShowsTopicsOnly()
    {
        QFETCH(QString, step);
        startedProgram();
        // With HelpCursor at -20, each step opens only FormInfo. The checks below show that the
        // step changed no state.
        Form1->HelpCursor = -20;
        act(step);
        // Reset right after the step so the checks and later tests run outside that mode.
        Form1->HelpCursor = 0;
        QVERIFY(FormInfo->isVisible());
        QVERIFY(FormStart->isVisible());
        QCOMPARE(FormStart->PlayMode, 10);
        QCOMPARE(FormStart->GameKind, 1);
        QCOMPARE(FormStart->LanMode, 0);
        QVERIFY(!Form1->EditorMode);
        // Hidden so the info window does not carry over into the next row.
        FormInfo->hide();
    }

    void captionHover_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }

    void captionHover()
    {
        QFETCH(bool, enabled);
        startedProgram();
        TLabel *l = FormStart->BTC_Turnier;
        l->setEnabled(enabled);
        FormStart->BT_einzelMouseEnter(l);
        // An enabled caption grows to 9 points and bold on hover. A disabled one stays at 8
        // points, not bold.
        QCOMPARE(l->font().pointSize(), enabled ? 9 : 8);
        QCOMPARE(l->font().bold(), enabled);
        // Leaving restores 8 points and regular weight in both cases.
        FormStart->BT_einzelMouseLeave(l);
        QCOMPARE(l->font().pointSize(), 8);
        QVERIFY(!l->font().bold());
    }

    // The window manager's close (its title bar) leads on as the window's own
    // way out does; the start screen, where every way on begins, stays.
    void windowManagerCloseLeadsOn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("game options") << "FormGO";
        QTest::newRow("program options") << "FormOpt";
        QTest::newRow("replay") << "Vorgabe";
        QTest::newRow("start screen") << "FormStart";
    }
    // For the other windows the start screen is closed first, so seeing it again shows that the
    // outside close led back to it.
    void windowManagerCloseLeadsOn()
    {
        QFETCH(QString, window);
        startedProgram();
        QWidget *w = windowNamed(window);
        if (w != FormStart)
            FormStart->close();
        w->show();
        closeFromOutside(w);
        // The other windows close. The start screen ignores a close request that comes from
        // outside.
        QCOMPARE(w->isVisible(), w == FormStart);
        QVERIFY(FormStart->isVisible());
        // The program's own close still closes the start screen.
        FormStart->close();
        QVERIFY(!FormStart->isVisible());
    }

    void placedOnceUntilClosed()
    {
        startedProgram();
        const QPoint placed = FormStart->pos();
        // A moved start screen keeps its place across hide and show.
        FormStart->move(placed + QPoint(40, 30));
        FormStart->hide();
        FormStart->show();
        QCOMPARE(FormStart->pos(), placed + QPoint(40, 30));
        // Only a close sets FirstActivate again, so the next show places the window anew at the
        // centred position.
        FormStart->close();
        QVERIFY(FormStart->FirstActivate);
        FormStart->show();
        QCOMPARE(FormStart->pos(), placed);
    }
};

// QTEST_MAIN creates the application and runs the test slots. The moc include is needed because
// this file defines a Q_OBJECT class.
QTEST_MAIN(TstStart)
#include "tst_start.moc"

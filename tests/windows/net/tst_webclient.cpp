// The internet client against a stand-in game server on 127.0.0.1: the exact
// request targets of every action, the effects of the reply records on the
// windows, failures of the server, and one whole game from log-in to log-out.
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "common/Fixture.h"
#include "common/MarkChecks.h"
#include "net/UNETZ.h"
#include "net/UWebForm.h"
#include "net/WebStandIn.h"
#include "screens/UOptionen.h"
#include "screens/USpielEnde.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QMessageBox>
#include <QtTest>

namespace {
// The query part every signed-in request is expected to carry: the user name percent-encoded as
// Latin-1 (the space as %20, ü as %FC), then the password passed through WebPasswordDigest. It
// matches the name and password that startedProgram types in, so every expected target below
// depends on those two values staying the same.
const QByteArray kWho = "user=Max%20M%FC&pw=" + WebPasswordDigest(QStringLiteral("g&h#ü")).toLatin1();
} // namespace

// Drives the web window against a local game server. Before each test, init gives a fresh fixture
// state, a new server on its own port and a freshly started program that is logged out, on the
// log-in panel, with credentials filled in. probe turns window state into one string, so a single
// QCOMPARE shows everything that differs.
class TstWebClient : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;
    // Replaced before every test by startServer and destroyed by stopServer. probe("targets") and
    // the Targets checks read it, so a test that stops the server must start one again before it
    // reads targets.
    std::unique_ptr<TWebStandIn> server;

    // settings: stored before the start-up reads them.
    void startedProgram(const std::function<void()> &settings = {})
    {
        // The old windows go first so that StartProgram builds new ones and no widget state
        // carries over from the previous test.
        fx->DestroyWindows();
        // Settings are cleared before the callback writes its values, so the start-up reads only
        // what this test stores, for example the player count in storedPlayerCount.
        fx->ClearSettings();
        if (settings)
            settings();
        // Dialogs shown and scripted answers from earlier steps are dropped, so start-up dialogs
        // and later checks count only what this test causes.
        fx->Dialogs.Shown.clear();
        fx->Dialogs.Answers.clear();
        fx->StartProgram();
        FormStart->hide();
        // The lobby asks only where a test wants it: its first tick is far off.
        WEBForm->LobbyFirstTickMs = 3600 * 1000;
        // These two texts must match kWho: "Max Mü" encodes as Max%20M%FC, and the digest is taken
        // of "g&h#ü".
        WEBForm->iNet_User->setText(QStringLiteral("Max Mü"));
        WEBForm->iNet_Passwort->setText(QStringLiteral("g&h#ü"));
        WEBForm->show();
    }

    // A fresh stand-in server, which the program asks from its next request on.
    void startServer()
    {
        // The new server is built before the old one is released by this assignment, so each
        // server gets its own port and requests still aimed at the old port fail.
        server = std::make_unique<TWebStandIn>();
        // The program reads the server address from this variable, and ReloadSudokuEnv makes the
        // next request use it.
        qputenv("SUDOKU_SERVER_URL", server->BaseUrl().toLatin1());
        ReloadSudokuEnv();
    }
    // The server goes away: its port is closed, the program keeps asking there.
    void stopServer() { server.reset(); }

    // The exact wording of the error dialog. noAnswerBoxes and the comparisons against
    // probe("dialogs") depend on it character for character.
    static QString noAnswerText()
    {
        return QStringLiteral("Der Spielserver antwortet nicht.\r\nBitte die Internetverbindung prüfen und es später "
                              "noch einmal versuchen.");
    }
    // How many times the user was told that the server does not answer.
    int noAnswerBoxes() const
    {
        // Counts only error-type dialogs with exactly this text. Each match adds the bool as 1 to
        // n.
        int n = 0;
        for (const auto &shown : fx->Dialogs.Shown)
            n += shown.Text == noAnswerText() && shown.Type == TMsgDlgType::Error;
        return n;
    }

    // Fails the test if requests are still in flight after 5 s. The checks that follow may then
    // assume every reply has been applied.
    void waitIdle() { QTRY_VERIFY_WITH_TIMEOUT(WEBForm->RequestsIdle(), 5000); }

    void logIn()
    {
        // Signs in and requires success. Targets is cleared afterwards, but the program's request
        // counter is not, so the next request carries dummy=1, as the expected targets in later
        // tests show.
        WEBForm->BTC_Login_anmeldenClick();
        waitIdle();
        QVERIFY(WEBForm->LoggedIn);
        server->Targets.clear();
    }

    QString probe(const QString &key)
    {
        // The first word picks the view and later words are numbers. A key with too few words
        // would index past the list, so each caller gives them all.
        const QStringList k = key.split(QLatin1Char(' '));
        // Player n (1 to 8) as "name on|off points/found/errors wait seconds samples count".
        if (k[0] == "player") {
            const TPlayerRecord &p = Form1->Players[k[1].toInt()];
            return QStringLiteral("%1 %2 %3/%4/%5 wait %6 samples %7")
                .arg(p.Name, p.Active ? "on" : "off")
                .arg(p.Points)
                .arg(p.Found)
                .arg(p.Errors)
                .arg(p.WaitSeconds)
                .arg(p.SampleCount);
        }
        // Cell x y as the value and state in board layer 1, the caption drawn in the cell, its
        // owner, and the highlight and blink tick counts.
        if (k[0] == "cell") {
            const int x = k[1].toInt(), y = k[2].toInt();
            const TGridEntry &e = Form1->Boards[1][x][y];
            const TCellView &cv = Form1->Cells[x][y];
            return QStringLiteral("%1 %2 '%3' owner %4 hl %5 blink %6")
                .arg(e.Value)
                .arg(e.State)
                .arg(cv.DigitLabel.Caption())
                .arg(cv.Owner)
                .arg(cv.HighlightTicks)
                .arg(cv.BlinkTicks);
        }
        // FreeCells of all eight players joined by commas. A "c-" record sets all of them at once.
        if (k[0] == "free") {
            QStringList f;
            for (int p = 1; p <= 8; ++p)
                f << QString::number(Form1->Players[p].FreeCells);
            return f.join(QLatin1Char(','));
        }
        if (k[0] == "me")
            return QString::number(NETZ->MyPlayerNo);
        // Every chat line joined by '/', then the selected row. That row is -1 when nothing is
        // selected.
        if (k[0] == "chat") {
            QStringList lines;
            for (int i = 0; i < Form1->ChatBox->Count(); ++i)
                lines << Form1->ChatBox->item(i)->text();
            return lines.join(QLatin1Char('/')) + QStringLiteral(" sel %1").arg(Form1->ChatBox->currentRow());
        }
        if (k[0] == "dialogs")
            return fx->Dialogs.Texts().join(QLatin1Char('/'));
        // Each bool passes through arg as an integer and prints as 0 or 1. "poll" is whether the
        // game poll Timer is enabled and "shown" is whether the web window is visible.
        if (k[0] == "state")
            return QStringLiteral("logged %1 lobby %2 resumed %3 running %4 poll %5 game %6 shown %7")
                .arg(WEBForm->LoggedIn)
                .arg(WEBForm->LobbyActive)
                .arg(WEBForm->ResumedGame)
                .arg(Form1->GameRunning)
                .arg(WEBForm->Timer->Enabled())
                .arg(WEBForm->GameLoopId)
                .arg(WEBForm->isVisible());
        // Only the lobby rows that are not hidden, each as its code from kLobbyCodes and its name,
        // followed by the lobby panel's height.
        if (k[0] == "lobby") {
            QStringList rows;
            for (int i = 0; i < TWEBForm::kLobbyRows; ++i)
                if (!WEBForm->LobbyRow[i]->isHidden())
                    rows << QStringLiteral("%1=%2").arg(TWEBForm::kLobbyCodes[i]).arg(WEBForm->LobbyNames[i]->text());
            return rows.join(QLatin1Char(',')) + QStringLiteral(" h %1").arg(WEBForm->Lobby_Panel->height());
        }
        // Whether the notice overlay shows, its text, whether that text is plain rather than rich,
        // and Dauer, its display time.
        if (k[0] == "overlay")
            return QStringLiteral("%1 %2 plain %3 time %4")
                .arg(FormMeld->isVisible())
                .arg(FormMeld->MeldTXT->text())
                .arg(FormMeld->MeldTXT->textFormat() == Qt::PlainText)
                .arg(FormMeld->Dauer);
        if (k[0] == "end")
            return QStringLiteral("%1 %2").arg(FormSpielEnde->isVisible()).arg(FormSpielEnde->TablePending);
        // Every request target the server received, in order, separated by spaces.
        if (k[0] == "targets") {
            QStringList t;
            for (const QByteArray &b : server->Targets)
                t << QString::fromLatin1(b);
            return t.join(QLatin1Char(' '));
        }
        // A mistyped key gives this text, so the comparison fails visibly instead of passing by
        // accident.
        return QStringLiteral("unknown probe");
    }

private slots:
    // The fixture lives for the whole run. A server is also set up here, although init replaces it
    // before every test.
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        server = std::make_unique<TWebStandIn>();
        qputenv("SUDOKU_SERVER_URL", server->BaseUrl().toLatin1());
        ReloadSudokuEnv();
    }
    void cleanupTestCase()
    {
        // The windows go before the variable is unset. ReloadSudokuEnv then leaves the program
        // without the address of a server that no longer exists.
        fx->DestroyWindows();
        qunsetenv("SUDOKU_SERVER_URL");
        ReloadSudokuEnv();
    }
    void init()
    {
        // Every test starts from a reset fixture, a new server and a freshly started program, so
        // no test depends on the order in which the tests run.
        fx->BeginTest();
        startServer();
        startedProgram();
    }

    void logInTargets()
    {
        // Two clicks in a row each send their own log-in. The dummy parameter counts requests, 0
        // for the first and 1 for the second, so identical requests still have distinct targets.
        WEBForm->BTC_Login_anmeldenClick();
        waitIdle();
        WEBForm->BTC_Login_anmeldenClick();
        waitIdle();
        QCOMPARE(probe("targets"),
                 QString::fromLatin1("/anmelden.php?" + kWho + "&dummy=0 /anmelden.php?" + kWho + "&dummy=1"));
        // A successful log-in swaps the panels. The window is 146 pixels high because the lobby
        // has not been asked yet, its first tick being an hour away.
        QVERIFY(WEBForm->Panel_spiel->isVisible());
        QVERIFY(!WEBForm->Panel_login->isVisible());
        QCOMPARE(WEBForm->height(), 146);
    }

    // The log-in panel as the other windows look: nothing drawn over
    // anything, a label apart from its edit, button faces, the skin's colours.
    void logInPanelLayout()
    {
        // The password field shows one # per character: "g&h#ü" has five characters, so five #
        // appear.
        QCOMPARE(WEBForm->iNet_Passwort->displayText(), QString("#####"));
        QCOMPARE(WEBForm->iNet_User->displayText(), QString("Max Mü"));
        TPanel *panel = WEBForm->Panel_login;
        QVERIFY(panel->isVisible());
        // The window is exactly the size of the log-in panel, with no margin around it.
        QCOMPARE(WEBForm->size(), panel->size());
        // Maps a widget's rectangle into panel coordinates, so widgets nested at different depths
        // can be compared with each other.
        auto place = [panel](QWidget *w) { return QRect(w->mapTo(panel, QPoint(0, 0)), w->size()); };
        QList<QWidget *> shown;
        // Panels and images are left out. Panels contain other widgets, and the button-face images
        // deliberately lie under their labels.
        for (QWidget *w : panel->findChildren<QWidget *>())
            if (w->isVisible() && !qobject_cast<TPanel *>(w) && !qobject_cast<TImage *>(w))
                shown << w;
        // At least nine visible widgets, so a panel that failed to lay out its contents cannot
        // pass trivially.
        QVERIFY(shown.size() >= 9);
        // Each widget lies inside the panel and overlaps no other. Every pair is checked from both
        // sides, and a failure names the texts of the two widgets involved.
        for (QWidget *w : shown) {
            QVERIFY2(panel->rect().contains(place(w)), qPrintable(w->metaObject()->className()));
            for (QWidget *o : shown)
                if (o != w)
                    QVERIFY2(!place(w).intersects(place(o)),
                             qPrintable(QStringLiteral("%1 / %2").arg(w->property("text").toString(),
                                                                      o->property("text").toString())));
        }
        // An edit's label ends at least 3 pixels before the edit's left edge.
        for (TLabeledEdit *e : {WEBForm->iNet_User, WEBForm->iNet_Passwort})
            QVERIFY(place(e->EditLabel).right() + 3 <= place(e).left());
        // Every button lies on a face of the skin.
        for (TLabel *b : {WEBForm->BTC_Login_anmelden, WEBForm->BTC_Login_registrieren, WEBForm->BTC_Zurueck,
                          WEBForm->BTC_Spiel_anmelden, WEBForm->BTC_spiel_zurueck}) {
            // The face is the direct sibling image with exactly the button's geometry. If more
            // than one matches, the last one found is kept.
            TImage *face = nullptr;
            for (TImage *im : b->parentWidget()->findChildren<TImage *>(QString(), Qt::FindDirectChildrenOnly))
                if (im->geometry() == b->geometry())
                    face = im;
            QVERIFY2(face, qPrintable(b->text()));
            QVERIFY(face->objectName().startsWith("BIM_"));
            // Every face shows the skin's unpressed button picture.
            QCOMPARE(face->Picture().toImage(), FormOpt->pic_no_press->Picture().toImage());
        }
        // The stored colours are in BGR order and ColorFromBGR converts them. Both the log-in and
        // game panels use the menu colour; the footer uses the field colour.
        QCOMPARE(panel->palette().color(QPalette::Window), ColorFromBGR(FormOpt->MenueColorValue));
        QCOMPARE(WEBForm->Panel_spiel->palette().color(QPalette::Window), ColorFromBGR(FormOpt->MenueColorValue));
        QCOMPARE(WEBForm->Panel_footer->palette().color(QPalette::Window), ColorFromBGR(FormOpt->FeldColorValue));
    }

    void emptyNameOrPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // Each row leaves exactly one of the two fields empty.
        QTest::newRow("no name") << QString() << "pw";
        QTest::newRow("no password") << "Max" << QString();
    }
    void emptyNameOrPassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        WEBForm->iNet_User->setText(user);
        WEBForm->iNet_Passwort->setText(password);
        WEBForm->BTC_Login_anmeldenClick();
        // Waits long enough for a wrongly sent request to arrive, so that the empty Targets check
        // means something.
        QTest::qWait(100);
        // The dialog asking for name and password is the only dialog shown.
        QCOMPARE(probe("dialogs"), QString("Name und Passwort eingeben."));
        QVERIFY(server->Targets.isEmpty());
        QVERIFY(!WEBForm->LoggedIn);
    }

    void rememberedLogIn()
    {
        // With remembering switched on, a successful log-in writes the name and password as typed
        // under iNetUser and iNetPW.
        WEBForm->SetRememberLogin(1);
        logIn();
        QCOMPARE(RegReadString("iNetUser", QString()), QString("Max Mü"));
        QCOMPARE(RegReadString("iNetPW", QString()), QString("g&h#ü"));
    }

    void storedPlayerCount_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("players");
        // Counts from 1 to 4 are kept. Seven, zero and negative values become 2, both in the
        // window and in the setting written back.
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("four") << 4 << 4;
        QTest::newRow("seven") << 7 << 2;
        QTest::newRow("zero") << 0 << 2;
        QTest::newRow("negative") << -1 << 2;
    }
    void storedPlayerCount()
    {
        QFETCH(int, stored);
        QFETCH(int, players);
        startedProgram([stored] { RegWriteInteger("Player", stored); });
        QCOMPARE(WEBForm->PlayerM->Tag, players);
        QCOMPARE(RegReadInteger("Player", 0), players);
        // Exactly one of the four player pictures shows the tick mark: the one for the chosen
        // count.
        const QImage tick = FormOpt->Pic_hacken->Picture().toImage();
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(WEBForm->PIC_Player[n]->Picture().toImage() == tick, n == players);
        logIn();
        WEBForm->BTC_Spiel_anmeldenClick();
        waitIdle();
        // The poll timer started by the game request is stopped, so no further polls run on into
        // the check or the next test.
        WEBForm->Timer->SetEnabled(false);
        // logIn cleared Targets, so the first target is the game request, and it carries the
        // count.
        QVERIFY(server->Targets.first().contains("&cnt=" + QByteArray::number(players) + "&"));
    }

    void lobbyCadence()
    {
        // Before any log-in the lobby timer is not running.
        QVERIFY(!WEBForm->Lobby->isActive()); // nobody logged in: no timer
        WEBForm->LobbyFirstTickMs = 1;
        WEBForm->BTC_Login_anmeldenClick();
        // With the first tick at 1 ms, the lobby request follows the log-in almost at once.
        QTRY_VERIFY_WITH_TIMEOUT(!server->TargetsOf("lobby_info.php").isEmpty(), 3000);
        waitIdle();
        QVERIFY(WEBForm->Lobby->isActive());
        // After the first tick the lobby timer repeats every 5000 ms.
        QCOMPARE(WEBForm->Lobby->interval(), 5000);
        // Exactly one lobby request so far. It carries id=-1 and dummy=1, because the log-in used
        // dummy=0.
        QCOMPARE(server->TargetsOf("lobby_info.php"), QList<QByteArray>{"/lobby_info.php?id=-1&" + kWho + "&dummy=1"});
        // The server's lobby lists Anna under code 0 and Bert under code 12. The panel is then 36
        // pixels high.
        QCOMPARE(probe("lobby"), QString("0=Anna,12=Bert h 36"));
        // No lobby while a game runs: the timer stops at its tick ...
        server->Targets.clear();
        // GameRunning is set directly and the tick is called by hand, so there is no need to wait
        // five seconds.
        Form1->GameRunning = true;
        WEBForm->LobbyTimer();
        QVERIFY(!WEBForm->Lobby->isActive());
        // ... and the game's end starts it again at its usual pace.
        WEBForm->InterpretServerReply(QStringLiteral("E|"));
        FormSpielEnde->hide();
        QVERIFY(WEBForm->Lobby->isActive());
        QCOMPARE(WEBForm->Lobby->interval(), 5000);
        // Leaving the game panel stops it for good.
        WEBForm->BTC_spiel_zurueckClick();
        QVERIFY(!WEBForm->Lobby->isActive());
        // After "Zurück" a tick called by hand sends nothing: Targets stays empty even after a 100
        // ms wait.
        WEBForm->LobbyTimer();
        QTest::qWait(100);
        QCOMPARE(probe("targets"), QString());
        QVERIFY(WEBForm->Panel_login->isVisible());
    }

    // A second log-in after "Zurück": the panel as at the first, its buttons
    // inside the window, and the lobby asked at once, not at the old 5 s tick.
    void secondLogInStartsAfresh()
    {
        WEBForm->LobbyFirstTickMs = 1;
        // The first session shows the lobby, which makes the window taller than the bare game
        // panel.
        logIn();
        QTRY_COMPARE_WITH_TIMEOUT(probe("lobby"), QString("0=Anna,12=Bert h 36"), 3000);
        QVERIFY(WEBForm->height() > 146);
        WEBForm->BTC_spiel_zurueckClick();

        // The second session's lobby tick is an hour away, so any lobby still showing would be
        // left over from the first session.
        WEBForm->LobbyFirstTickMs = 3600 * 1000;
        logIn();
        QCOMPARE(WEBForm->height(), 146);
        QVERIFY(WEBForm->Lobby_Panel->isHidden());
        // The footer's last row is row 145 of the 146-pixel window, so the footer sits at the
        // bottom again.
        QCOMPARE(WEBForm->Panel_footer->geometry().bottom(), 145);
        QVERIFY(WEBForm->BTC_Spiel_anmelden->isVisible());
        QVERIFY(WEBForm->BTC_spiel_zurueck->isVisible());
        WEBForm->BTC_spiel_zurueckClick();

        WEBForm->LobbyFirstTickMs = 1;
        WEBForm->BTC_Login_anmeldenClick();
        waitIdle();
        // Either the lobby was already asked, or its first tick is at most 1 ms away rather than
        // the leftover 5000 ms interval.
        QVERIFY(!server->TargetsOf("lobby_info.php").isEmpty() || WEBForm->Lobby->remainingTime() <= 1);
        QTRY_VERIFY_WITH_TIMEOUT(!server->TargetsOf("lobby_info.php").isEmpty(), 3000);
    }

    void gameRequestAndPolls()
    {
        logIn();
        // One click handler serves both the level buttons and the player pictures. It stores the
        // choice in the level or Player setting.
        WEBForm->PIC_Player1Click(WEBForm->BTC_Level[3]);
        WEBForm->PIC_Player1Click(WEBForm->PIC_Player[2]);
        QCOMPARE(RegReadInteger("level", 0), 3);
        QCOMPARE(RegReadInteger("Player", 0), 2);
        // The two queued poll replies set every player's free cells to 41 and then to 40. Seeing
        // 40 everywhere proves that both replies were applied in order.
        server->queuePoll("c-41|");
        server->queuePoll("c-40|");
        WEBForm->BTC_Spiel_anmeldenClick();
        QTRY_COMPARE_WITH_TIMEOUT(probe("free"), QString("40,40,40,40,40,40,40,40"), 3000);
        WEBForm->Timer->SetEnabled(false);
        // Waits for a poll still in flight before the targets are read.
        QTRY_VERIFY_WITH_TIMEOUT(!WEBForm->PollPending, 3000);
        const QList<QByteArray> polls = server->TargetsOf("poll.php");
        // The game request comes first, with level 3, two players and dummy=1.
        QCOMPARE(server->Targets.first(), "/get_gameid.php?" + kWho + "&level=3&cnt=2&dummy=1");
        QVERIFY(polls.size() >= 2);
        // The first poll asks from message id 0. After each accepted reply the id advances, so the
        // second poll asks id=1 and LastMessageId ends at 2.
        QCOMPARE(polls[0], "/poll.php?mt=4711&id=0&" + kWho + "&dummy=1");
        QCOMPARE(polls[1], "/poll.php?mt=4711&id=1&" + kWho + "&dummy=2");
        QCOMPARE(WEBForm->LastMessageId, 2);
        // While the game runs the web window is hidden and the main window's end-game button is
        // enabled.
        QVERIFY(!WEBForm->isVisible());
        QVERIFY(Form1->BTC_Spiel_Ende->isEnabled());
    }

    void pollNothingNewKeepsTheId_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // Each reply opens with a field that is not a positive number: zero, negative, wrapped in
        // a web page, or not a number at all.
        QTest::newRow("zero") << QByteArray("0|c-9|");
        QTest::newRow("negative") << QByteArray("-1|c-9|");
        QTest::newRow("web page") << QByteArray("<html><BODY>3|c-9|</BODY></html>");
        QTest::newRow("not a number") << QByteArray("x|c-9|");
    }
    void pollNothingNewKeepsTheId()
    {
        QFETCH(QByteArray, reply);
        // A game and a message id are set directly, so the poll timer has something to ask for.
        WEBForm->GameLoopId = 5;
        WEBForm->LastMessageId = 7;
        server->PollReplies.push_back(reply);
        WEBForm->Timer->SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(server->TargetsOf("poll.php").size() >= 2, 3000);
        WEBForm->Timer->SetEnabled(false);
        // A rejected reply leaves the message id unchanged and applies none of its records: the
        // "c-9" never reaches the free-cell counts.
        QCOMPARE(WEBForm->LastMessageId, 7);
        QCOMPARE(probe("free"), QString("0,0,0,0,0,0,0,0"));
        // The next poll still asks from id 7, with mt set to the game loop id 5.
        QVERIFY(server->TargetsOf("poll.php")[1].startsWith("/poll.php?mt=5&id=7&"));
    }

    void aPollThatNeverAnswersTimesOut()
    {
        // The server accepts polls but never answers them. The 400 ms timeout is what ends each
        // one.
        server->SilentPolls = true;
        WEBForm->RequestTimeoutMs = 400;
        WEBForm->Timer->SetEnabled(true);
        QTest::qWait(250);
        // One in flight: the ticks meanwhile send nothing.
        QCOMPARE(server->TargetsOf("poll.php").size(), 1);
        QVERIFY(WEBForm->PollPending);
        // Once the timeout has passed, the next tick sends a new poll.
        QTRY_VERIFY_WITH_TIMEOUT(server->TargetsOf("poll.php").size() >= 2, 3000);
        WEBForm->Timer->SetEnabled(false);
    }

    void aPollToAClosedPortGoesOn()
    {
        // Port 1 on loopback has nothing listening, so every request fails at once.
        qputenv("SUDOKU_SERVER_URL", "http://127.0.0.1:1/");
        ReloadSudokuEnv();
        WEBForm->Timer->SetEnabled(true);
        // Three counted requests show that polling carries on after failed ones.
        QTRY_VERIFY_WITH_TIMEOUT(WEBForm->RequestCounter >= 3, 3000);
        WEBForm->Timer->SetEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(!WEBForm->PollPending, 3000);
    }

    // With nothing listening, "anmelden" says so and leaves the log-in panel
    // as it was, for another try, which is told again and works once the
    // server is there.
    void logInWithNoServerIsTold()
    {
        // The program still points at the port of the destroyed server, so the log-in meets a
        // closed port.
        stopServer();
        fx->Dialogs.Shown.clear();
        WEBForm->BTC_Login_anmeldenClick();
        waitIdle();
        QCOMPARE(probe("dialogs"), noAnswerText());
        // One failure gives exactly one error box, and the panel is left ready for another try.
        QCOMPARE(noAnswerBoxes(), 1);
        QVERIFY(!WEBForm->LoggedIn);
        QVERIFY(WEBForm->Panel_login->isVisible());
        QVERIFY(!WEBForm->Panel_spiel->isVisible());
        QVERIFY(WEBForm->BTC_Login_anmelden->isEnabled());
        QCOMPARE(WEBForm->iNet_User->text(), QString("Max Mü"));
        QVERIFY(!WEBForm->Lobby->isActive());
        // At log-in every failure is reported again: the second try makes the count 2.
        WEBForm->BTC_Login_anmeldenClick();
        waitIdle();
        QCOMPARE(noAnswerBoxes(), 2);
        startServer();
        WEBForm->BTC_Login_anmeldenClick();
        waitIdle();
        QVERIFY(WEBForm->LoggedIn);
        QVERIFY(WEBForm->Panel_spiel->isVisible());
        // The successful third try adds no dialog, so the total stays at 2.
        QCOMPARE(int(fx->Dialogs.Shown.size()), 2);
    }

    // A server that goes away in the lobby or in a game is told once however
    // often the program asks; once it has answered again, its next silence
    // is told again.
    void serverGoneLaterIsToldOnce_data()
    {
        QTest::addColumn<bool>("inGame");
        QTest::newRow("lobby") << false;
        QTest::newRow("game") << true;
    }
    void serverGoneLaterIsToldOnce()
    {
        QFETCH(bool, inGame);
        logIn();
        if (inGame) {
            WEBForm->BTC_Spiel_anmeldenClick();
            waitIdle();
            // In a game the poll timer runs, and the polls are what meet the server's absence.
            QVERIFY(WEBForm->Timer->Enabled());
        }
        // Three requests, each awaited: the lobby's ticks or the game's polls.
        auto askThrice = [this, inGame] {
            // In a game, four more counted requests are awaited and then no poll pending. In the
            // lobby, the tick is called by hand three times, each one awaited.
            if (inGame) {
                const int from = WEBForm->RequestCounter;
                QTRY_VERIFY_WITH_TIMEOUT(WEBForm->RequestCounter >= from + 4, 5000);
                QTRY_VERIFY_WITH_TIMEOUT(!WEBForm->PollPending, 5000);
                return;
            }
            for (int i = 0; i < 3; ++i) {
                WEBForm->LobbyTimer();
                waitIdle();
            }
        };
        askThrice();
        // While the server answers, no dialog appears.
        QCOMPARE(int(fx->Dialogs.Shown.size()), 0);
        stopServer();
        askThrice();
        // Three failures in a row bring up a single box.
        QCOMPARE(int(fx->Dialogs.Shown.size()), 1);
        QCOMPARE(noAnswerBoxes(), 1);
        // Nothing given up meanwhile: still logged in, still asking.
        QVERIFY(WEBForm->LoggedIn);
        // The game's poll timer keeps running through the outage. In the lobby it stays off,
        // because the lobby uses its own timer.
        QCOMPARE(WEBForm->Timer->Enabled(), inGame);
        startServer();
        askThrice();
        // The server is back and answers, with no new dialog.
        QCOMPARE(int(fx->Dialogs.Shown.size()), 1);
        stopServer();
        askThrice();
        // After an answer, the next outage is reported once more, making two boxes in all.
        QCOMPARE(noAnswerBoxes(), 2);
        QCOMPARE(int(fx->Dialogs.Shown.size()), 2);
        WEBForm->Timer->SetEnabled(false);
        startServer(); // for the log-out at the end
    }

    void destinationsOffLoopbackAreRefused()
    {
        // An address outside loopback. With LoopbackOnly set, no request is sent to it.
        qputenv("SUDOKU_SERVER_URL", "http://192.0.2.1/");
        ReloadSudokuEnv();
        QVERIFY(SudokuEnv().LoopbackOnly);
        // Neither the log-in click nor a poll tick called by hand leaves a request in flight.
        WEBForm->BTC_Login_anmeldenClick();
        WEBForm->TimerTimer();
        QVERIFY(WEBForm->RequestsIdle());
        QVERIFY(!WEBForm->PollPending);
    }

    void entriesAndChat()
    {
        logIn();
        // Chat in the lobby goes to the global chat; during a game to the game's.
        WEBForm->SendChat(QStringLiteral("a & b #1 100% ä"));
        // An enabled poll timer makes presses and chat count as in-game. The dummy values 1 to 4
        // show that one counter runs across all these request kinds.
        WEBForm->Timer->SetEnabled(true);
        WEBForm->SendPress(3, 4, 5);
        WEBForm->SendPress(9, 9, 1);
        WEBForm->SendChat(QStringLiteral("x+y=z?"));
        WEBForm->Timer->SetEnabled(false);
        waitIdle();
        QCOMPARE(server->TargetsOf("global_chat.php"),
                 QList<QByteArray>{"/global_chat.php?" + kWho + "&txt=a%20%26%20b%20%231%20100%25%20%E4&dummy=1"});
        QCOMPARE(server->TargetsOf("press.php"), (QList<QByteArray>{"/press.php?x=3&y=4&z=5&" + kWho + "&dummy=2",
                                                                    "/press.php?x=9&y=9&z=1&" + kWho + "&dummy=3"}));
        // + is sent as %2B, = as %3D and ? as %3F, so none of them can be read as query syntax.
        QCOMPARE(server->TargetsOf("chat.php"), QList<QByteArray>{"/chat.php?" + kWho + "&txt=x%2By%3Dz%3F&dummy=4"});
        // Before the log-in the game's chat, too.
        WEBForm->BTC_spiel_zurueckClick();
        server->Targets.clear();
        WEBForm->SendChat(QStringLiteral("hi"));
        waitIdle();
        QCOMPARE(server->TargetsOf("chat.php").size(), 1);
    }

    void logOutAtShutDownIsSent()
    {
        logIn();
        WEBForm->SendLogout();
        // Blocks for up to 2 s until the log-out has been answered.
        WEBForm->WaitForRequests(2000);
        // Answered before the wait returned, without a further event loop turn.
        QCOMPARE(probe("targets"), QString::fromLatin1("/abmelden.php?" + kWho + "&dummy=1"));
        QVERIFY(!WEBForm->LoggedIn);
    }

    void records_data()
    {
        // before is applied first, and its dialogs are discarded. answer is a scripted reply to a
        // dialog, with 0 meaning none is scripted. probe names the view that must equal expected.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        const int none = 0;
        // Registering as player 1 and then starting sets the game running. The web window stays
        // visible.
        QTest::newRow("player registered, game started")
            << ""
            << "I-1~Max Mü|S|\r\n"
            << none << "state"
            << "logged 0 lobby 0 resumed 0 running 1 poll 0 game 0 shown 1";
        // The own player number comes from a name match that ignores the case of ASCII letters.
        QTest::newRow("own player by case") << ""
                                            << "I-3~max mü|" << none << "me"
                                            << "3";
        // Ü and ü are not treated as equal, so no player matches and the own number stays 0.
        QTest::newRow("umlaut case is not folded") << ""
                                                   << "I-3~MAX MÜ|" << none << "me"
                                                   << "0";
        // A 20-letter name keeps its first 15 letters.
        QTest::newRow("name cut to 15") << ""
                                        << "I-2~ABCDEFGHIJKLMNOPQRST|" << none << "player 2"
                                        << "ABCDEFGHIJKLMNO on 0/0/0 wait 0 samples 0";
        // Slot 9 lies outside players 1 to 8. That record is skipped, but the next one in the same
        // reply still applies.
        QTest::newRow("player slot 9 skipped, rest applies") << ""
                                                             << "I-9~Max|I-2~Bob|" << none << "player 2"
                                                             << "Bob on 0/0/0 wait 0 samples 0";
        QTest::newRow("player gone") << "I-2~Bob|"
                                     << "X-2|" << none << "player 2"
                                     << "Bob off 0/0/0 wait 0 samples 0";
        // X-0 names no player, so Bob stays active.
        QTest::newRow("slot 0 changes nothing") << "I-2~Bob|"
                                                << "X-0|" << none << "player 2"
                                                << "Bob on 0/0/0 wait 0 samples 0";
        // F-345S puts value 5 in column 3, row 4. S marks it as given: state -1, no owner, and a
        // highlight of 7 ticks.
        QTest::newRow("given cell") << ""
                                    << "F-345S|" << none << "cell 3 4"
                                    << "5 -1 '5' owner -1 hl 7 blink 0";
        // F-9982 puts 8 in cell 9,9 for player 2. Both the state and the owner become 2.
        QTest::newRow("player's cell") << ""
                                       << "F-9982|" << none << "cell 9 9"
                                       << "8 2 '8' owner 2 hl 7 blink 0";
        // A record for column 0 is skipped, and the next F record is applied.
        QTest::newRow("column 0 skipped") << ""
                                          << "F-045S|F-1111|" << none << "cell 1 1"
                                          << "1 1 '1' owner 1 hl 7 blink 0";
        // f-1290 blinks 9 in cell 1,2 for 6 ticks. The stored value stays 0 and the state 0.
        QTest::newRow("blink") << ""
                               << "f-1290|" << none << "cell 1 2"
                               << "0 0 '9' owner -1 hl 0 blink 6";
        // D fields are player, points, found, errors and wait. Each accepted record adds one
        // progress sample.
        QTest::newRow("player data") << "I-1~Max Mü|I-2~Bob|"
                                     << "D-2~120~14~3~7|D-1~80~9~1~0|" << none << "player 2"
                                     << "Bob on 120/14/3 wait 7 samples 1";
        QTest::newRow("other player's data") << "I-1~Max Mü|I-2~Bob|"
                                             << "D-2~120~14~3~7|D-1~80~9~1~0|" << none << "player 1"
                                             << "Max Mü on 80/9/1 wait 0 samples 1";
        // A wait for the own player hides the board. records checks brett for this row.
        QTest::newRow("own penalty hides the board") << "I-1~Max Mü|S|"
                                                     << "D-1~0~0~1~15|" << none << "state"
                                                     << "logged 0 lobby 0 resumed 0 running 1 poll 0 game 0 shown 1";
        // A D record with fewer than five fields is skipped. The full one applies even to an
        // unregistered slot, which shows an empty name and off.
        QTest::newRow("short player data skipped") << ""
                                                   << "D-2~120~14|D-2~1~2~3~0|" << none << "player 2"
                                                   << " off 1/2/3 wait 0 samples 1";
        QTest::newRow("free cells") << ""
                                    << "c-41|" << none << "free"
                                    << "41,41,41,41,41,41,41,41";
        // The last record may end with CR LF instead of the bar.
        QTest::newRow("free cells before CR LF") << ""
                                                 << "S|c-41\r\n"
                                                 << none << "free"
                                                 << "41,41,41,41,41,41,41,41";
        // Chat markup is kept as literal characters, and the newest line becomes the selected one.
        QTest::newRow("chat as plain text") << ""
                                            << "C-<b>Hallo</b>|C-du & ich|" << none << "chat"
                                            << "<b>Hallo</b>/du & ich sel 1";
        QTest::newRow("chat line without its closing bar") << ""
                                                           << "C-ohne Strich\r\n"
                                                           << none << "chat"
                                                           << "ohne Strich sel 0";
        // r empties the chat, which leaves no row selected.
        QTest::newRow("chat cleared") << "C-eins|"
                                      << "r|" << none << "chat"
                                      << " sel -1";
        // Both notice sizes show their text as plain text for 20 ticks.
        QTest::newRow("small notice") << ""
                                      << "m-<i>x</i>|" << none << "overlay"
                                      << "1 <i>x</i> plain 1 time 20";
        QTest::newRow("large notice") << ""
                                      << "M-Los!|" << none << "overlay"
                                      << "1 Los! plain 1 time 20";
        // A game assignment shows "Verbinde..." with time 0, so the notice stays until the game
        // starts.
        QTest::newRow("connecting stays until the start") << ""
                                                          << "s-0~99|" << none << "overlay"
                                                          << "1 Verbinde... plain 1 time 0";
        QTest::newRow("message box") << ""
                                     << "x-Hinweis|" << none << "dialogs"
                                     << "Hinweis";
        QTest::newRow("refused") << ""
                                 << "a|" << none << "dialogs"
                                 << "Anmeldung nicht erfolgreich.";
        QTest::newRow("game full") << ""
                                   << "V|" << none << "dialogs"
                                   << "Spiel mittlerweile voll.\r\nBitte nochmal versuchen!";
        // s-0~99 assigns game 99, starts polling and hides the web window.
        QTest::newRow("game assigned") << ""
                                       << "s-0~99|" << none << "state"
                                       << "logged 0 lobby 0 resumed 0 running 0 poll 1 game 99 shown 0";
        // Without the second field nothing is assigned: no polling, and the window stays shown.
        QTest::newRow("game number missing") << ""
                                             << "s-99|" << none << "state"
                                             << "logged 0 lobby 0 resumed 0 running 0 poll 0 game 0 shown 1";
        // The dialog shows with its end table already filled.
        QTest::newRow("end") << "S|"
                             << "E|" << none << "end"
                             << "1 0";
        // Lower-case e and Z are unknown letters. They are skipped, and the start after them still
        // applies.
        QTest::newRow("unknown letter skipped") << ""
                                                << "e-1|Z|S|" << none << "state"
                                                << "logged 0 lobby 0 resumed 0 running 1 poll 0 game 0 shown 1";
        // Lobby entries are separated by #, and ~ divides code from name. A comma stays part of a
        // name.
        QTest::newRow("lobby") << ""
                               << "L-0~Anna#12~Bert, Carl|" << none << "lobby"
                               << "0=Anna,12=Bert, Carl h 36";
        // Code 15 is not among the lobby rows, and "-" and "x~y" are malformed. Only Anna's entry
        // appears.
        QTest::newRow("lobby code outside the rows") << ""
                                                     << "L-0~Anna#15~Zoe#-#x~y|" << none << "lobby"
                                                     << "0=Anna h 72";
        // An A record with both versions equal to the program's own signs in and starts the lobby
        // without any dialog.
        QTest::newRow("log-in") << ""
                                << "A-v03.00-04~v03.00-04~0|" << none << "state"
                                << "logged 1 lobby 1 resumed 0 running 0 poll 0 game 0 shown 1";
        QTest::newRow("older minimum") << ""
                                       << "A-v02.00-00~~0|" << none << "dialogs"
                                       << "";
        // A minimum one step higher refuses the log-in, and the refusal's message is the next row.
        QTest::newRow("minimum one higher refuses") << ""
                                                    << "A-v03.00-05~v03.00-05~0|S|" << none << "state"
                                                    << "logged 0 lobby 0 resumed 0 running 0 poll 0 game 0 shown 1";
        QTest::newRow("refusal says why") << ""
                                          << "A-v03.00-05~v03.00-05~0|S|" << none << "dialogs"
                                          << "Es ist eine aktuellere Version verfügbar.\r\nDiese Version läuft nicht "
                                             "mehr.\r\nVersion bitte updaten.";
        // A newer current version with an unchanged minimum only informs: the log-in still
        // succeeds.
        QTest::newRow("newer current version") << ""
                                               << "A-v03.00-04~v03.00-05~0|" << none << "dialogs"
                                               << "Es ist eine aktuellere Version mit kleinen Änderungen verfügbar."
                                                  "\r\nEin Update ist noch nicht notwendig.";
        // A nonzero third field (77) asks whether to resume. Yes resumes game 77, starts polling
        // and leaves the lobby off.
        QTest::newRow("resumed game") << ""
                                      << "A-v03.00-04~v03.00-04~77|S|" << int(mrYes) << "state"
                                      << "logged 1 lobby 0 resumed 1 running 0 poll 1 game 77 shown 0";
        // No sends a log-out, with dummy=0 as the first request of the fresh program, and the
        // reply's log-in then counts.
        QTest::newRow("declined game logs out and in") << ""
                                                       << "A-v03.00-04~v03.00-04~77|" << int(mrNo) << "targets"
                                                       << QString::fromLatin1("/abmelden.php?" + kWho + "&dummy=0");
        QTest::newRow("declined game, then the lobby") << ""
                                                       << "A-v03.00-04~v03.00-04~77|" << int(mrNo) << "state"
                                                       << "logged 1 lobby 1 resumed 0 running 0 poll 0 game 0 shown 1";
        // A new game after a resumed one clears the resumed state, so the own wait of 15 shows.
        QTest::newRow("new game clears the resumed flag")
            << "A-v03.00-04~v03.00-04~77|"
            << "I-1~Max Mü|s-0~78|D-1~0~0~1~15|" << int(mrYes) << "player 1"
            << "Max Mü on 0/0/1 wait 15 samples 1";
        // While a resumed game runs, the own wait is not shown.
        QTest::newRow("resumed game shows no waits") << "A-v03.00-04~v03.00-04~77|"
                                                     << "I-1~Max Mü|D-1~0~0~1~15|" << int(mrYes) << "player 1"
                                                     << "Max Mü on 0/0/1 wait 0 samples 1";
    }
    void records()
    {
        QFETCH(QString, before);
        QFETCH(QString, reply);
        QFETCH(int, answer);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        // Every row plays with two web players.
        WEBForm->SetWebPlayers(2);
        // The scripted answer is queued before any record that could open the question.
        if (answer != 0)
            fx->Dialogs.Answers.push_back(answer);
        if (!before.isEmpty())
            WEBForm->InterpretServerReply(before);
        // Dialogs from before are dropped, so the dialogs probe sees only the reply's.
        fx->Dialogs.Shown.clear();
        WEBForm->InterpretServerReply(reply);
        // Polling that a record started is stopped before waiting, so waitIdle can finish. It is
        // turned on again only where the expected state says poll 1.
        WEBForm->Timer->SetEnabled(false);
        waitIdle();
        if (probe == "state" && expected.contains("poll 1"))
            WEBForm->Timer->SetEnabled(true);
        QCOMPARE(this->probe(probe), expected);
        WEBForm->Timer->SetEnabled(false);
        if (probe == "state" && reply.startsWith("D-1"))
            QVERIFY(Form1->brett->isHidden());
    }

    // The real message box, not the scripted one: the server's markup must
    // come out as the characters it sent.
    void serverMessageBoxShowsPlainText()
    {
        // The real dialog service is installed, so the record opens a real QMessageBox.
        InstallDialogService(nullptr);
        QString text;
        Qt::TextFormat format = Qt::RichText;
        QTimer answer;
        // InterpretServerReply blocks while the modal box is open. This timer runs in the box's
        // own event loop, reads the box's text and format, and accepts it.
        connect(&answer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                format = box->textFormat();
                box->accept();
            }
        });
        answer.start(10);
        WEBForm->InterpretServerReply(QStringLiteral("x-<b>fett</b>|"));
        answer.stop();
        // The scripted dialogs are restored before comparing, so a failed comparison cannot leave
        // real boxes for later tests.
        InstallDialogService(&fx->Dialogs);
        QCOMPARE(text, QString("<b>fett</b>"));
        QCOMPARE(format, Qt::PlainText);
    }

    // Two wrong digits blink in one cell less than a blink apart; when they
    // have run out no mark keeps the error picture, and the next game, whose
    // start the server sends alone, shows every mark as its state.
    void twoBlinksInOneCellAndTheNextGame()
    {
        // Blink ticks are driven by hand from here on, so their count is exact.
        Form1->Blinken->SetEnabled(false);
        WEBForm->InterpretServerReply(QStringLiteral("I-1~Max Mü|R|S|"));
        Form1->Cells[4][7].Mark(2).State = 1;
        FormFeld->RefreshMarks();
        // A wrong 3 in cell 4,7 shows the error picture on mark 3 after one tick.
        WEBForm->InterpretServerReply(QStringLiteral("f-4730|"));
        Form1->BlinkenTimer();
        QVERIFY(Form1->Cells[4][7].Mark(3).Image.Shows(FormOpt->orgError));
        // A wrong 6 arrives while the first blink is still running. Seven ticks exhaust the 6-tick
        // blink, and no error picture or off-state mark is left.
        WEBForm->InterpretServerReply(QStringLiteral("f-4760|"));
        for (int i = 0; i < 7; ++i)
            Form1->BlinkenTimer();
        QCOMPARE(Form1->Cells[4][7].BlinkTicks, 0);
        QCOMPARE(ErrorMarks(), QStringList());
        QCOMPARE(MarksOffTheirState(), QStringList());

        LeaveStaleErrorMarks();
        // The game ends and the next one starts with nothing but its start records. One tick then
        // clears the stale error marks and resets mark 2 to state 0.
        WEBForm->InterpretServerReply(QStringLiteral("E|"));
        WEBForm->InterpretServerReply(QStringLiteral("I-1~Max Mü|R|S|"));
        Form1->BlinkenTimer();
        QCOMPARE(ErrorMarks(), QStringList());
        QCOMPARE(MarksOffTheirState(), QStringList());
        QCOMPARE(Form1->Cells[4][7].Mark(2).State, 0);
        Form1->Blinken->SetEnabled(true);
    }

    void progressSamplesStopAt161()
    {
        // Player 4 gets 170 records with found 0 to 169.
        for (int i = 0; i < 170; ++i)
            WEBForm->InterpretServerReply(QStringLiteral("D-4~%1~%1~0~0|").arg(i));
        // Samples stop at kSampleCapacity while Found follows every record. Sample index
        // capacity-1 holds found capacity-1, so the earliest records were kept and the later ones
        // added no sample.
        QCOMPARE(Form1->Players[4].SampleCount, kSampleCapacity);
        QCOMPARE(Form1->Players[4].Found, 169);
        QCOMPARE(Form1->Players[4].Samples[kSampleCapacity - 1].Found, kSampleCapacity - 1);
    }

    void oneWholeGame()
    {
        // The server's game leaves cells 1,1, 5,5 and 9,9 open, so 81 - 3 = 78 cells are given and
        // 3 are free.
        server->PlayOneGame(QStringLiteral("Max Mü"), {{1, 1}, {5, 5}, {9, 9}});
        WEBForm->BTC_Login_anmeldenClick();
        waitIdle();
        QVERIFY(WEBForm->LoggedIn);
        WEBForm->PIC_Player1Click(WEBForm->PIC_Player[1]);
        WEBForm->BTC_Spiel_anmeldenClick();
        QTRY_VERIFY_WITH_TIMEOUT(Form1->GameRunning, 3000);
        QCOMPARE(NETZ->MyPlayerNo, 1);
        QVERIFY(!Form1->brett->isHidden());
        int givens = 0;
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                givens += Form1->Boards[1][x][y].State == -1 ? 1 : 0;
        QCOMPARE(givens, 78);
        QCOMPARE(Form1->Players[1].FreeCells, 3);
        // A wrong digit blinks and changes no layer.
        const int wrong = TWebStandIn::Solution(1, 1) % 9 + 1;
        WEBForm->SendPress(1, 1, wrong);
        QTRY_COMPARE_WITH_TIMEOUT(Form1->Players[1].Errors, 1, 3000);
        // The wrong press counts one error and leaves the cell empty.
        QCOMPARE(Form1->Boards[1][1][1].Value, 0);
        for (const auto &c : std::vector<std::pair<int, int>>{{1, 1}, {5, 5}, {9, 9}})
            WEBForm->SendPress(c.first, c.second, TWebStandIn::Solution(c.first, c.second));
        // The three correct presses end the game: the end dialog shows, play stops and polling
        // stops.
        QTRY_VERIFY_WITH_TIMEOUT(FormSpielEnde->isVisible(), 3000);
        QVERIFY(!Form1->GameRunning);
        QVERIFY(!WEBForm->Timer->Enabled());
        QCOMPARE(Form1->Players[1].Found, 3);
        QCOMPARE(Form1->Players[1].FreeCells, 0);
        QCOMPARE(Form1->Boards[1][9][9].Value, TWebStandIn::Solution(9, 9));
        QCOMPARE(Form1->Boards[1][9][9].State, 1);
        // Closing the end dialog leads back here, still logged in; then leave.
        FormSpielEnde->BTC_closeClick();
        QVERIFY(WEBForm->isVisible());
        WEBForm->SendLogout();
        WEBForm->WaitForRequests(2000);
        // The requests counted were log-in 0, game request 1, four presses 2 to 5, and then
        // log-out 6.
        QCOMPARE(server->Targets.last(), "/abmelden.php?" + kWho + "&dummy=6");
    }
};

// QTEST_MAIN builds the application and runs the private slots in the order they are declared.
QTEST_MAIN(TstWebClient)
#include "tst_webclient.moc"

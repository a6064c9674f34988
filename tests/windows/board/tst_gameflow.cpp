// Game flow and game clock: the clock from the replaceable counter, pause and
// resume, penalties, the mode labels, the ways a game is stopped, the end and
// menu buttons, and the starts of normal and stage games.
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/UQuadrivo_Builtin.h"
#include "board/UQuadrivo_GameRules.h"
#include "common/Fixture.h"
#include "competitions/UChallenge.h"
#include "competitions/Ughost.h"
#include "files/UCompetitionFile.h"
#include "net/UNETZ.h"
#include "net/UWebForm.h"
#include "screens/UGameOptionen.h"
#include "screens/UInfo.h"
#include "screens/UOptionen.h"
#include "screens/UStart.h"
#include "screens/UVorgabe.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QtTest>

namespace {
// One second in the counts of TTestFixture::Now, as the clock tests use it: a tenth is kSecond /
// 10, so adding 15 * kSecond / 10 to Now moves a running game clock by exactly 15 tenths.
constexpr int64_t kSecond = 1000000000LL;

// Counts the cells of layer 0 whose State is -1; challengeStage compares this count with the
// number of upper-case letters in the stage's puzzle. Both axes run from 1 to 9, so index 0 of
// Boards is never read here.
int givensOnLayer0()
{
    int n = 0;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            if (Form1->Boards[0][x][y].State == -1)
                ++n;
    return n;
}
} // namespace

// Every test function drives the one shared set of forms (Form1, NETZ, FormStart and the others)
// made by a single fixture, so the state one test leaves behind is cleared by init before the next
// test or data row runs.
class TstGameFlow : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

    // A running game of one player, its clock started now.
    void runningSingleGame()
    {
        // Player 1 is made the local player at the loopback address. A nonzero MyPlayerNo matters,
        // because MsgTimerTimer still counts but does not write the time label when it is 0, as
        // clockWithoutPlayerNumber shows.
        NETZ->BecomeHost();
        Form1->Players[1].Active = true;
        Form1->Players[1].PlayerNo = 1;
        Form1->Players[1].Address = QStringLiteral("127.0.0.1");
        NETZ->MyPlayerNo = 1;
        Form1->SinglePlayerGame = true;
        Form1->GameRunning = true;
        // The start stamp equals the fixture's current count, so the first timer tick without
        // moving Now gives 0 tenths, and every later step of Now maps straight to elapsed tenths.
        Form1->GameStartCount = TTestFixture::Now;
        Form1->ClockPenaltySeconds = 0;
        Form1->brett->show();
        Form1->BTC_Spiel_Ende->setEnabled(true);
        Form1->BTC_Pause->setEnabled(true);
        Form1->BTC_Weiter->setEnabled(false);
        // The button states above are those of a started game; UpdateHintButton then sets the hint
        // button from the game flags just set, so BTC_Tipp follows the same rule that StartGame
        // and resume apply.
        Form1->UpdateHintButton();
    }

private slots:
    // The fixture and the program are built once for the whole run. StartProgram comes before show
    // because Form1 is only used after the program has started.
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
        Form1->show();
    }
    // Dropping the fixture after the last test tears down what StartProgram built.
    void cleanupTestCase() { fx.reset(); }

    // Runs before each test function and before each data row of a data-driven test, so every row
    // starts from the same flags, player table and hidden windows.
    void init()
    {
        // BeginTest is called before the flags are reset, so the resets below are the last word on
        // the state a test starts from.
        fx->BeginTest();
        Form1->GameRunning = false;
        Form1->Paused = false;
        Form1->StopRequested = false;
        Form1->HostsNetworkGame = false;
        Form1->SinglePlayerGame = true;
        Form1->ClockPenaltySeconds = 0;
        // The counts per tenth come from the counter's rate, so with Now moved in kSecond steps
        // the clock tests can expect whole tenths.
        Form1->CountsPerTenth = PerfFrequency() / 10;
        Form1->ResetPlayers();
        NETZ->MyPlayerNo = 0;
        NETZ->SetListenerActive(false);
        FormStart->GameKind = 1;
        FormStart->PlayMode = 10;
        FormCha->ChallengeActive = false;
        FormCha->TournamentActive = false;
        FormCha->StageGameCode.clear();
        FormGhost->GhostMode = false;
        WEBForm->LoggedIn = false;
        Vorgabe->SpielVorgabe->clear();
        FormGO->SetImport(0);
        FormGO->SetGameType(1);
        FormGO->SetMarkBonus(0);
        // All side windows are hidden so that each visibility check in a test reflects only what
        // the code under test showed.
        for (QWidget *w :
             {static_cast<QWidget *>(FormInfo), static_cast<QWidget *>(FormMeld), static_cast<QWidget *>(FormStart),
              static_cast<QWidget *>(FormGO), static_cast<QWidget *>(FormCha), static_cast<QWidget *>(FormGhost),
              static_cast<QWidget *>(WEBForm)})
            w->hide();
    }

    // ---- the arithmetic ----

    void gameTime_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("perTenth");
        QTest::addColumn<int>("penalty");
        QTest::addColumn<qint64>("tenths");
        // With now equal to start the clock reads 0 tenths.
        QTest::newRow("start") << qint64(5 * kSecond) << qint64(5 * kSecond) << qint64(kSecond / 10) << 0 << qint64(0);
        // One count short of a full tenth still gives 0, so partial tenths are dropped, not
        // rounded up.
        QTest::newRow("a tenth less a count")
            << qint64(kSecond / 10 - 1) << qint64(0) << qint64(kSecond / 10) << 0 << qint64(0);
        // 75.4 s at kSecond / 10 counts per tenth gives 754 tenths.
        QTest::newRow("75.4 s") << qint64(754 * kSecond / 10) << qint64(0) << qint64(kSecond / 10) << 0 << qint64(754);
        // One second gives 10 tenths and a 10 s penalty adds 100 more, for 110.
        QTest::newRow("penalty 10 s") << qint64(kSecond) << qint64(0) << qint64(kSecond / 10) << 10 << qint64(110);
        // Even with a counts-per-tenth of 0, the 2 s between start and now still give 20 tenths.
        QTest::newRow("rate unknown") << qint64(3 * kSecond) << qint64(kSecond) << qint64(0) << 0 << qint64(20);
        // 100000 s is 1e14 counts, far past 32 bits; the expected 1,000,000 tenths hold only if
        // the whole computation stays in 64 bits.
        QTest::newRow("beyond 32 bits") << qint64(100000 * kSecond) << qint64(0) << qint64(kSecond / 10) << 0
                                        << qint64(1000000);
    }
    void gameTime()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, start);
        QFETCH(qint64, perTenth);
        QFETCH(int, penalty);
        QFETCH(qint64, tenths);
        // The case row supplies the four inputs, and the result must match the tenths column
        // exactly.
        QCOMPARE(GameTenthsAt(now, start, perTenth, penalty), tenths);
    }

    void decodeOptionsCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("challenge");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("evaluation");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("marks");
        // The code reads as a type letter (S gives 1), an evaluation letter (S gives 1), then
        // three digits for level, rating and the most marks: "SS234" gives 1, 1, 2, 3, 4.
        QTest::newRow("Sudoku") << "SS234" << false << 1 << 1 << 2 << 3 << 4;
        QTest::newRow("letters A-I at the end") << "ID012" << false << 2 << 0 << 0 << 1 << 2;
        QTest::newRow("letters A-Z") << "ZS349" << false << 3 << 1 << 3 << 4 << 9;
        QTest::newRow("Bingo") << "BS110" << false << 4 << 1 << 1 << 1 << 0;
        // The same Bingo code decodes as type 1 once the challenge flag is set, while the other
        // fields stay as without it.
        QTest::newRow("Bingo in a challenge") << "BS110" << true << 1 << 1 << 1 << 1 << 0;
        // Unknown letters give -1 for type and evaluation, yet the digits after them still decode,
        // so each position is read on its own.
        QTest::newRow("unknown letters leave") << "XQ123" << false << -1 << -1 << 1 << 2 << 3;
        // A one-letter code still yields its type; every field past the end of the string is -1.
        QTest::newRow("short code") << "S" << false << 1 << -1 << -1 << -1 << -1;
        // An empty code leaves all five fields at -1.
        QTest::newRow("empty") << "" << false << -1 << -1 << -1 << -1 << -1;
    }
    void decodeOptionsCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, challenge);
        // QTEST compares each field of the decoded struct against the column of the same row named
        // by the string.
        const TOptionsCodeValues v = DecodeOptionsCode(code, challenge);
        QTEST(v.GameType, "type");
        QTEST(v.Evaluation, "evaluation");
        QTEST(v.Level, "level");
        QTEST(v.Rating, "rating");
        QTEST(v.MaxMarks, "marks");
    }

    void hintRule_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("bingo");
        QTest::addColumn<int>("symbols");
        QTest::addColumn<bool>("allowed");
        // Hints are allowed only in a one-player game of kind 1 or 4 that is not Bingo and uses
        // symbol set 1; each later row breaks exactly one of these and expects false.
        QTest::newRow("normal") << true << 1 << false << 1 << true;
        QTest::newRow("repeat") << true << 4 << false << 1 << true;
        QTest::newRow("ghost") << true << 2 << false << 1 << false;
        QTest::newRow("challenge") << true << 3 << false << 1 << false;
        QTest::newRow("Bingo") << true << 1 << true << 1 << false;
        QTest::newRow("letters A-I") << true << 1 << false << 2 << false;
        QTest::newRow("letters A-Z") << true << 4 << false << 3 << false;
        QTest::newRow("network game") << false << 1 << false << 1 << false;
    }
    void hintRule()
    {
        QFETCH(bool, single);
        QFETCH(int, kind);
        QFETCH(bool, bingo);
        QFETCH(int, symbols);
        QTEST(IsHintAllowedFor(single, kind, bingo, symbols), "allowed");
    }

    // ---- the clock ----

    void clockCounts()
    {
        // The clock test starts a one-player game, moves Now and lets the message timer tick.
        runningSingleGame();
        // 1.5 s of counts gives 15 tenths, shown as "00:01.5" in minutes, seconds and tenths.
        TTestFixture::Now += 15 * kSecond / 10;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(15));
        QCOMPARE(Form1->Zeit->text(), QString("00:01.5"));
        // The window title ends in a space after the program name when nothing else is added to
        // it.
        QCOMPARE(Form1->windowTitle(), QString("Quadrivo "));
        // Another 60 s gives 615 tenths, so the label rolls the minutes over to "01:01.5", and
        // GameTimeTenths gives the same value as the tick stored.
        TTestFixture::Now += 60 * kSecond;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->Zeit->text(), QString("01:01.5"));
        QCOMPARE(Form1->GameTimeTenths(), qint64(615));
    }

    void clockWithoutPlayerNumber()
    {
        // With the player number set back to 0 the tick still counts 20 tenths for 2 s, but the
        // label keeps the text put there beforehand.
        runningSingleGame();
        Form1->Zeit->setText("unverändert");
        NETZ->MyPlayerNo = 0;
        TTestFixture::Now += 2 * kSecond;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(20));
        QCOMPARE(Form1->Zeit->text(), QString("unverändert"));
    }

    void clockStandsWithoutGame()
    {
        // Without a running game the tick leaves ElapsedTenths at its old 77, even though 5 s have
        // passed.
        Form1->ElapsedTenths = 77;
        TTestFixture::Now += 5 * kSecond;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(77));
    }

    void pauseThirtySecondsAndResume()
    {
        // Before the pause the clock stands at 12.3 s, that is 123 tenths.
        runningSingleGame();
        TTestFixture::Now += 123 * kSecond / 10;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(123));

        // Pausing hides the board, shows the "Pause" notice, and turns the hint and pause buttons
        // off and the resume button on.
        Form1->BTC_PauseClick();
        QVERIFY(Form1->Paused);
        QVERIFY(!Form1->brett->isVisible());
        QVERIFY(FormMeld->isVisible());
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Pause"));
        QVERIFY(!Form1->BTC_Tipp->isEnabled());
        QVERIFY(!Form1->BTC_Pause->isEnabled());
        QVERIFY(Form1->BTC_Weiter->isEnabled());

        // During the pause 30 s pass, yet a tick still reads 123 tenths.
        TTestFixture::Now += 30 * kSecond;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(123));
        // A second pause must not move the stamp.
        Form1->BTC_PauseClick();
        // These 5 s are paused time as well; the resume has to discount all 35 s since the first
        // pause began, which is why the second pause click must leave the stamp alone.
        TTestFixture::Now += 5 * kSecond;

        // Resuming reverses every button and visibility change of the pause.
        Form1->BTC_WeiterClick();
        QVERIFY(!Form1->Paused);
        QVERIFY(Form1->brett->isVisible());
        QVERIFY(!FormMeld->isVisible());
        QVERIFY(Form1->BTC_Tipp->isEnabled());
        QVERIFY(Form1->BTC_Pause->isEnabled());
        QVERIFY(!Form1->BTC_Weiter->isEnabled());
        // Right after resuming the clock still reads 123, so the start stamp moved forward by the
        // whole 35 s pause. One more second gives 133: 12.3 s played plus 1 s, with the pause
        // excluded.
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(123));
        TTestFixture::Now += kSecond;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(133));
    }

    void pauseOnlyWhileRunning()
    {
        // With no game running, the pause click changes nothing: Paused stays false and the button
        // keeps its enabled state.
        Form1->BTC_Pause->setEnabled(true);
        Form1->BTC_PauseClick();
        QVERIFY(!Form1->Paused);
        QVERIFY(Form1->BTC_Pause->isEnabled());
    }

    void pauseInHelpMode()
    {
        runningSingleGame();
        // A HelpCursor of -20 puts the window in help-click mode; the pause click then shows the
        // help window instead of pausing.
        Form1->HelpCursor = -20;
        Form1->BTC_PauseClick();
        QVERIFY(!Form1->Paused);
        QVERIFY(FormInfo->isVisible());
    }

    void resumeActsOnlyWhilePaused()
    {
        // The game is not paused, yet a stamp from 600 s ago and an enabled resume button are left
        // in place; resume must not apply the stamp, or the start would jump by 600 s.
        runningSingleGame();
        // A stale stamp and a button left enabled, as an ended paused game leaves them.
        Form1->PauseStartCount = TTestFixture::Now - 600 * kSecond;
        Form1->BTC_Weiter->setEnabled(true);
        const qint64 start = Form1->GameStartCount;
        Form1->BTC_WeiterClick();
        QCOMPARE(Form1->GameStartCount, start);
        QVERIFY(!Form1->Paused);
    }

    void startResetsPauseAndResume()
    {
        // The game is paused after 10 s and left paused while 100 s pass before the next start.
        runningSingleGame();
        TTestFixture::Now += 10 * kSecond;
        Form1->BTC_PauseClick();
        QVERIFY(Form1->BTC_Weiter->isEnabled());
        // The next game starts while the last one is still paused.
        TTestFixture::Now += 100 * kSecond;
        // StartGame clears the pause: Paused is false, pause is enabled, resume is disabled, and
        // any notice left showing is no longer the pause notice.
        Form1->StartGame();
        QVERIFY(!Form1->Paused);
        QVERIFY(Form1->BTC_Pause->isEnabled());
        QVERIFY(!Form1->BTC_Weiter->isEnabled());
        QVERIFY(!FormMeld->isVisible() || FormMeld->MeldTXT->text() != QString("Pause"));

        // Its clock runs from its own start, never below zero.
        Form1->GameRunning = true;
        NETZ->MyPlayerNo = 1;
        Form1->GameStartCount = TTestFixture::Now;
        // Because the game is no longer paused, resume leaves the start stamp where it is; one
        // second later the clock reads 10 tenths, not a value moved by the old pause.
        Form1->BTC_WeiterClick();
        QCOMPARE(Form1->GameStartCount, TTestFixture::Now);
        TTestFixture::Now += kSecond;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(10));
    }

    void penaltyMovesTheClock()
    {
        // After 4 s the clock reads 40 tenths; adding a 10 s penalty moves it to 140 on the very
        // next tick with no time passing, and in a one-player game the board stays visible.
        runningSingleGame();
        TTestFixture::Now += 4 * kSecond;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(40));
        Form1->ClockPenaltySeconds += 10;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, qint64(140));
        QVERIFY(Form1->brett->isVisible());
    }

    void modeLabels_data()
    {
        // Each row gives the start window's play mode and game kind, and the texts the mode and
        // game labels must show after one tick.
        QTest::addColumn<int>("playMode");
        QTest::addColumn<int>("gameKind");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QString>("spiel");
        // Play mode 10 shows "Einzelspieler" and 20 shows "Mehrspieler"; kinds 0 and 1 both show
        // "normal", and kinds 2 to 6 each have their own word.
        QTest::newRow("single normal") << 10 << 1 << "Einzelspieler"
                                       << "normal";
        QTest::newRow("none counts as normal") << 10 << 0 << "Einzelspieler"
                                               << "normal";
        QTest::newRow("ghost") << 10 << 2 << "Einzelspieler"
                               << "Ghost";
        QTest::newRow("challenge") << 10 << 3 << "Einzelspieler"
                                   << "Challenge";
        QTest::newRow("repeat") << 10 << 4 << "Einzelspieler"
                                << "Wiederholung";
        QTest::newRow("tournament") << 20 << 5 << "Mehrspieler"
                                    << "Turnier";
        QTest::newRow("duel") << 20 << 6 << "Mehrspieler"
                              << "Duell";
        // Play mode 1 empties the mode label, while kind 1 still shows "normal".
        QTest::newRow("other tab") << 1 << 1 << ""
                                   << "normal";
        // An unknown play mode leaves the mode label as it was, but an unknown kind empties the
        // game label.
        QTest::newRow("kind 7, unknown mode keeps the text") << 7 << 7 << "vorher"
                                                             << "";
    }
    void modeLabels()
    {
        QFETCH(int, playMode);
        QFETCH(int, gameKind);
        // Both labels are preset to "vorher" so that a row can tell a label left alone from one
        // set to empty.
        Form1->modus_label->setText("vorher");
        Form1->Spiel_Label->setText("vorher");
        FormStart->PlayMode = playMode;
        FormStart->GameKind = gameKind;
        // The labels are set on every tick, even with no game running.
        Form1->MsgTimerTimer();
        QTEST(Form1->modus_label->text(), "modus");
        QTEST(Form1->Spiel_Label->text(), "spiel");
    }

    // ---- penalties in a network game ----

    void penaltyCountdown()
    {
        // A network game in which this program is player 2; player 3 is listed but inactive.
        Form1->SinglePlayerGame = false;
        Form1->GameRunning = true;
        NETZ->MyPlayerNo = 2;
        for (int p : {1, 2, 3}) {
            Form1->Players[p].Active = p != 3;
            Form1->Players[p].PlayerNo = p;
            Form1->Players[p].Address = QStringLiteral("127.0.0.%1").arg(p);
        }
        Form1->Players[1].WaitSeconds = 1;
        Form1->Players[2].WaitSeconds = 3;
        Form1->Players[3].WaitSeconds = 4; // offline: not counted
        Form1->brett->hide();

        // Each tick takes one second off every active player's wait, stopping at 0, and leaves the
        // inactive player 3 at 4. The notice shows this player's remaining 2 s and keeps the board
        // hidden.
        Form1->WartezeitTimerTimer();
        QCOMPARE(Form1->Players[1].WaitSeconds, 0);
        QCOMPARE(Form1->Players[2].WaitSeconds, 2);
        QCOMPARE(Form1->Players[3].WaitSeconds, 4);
        QVERIFY(FormMeld->isVisible());
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Strafzeit :2"));
        QVERIFY(!Form1->brett->isVisible());

        // The notice counts down with the player's own wait: 2, then 1.
        Form1->WartezeitTimerTimer();
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Strafzeit :1"));
        // When the player's own wait reaches 0 the board comes back and the notice goes away.
        Form1->WartezeitTimerTimer();
        QCOMPARE(Form1->Players[2].WaitSeconds, 0);
        QVERIFY(Form1->brett->isVisible());
        QVERIFY(!FormMeld->isVisible());
        // One more tick keeps every wait at 0, not below it, and the table row for player 2 shows
        // "0".
        Form1->WartezeitTimerTimer();
        QCOMPARE(Form1->Players[1].WaitSeconds, 0);
        QCOMPARE(Form1->Players[2].WaitSeconds, 0);
        QCOMPARE(Form1->PlayerRows[2].WaitLabel->text(), QString("0"));
    }

    // A penalty that outlasts its game counts down in the table only: the
    // notice that told the end stays, and the board stays hidden.
    void penaltyAfterTheGameEnded()
    {
        // A two-player network game where this program, player 2, owes 2 s.
        Form1->SinglePlayerGame = false;
        NETZ->MyPlayerNo = 2;
        for (int p : {1, 2}) {
            Form1->Players[p].Active = true;
            Form1->Players[p].PlayerNo = p;
            Form1->Players[p].Address = QStringLiteral("127.0.0.%1").arg(p);
        }
        Form1->Players[2].WaitSeconds = 2;
        Form1->GameRunning = true;
        Form1->brett->hide();
        // While the game runs, the first tick shows 1 s left.
        Form1->WartezeitTimerTimer();
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Strafzeit :1"));

        // The game ends with the end notice showing; the next tick still takes the wait to 0 in
        // the table, but leaves that notice's text and the hidden board alone.
        Form1->GameRunning = false;
        FormMeld->ShowText(QStringLiteral("Spieler 1 (Server) hat das Spiel beendet."));
        Form1->WartezeitTimerTimer();
        QCOMPARE(Form1->Players[2].WaitSeconds, 0);
        QCOMPARE(Form1->PlayerRows[2].WaitLabel->text(), QString("0"));
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Spieler 1 (Server) hat das Spiel beendet."));
        QVERIFY(FormMeld->isVisible());
        QVERIFY(!Form1->brett->isVisible());
        // The notice is hidden here because the checks above leave it showing.
        FormMeld->hide();
    }

    // ---- the stops ----

    void stopGameLocal()
    {
        // A paused game that also hosts a network game.
        runningSingleGame();
        Form1->HostsNetworkGame = true;
        Form1->BTC_PauseClick();
        QVERIFY(FormMeld->isVisible());
        // StopGameLocal undoes all of it: the pause notice, the pause flag, the running game, the
        // hosting flag and the network listener.
        Form1->StopGameLocal();
        QVERIFY(!FormMeld->isVisible());
        QVERIFY(!Form1->Paused);
        QVERIFY(!Form1->GameRunning);
        QVERIFY(!Form1->HostsNetworkGame);
        QVERIFY(!NETZ->IsListenerActive());
    }

    // The host stays the host and tells its players; a client stays in the
    // host's game, with its table and its number, for the host's next start.
    void finishGame_data()
    {
        // The host row uses this machine's own address from the options, and the second host row
        // uses the loopback address; the client's host is at an address that is neither.
        QTest::addColumn<QString>("hostAddress");
        QTest::addColumn<int>("me");
        QTest::addColumn<bool>("hosting");
        QTest::newRow("host") << FormOpt->SelfIp->text() << 1 << true;
        QTest::newRow("host of a game of its own") << QString("127.0.0.1") << 1 << true;
        QTest::newRow("client") << "127.0.0.99" << 2 << false;
    }
    void finishGame()
    {
        QFETCH(QString, hostAddress);
        QFETCH(int, me);
        QFETCH(bool, hosting);
        // The host row only differs from the others if the options hold a nonempty own address.
        QVERIFY(!FormOpt->SelfIp->text().isEmpty());
        Form1->SinglePlayerGame = false;
        Form1->GameRunning = true;
        Form1->HostsNetworkGame = hosting;
        NETZ->MyPlayerNo = me;
        Form1->Players[1].Name = QStringLiteral("Wirt");
        Form1->Players[1].Address = hostAddress;
        Form1->Players[1].Active = true;
        Form1->Players[1].PlayerNo = 1;
        Form1->Players[2].Name = QStringLiteral("Gast");
        Form1->Players[2].Address = QStringLiteral("127.0.0.2");
        Form1->Players[2].Active = true;
        Form1->Players[2].PlayerNo = 2;
        // FinishGame stops the game but keeps both players' names, player 2's active flag, this
        // program's number and its hosting flag, so the same table can serve the host's next
        // start.
        Form1->FinishGame();
        QVERIFY(!Form1->GameRunning);
        QCOMPARE(Form1->Players[1].Name, QString("Wirt"));
        QCOMPARE(Form1->Players[2].Name, QString("Gast"));
        QVERIFY(Form1->Players[2].Active);
        QCOMPARE(NETZ->MyPlayerNo, me);
        QCOMPARE(Form1->HostsNetworkGame, hosting);
    }

    // "Spiel beenden" on a client leaves the host's game: the logoff goes to
    // the host, and nothing of the game stays behind.
    void clientLeavesWithTheEndButton()
    {
        // The listener must be running for the logoff to be sent at all.
        QVERIFY(NETZ->SetListenerActive(true));
        QList<TTelegram> sent;
        QStringList hosts;
        // Every outgoing packet that decodes as a telegram is kept, and each destination host is
        // kept whether or not it decodes.
        NETZ->OutgoingFilter = [&](const QByteArray &bytes, const QString &host) {
            TTelegram t;
            if (DecodeTelegram(bytes, t) == TWireStatus::Ok)
                sent << t;
            hosts << host;
            return false;
        };
        Form1->SinglePlayerGame = false;
        Form1->GameRunning = true;
        Form1->BTC_Spiel_Ende->setEnabled(true);
        NETZ->MyPlayerNo = 2;
        for (int p = 1; p <= 2; ++p) {
            Form1->Players[p].Name = QStringLiteral("P%1").arg(p);
            Form1->Players[p].Address = QStringLiteral("127.0.0.%1").arg(p + 1);
            Form1->Players[p].Active = true;
            Form1->Players[p].PlayerNo = p;
        }
        Form1->BTC_Spiel_EndeClick();
        // The filter captures locals of this test by reference, so it is removed before they go
        // out of scope and before the checks.
        NETZ->OutgoingFilter = nullptr;
        QCOMPARE(sent.size(), 1);
        // Exactly one telegram is sent: a logoff carrying this program's number 2.
        QCOMPARE(sent[0].Aktion, int(akLogoff));
        QCOMPARE(sent[0].Gid, 2);
        QCOMPARE(hosts[0], QString("127.0.0.2"));
        // After leaving, the number is 0, the host's address is gone, no player counts as online,
        // the game is stopped and the start window is open.
        QCOMPARE(NETZ->MyPlayerNo, 0);
        QVERIFY(Form1->Players[1].Address.isEmpty());
        QCOMPARE(Form1->CountOnlinePlayers(), 0);
        QVERIFY(!Form1->GameRunning);
        QVERIFY(FormStart->isVisible());
    }

    void deferredStop()
    {
        // A hosted network game in which this program is player 3, with a cell owner set to 0 so
        // its reset can be seen.
        Form1->SinglePlayerGame = false;
        Form1->GameRunning = true;
        Form1->HostsNetworkGame = true;
        NETZ->MyPlayerNo = 3;
        Form1->Players[3].Name = QStringLiteral("Gast");
        Form1->Players[3].Active = true;
        Form1->Cells[4][5].Owner = 0;
        // The stop is only requested; it takes effect on the next message-timer tick, which clears
        // the request flag, stops and unhosts the game, clears the number and player 3's name,
        // sets the cell owner back to -1 and turns the listener off.
        Form1->StopRequested = true;
        Form1->MsgTimerTimer();
        QVERIFY(!Form1->StopRequested);
        QVERIFY(!Form1->GameRunning);
        QVERIFY(!Form1->HostsNetworkGame);
        QCOMPARE(NETZ->MyPlayerNo, 0);
        QVERIFY(Form1->Players[3].Name.isEmpty());
        QCOMPARE(Form1->Cells[4][5].Owner, -1);
        QVERIFY(!NETZ->IsListenerActive());
    }

    // ---- the end button ----

    void endSingleGame_data()
    {
        QTest::addColumn<int>("kind"); // 1 normal, 2 ghost, 3 challenge
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<bool>("startShown");
        // A normal game ends without a question and opens the start window. Challenge and ghost
        // games first ask a Yes/No question: No keeps the game and opens no window, Yes stops it
        // and opens the challenge or ghost window instead.
        QTest::newRow("normal") << 1 << int(mrYes) << "" << true << true;
        QTest::newRow("challenge declined")
            << 3 << int(mrNo) << "Challenge noch gestartet.\r\nSpiel abbrechen?" << false << false;
        QTest::newRow("challenge ended") << 3 << int(mrYes) << "Challenge noch gestartet.\r\nSpiel abbrechen?" << true
                                         << false;
        QTest::newRow("ghost declined") << 2 << int(mrNo) << "Ghostspiel noch gestartet.\r\nSpiel abbrechen?" << false
                                        << false;
        QTest::newRow("ghost ended") << 2 << int(mrYes) << "Ghostspiel noch gestartet.\r\nSpiel abbrechen?" << true
                                     << false;
    }
    void endSingleGame()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, stops);
        QFETCH(bool, startShown);
        runningSingleGame();
        FormStart->GameKind = kind;
        FormCha->ChallengeActive = kind == 3;
        FormGhost->GhostMode = kind == 2;
        // The answer is queued before the click, so the fixture's dialog handler can reply to the
        // question with it.
        fx->Dialogs.Answers.push_back(answer);
        Form1->BTC_Spiel_EndeClick();

        // An empty question column means no dialog at all; otherwise exactly one Yes/No
        // information dialog with that text is expected.
        if (question.isEmpty()) {
            QVERIFY(fx->Dialogs.Shown.empty());
        } else {
            QCOMPARE(fx->Dialogs.Texts(), QStringList{question});
            QCOMPARE(fx->Dialogs.Shown[0].Type, TMsgDlgType::Information);
            QCOMPARE(fx->Dialogs.Shown[0].Buttons, TMsgDlgButtons::YesNo);
        }
        // A stop ends the game, disables the end button, hides the board and sets the number to 0;
        // a declined question leaves all of these as runningSingleGame set them.
        QCOMPARE(Form1->GameRunning, !stops);
        QCOMPARE(Form1->BTC_Spiel_Ende->isEnabled(), !stops);
        QCOMPARE(Form1->brett->isVisible(), !stops);
        QCOMPARE(NETZ->MyPlayerNo, stops ? 0 : 1);
        QCOMPARE(FormStart->isVisible(), startShown);
        QCOMPARE(FormCha->isVisible(), kind == 3 && stops);
        QCOMPARE(FormGhost->isVisible(), kind == 2 && stops);
        // After a stop, the end button's Tag and the start window's play mode are both 10.
        if (stops) {
            QCOMPARE(Form1->BTC_Spiel_Ende->Tag, 10);
            QCOMPARE(FormStart->PlayMode, 10);
        }
    }

    void endMultiGame_data()
    {
        QTest::addColumn<bool>("tournament");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stops");
        QTest::newRow("network game") << false << int(mrYes) << true;
        QTest::newRow("tournament declined") << true << int(mrNo) << false;
        QTest::newRow("tournament ended") << true << int(mrYes) << true;
    }
    void endMultiGame()
    {
        QFETCH(bool, tournament);
        QFETCH(int, answer);
        QFETCH(bool, stops);
        // A network game hosted at this machine's own address, with a 7 s penalty pending and its
        // notice shown for a duration of 50.
        Form1->SinglePlayerGame = false;
        Form1->GameRunning = true;
        Form1->BTC_Spiel_Ende->setEnabled(true);
        Form1->brett->show();
        FormCha->TournamentActive = tournament;
        NETZ->MyPlayerNo = 1;
        Form1->Players[1].Name = QStringLiteral("Wirt");
        Form1->Players[1].Address = FormOpt->SelfIp->text();
        Form1->Players[1].Active = true;
        Form1->Players[1].PlayerNo = 1;
        Form1->Players[1].WaitSeconds = 7;
        FormMeld->Dauer = 50;
        FormMeld->ShowPenalty(7);
        fx->Dialogs.Answers.push_back(answer);
        // Only a tournament asks before ending. A stop clears the penalty and the notice, sets the
        // notice's duration to 0, and opens the tournament window for a tournament and the start
        // window otherwise.
        Form1->BTC_Spiel_EndeClick();

        QCOMPARE(fx->Dialogs.Texts(),
                 tournament ? QStringList{"Turnier noch gestartet.\r\nSpiel abbrechen?"} : QStringList{});
        QCOMPARE(Form1->GameRunning, !stops);
        QCOMPARE(Form1->Players[1].WaitSeconds, stops ? 0 : 7);
        QCOMPARE(FormMeld->isVisible(), !stops);
        QCOMPARE(Form1->BTC_Spiel_Ende->isEnabled(), !stops);
        QCOMPARE(FormStart->isVisible(), stops && !tournament);
        QCOMPARE(FormCha->isVisible(), stops && tournament);
        if (stops)
            QCOMPARE(FormMeld->Dauer, 0);
    }

    void endInternetGame()
    {
        // A one-player game while logged in to the internet form, with a name in player 2's row
        // and a notice showing.
        runningSingleGame();
        WEBForm->LoggedIn = true;
        Form1->Players[2].Name = QStringLiteral("Netz");
        FormMeld->ShowText("Hallo");
        // Ending logs out, clears player 2's name, hides the board and the notice, and opens the
        // internet window instead of the start window.
        Form1->BTC_Spiel_EndeClick();
        QVERIFY(!Form1->GameRunning);
        QVERIFY(!Form1->brett->isVisible());
        QVERIFY(!Form1->BTC_Spiel_Ende->isEnabled());
        QCOMPARE(NETZ->MyPlayerNo, 0);
        QVERIFY(Form1->Players[2].Name.isEmpty());
        QVERIFY(!WEBForm->LoggedIn);
        QVERIFY(WEBForm->isVisible());
        QVERIFY(!FormMeld->isVisible());
    }

    void endInHelpMode()
    {
        // In help-click mode the end button shows its help and the game keeps running.
        runningSingleGame();
        Form1->HelpCursor = -20;
        Form1->BTC_Spiel_EndeClick();
        QVERIFY(Form1->GameRunning);
        QVERIFY(FormInfo->isVisible());
    }

    // ---- the menu button ----

    void menuButton_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("start window") << false;
        QTest::newRow("internet window") << true;
    }
    // Each row opens the menu from a client waiting for its host's next round, once logged out and
    // once logged in.
    void menuButton()
    {
        QFETCH(bool, loggedIn);
        WEBForm->LoggedIn = loggedIn;
        Form1->Players[2].Name = QStringLiteral("Netz");
        // A client waits for its host's next round.
        Form1->WaitForHostsNextGame();
        QVERIFY(FormMeld->isVisible());
        Form1->brett->show();
        // The menu button hides the waiting notice and the board, collapses the menu panel to
        // height 0, and opens the internet window when logged in and the start window otherwise.
        // Player 2's name is cleared only when logged in.
        Form1->BTC_MenueClick();
        QVERIFY(!FormMeld->isVisible());
        QCOMPARE(Form1->Panel_Menue->height(), 0);
        QVERIFY(!Form1->brett->isVisible());
        QCOMPARE(FormStart->isVisible(), !loggedIn);
        QCOMPARE(WEBForm->isVisible(), loggedIn);
        QCOMPARE(Form1->Players[2].Name.isEmpty(), loggedIn);
    }

    // ---- the hint button ----

    void hintButtonAtStartAndResume_data()
    {
        // The rows repeat the hint rule through the real start: type 1 in a one-player game of
        // kind 1 or 4 turns the hint on; letters, random letters, Bingo or a network game turn it
        // off.
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gameType");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("normal Sudoku") << true << 1 << 1 << true;
        QTest::newRow("repeat") << true << 4 << 1 << true;
        QTest::newRow("letters") << true << 1 << 2 << false;
        QTest::newRow("random letters") << true << 1 << 3 << false;
        QTest::newRow("Bingo") << true << 1 << 4 << false;
        QTest::newRow("network game") << false << 1 << 1 << false;
    }
    void hintButtonAtStartAndResume()
    {
        QFETCH(bool, single);
        QFETCH(int, kind);
        QFETCH(int, gameType);
        QFETCH(bool, enabled);
        FormGO->SetGameType(gameType);
        Form1->SinglePlayerGame = single;
        FormStart->GameKind = kind;
        // The button is preset to the opposite of the expected state, so the check proves
        // StartGame set it.
        Form1->BTC_Tipp->setEnabled(!enabled);
        Form1->StartGame();
        QCOMPARE(Form1->BTC_Tipp->isEnabled(), enabled);

        // runningSingleGame forces a one-player game, so the row's flag is set again before pause
        // and resume.
        runningSingleGame();
        Form1->SinglePlayerGame = single;
        // A pause always turns the hint off, and resume brings back the same state StartGame
        // chose.
        Form1->BTC_PauseClick();
        QVERIFY(!Form1->BTC_Tipp->isEnabled());
        Form1->BTC_WeiterClick();
        QCOMPARE(Form1->BTC_Tipp->isEnabled(), enabled);
        FormGO->SetGameType(1);
    }

    void hintShortcutInHelpMode()
    {
        // In help-click mode the menu action bound to the hint shortcut gives a hint without
        // showing help, while a click on the button shows the help window.
        runningSingleGame();
        Form1->HelpCursor = -20;
        // The shortcut's menu item acts even in help-click mode ...
        Form1->TippOn1->trigger();
        QVERIFY(!FormInfo->isVisible());
        // ... the button shows its help.
        Form1->BTC_TippClick(Form1->BTC_Tipp);
        QVERIFY(FormInfo->isVisible());
    }

    // ---- starts ----

    void startWithoutPuzzleShowsOptions()
    {
        // An empty folder inside the fixture's directory serves as the import source, so no puzzle
        // file can be found.
        const QString empty = fx->Dir() + "/leer";
        QDir().mkpath(empty);
        FormGO->ImportDir->setText(empty);
        FormGO->SetImport(1);
        Form1->FileBox->SetDirectory(empty);
        // The start fails with a message naming the missing file for this difficulty and opens the
        // game options window; import is switched off again afterwards.
        Form1->StartGame();
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Keine Datei für diese Schwierigkeit gefunden."});
        QVERIFY(FormGO->isVisible());
        FormGO->SetImport(0);
    }

    void startRunsTheClock()
    {
        // As host, StartGame begins a countdown on the network start timer; at most five ticks are
        // given for the game to start running.
        NETZ->BecomeHost();
        Form1->StartGame();
        // The start sequence counts down one second on its own timer.
        for (int i = 0; i < 5 && !Form1->GameRunning; ++i)
            NETZ->StartTimerTimer();
        QVERIFY(Form1->GameRunning);
        QVERIFY(!Form1->Paused);
        // Now never moved during the countdown, so the start stamp equals Now, no penalty is
        // carried over, and both the end and hint buttons are on.
        QCOMPARE(Form1->GameStartCount, TTestFixture::Now);
        QCOMPARE(Form1->ClockPenaltySeconds, 0);
        QVERIFY(Form1->BTC_Spiel_Ende->isEnabled());
        QVERIFY(Form1->BTC_Tipp->isEnabled());
        // Two seconds then read "00:02.0", and the end button stops the game.
        TTestFixture::Now += 2 * kSecond;
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->Zeit->text(), QString("00:02.0"));
        Form1->BTC_Spiel_EndeClick();
        QVERIFY(!Form1->GameRunning);
    }

    void stopDuringCountdownCancelsTheStart_data()
    {
        // Each row picks one of the three ways to stop: a local stop, a finish, or a deferred
        // stop.
        QTest::addColumn<int>("stop");
        QTest::newRow("local stop") << 0;
        QTest::newRow("finish") << 1;
        QTest::newRow("deferred stop") << 2;
    }
    void stopDuringCountdownCancelsTheStart()
    {
        QFETCH(int, stop);
        // Right after StartGame the start timer is active; every kind of stop must halt it and
        // clear both the starting and the running flags, so the countdown cannot start the game
        // later.
        NETZ->BecomeHost();
        Form1->StartGame();
        QVERIFY(NETZ->StartTimer->isActive());
        if (stop == 0)
            Form1->StopGameLocal();
        else if (stop == 1)
            Form1->FinishGame();
        else
            Form1->StopGameDeferred();
        QVERIFY(!NETZ->StartTimer->isActive());
        QVERIFY(!Form1->GameStarting);
        QVERIFY(!Form1->GameRunning);
    }

    void startClearsSymbols()
    {
        // A start of the default type sets the symbols to the digits 1 to 9, whatever they were
        // before.
        Form1->SymbolSet = QStringLiteral("ABCDEFGHI");
        Form1->StartGame();
        QCOMPARE(Form1->SymbolSet, QString("123456789"));
    }

    void challengeStage()
    {
        // The first built-in puzzle is the stage; its upper-case letters are counted as its
        // givens.
        const QString puzzle = QString::fromLatin1(kBuiltinPuzzles[0][0]);
        int givens = 0;
        for (QChar c : puzzle)
            givens += c.isUpper() ? 1 : 0;
        FormStart->GameKind = 3;
        FormCha->ChallengeActive = true;
        // The stage code is the puzzle followed by the options "ID234": type 2, evaluation 0,
        // level 2, rating 3 and at most 4 marks, as decodeOptionsCode reads them.
        FormCha->StageGameCode = puzzle + QStringLiteral("ID234");
        // The stage is registered in its challenge file before the game starts.
        TIniFile file = NewCompetitionDocument(ProgramDir() + "/etappe.challenge", QString());
        QVERIFY(file.WriteString("Spiele", "0001", FormCha->StageGameCode));
        QVERIFY(WriteChecksum(file, "Spiele") && file.Save());
        ChallengeFileName = file.FileName();
        FormCha->StageNr = "0001";
        FormCha->Nickname->setText("Tester");
        // The mark bonus is switched on so the start has to turn it off and say so.
        FormGO->SetMarkBonus(1);
        Form1->StartGame();
        QCOMPARE(fx->Dialogs.Texts(),
                 QStringList{"Im Challengemodus ist kein Bonus möglich.\n\rBonus wird abgestellt."});
        QVERIFY(!FormGO->HasMarkBonus());
        // The symbols were drawn for the type in force before the stage's options.
        QCOMPARE(Form1->SymbolSet, QString("123456789"));
        // The stage's options are applied: the options form shows level 2 and at most 4 marks, and
        // layer 0 holds as many givens as the puzzle.
        QCOMPARE(FormGO->Sud19M->Tag, 2);
        QCOMPARE(FormGO->GetLevel(), 2);
        QCOMPARE(FormGO->MaxMerker->Value(), 4);
        QCOMPARE(givensOnLayer0(), givens);
        // A second start of the same stage keeps the number of givens but builds a different
        // puzzle string from the first.
        const QString first = Form1->BuildPuzzleString();

        Form1->StartGame();
        QCOMPARE(givensOnLayer0(), givens);
        QVERIFY(Form1->BuildPuzzleString() != first);
        // The game type and level are set back so later tests start from type 1 and level 0.
        FormGO->SetGameType(1);
        FormGO->SetLevel(0);
    }

    void bingoStageInChallengeIsSudoku()
    {
        FormStart->GameKind = 3;
        FormCha->ChallengeActive = true;
        // A Bingo stage code in a challenge starts as type 1 with the Bingo option's Tag at 0,
        // matching the challenge row of decodeOptionsCode.
        FormCha->StageGameCode = QString::fromLatin1(kBuiltinPuzzles[1][2]) + QStringLiteral("BS012");
        Form1->StartGame();
        QCOMPARE(FormGO->GetGameType(), 1);
        QCOMPARE(FormGO->BingoM->Tag, 0);
    }

    void brokenStageStartsNothing_data()
    {
        QTest::addColumn<QString>("code");
        // Each row is a stage that cannot give a puzzle: an empty code, six characters, or 81
        // lower-case letters followed by valid options.
        QTest::newRow("empty") << "";
        QTest::newRow("short") << "ABCabc";
        QTest::newRow("stray letters") << QString(81, QLatin1Char('z')) + "SS012";
    }
    void brokenStageStartsNothing()
    {
        QFETCH(QString, code);
        // A tournament uses the stage code just as a challenge does.
        FormCha->TournamentActive = true;
        FormCha->StageGameCode = code;
        // The symbols are preset to "x" so the check shows the refused start emptied them.
        Form1->SymbolSet = QStringLiteral("x");
        Form1->StartGame();
        // The start is refused with exactly one error dialog that says the stage holds no valid
        // Sudoku and the game will not start.
        QCOMPARE(fx->Dialogs.Texts(),
                 QStringList{"Die Etappe enthält kein gültiges Sudoku.\r\nDas Spiel wird nicht gestartet."});
        QCOMPARE(fx->Dialogs.Shown[0].Type, TMsgDlgType::Error);
        QVERIFY(Form1->SymbolSet.isEmpty());
    }
};

// QTEST_MAIN builds the main function that creates the application and runs every private slot of
// the class; the moc include is needed because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstGameFlow)
#include "tst_gameflow.moc"

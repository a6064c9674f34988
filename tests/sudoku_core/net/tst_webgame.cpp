// The internet game's reply records applied to the session and the game
// without windows: the step each record leaves to the window and what it
// changes.
#include "net/UWeb_Game.h"
#include "settings/USystem.h"

#include <QtTest>

namespace {
// Holds every value the session and the game work on. stateOf reads the results back from these
// fields after ApplyWebRecord, so each table row's expected state depends on the session and game
// built below writing through to these fields. The defaults 7/12/30, logged in, not resumed, not
// running and player 2 are exactly what kUntouched spells out.
struct TFixture {
    int32_t GameLoopId = 7;
    int32_t LastMessageId = 12;
    int32_t RequestCounter = 30;
    bool LoggedIn = true;
    bool ResumedGame = false;
    // stateOf only looks at entries 1 to 8, so index 0 is never checked.
    TPlayerRecord Players[9];
    TBoards Boards;
    QString SymbolSet = QStringLiteral("ABCDEFGHI");
    bool GameRunning = false;
    int64_t GameStartCount = 0;
    // The rows that send "D-2" address this player, which is why they report HideBoard or a wait
    // of 0, while "D-3" stays another player's record.
    int32_t MyPlayerNo = 2;

    // The brace order must match TWebSession: loop id, last message id, request counter, logged-in
    // flag, resumed flag.
    TWebSession session() { return {GameLoopId, LastMessageId, RequestCounter, LoggedIn, ResumedGame}; }
    // The 10 is the only scale the game gets, and progressSamplesTakeTheGameTime expects 600
    // counts to become 60 tenths. "Max mü" is the user's name that the "I" rows compare against.
    TWebGame game(int chosenPlayers)
    {
        return {Players,      Boards, SymbolSet, GameRunning, GameStartCount, 10, &MyPlayerNo, QStringLiteral("Max mü"),
                chosenPlayers};
    }
};

// What the fixture holds after a record, in a short text the table names.
QString stateOf(const TFixture &f)
{
    // Parts appear only when they differ from a fresh fixture, so an unchanged fixture prints
    // kUntouched and no more.
    QStringList out;
    out << QStringLiteral("loop=%1/%2/%3").arg(f.GameLoopId).arg(f.LastMessageId).arg(f.RequestCounter);
    out << QStringLiteral("in=%1 resumed=%2 running=%3 me=%4")
               .arg(int(f.LoggedIn))
               .arg(int(f.ResumedGame))
               .arg(int(f.GameRunning))
               .arg(f.MyPlayerNo);
    // Listed only after a change, such as the "S" row switching the symbols to 123456789.
    if (f.SymbolSet != QLatin1String("ABCDEFGHI"))
        out << QStringLiteral("symbols=") + f.SymbolSet;
    // A player is listed only if at least one field has left its zero or empty start. For example
    // "I-3~Eva" adds "3:Eva@WEB a=1 ...".
    for (int k = 1; k <= 8; ++k) {
        const TPlayerRecord &p = f.Players[k];
        if (p.Active || !p.Name.isEmpty() || p.Points || p.WaitSeconds || p.SampleCount || p.FreeCells)
            out << QStringLiteral("%1:%2@%3 a=%4 pts=%5/%6/%7 wait=%8 samples=%9 free=%10")
                       .arg(k)
                       .arg(p.Name, p.Address)
                       .arg(int(p.Active))
                       .arg(p.Points)
                       .arg(p.Found)
                       .arg(p.Errors)
                       .arg(p.WaitSeconds)
                       .arg(p.SampleCount)
                       .arg(p.FreeCells);
    }
    // Only board 1 is inspected, and only cells with a value or a state. The "F-2345" row adds
    // "cell(2,3)=4/5".
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            if (f.Boards[1][x][y].Value || f.Boards[1][x][y].State)
                out << QStringLiteral("cell(%1,%2)=%3/%4")
                           .arg(x)
                           .arg(y)
                           .arg(f.Boards[1][x][y].Value)
                           .arg(f.Boards[1][x][y].State);
    // Joined with single spaces, so an expected row is kUntouched plus " " plus each extra part.
    return out.join(u' ');
}

// The output of stateOf for a fixture that no record has touched.
const QString kUntouched = QStringLiteral("loop=7/12/30 in=1 resumed=0 running=0 me=2");
} // namespace

// Lets TWebStep be a table column that QTEST can compare.
Q_DECLARE_METATYPE(TWebStep)

class TstWebGame : public QObject {
    Q_OBJECT

private slots:
    // The clock is fixed at 1000. With GameStartCount 400, a sample's time comes out at exactly
    // 60.
    void initTestCase()
    {
        // A counter that stands still: the progress sample's time is exact.
        SetPerfCounterSource([] { return int64_t(1000); });
    }
    // Gives the counter back to its normal source so that later tests see real time.
    void cleanupTestCase() { SetPerfCounterSource(nullptr); }

    // Each row holds a raw record, whether a game is passed (a main window), how many players were
    // chosen, whether the game was resumed, the step the window is left to do, and the fixture
    // state afterwards.
    void appliesARecord_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<bool>("window"); // a main window holds the game
        QTest::addColumn<int>("chosen");  // the players chosen
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<TWebStep>("step");
        QTest::addColumn<QString>("state");

        // A log-in only asks the window to act and leaves the state as it was.
        QTest::newRow("A log-in") << "A-v01~v01~0" << true << 1 << false << TWebStep::Login << kUntouched;
        // A refusal clears the logged-in flag and nothing else.
        QTest::newRow("a refused") << "a" << true << 1 << false << TWebStep::LoginFailed
                                   << "loop=7/12/30 in=0 resumed=0 running=0 me=2";
        // "s-0~42" makes 42 the loop id and sets the last message id and request counter back to
        // 0.
        QTest::newRow("s new game") << "s-0~42" << true << 1 << true << TWebStep::GameStarts
                                    << "loop=42/0/0 in=1 resumed=0 running=0 me=2";
        // The same change without a game: loop id, message id and counter belong to the session,
        // so they still change.
        QTest::newRow("s without a main window")
            << "s-0~42" << false << 1 << true << TWebStep::GameStarts << "loop=42/0/0 in=1 resumed=0 running=0 me=2";
        QTest::newRow("V full") << "V" << true << 1 << false << TWebStep::GameFull << kUntouched;
        QTest::newRow("L lobby") << "L-0~Anna#12~Bert" << true << 1 << false << TWebStep::Lobby << kUntouched;
        // Another player's number gets the name, the address WEB and the active flag. The window
        // has nothing to do.
        QTest::newRow("I another player") << "I-3~Eva" << true << 1 << false << TWebStep::None
                                          << kUntouched + " 3:Eva@WEB a=1 pts=0/0/0 wait=0 samples=0 free=0";
        // "MAX Mü" matches the user's name "Max mü" although the case differs. The user's player
        // number becomes 4 and the window is told about its own player.
        QTest::newRow("I the user, other case")
            << "I-4~MAX Mü" << true << 1 << false << TWebStep::OwnPlayer
            << "loop=7/12/30 in=1 resumed=0 running=0 me=4 4:MAX Mü@WEB a=1 pts=0/0/0 wait=0 samples=0 free=0";
        // Without a game, the same record changes nothing and needs no step.
        QTest::newRow("I without a main window") << "I-4~Max mü" << false << 1 << false << TWebStep::None << kUntouched;
        QTest::newRow("X leaves") << "X-5" << true << 1 << false << TWebStep::None << kUntouched;
        QTest::newRow("R reset") << "R" << true << 1 << false << TWebStep::ResetBoard << kUntouched;
        QTest::newRow("S start") << "S" << true << 1 << false << TWebStep::StartBoard
                                 << "loop=7/12/30 in=1 resumed=0 running=1 me=2 symbols=123456789";
        // The digits read as x 2, y 3, value 4, state 5.
        QTest::newRow("F found") << "F-2345" << true << 1 << false << TWebStep::ShowCell
                                 << kUntouched + " cell(2,3)=4/5";
        // A trailing S stores state -1 for cell (9,9) with value 1.
        QTest::newRow("F given") << "F-991S" << true << 1 << false << TWebStep::ShowCell
                                 << kUntouched + " cell(9,9)=1/-1";
        // A blink is left to the window. The board keeps its cells.
        QTest::newRow("f blink") << "f-2340" << true << 1 << false << TWebStep::BlinkCell << kUntouched;
        // Fields after the number: points 20, found 6, errors 1, wait 5. One progress sample is
        // taken, and with two players chosen another player's wait is kept.
        QTest::newRow("D other player's wait") << "D-3~20~6~1~5" << true << 2 << false << TWebStep::None
                                               << kUntouched + " 3:@ a=0 pts=20/6/1 wait=5 samples=1 free=0";
        // The same record for the user's own number (2) with two players chosen also asks the
        // window to hide the board.
        QTest::newRow("D own wait hides the board") << "D-2~20~6~1~5" << true << 2 << false << TWebStep::HideBoard
                                                    << kUntouched + " 2:@ a=0 pts=20/6/1 wait=5 samples=1 free=0";
        // With only one player chosen, the wait is stored as 0 and the board stays.
        QTest::newRow("D alone: no wait") << "D-2~20~6~1~5" << true << 1 << false << TWebStep::None
                                          << kUntouched + " 2:@ a=0 pts=20/6/1 wait=0 samples=1 free=0";
        // In a resumed game the wait is dropped as well and no step follows.
        QTest::newRow("D resumed: no wait")
            << "D-2~20~6~1~5" << true << 2 << true << TWebStep::None
            << "loop=7/12/30 in=1 resumed=1 running=0 me=2 2:@ a=0 pts=20/6/1 wait=0 samples=1 free=0";
        // "c-17" sets the free cells of all eight players to 17. Each player then shows up in the
        // state even though nothing else changed.
        QTest::newRow("c free cells") << "c-17" << true << 1 << false << TWebStep::None << [] {
            QString s = kUntouched;
            for (int k = 1; k <= 8; ++k)
                s += QStringLiteral(" %1:@ a=0 pts=0/0/0 wait=0 samples=0 free=17").arg(k);
            return s;
        }();
        QTest::newRow("C chat") << "C-Hallo" << true << 1 << false << TWebStep::Chat << kUntouched;
        QTest::newRow("r clear chat") << "r" << true << 1 << false << TWebStep::ClearChat << kUntouched;
        QTest::newRow("m notice") << "m-Hinweis" << true << 1 << false << TWebStep::Notice << kUntouched;
        // Lower- and upper-case m give the same step.
        QTest::newRow("M notice") << "M-Hinweis" << true << 1 << false << TWebStep::Notice << kUntouched;
        QTest::newRow("x message") << "x-Text" << true << 1 << false << TWebStep::Message << kUntouched;
        // Chat also needs a game to report a step. Without one it yields None.
        QTest::newRow("C without a main window") << "C-Hallo" << false << 1 << false << TWebStep::None << kUntouched;
    }

    void appliesARecord()
    {
        QFETCH(QString, piece);
        QFETCH(bool, window);
        QFETCH(int, chosen);
        QFETCH(bool, resumed);
        TWebRecord r;
        QString error;
        // The record must decode first. The error text is shown if it does not.
        QVERIFY2(DecodeWebRecord(piece, r, error), qPrintable(error));
        TFixture f;
        f.ResumedGame = resumed;
        TWebSession s = f.session();
        TWebGame g = f.game(chosen);
        // A false window column passes no game at all, which the "without a main window" rows
        // depend on.
        QTEST(ApplyWebRecord(r, s, window ? &g : nullptr), "step");
        QTEST(stateOf(f), "state");
    }

    // "E" is checked outside the table because its one effect, a running game that stops, differs
    // from the table's start where the game is not running.
    void theGameEnds()
    {
        TWebRecord r;
        QString error;
        QVERIFY(DecodeWebRecord(QStringLiteral("E"), r, error));
        TFixture f;
        f.GameRunning = true;
        TWebSession s = f.session();
        TWebGame g = f.game(1);
        QCOMPARE(ApplyWebRecord(r, s, &g), TWebStep::GameEnds);
        QVERIFY(!f.GameRunning);
    }

    // The "full" row shows that a player whose sample store is at kSampleCapacity gains no further
    // sample and the count stays at capacity.
    void progressSamplesTakeTheGameTime_data()
    {
        QTest::addColumn<int>("samplesBefore");
        QTest::addColumn<int>("samplesAfter");
        QTest::newRow("first") << 0 << 1;
        QTest::newRow("last room") << kSampleCapacity - 1 << kSampleCapacity;
        QTest::newRow("full") << kSampleCapacity << kSampleCapacity;
    }

    void progressSamplesTakeTheGameTime()
    {
        QFETCH(int, samplesBefore);
        TWebRecord r;
        QString error;
        // A wait of 0 for player 3 keeps the record to the sample alone.
        QVERIFY(DecodeWebRecord(QStringLiteral("D-3~20~6~1~0"), r, error));
        TFixture f;
        // With the counter fixed at 1000, the game has run 600 counts.
        f.GameStartCount = 400;
        f.Players[3].SampleCount = samplesBefore;
        TWebSession s = f.session();
        TWebGame g = f.game(1);
        ApplyWebRecord(r, s, &g);
        QTEST(f.Players[3].SampleCount, "samplesAfter");
        // A full store gets no new entry, so there is nothing to inspect.
        if (samplesBefore < kSampleCapacity) {
            // (1000 - 400) counts at 10 counts per tenth.
            QCOMPARE(f.Players[3].Samples[samplesBefore].Time, int64_t(60));
            QCOMPARE(f.Players[3].Samples[samplesBefore].Found, 6);
        }
    }
};

// Creates a core application without a GUI. No window is ever built here.
QTEST_GUILESS_MAIN(TstWebGame)
#include "tst_webgame.moc"

// The host's judging: whole single games on the local path over the four
// ratings and both kinds of evaluation, the full but wrong board, shared
// boards, players who are put out, the end rules of a tournament, ghost
// stamps, the Bingo offer, the scoring rules, and an entry of a second
// machine over loopback.
#include "GameSupport.h"
#include "board/UFeld.h"
#include "board/ULog.h"
#include "board/UMeldung.h"
#include "board/Usounds.h"
#include "common/LoopbackPeer.h"
#include "competitions/UChallenge.h"
#include "competitions/Ughost.h"
#include "net/UNETZ_Rules.h"
#include "screens/UOptionen.h"
#include "screens/USpielEnde.h"
#include "settings/USonstiges.h"
#include "solver/UBingo.h"
#include "solver/USolver.h"

#include <QtTest>

namespace {
// Builds an entry telegram in NETZ->Tel and hands it straight to the host's judging, with no
// receive step in between; the player number goes in Gid, the cell in x and y, the digit in z.
void entryOf(int p, int x, int y, int z)
{
    // Starts from a fresh telegram so that no field set by an earlier telegram is still there when
    // EvaluateEntry reads NETZ->Tel.
    NETZ->Tel = TTelegram();
    NETZ->Tel.Aktion = akEntry;
    NETZ->Tel.x = x;
    NETZ->Tel.y = y;
    NETZ->Tel.z = z;
    NETZ->Tel.Gid = p;
    NETZ->EvaluateEntry();
}

// Player p enters open cell i (OpenCell), right or wrong.
void enter(int p, int i, bool right)
{
    // Open cell i as OpenCell numbers it; a right entry uses the solution digit, a wrong one the
    // digit WrongDigit gives for that cell.
    const QPoint c = OpenCell(i);
    entryOf(p, c.x(), c.y(), right ? SolutionDigit(c.x(), c.y()) : WrongDigit(c.x(), c.y()));
}

// Counts the cells of one layer that are givens (State -1) and still hold the same Value as layer
// 0; tests take this count before and after clearing to show that no given is lost or overwritten.
int givensOf(int layer)
{
    // Only columns and rows 1 to 9 are read, so the count lies between 0 and 81.
    int n = 0;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            if (Form1->Boards[layer][x][y].State == -1 &&
                Form1->Boards[layer][x][y].Value == Form1->Boards[0][x][y].Value)
                ++n;
    return n;
}

// Builds a clear telegram for player p and hands it straight to OnClearCells; x and y of 0 is the
// form the clear-all telegram takes, as the Ja button shows further down.
void clearOf(int p, int x, int y)
{
    // A fresh telegram, so nothing from the previous one is seen by OnClearCells.
    NETZ->Tel = TTelegram();
    NETZ->Tel.Aktion = akClearCells;
    NETZ->Tel.x = x;
    NETZ->Tel.y = y;
    NETZ->Tel.Gid = p;
    NETZ->OnClearCells();
}
} // namespace

class TstJudging : public TGameTest {
    Q_OBJECT

    QString penaltyList() const
    {
        // The x of each penalty telegram in the log, joined with commas, e.g. "5,10,15" for three
        // rising penalties at rating 2; -1 stands for the error that puts a player out.
        QStringList out;
        for (const TTelegram &t : log->OfKind(akPenalty))
            out << QString::number(t.x);
        return out.join(',');
    }

    // The telegrams handed to handlers since the log was cleared, the
    // entries themselves left out.
    QList<int> kinds() const
    {
        // Only the Aktion of each logged telegram, entries dropped, so a test can compare the
        // whole sequence a handler produced, e.g. {akCounts, akCellResult, akStats} for one right
        // entry.
        QList<int> out;
        for (const TTelegram &t : log->All)
            if (t.Aktion != akEntry)
                out << t.Aktion;
        return out;
    }

    // A game of `players` players hosted by this machine, started on the
    // local path: the sequence, every other player's ready report, the countdown.
    void startHostedGame(int players, bool single, int open = 5)
    {
        // `single` is passed on to BecomeHostOf; `open` is how many cells the puzzle leaves to
        // find, 5 unless a test asks for fewer.
        BecomeHostOf(players, single);
        Form1->LoadPuzzleString(PuzzleWithOpenCells(open));
        // Plain digits, so a cell's caption is the digit itself.
        Form1->SymbolSet = QStringLiteral("123456789");
        OpenHostedGame(players);
        // Hosting must have started the countdown; if it had not, the loop below would not run and
        // the game would never start.
        QVERIFY(NETZ->StartTimer->isActive());
        // The timer is stopped and ticked by hand, so the start does not hang on real time
        // passing.
        NETZ->StartTimer->stop();
        // Ticks until the game runs or the countdown's Tag reaches 0; the check after the loop
        // catches the second case.
        while (!Form1->GameRunning && NETZ->StartTimer->Tag > 0)
            NETZ->StartTimerTimer();
        QVERIFY(Form1->GameRunning);
        // Everything logged by the start is dropped, so each test sees only the telegrams of its
        // own entries.
        log->All.clear();
    }

private slots:
    void initTestCase()
    {
        // Shown, so checks of isHidden and isVisible on the board and the dialogs reflect what the
        // player would see.
        SetUpGameTest();
        Form1->show();
    }
    void cleanupTestCase() { TearDownGameTest(); }
    void init() { ResetGameTest(); }
    void cleanup() { CheckGameTest(); }

    // ---- whole single games -------------------------------------------------

    void wholeSingleGame_data()
    {
        // Each row is one rating with one kind of evaluation: immediate true judges every entry at
        // once, false only when the board is full.
        QTest::addColumn<int>("rating");
        QTest::addColumn<bool>("immediate");
        // E.g. "1W 1W 1R" is a wrong digit twice into open cell 1, then the right one.
        QTest::addColumn<QString>("entries"); // open cell and R(ight) or W(rong)
        QTest::addColumn<QString>("penalties");
        // Seconds put onto the clock; e.g. the first row's two penalties of 5 make 10.
        QTest::addColumn<int>("clockPenalty");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("out");
        // How often the full board was judged wrong and the player asked to clear it.
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("free"); // the wrong digit that puts out fills nothing

        // Rating 1: each wrong try costs 5 seconds; five found with two errors give 13 points,
        // where five found clean give 15.
        QTest::newRow("1 at once: two errors") << 1 << true << "1W 1W 1R 2R 3R 4R 5R"
                                               << "5,5" << 10 << 2 << 5 << 13 << false << 0 << 0;
        // A cell already found is neither judged again nor counted as an error, so the wrong 1W
        // after 1R costs nothing.
        QTest::newRow("1 at once: repeats of a found cell") << 1 << true << "1R 1R 1W 2R 3R 4R 5R"
                                                            << "" << 0 << 0 << 5 << 15 << false << 0 << 0;
        // Rating 2: penalties rise by 5 for each error in a row, 5, 10, 15, and the right entry 1R
        // sets them back to 5 for 2W; 35 seconds and 4 errors leave 2 points.
        QTest::newRow("2 at once: rising, a right entry resets") << 2 << true << "1W 1W 1W 1R 2W 2R 3R 4R 5R"
                                                                 << "5,10,15,5" << 35 << 4 << 5 << 2 << false << 0 << 0;
        // Six errors would take the score below zero; it stays at 0.
        QTest::newRow("2 at once: points never below 0") << 2 << true << "1W 1W 1W 1W 1W 1W 1R 2R 3R 4R 5R"
                                                         << "5,10,15,20,25,30" << 105 << 6 << 5 << 0 << false << 0 << 0;
        // Rating 3: the first error costs 10 seconds.
        QTest::newRow("3 at once: one error") << 3 << true << "1W 1R 2R 3R 4R 5R"
                                              << "10" << 10 << 1 << 5 << 2 << false << 0 << 0;
        // The second error at rating 3 gives -1 and puts the player out; only the first 10 go on
        // the clock, and the wrong digit fills nothing, so 4 cells stay free.
        QTest::newRow("3 at once: the second error puts out") << 3 << true << "1W 1R 2W"
                                                              << "10,-1" << 10 << 2 << 1 << 0 << true << 0 << 4;
        QTest::newRow("4 at once: no error") << 4 << true << "1R 2R 3R 4R 5R"
                                             << "" << 0 << 0 << 5 << 5 << false << 0 << 0;
        // Rating 4: the very first error puts out, with no time on the clock.
        QTest::newRow("4 at once: the first error puts out") << 4 << true << "1R 2W"
                                                             << "-1" << 0 << 1 << 1 << 0 << true << 0 << 4;
        // At the end: the wrong 3W is judged only once the board is full, the player is asked
        // once, and the correction 3R ends the game with no error counted.
        QTest::newRow("1 at the end: one wrong, corrected") << 1 << false << "1R 2R 3W 4R 5R 3R"
                                                            << "" << 0 << 0 << 5 << 15 << false << 1 << 0;
        // A wrong digit changed before the board is full is never judged.
        QTest::newRow("2 at the end: changed before the end") << 2 << false << "1W 2R 3R 4R 1R 5R"
                                                              << "" << 0 << 0 << 5 << 10 << false << 0 << 0;
        QTest::newRow("3 at the end: right at once") << 3 << false << "1R 2R 3R 4R 5R"
                                                     << "" << 0 << 0 << 5 << 5 << false << 0 << 0;
        // 5W and 4W leave the board full but wrong after 1R, so the player is asked; 5R still
        // leaves 4 wrong, so the player is asked a second time; 4R ends it.
        QTest::newRow("4 at the end: asked twice") << 4 << false << "5W 4W 3R 2R 1R 5R 4R"
                                                   << "" << 0 << 0 << 5 << 5 << false << 2 << 0;
    }
    void wholeSingleGame()
    {
        QFETCH(int, rating);
        QFETCH(bool, immediate);
        QFETCH(QString, entries);
        QFETCH(QString, penalties);
        QFETCH(int, clockPenalty);
        QFETCH(int, errors);
        QFETCH(int, found);
        QFETCH(int, points);
        QFETCH(bool, out);
        QFETCH(int, asked);
        QFETCH(int, free);

        // The third argument is own boards, the only choice a single game allows here.
        SetGameOptions(rating, immediate, true);
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5)));
        log->All.clear();
        int tenths = 0;
        // Each token is an open cell number and R or W; one second of fixture time passes after
        // each entry.
        for (const QString &e : entries.split(' ')) {
            // The game must still run before every entry; a failure names the token it stopped at.
            QVERIFY2(Form1->GameRunning, qPrintable(e));
            const QPoint c = OpenCell(e[0].digitValue());
            const bool right = e[1] == 'R';
            // What the board input hands over for a click on a mark.
            NETZ->EnterNumber(c.x(), c.y(), right ? SolutionDigit(c.x(), c.y()) : WrongDigit(c.x(), c.y()));
            // The fixture's clock moves on one second; `tenths` follows it in tenths of a second.
            TTestFixture::Now += kSecond;
            tenths += 10;
            // Once the game has ended the clock no longer runs, so the time check is skipped for
            // the last entry.
            if (Form1->GameRunning) {
                Form1->MsgTimerTimer();
                // Elapsed time is real time plus the clock penalty in tenths; e.g. after the first
                // row's second entry, 20 tenths plus 10 seconds of penalty give 120.
                QCOMPARE(Form1->ElapsedTenths, qint64(tenths + 10 * Form1->ClockPenaltySeconds));
                QCOMPARE(Form1->Zeit->text(), FormatTenths(Form1->ElapsedTenths));
            }
        }

        // Every row must have ended the game, found or put out, with one end telegram and the end
        // screen shown.
        QVERIFY(!Form1->GameRunning);
        QCOMPARE(log->Count(akEndOfGame), 1);
        QVERIFY(FormSpielEnde->isVisible());
        QCOMPARE(penaltyList(), penalties);
        QCOMPARE(Form1->ClockPenaltySeconds, clockPenalty);
        const TPlayerRecord &me = Form1->Players[1];
        QCOMPARE(me.Errors, errors);
        QCOMPARE(me.Found, found);
        QCOMPARE(me.Points, points);
        QCOMPARE(me.GameOver, out);
        QCOMPARE(log->Count(akWrongSolution), asked);
        QCOMPARE(log->Count(akGameOver), 0); // never announced in single play
        QCOMPARE(me.FreeCells, free);
        // The end table shows the result.
        QCOMPARE(Form1->EndPlayerRows[1].PointsLabel->text(), QString::number(points));
        QCOMPARE(Form1->EndPlayerRows[1].FoundLabel->text(), QString::number(found));
        QCOMPARE(Form1->EndPlayerRows[1].FreeLabel->text(), QString::number(free));
        // The error sound follows a time penalty; only the row whose sole penalty is the put-out
        // -1 expects none, the game over sound marking that case instead.
        QCOMPARE(sounds.contains("falsch.wav"), !penalties.isEmpty() && penalties != "-1");
        QCOMPARE(sounds.contains("gameover.wav"), out);
        // The points sound plays in every row.
        QVERIFY(sounds.contains("pkt.wav"));
        // The last statistics are the score.
        const std::vector<TTelegram> stats = log->OfKind(akStats);
        QVERIFY(!stats.empty());
        // The last statistics telegram carries the final points in x.
        QCOMPARE(stats.back().x, points);
        QVERIFY(me.SampleCount > 0);
    }

    // A right entry in a single game with letters as symbols.
    void aRightEntryShowsTheFindersDigit()
    {
        // With ABCDEFGHI as the symbol set, digit d is shown as the letter 'A' + d - 1, e.g. 3 as
        // C.
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5), QStringLiteral("ABCDEFGHI")));
        log->All.clear();
        const QPoint c = OpenCell(2);
        const int d = SolutionDigit(c.x(), c.y());
        // The player has marked d in the cell beforehand, so the check on ShowMarks shows the
        // found digit replaces the marks.
        Form1->Cells[c.x()][c.y()].Mark(d).State = 1;
        NETZ->EnterNumber(c.x(), c.y(), d);
        // Counts, cell result, statistics: one right entry and nothing else.
        QCOMPARE(kinds(), QList<int>({akCounts, akCellResult, akStats}));
        const TCellView &cv = Form1->Cells[c.x()][c.y()];
        QCOMPARE(cv.DigitLabel.Caption(), QString(QChar('A' + d - 1)));
        QCOMPARE(cv.ShowMarks, uint8_t(0));
        QCOMPARE(cv.Owner, 1);
        // One tick of highlight in single play; on a shared board in a network game the claim gets
        // 7 ticks.
        QCOMPARE(cv.HighlightTicks, 1);
        // DigitColor 0 is the normal digit; 255 is the red one of a player put out.
        QCOMPARE(cv.DigitColor, 0);
        QVERIFY(cv.Background.Visible());
        QCOMPARE(Form1->Boards[1][c.x()][c.y()].State, 1);
        // The solver's grid gets the found digit too.
        QCOMPARE(FormSolver->GameGrid.Cells[c.x()][c.y()].Value, d);
        // Five open cells, one found: 4 stay free.
        QCOMPARE(Form1->Players[1].FreeCells, 4);
        QCOMPARE(Form1->Players[1].Found, 1);
    }

    void aWrongEntryBlinksAndCostsTime()
    {
        // A wrong entry in a single game at the default options.
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5)));
        log->All.clear();
        const QPoint c = OpenCell(3);
        const int wrong = WrongDigit(c.x(), c.y());
        NETZ->EnterNumber(c.x(), c.y(), wrong);
        // Stored, counted, put back; no cell result while the player waits.
        QCOMPARE(kinds(), QList<int>({akCounts, akCounts, akBlink, akPenalty, akStats}));
        QCOMPARE(log->OfKind(akCounts)[0].a, 4);
        QCOMPARE(log->OfKind(akCounts)[1].a, 5);
        const TTelegram blink = log->OfKind(akBlink)[0];
        // The blink carries the wrong digit, which is what the cell shows while it blinks.
        QCOMPARE(blink.z, wrong);
        QCOMPARE(Form1->Cells[c.x()][c.y()].BlinkTicks, 6);
        QCOMPARE(Form1->Cells[c.x()][c.y()].DigitLabel.Caption(), QString::number(wrong));
        // The layer is put back: open again and holding the solution digit, as before the entry.
        QCOMPARE(Form1->Boards[1][c.x()][c.y()].State, 0);
        QCOMPARE(Form1->Boards[1][c.x()][c.y()].Value, SolutionDigit(c.x(), c.y()));
        // In single play the penalty goes onto the clock; the board stays.
        QCOMPARE(Form1->ClockPenaltySeconds, 5);
        QCOMPARE(Form1->Players[1].Penalty, 5);
        QCOMPARE(Form1->Players[1].WaitSeconds, 0);
        QVERIFY(!Form1->brett->isHidden());
        QVERIFY(hasTraceLine("Eingabe war falsch"));
        QVERIFY(hasTraceLine("Spieler:1 erhält eine Strafzeit(5)."));
    }

    // ---- the full but wrong board ----------------------------------------------

    void aFullWrongBoardAsksToClear_data()
    {
        // Both answers to the question that a full but wrong board raises.
        QTest::addColumn<bool>("clear");
        QTest::newRow("Ja: all entries cleared") << true;
        QTest::newRow("Nein: the board stays") << false;
    }
    void aFullWrongBoardAsksToClear()
    {
        QFETCH(bool, clear);
        // Rating 1, judged at the end, own board.
        SetGameOptions(1, false, true);
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5)));
        log->All.clear();
        const int givens = givensOf(1);
        // Four right entries leave one cell open; the wrong fifth fills the board.
        for (int i = 1; i <= 4; ++i)
            enter(1, i, true);
        log->All.clear();
        enter(1, 5, false);
        // A full wrong board gets a cell result and the question, no penalty; the game goes on.
        QCOMPARE(kinds(), QList<int>({akCounts, akCellResult, akWrongSolution}));
        QVERIFY(Form1->GameRunning);
        QVERIFY(FormMeld->isVisible());
        QVERIFY(!FormMeld->DurchPanel->isHidden());
        QCOMPARE(FormMeld->DurchTXT->text(), QString("Die Lösung ist falsch !\r\nAlle Felder löschen ?\r\n"));
        // Scores are only made when the board is right.
        QCOMPARE(log->Count(akStats), 0);

        log->All.clear();
        if (clear) {
            // Ja sends one clear-all telegram, x 0, and the counts go back to all five cells free.
            FormMeld->BT_JaClick();
            QCOMPARE(log->Count(akClearCells), 1);
            QCOMPARE(log->OfKind(akClearCells)[0].x, 0);
            QCOMPARE(log->OfKind(akCounts).back().a, 5);
            QCOMPARE(Form1->Players[1].FreeCells, 5);
            // Every open cell is emptied to Value 0 and shows its marks again.
            for (int i = 1; i <= 5; ++i) {
                const QPoint c = OpenCell(i);
                QCOMPARE(Form1->Boards[1][c.x()][c.y()].State, 0);
                QCOMPARE(Form1->Boards[1][c.x()][c.y()].Value, 0);
                QCOMPARE(Form1->Cells[c.x()][c.y()].ShowMarks, uint8_t(1));
                QCOMPARE(Form1->Cells[c.x()][c.y()].DigitLabel.Caption(), QString());
            }
            // The givens are untouched by the clear-all.
            QCOMPARE(givensOf(1), givens);
            // All five cells have to be entered anew.
            for (int i = 1; i <= 5; ++i)
                enter(1, i, true);
        } else {
            // Nein sends nothing and leaves the board full, FreeCells 0.
            FormMeld->bt_NeinClick();
            QVERIFY(log->All.empty());
            QCOMPARE(Form1->Players[1].FreeCells, 0);
            // Entering the right digit over the wrong one completes the board.
            enter(1, 5, true);
        }
        QVERIFY(!FormMeld->isVisible());
        QVERIFY(!Form1->GameRunning);
        QCOMPARE(log->Count(akEndOfGame), 1);
        // 15 points with no errors either way: the question is not counted as an error at rating
        // 1.
        QCOMPARE(Form1->Players[1].Points, 15);
        QCOMPARE(Form1->Players[1].Errors, 0);
        QCOMPARE(givensOf(1), givens);
    }

    // ---- the cells that are not the player's to enter ----------------------------

    void aFoundCellIsToldAgainNotCounted()
    {
        // A found cell entered again, right and then wrong.
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5)));
        log->All.clear();
        enter(1, 1, true);
        QCOMPARE(Form1->Players[1].Found, 1);
        for (bool right : {true, false}) {
            log->All.clear();
            enter(1, 1, right);
            // Only the cell result is sent again, naming player 1 as finder and carrying the
            // solution digit; nothing is counted, no penalty goes on the clock.
            QCOMPARE(kinds(), QList<int>({akCellResult}));
            const TTelegram r = log->OfKind(akCellResult)[0];
            QCOMPARE(r.Gid, 1);
            QCOMPARE(r.z, SolutionDigit(OpenCell(1).x(), OpenCell(1).y()));
            QCOMPARE(Form1->Players[1].Found, 1);
            QCOMPARE(Form1->Players[1].Errors, 0);
            QCOMPARE(Form1->ClockPenaltySeconds, 0);
        }
    }

    // Player 2 of a hosted game of two enters a given, in the four cases the rows list.
    void aGivenIsNeverAnEntry_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<bool>("right");
        QTest::newRow("own boards, at once, right digit") << true << true << true;
        QTest::newRow("own boards, at once, wrong digit") << true << true << false;
        QTest::newRow("own boards, at the end, wrong digit") << true << false << false;
        QTest::newRow("shared board, wrong digit") << false << true << false;
    }
    void aGivenIsNeverAnEntry()
    {
        QFETCH(bool, own);
        QFETCH(bool, immediate);
        QFETCH(bool, right);
        SetGameOptions(1, immediate, own);
        startHostedGame(2, false);
        const QPoint g = GivenCell();
        // The given of player 2's layer before the entry; State -1 marks it as given.
        const TGridEntry before = Form1->Boards[2][g.x()][g.y()];
        QCOMPARE(before.State, -1);
        entryOf(2, g.x(), g.y(), right ? SolutionDigit(g.x(), g.y()) : WrongDigit(g.x(), g.y()));
        // All three layers, the shared one and both players', keep the given.
        for (int layer : {0, 1, 2}) {
            QCOMPARE(Form1->Boards[layer][g.x()][g.y()].State, -1);
            QCOMPARE(Form1->Boards[layer][g.x()][g.y()].Value, SolutionDigit(g.x(), g.y()));
        }
        QCOMPARE(Form1->Players[2].Errors, 0);
        QCOMPARE(Form1->Players[2].Found, 0);
        QCOMPARE(Form1->Players[2].Penalty, 0);
        // Player 2's five cells are still all free.
        QCOMPARE(Form1->Players[2].FreeCells, 5);
        if (own) {
            // On own boards nothing at all is sent.
            QVERIFY(log->All.empty());
        } else {
            // On a shared board every machine is told it is a given.
            QCOMPARE(kinds(), QList<int>({akCellResult}));
            // Gid -1 in the cell result marks the cell as given.
            QCOMPARE(log->OfKind(akCellResult)[0].Gid, -1);
        }
    }

    // Clearing on an own board, judged at the end, with one wrong and one right digit entered.
    void clearingNeverClearsAGiven()
    {
        SetGameOptions(1, false, true);
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5)));
        log->All.clear();
        enter(1, 1, false);
        enter(1, 2, true);
        // Givens counted after the two entries, as the reference for the end.
        const int givens = givensOf(1);
        const QPoint g = GivenCell();

        log->All.clear();
        // Clearing a given from the board input sends nothing.
        NETZ->ClearCells(g.x(), g.y());
        QVERIFY(log->All.empty());
        // A clear telegram for the given reaches the handler directly; the given stays.
        clearOf(1, g.x(), g.y());
        QCOMPARE(Form1->Boards[1][g.x()][g.y()].State, -1);

        const QPoint c = OpenCell(1);
        // Clearing open cell 1, which holds the wrong digit, sends one clear telegram and opens
        // the cell; cell 2 stays filled, so 4 are free.
        NETZ->ClearCells(c.x(), c.y());
        QCOMPARE(log->Count(akClearCells), 1);
        QCOMPARE(Form1->Boards[1][c.x()][c.y()].State, 0);
        QCOMPARE(Form1->Players[1].FreeCells, 4);

        // Coordinates 0,0 clear every entered cell: cell 2 opens too and all 5 are free, the
        // givens unchanged.
        NETZ->ClearCells(0, 0);
        QCOMPARE(Form1->Players[1].FreeCells, 5);
        QCOMPARE(Form1->Boards[1][OpenCell(2).x()][OpenCell(2).y()].State, 0);
        QCOMPARE(givensOf(1), givens);
        // The given still shows its digit, not marks.
        QCOMPARE(Form1->Cells[g.x()][g.y()].ShowMarks, uint8_t(0));
    }

    // Judging at once keeps a found cell; a clear-all from the player must leave it.
    void aJudgedCellIsNeverCleared()
    {
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5)));
        log->All.clear();
        enter(1, 1, true);
        log->All.clear();
        // Clear-all from player 1 changes nothing and sends nothing; the host logs it as ignored.
        clearOf(1, 0, 0);
        QVERIFY(log->All.empty());
        QCOMPARE(Form1->Boards[1][OpenCell(1).x()][OpenCell(1).y()].State, 1);
        QVERIFY(hasTraceLine("ERROR: Löschen von Spieler 1 ignoriert"));
        // The cell is still found, so entering it again does not count a second find.
        enter(1, 1, true);
        QCOMPARE(Form1->Players[1].Found, 1);
    }

    // Four entries the host must ignore: no game running, this machine is a client, column 10,
    // player 9.
    void strayEntriesChangeNothing_data()
    {
        QTest::addColumn<int>("myNumber");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("player");
        QTest::newRow("no game running") << 1 << false << 2 << 1;
        QTest::newRow("a client gets an entry") << 2 << true << 2 << 1;
        QTest::newRow("a column outside the board") << 1 << true << 10 << 1;
        QTest::newRow("a player number outside 1..8") << 1 << true << 2 << 9;
    }
    void strayEntriesChangeNothing()
    {
        QFETCH(int, myNumber);
        QFETCH(bool, running);
        QFETCH(int, x);
        QFETCH(int, player);
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5)));
        log->All.clear();
        Form1->GameRunning = running;
        NETZ->MyPlayerNo = myNumber;
        // The entry is into column x of row 1 with digit 4; cell (2,1) is the one checked below.
        entryOf(player, x, 1, 4);
        // This machine is host again before the checks, so a failing check leaves cleanup with the
        // host's number.
        NETZ->MyPlayerNo = 1;
        QVERIFY(log->All.empty());
        QCOMPARE(Form1->Boards[1][2][1].State, 0);
        QCOMPARE(Form1->Players[1].Errors, 0);
    }

    // ---- several players ------------------------------------------------------------

    void aClaimedCellOfASharedBoardIsToldAgain()
    {
        // Rating 1, judged at once, one board shared by both players.
        SetGameOptions(1, true, false);
        startHostedGame(2, false);
        enter(1, 1, true);
        // One counts telegram for each of the two players, since both count the shared board.
        QCOMPARE(kinds(), QList<int>({akCounts, akCellResult, akCounts, akStats}));
        const TTelegram claim = log->OfKind(akCellResult)[0];
        QCOMPARE(claim.Gid, 1);
        // The claim is kept on layer 0, the shared board, with the finder's number as State.
        QCOMPARE(Form1->Boards[0][OpenCell(1).x()][OpenCell(1).y()].State, 1);
        // 7 ticks of highlight on the claimed cell.
        QCOMPARE(Form1->Cells[OpenCell(1).x()][OpenCell(1).y()].HighlightTicks, 7);

        // Player 2 enters the claimed cell, right and wrong.
        for (bool right : {true, false}) {
            log->All.clear();
            enter(2, 1, right);
            // Player 2 is only told again who owns the cell; no error, no penalty.
            QCOMPARE(kinds(), QList<int>({akCellResult}));
            QCOMPARE(log->OfKind(akCellResult)[0].Gid, 1);
            QCOMPARE(Form1->Players[2].Errors, 0);
            QCOMPARE(Form1->Players[2].Penalty, 0);
        }
        // The host logs that the cell was pressed twice.
        QVERIFY(hasTraceLine(
            QString("ERROR: Feld(%1,%2) konnte doppelt gedrückt werden.").arg(OpenCell(1).x()).arg(OpenCell(1).y())));
        // Both players count the cells of the shared board.
        QCOMPARE(Form1->Players[1].FreeCells, 4);
        QCOMPARE(Form1->Players[2].FreeCells, 4);
    }

    void theBonusOfTheStatisticsIsNoPenalty()
    {
        // Rating 2 on a shared board: the statistics after each entry must
        // not reset the rising penalty.
        SetGameOptions(2, true, false);
        startHostedGame(2, false);
        enter(2, 1, false);
        enter(2, 1, false);
        enter(2, 2, false);
        QCOMPARE(penaltyList(), QString("5,10,15"));
        QCOMPARE(Form1->Players[2].Penalty, 15);
        QCOMPARE(Form1->Players[2].WaitSeconds, 15);

        // A statistics telegram for player 2, built by hand: x 8, y 1, z 3 and a 7.
        NETZ->Tel = TTelegram();
        NETZ->Tel.Aktion = akStats;
        NETZ->Tel.Gid = 2;
        NETZ->Tel.x = 8;
        NETZ->Tel.y = 1;
        NETZ->Tel.z = 3;
        NETZ->Tel.a = 7;
        NETZ->OnStats();
        // The test expects Bonus 7 and Points 8 from it, while Penalty keeps its rising value of
        // 15.
        QCOMPARE(Form1->Players[2].Bonus, 7);
        QCOMPARE(Form1->Players[2].Points, 8);
        QCOMPARE(Form1->Players[2].Penalty, 15);
    }

    void aPenaltyOnTheOwnMachineHidesTheBoard()
    {
        // Default options in a hosted game of two.
        startHostedGame(2, false);
        enter(1, 1, false);
        // In a network game the penalty is a wait on this machine and hides the board; the clock
        // takes nothing.
        QCOMPARE(Form1->Players[1].WaitSeconds, 5);
        QCOMPARE(Form1->Players[1].Penalty, 5);
        QCOMPARE(Form1->ClockPenaltySeconds, 0);
        QVERIFY(Form1->brett->isHidden());
        // The countdown shows it again.
        for (int i = 0; i < 5; ++i)
            Form1->WartezeitTimerTimer();
        QVERIFY(!Form1->brett->isHidden());
        // Another player's penalty only counts down in the table.
        enter(2, 1, false);
        QCOMPARE(Form1->Players[2].WaitSeconds, 5);
        QVERIFY(!Form1->brett->isHidden());
    }

    // Putting a player out, in single play and in a network game of two.
    void aPlayerPutOutIsShownAndAnnounced_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("single play") << true;
        QTest::newRow("network game") << false;
    }
    void aPlayerPutOutIsShownAndAnnounced()
    {
        QFETCH(bool, single);
        // Rating 4: the first error puts out.
        SetGameOptions(4, true, true);
        startHostedGame(single ? 1 : 2, single);
        const int p = single ? 1 : 2;
        const QPoint c = OpenCell(1);
        enter(p, 1, false);
        const TTelegram red = log->OfKind(akCellResult)[0];
        // The cell result for the put-out digit has a 255, the red digit, and carries the wrong
        // digit.
        QCOMPARE(red.a, 255);
        QCOMPARE(red.z, WrongDigit(c.x(), c.y()));
        QCOMPARE(red.Gid, p);
        QCOMPARE(Form1->Cells[c.x()][c.y()].DigitColor, 255);
        QCOMPARE(Form1->Cells[c.x()][c.y()].DigitLabel.FontColor(), QColor(Qt::red));
        // Shown, not kept: the cell stays open, so it is neither found nor
        // filled, and it stays free for the solver and the Bingo draws.
        const TGridEntry &e = Form1->Boards[p][c.x()][c.y()];
        // Shown, not kept: the layer holds the wrong digit with State 0.
        QCOMPARE(e.State, 0);
        QCOMPARE(e.Value, WrongDigit(c.x(), c.y()));
        QVERIFY(FormFeld->IsCellFreeOnAllLayers(c.x(), c.y()));
        QCOMPARE(Form1->Players[p].FreeCells, 5);
        QCOMPARE(Form1->Players[p].Found, 0);
        if (single) {
            // In single play the end table shows the same: 5 free, 0 found.
            QCOMPARE(Form1->EndPlayerRows[1].FreeLabel->text(), QString("5"));
            QCOMPARE(Form1->EndPlayerRows[1].FoundLabel->text(), QString("0"));
        }
        QVERIFY(Form1->Players[p].GameOver);
        // Penalty -1 marks the player as put out.
        QCOMPARE(Form1->Players[p].Penalty, -1);
        // Only a network game announces it, with a game over telegram and the message.
        QCOMPARE(log->Count(akGameOver), single ? 0 : 1);
        if (!single)
            QCOMPARE(FormMeld->MeldTXT->text(), QString("Spieler2 ist Game Over."));
        // Player 1 is still in the network game.
        QCOMPARE(Form1->GameRunning, !single);
        QCOMPARE(log->Count(akEndOfGame), single ? 1 : 0);
    }

    // The wrong digit that puts a player out, as that player's machine shows
    // it, beside a right one: red on the plain cell, never in the player's
    // colour, the cell left open on the player's layer, and no blink of
    // another player's digit written over it.
    void theOwnMachineShowsAResult_data()
    {
        // colour is a of the cell result, state and owner the expected State of layer 2 and Owner
        // of the cell, tile whether the background is a coloured tile, font the digit's colour.
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("tile");
        QTest::addColumn<QColor>("font");
        // A right digit: the cell is player 2's with State 2, black on a tile of its colour.
        QTest::newRow("right digit") << 0 << 2 << 2 << true << QColor(Qt::black);
        // The wrong digit that put out: State 0, no owner, red on the plain cell.
        QTest::newRow("wrong digit that put out") << 255 << 0 << -1 << false << QColor(Qt::red);
    }
    void theOwnMachineShowsAResult()
    {
        QFETCH(int, colour);
        QFETCH(int, state);
        QFETCH(int, owner);
        QFETCH(bool, tile);
        QFETCH(QColor, font);
        // Three players, so player 3 can blink into the same cell.
        startHostedGame(3, false);
        // This machine as the client in slot 2, told by the host.
        NETZ->MyPlayerNo = 2;
        // The found-coloured option and player 2's colour are saved, then set to 1 and green so
        // the tile colour can be checked.
        const int foundColoured = FormOpt->FabM->Tag;
        const int32_t playerColour = Form1->Players[2].Color;
        FormOpt->FabM->Tag = 1;
        Form1->Players[2].Color = 0x00FF00;
        // The scope guard puts back player number, option and colour however the function is left,
        // including a failed check.
        const auto restore = qScopeGuard([&] {
            NETZ->MyPlayerNo = 1;
            FormOpt->FabM->Tag = foundColoured;
            Form1->Players[2].Color = playerColour;
        });
        const QPoint c = OpenCell(2);
        // The cell result names player 2 and carries the solution digit or the wrong one, as the
        // row says.
        const int digit = colour == 0 ? SolutionDigit(c.x(), c.y()) : WrongDigit(c.x(), c.y());
        NETZ->Tel = cellTelegramOf(akCellResult, c, digit, 2);
        NETZ->Tel.a = colour;
        NETZ->OnCellResult();
        const TCellView &cv = Form1->Cells[c.x()][c.y()];
        QCOMPARE(Form1->Boards[2][c.x()][c.y()].State, state);
        QCOMPARE(Form1->Boards[2][c.x()][c.y()].Value, digit);
        QCOMPARE(cv.Owner, owner);
        QCOMPARE(cv.ShowMarks, uint8_t(0));
        QCOMPARE(cv.DigitLabel.Caption(), QString::number(digit));

        // Player 3 enters a wrong digit into the same cell of his own board.
        NETZ->Tel = cellTelegramOf(akBlink, c, digit % 9 + 1, 3);
        // The blink is suppressed because the cell already shows a result, and the handler logs
        // that.
        NETZ->OnBlink();
        QCOMPARE(cv.BlinkTicks, 0);
        QVERIFY(hasTraceLine(
            QStringLiteral("PM005 : Blinken wurde unterdrückt x,y(%1,%2) GamerID(3)").arg(c.x()).arg(c.y())));

        // Ten ticks of the blink timer run the highlight out, so the look at rest can be checked.
        for (int tick = 0; tick < 10; ++tick)
            Form1->BlinkenTimer();
        QCOMPARE(cv.HighlightTicks, 0);
        QCOMPARE(cv.DigitLabel.Caption(), QString::number(digit));
        QCOMPARE(cv.DigitLabel.FontColor(), font);
        if (tile) {
            QCOMPARE(cv.Background.Kind(), TBoardImage::TKind::Tile);
            QCOMPARE(cv.Background.Colour(), 0x00FF00);
        } else {
            // Without a tile the cell shows the plain background image orgFest.
            QVERIFY(cv.Background.Shows(FormOpt->orgFest));
        }
    }

    // Player 2's layer is filled on every open cell by setting State 2 directly.
    void gameOverCountsThePlayerItIsGiven()
    {
        startHostedGame(2, false);
        for (int i = 1; i <= 5; ++i) {
            const QPoint c = OpenCell(i);
            Form1->Boards[2][c.x()][c.y()].State = 2;
        }
        // Whatever the last telegram was about, player 1 still has cells to find.
        NETZ->Tel.Gid = 2;
        QVERIFY(!NETZ->CheckGameOver(1));
        QVERIFY(Form1->GameRunning);
        // The other way round: the telegram names player 1, player 2 is asked about, and player 2
        // has nothing free, so the game ends.
        NETZ->Tel.Gid = 1;
        QVERIFY(NETZ->CheckGameOver(2));
        QVERIFY(!Form1->GameRunning);
        // The host logs 0 cells free and 2 players still in.
        QVERIFY(hasTraceLine("Es sind noch 0 Felder frei"));
        QVERIFY(hasTraceLine("Es sind noch 2 Spieler dabei"));
    }

    // Only 2 open cells, both found by player 2.
    void theLastPlayerFindingTheLastCellEndsTheGame()
    {
        startHostedGame(2, false, 2);
        enter(2, 1, true);
        QVERIFY(Form1->GameRunning);
        enter(2, 2, true);
        QVERIFY(!Form1->GameRunning);
        QCOMPARE(log->Count(akEndOfGame), 1);
        // Two finds give player 2 6 points; player 1 found nothing and keeps both cells free.
        QCOMPARE(Form1->Players[2].Points, 6);
        QCOMPARE(Form1->Players[1].Points, 0);
        QCOMPARE(Form1->Players[1].FreeCells, 2);
    }

    // The three end rules of a tournament, by the number SetTurnierEndeArt takes.
    void tournamentEndRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("Alle bis zum Ende") << 1 << true;
        QTest::newRow("Letzter erhält Rest") << 2 << false;
        QTest::newRow("Punkte verfallen") << 3 << false;
    }
    void tournamentEndRules()
    {
        QFETCH(int, rule);
        QFETCH(bool, goesOn);
        // Rating 4 on own boards: player 2's wrong entry puts him out and leaves player 1 alone.
        SetGameOptions(4, true, true);
        startHostedGame(2, false);
        FormCha->TournamentActive = true;
        FormCha->SetTurnierEndeArt(rule);
        // Player 1 finds one cell, then player 2 is put out.
        enter(1, 1, true);
        enter(2, 1, false);
        // Rule 1 plays on to the end; rules 2 and 3 end early.
        QCOMPARE(Form1->GameRunning, goesOn);
        QVERIFY(hasTraceLine("Es ist nurnoch Spieler1 über und ein Turnier ist gestartet."));
        QCOMPARE(hasTraceLine("TURNIER : Vorzeitig beenden."), !goesOn);
        if (rule == 2) {
            // Nobody found every cell: the last one in gets the rest.
            QVERIFY(hasTraceLine("TURNIER : Spieler1 ist der letzte verbleibende Spieler."));
            // Rule 2: the last one left gets the rest, 5 points as for all five cells.
            QCOMPARE(Form1->Players[1].Points, 5);
            QCOMPARE(Form1->Players[2].Points, 0);
        }
        // Rule 3: the rest lapses and player 1 keeps the 1 point of the one cell found.
        if (rule == 3)
            QCOMPARE(Form1->Players[1].Points, 1);
    }

    // Three players on 2 open cells, rule 2, with player 2 finding both.
    void noRestWhenSomebodyFoundEveryCell()
    {
        startHostedGame(3, false, 2);
        FormCha->TournamentActive = true;
        FormCha->SetTurnierEndeArt(2);
        enter(1, 1, true);
        enter(2, 1, true);
        enter(2, 2, true);
        // The game ends because player 2 found every cell; nobody gets a rest: player 1 keeps the
        // 3 of one cell, player 3 has 0.
        QVERIFY(!Form1->GameRunning);
        QVERIFY(hasTraceLine("Turnier: Spieler(2) hat alle Felder gefunden."));
        QCOMPARE(Form1->Players[3].Points, 0);
        QCOMPARE(Form1->Players[1].Points, 3);
        QCOMPARE(Form1->Players[2].Points, 6);
    }

    // A ghost game stamps each cell with its first finder and the moment it was found.
    void aGhostGameStampsTheFinder()
    {
        FormGhost->GhostMode = true;
        startHostedGame(2, true);
        // 3 seconds of fixture time pass before player 1's find, so the stamp is 30 tenths.
        TTestFixture::Now += 3 * kSecond;
        const QPoint c = OpenCell(1);
        enter(1, 1, true);
        QCOMPARE(Form1->Boards[0][c.x()][c.y()].FirstFinder, 1);
        QCOMPARE(Form1->Boards[0][c.x()][c.y()].FoundTime, qint64(30));
        // The ghost's entry of another cell, at its old moment.
        TTestFixture::Now += 2 * kSecond;
        const QPoint d = OpenCell(2);
        // The ghost, as player 2, enters cell 2 two seconds later: stamp 50 tenths.
        NETZ->EnterGhostNumber(d.x(), d.y(), 2, SolutionDigit(d.x(), d.y()));
        QCOMPARE(Form1->Boards[0][d.x()][d.y()].FirstFinder, 2);
        QCOMPARE(Form1->Boards[0][d.x()][d.y()].FoundTime, qint64(50));
        // Cells free on every layer count: 3 are left for both.
        QCOMPARE(log->OfKind(akCounts).back().z, 3);
        QCOMPARE(Form1->Players[1].FreeCells, 3);
        QCOMPARE(Form1->Players[2].FreeCells, 3);
        // Player 1 finds the last three and ends the game: 4 found against the ghost's 1.
        for (int i = 3; i <= 5; ++i)
            enter(1, i, true);
        QVERIFY(!Form1->GameRunning);
        QCOMPARE(Form1->Players[1].Found, 4);
        QCOMPARE(Form1->Players[2].Found, 1);
    }

    // ---- Bingo ---------------------------------------------------------------------

    void theBingoOfferFiltersEntries_data()
    {
        // Both kinds of Bingo, drawing numbers or drawing fields.
        QTest::addColumn<bool>("numbers");
        QTest::newRow("numbers") << true;
        QTest::newRow("fields") << false;
    }
    void theBingoOfferFiltersEntries()
    {
        QFETCH(bool, numbers);
        // Kind 1 draws numbers, 2 fields; fill 1 and game type 4 as the host's Bingo game sets
        // them.
        SetBingoKind(numbers ? 1 : 2);
        SetBingoFill(1);
        FormGO->SetGameType(4);
        startHostedGame(1, true);
        const QPoint a = OpenCell(1);
        const QPoint b = OpenCell(2);
        const int da = SolutionDigit(a.x(), a.y());
        const int db = SolutionDigit(b.x(), b.y());
        // The host's offer, as every machine receives it.
        TBingoList &list = FormBingo->BingoList;
        list.Entries[0] = BingoEntry{a.x(), a.y(), da, BingoKindOffered};
        list.Entries[1] = BingoEntry{b.x(), b.y(), db, BingoKindOffered};
        for (int i = 2; i < kBingoSlots; ++i)
            list.Entries[i] = BingoEntry{};
        list.EntryCount = 2;
        list.OfferValues = QString::number(da) + QString::number(db);
        NETZ->SendBingo();
        const TTelegram offer = log->OfKind(akBingo)[0];
        // x of the offer is 1 for numbers, 0 for fields.
        QCOMPARE(offer.x, numbers ? 1 : 0);
        // The text is the values, then the columns, then the rows, one character each; e.g. cells
        // (2,1) with 4 and (5,3) with 7 give "472513".
        QCOMPARE(offer.Text(), QString("%1%2%3%4%5%6").arg(da).arg(db).arg(a.x()).arg(b.x()).arg(a.y()).arg(b.y()));
        QCOMPARE(list.OfferX, QString("%1%2").arg(a.x()).arg(b.x()));
        QCOMPARE(list.OfferY, QString("%1%2").arg(a.y()).arg(b.y()));
        QCOMPARE(FormBingo->DrawNumbers, numbers);
        // Both offered cells carry the Bingo mark.
        QCOMPARE(Form1->Cells[a.x()][a.y()].BingoMark, uint8_t(1));
        QCOMPARE(Form1->Cells[b.x()][b.y()].BingoMark, uint8_t(1));

        // Outside the offer nothing happens at all.
        const QPoint c = OpenCell(3);
        const int dc = SolutionDigit(c.x(), c.y());
        // In fields mode the right digit of cell 3 is outside because the cell is not offered; in
        // numbers mode the lowest digit that is neither offered value is taken, e.g. 3 when 1 and
        // 2 are offered.
        int outside = dc;
        if (numbers)
            for (outside = 1; outside == da || outside == db; ++outside) {
            }
        log->All.clear();
        entryOf(1, c.x(), c.y(), outside);
        // An entry outside the offer is not judged: nothing sent, nothing found.
        QVERIFY(log->All.empty());
        QCOMPARE(Form1->Players[1].Found, 0);
        QVERIFY(hasTraceLine("Bingo ist an, gesucht wird"));

        // A right entry refills the offer at once; the found cell is not in it.
        log->All.clear();
        // A right entry into the offered cell a.
        entryOf(1, a.x(), a.y(), da);
        QCOMPARE(Form1->Players[1].Found, 1);
        // The host draws a new offer at once, one Bingo telegram with a non-empty text.
        QVERIFY(hasTraceLine("Erzeuge Bingo nach Eingabe"));
        QCOMPARE(log->Count(akBingo), 1);
        const TTelegram next = log->OfKind(akBingo)[0];
        QVERIFY(!next.Text().isEmpty());
        // OfferX and OfferY hold one character per cell, so the found cell must not stand at any
        // common position in them.
        for (int i = 0; i < list.OfferX.size(); ++i)
            QVERIFY(list.OfferX[i] != QChar('0' + a.x()) || list.OfferY[i] != QChar('0' + a.y()));

        // A new offer takes the marks of the old one away.
        NETZ->Tel = TTelegram();
        NETZ->Tel.Aktion = akBingo;
        NETZ->Tel.x = 1;
        NETZ->Tel.Data = 1;
        NETZ->Tel.SetText(QString("%1%2%3").arg(dc).arg(c.x()).arg(c.y()));
        NETZ->OnBingo();
        // The new offer clears cell b's mark from the old one and marks cell c.
        QCOMPARE(Form1->Cells[b.x()][b.y()].BingoMark, uint8_t(0));
        QCOMPARE(Form1->Cells[c.x()][c.y()].BingoMark, uint8_t(1));
        QCOMPARE(list.OfferValues, QString::number(dc));
    }

    // ---- scoring ---------------------------------------------------------------

    void resultsOutOfRangeAreIgnored_data()
    {
        // Counts of 500, 82 and -1 lie off a board of 81 cells; penalties of -3 and the lowest int
        // lie below any status.
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("value");
        QTest::newRow("126 count above the board") << int(akCounts) << 500;
        QTest::newRow("126 count 82") << int(akCounts) << 82;
        QTest::newRow("126 negative count") << int(akCounts) << -1;
        QTest::newRow("116 status -3") << int(akPenalty) << -3;
        QTest::newRow("116 lowest status") << int(akPenalty) << int(INT32_MIN);
    }
    void resultsOutOfRangeAreIgnored()
    {
        startHostedGame(2, false);
        const int freeBefore = Form1->Players[2].FreeCells;
        QFETCH(int, aktion);
        QFETCH(int, value);
        NETZ->Tel = TTelegram();
        NETZ->Tel.Aktion = aktion;
        NETZ->Tel.Gid = 2;
        // x, a and z all get the value, so whichever field the handler reads is off range.
        NETZ->Tel.x = NETZ->Tel.a = NETZ->Tel.z = value;
        if (aktion == akCounts)
            NETZ->OnCounts();
        else
            NETZ->OnPenalty();
        // Nothing changes: free cells, game over, active and wait all as before.
        QCOMPARE(Form1->Players[2].FreeCells, freeBefore);
        QVERIFY(!Form1->Players[2].GameOver);
        QVERIFY(Form1->Players[2].Active);
        QCOMPARE(Form1->Players[2].WaitSeconds, 0);
        // The edges of the ranges are taken.
        NETZ->Tel.x = NETZ->Tel.a = NETZ->Tel.z = aktion == akCounts ? 81 : -2;
        if (aktion == akCounts) {
            NETZ->OnCounts();
            QCOMPARE(Form1->Players[2].FreeCells, 81);
        } else {
            NETZ->OnPenalty();
            QVERIFY(Form1->Players[2].GameOver);
            QVERIFY(!Form1->Players[2].Active);
        }
    }

    // The same checks where the handlers run on the local path: one count or
    // score off the board and the whole telegram changes nothing.
    void countsAndStatsOffTheBoardAreIgnored_data()
    {
        // Each row puts one field of an otherwise sound telegram off range.
        QTest::addColumn<int>("aktion");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("126 wrong count 82") << int(akCounts) << "b" << 82;
        QTest::newRow("126 shared-free count -1") << int(akCounts) << "z" << -1;
        QTest::newRow("111 found 2123") << int(akStats) << "y" << 2123;
        QTest::newRow("111 negative errors") << int(akStats) << "z" << -5;
        QTest::newRow("111 points beyond any board") << int(akStats) << "x" << 5000;
        QTest::newRow("111 bonus beyond any board") << int(akStats) << "a" << 730;
    }
    void countsAndStatsOffTheBoardAreIgnored()
    {
        QFETCH(int, aktion);
        QFETCH(QString, field);
        QFETCH(int, value);
        startHostedGame(2, false);
        // A copy of player 2's record, so every score can be compared after the handler.
        const TPlayerRecord before = Form1->Players[2];
        NETZ->Tel = TTelegram();
        NETZ->Tel.Aktion = aktion;
        NETZ->Tel.Gid = 2;
        // In range but for the one field: a, the count in use, says 3.
        NETZ->Tel.x = 7;
        NETZ->Tel.y = 2;
        NETZ->Tel.z = 1;
        NETZ->Tel.a = 3;
        NETZ->Tel.b = 1;
        // The row's letter indexes "xyzab", so its position picks the field to overwrite, e.g. "z"
        // is index 2.
        int32_t *fields[] = {&NETZ->Tel.x, &NETZ->Tel.y, &NETZ->Tel.z, &NETZ->Tel.a, &NETZ->Tel.b};
        *fields[QStringLiteral("xyzab").indexOf(field)] = value;
        // Counts and statistics go through the same check.
        auto handle = [&] {
            if (aktion == akCounts)
                NETZ->OnCounts();
            else
                NETZ->OnStats();
        };
        handle();
        const TPlayerRecord &r = Form1->Players[2];
        // A single field off range leaves every score of the record untouched, and the host logs
        // the telegram as ignored.
        QCOMPARE(r.FreeCells, before.FreeCells);
        QCOMPARE(r.Points, before.Points);
        QCOMPARE(r.Found, before.Found);
        QCOMPARE(r.Errors, before.Errors);
        QCOMPARE(r.Bonus, before.Bonus);
        QCOMPARE(r.SampleCount, before.SampleCount);
        QVERIFY(hasTraceLine("von Spieler 2 ignoriert"));
        // The field back in range: the telegram is taken.
        *fields[QStringLiteral("xyzab").indexOf(field)] = field == "y" || field == "x" ? 2 : 1;
        handle();
        if (aktion == akCounts) {
            // The counts are taken: 3 free cells from a, or 1 when a was the field restored.
            QCOMPARE(r.FreeCells, 3);
        } else {
            // The statistics are taken: found is y, and one more sample is kept.
            QCOMPARE(r.Found, NETZ->Tel.y);
            QCOMPARE(r.SampleCount, before.SampleCount + 1);
        }
    }

    void penaltyRules_data()
    {
        // errorsBefore is the number of errors so far, last the penalty before this one.
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("errorsBefore");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("penalty");
        QTest::newRow("1 first") << 1 << 0 << 0 << 5;
        QTest::newRow("1 later") << 1 << 3 << 5 << 5;
        QTest::newRow("2 first") << 2 << 0 << 0 << 5;
        // Rating 2 rises by 5 while errors follow each other: 5, 10, 15.
        QTest::newRow("2 second in a row") << 2 << 1 << 5 << 10;
        QTest::newRow("2 third in a row") << 2 << 2 << 10 << 15;
        // A right entry before (last 0) or a logoff (last -2) starts again at 5.
        QTest::newRow("2 after a right entry") << 2 << 2 << 0 << 5;
        QTest::newRow("2 after a logoff") << 2 << 2 << -2 << 5;
        QTest::newRow("3 first") << 3 << 0 << 0 << 10;
        // Rating 3: 10 for the first error, -1, put out, for the second.
        QTest::newRow("3 second") << 3 << 1 << 10 << -1;
        // Rating 4: the first error puts out.
        QTest::newRow("4 first") << 4 << 0 << 0 << -1;
    }
    void penaltyRules()
    {
        QFETCH(int, rating);
        QFETCH(int, errorsBefore);
        QFETCH(int, last);
        QFETCH(int, penalty);
        QCOMPARE(PenaltyForError(rating, errorsBefore, last), penalty);
    }

    void pointRules_data()
    {
        // The points of a game from rating, base, bonus and errors.
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("bonus");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("points");
        // Rating 1 with base 10, bonus 4 and 3 errors gives 31; rating 2 with the same gives 18.
        QTest::newRow("1") << 1 << 10 << 4 << 3 << 31;
        // Never below 0.
        QTest::newRow("1 below 0") << 1 << 0 << 0 << 3 << 0;
        QTest::newRow("2") << 2 << 10 << 4 << 3 << 18;
        // Rating 3: one error still scores 11, two score 0.
        QTest::newRow("3 one error") << 3 << 10 << 4 << 1 << 11;
        QTest::newRow("3 two errors") << 3 << 10 << 4 << 2 << 0;
        // Rating 4: clean gives base plus bonus, 14; any error 0.
        QTest::newRow("4 clean") << 4 << 10 << 4 << 0 << 14;
        QTest::newRow("4 one error") << 4 << 10 << 4 << 1 << 0;
    }
    void pointRules()
    {
        QFETCH(int, rating);
        QFETCH(int, base);
        QFETCH(int, bonus);
        QFETCH(int, errors);
        QFETCH(int, points);
        QCOMPARE(PointsForGame(rating, base, bonus, errors), points);
    }

    void unusedMarksEarnTheBonus()
    {
        // With the first argument true, 4, 1 and 5 give 15; false gives 0, and 2, 3 and 5 give 0.
        QCOMPARE(MarkBonusPoints(true, 4, 1, 5), 15);
        QCOMPARE(MarkBonusPoints(false, 4, 1, 5), 0);
        QCOMPARE(MarkBonusPoints(true, 2, 3, 5), 0);

        // Rating 4, judged at once, own board, with the two further options set to 4 and true.
        SetGameOptions(4, true, true, 4, true);
        QVERIFY(StartSingleGame(PuzzleWithOpenCells(5)));
        log->All.clear();
        // Two marks used are sent in x of the used-marks telegram.
        Form1->Players[1].UsedMarks = 2;
        NETZ->SendUsedMarks();
        QCOMPARE(log->OfKind(akUsedMarks)[0].x, 2);
        // Five right entries end the game.
        for (int i = 1; i <= 5; ++i)
            enter(1, i, true);
        QVERIFY(!Form1->GameRunning);
        // The bonus is 10, and the points 15 are 5 cells plus that bonus.
        QCOMPARE(Form1->Players[1].Bonus, 10);
        QCOMPARE(Form1->Players[1].Points, 15);
        QCOMPARE(Form1->EndPlayerRows[1].BonusLabel->text(), QString("10"));
    }

    void theScoreCountsTheBoard_data()
    {
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("ghost");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("free");
        // Layer 1 holds: cell 1 right, cell 2 wrong (both the player's);
        // cell 3 claimed by player 2 on layer 0; cells 4 and 5 open.
        QTest::newRow("at once, own board") << true << true << false << 1 << 0 << 3;
        QTest::newRow("at once, shared board") << true << false << false << 0 << 0 << 4;
        QTest::newRow("at once, ghost game") << true << true << true << 1 << 0 << 2;
        QTest::newRow("at the end") << false << true << false << 1 << 1 << 3;
    }
    void theScoreCountsTheBoard()
    {
        QFETCH(bool, immediate);
        QFETCH(bool, own);
        QFETCH(bool, ghost);
        QFETCH(int, found);
        QFETCH(int, errors);
        QFETCH(int, free);
        // A board built by hand: layers 0 and 1 hold the solution digit in every cell, with the
        // puzzle's upper-case cells as givens.
        TBoards boards;
        const QString puzzle = PuzzleWithOpenCells(5);
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x) {
                // The puzzle string is read row by row, e.g. x 3, y 2 is index 11.
                const QChar c = puzzle[(y - 1) * 9 + x - 1];
                boards[0][x][y] = TGridEntry{SolutionDigit(x, y), c.isUpper() ? -1 : 0, 0, 0};
                boards[1][x][y] = boards[0][x][y];
            }
        // The entry of open cell i on a given layer, by reference so the lines below change the
        // board.
        auto at = [&](int layer, int i) -> TGridEntry & { return boards[layer][OpenCell(i).x()][OpenCell(i).y()]; };
        at(1, 1).State = 1;
        at(1, 2).State = 1;
        at(1, 2).Value = WrongDigit(OpenCell(2).x(), OpenCell(2).y());
        at(0, 3).State = 2;
        // Scored for player 1; e.g. at once on an own board cell 1 is found, and 3 cells count as
        // free.
        const TCellCount n = CountScoredCells(boards, 1, immediate, own, ghost);
        QCOMPARE(n.Found, found);
        QCOMPARE(n.Errors, errors);
        QCOMPARE(n.Free, free);
    }

    // ---- over loopback ------------------------------------------------------------------

    void anEntryOfASecondMachine()
    {
        TLoopbackPeer peer;
        QVERIFY(peer.Bind(QStringLiteral("127.0.0.2"), port));
        startHostedGame(2, false);
        // The listener must be on for the peer's telegrams to arrive.
        QVERIFY(NETZ->SetListenerActive(true));
        // The send timer ticks every millisecond so the host's queues go out while runUntil waits.
        NETZ->SendTimer->start(1);
        const QPoint a = OpenCell(1);
        const QPoint b = OpenCell(2);
        TTelegram entry;
        entry.Aktion = akEntry;
        entry.Gid = 2;
        entry.x = a.x();
        entry.y = a.y();
        entry.z = SolutionDigit(a.x(), a.y());
        peer.SendToHost(entry);
        // The statistics come last, so waiting for them waits for the whole reply.
        QVERIFY(runUntil([&] { return peer.Has(akStats); }, 5000));
        // Exactly three: counts with 4 free, the cell result with the digit and a 0, the
        // statistics with 1 found.
        QCOMPARE(int(peer.Received.size()), 3);
        QCOMPARE(peer.Received[0].Tel.Aktion, int(akCounts));
        QCOMPARE(peer.Received[0].Tel.Gid, 2);
        QCOMPARE(peer.Received[0].Tel.a, 4);
        QCOMPARE(peer.Received[1].Tel.Aktion, int(akCellResult));
        QCOMPARE(peer.Received[1].Tel.Gid, 2);
        QCOMPARE(peer.Received[1].Tel.z, entry.z);
        QCOMPARE(peer.Received[1].Tel.a, 0);
        QCOMPARE(peer.Received[2].Tel.Aktion, int(akStats));
        QCOMPARE(peer.Received[2].Tel.y, 1);
        // The host's own screen is not told of another player's own board.
        QCOMPARE(Form1->Cells[a.x()][a.y()].ShowMarks, uint8_t(1));

        peer.Received.clear();
        entry.x = b.x();
        entry.y = b.y();
        // Now a wrong digit into cell 2.
        entry.z = WrongDigit(b.x(), b.y());
        peer.SendToHost(entry);
        QVERIFY(runUntil([&] { return peer.Has(akStats); }, 5000));
        QList<int> got;
        for (const TLoopbackPeer::TReceived &r : peer.Received)
            got << r.Tel.Aktion;
        // The same sequence as for a wrong entry on the local path: stored, put back, blink,
        // penalty, statistics.
        QCOMPARE(got, QList<int>({akCounts, akCounts, akBlink, akPenalty, akStats}));
        const TTelegram penalty = peer.OfKind(akPenalty)[0];
        QCOMPARE(penalty.Gid, 2);
        // The penalty carries 5 seconds in x and 1 in y.
        QCOMPARE(penalty.x, 5);
        QCOMPARE(penalty.y, 1);
        QCOMPARE(peer.OfKind(akBlink)[0].z, entry.z);
        QCOMPARE(Form1->Players[2].Found, 1);
        QCOMPARE(Form1->Players[2].Errors, 1);
        QCOMPARE(Form1->Players[2].Penalty, 5);
        // Both queues must empty, each telegram acknowledged, before the host's own copies are
        // checked.
        QVERIFY(runUntil([] { return NETZ->QueuedCount(1) + NETZ->QueuedCount(2) == 0; }, 5000));
        // The host saw its own copies: the blink of player 2's digit.
        QCOMPARE(Form1->Cells[b.x()][b.y()].BlinkTicks, 6);
    }

    // The host puts itself out with a wrong digit, the second machine plays
    // the board to its end: the host's end table gives every player the
    // free cells the second machine was told, its own row included.
    void theHostPutOutCountsAsTheOthersSeeIt()
    {
        TLoopbackPeer peer;
        QVERIFY(peer.Bind(QStringLiteral("127.0.0.2"), port));
        // Rating 4: the host's first wrong digit puts it out.
        SetGameOptions(4, true, true);
        startHostedGame(2, false);
        QVERIFY(NETZ->SetListenerActive(true));
        NETZ->SendTimer->start(1);
        const QPoint c = OpenCell(1);
        // The host's own entry through its board input.
        NETZ->EnterNumber(c.x(), c.y(), WrongDigit(c.x(), c.y()));
        // The host's own result comes back to it over the wire.
        QVERIFY(runUntil([&] { return Form1->Cells[c.x()][c.y()].DigitColor == 255; }, 5000));
        QVERIFY(Form1->Players[1].GameOver);
        // Shown, not kept: the host's layer keeps the cell open, and the game runs on for player
        // 2.
        QCOMPARE(Form1->Boards[1][c.x()][c.y()].State, 0);
        QVERIFY(Form1->GameRunning);

        // Player 2 enters all five cells right, which ends the game.
        for (int i = 1; i <= 5; ++i) {
            TTelegram entry;
            entry.Aktion = akEntry;
            entry.Gid = 2;
            entry.x = OpenCell(i).x();
            entry.y = OpenCell(i).y();
            entry.z = SolutionDigit(entry.x, entry.y);
            peer.SendToHost(entry);
        }
        QVERIFY(runUntil([&] { return peer.Has(akEndOfGame); }, 5000));
        // The end screen can come after the end telegram reaches the peer, so it has its own wait.
        QVERIFY(runUntil([] { return FormSpielEnde->isVisible(); }, 5000));
        // Index 0 is unused; -1 means no counts telegram for that player reached the peer.
        int seen[3] = {-1, -1, -1};
        // The last counts telegram for each player wins: the host 5 free, player 2 0.
        for (const TTelegram &t : peer.OfKind(akCounts))
            if (t.Gid == 1 || t.Gid == 2)
                seen[t.Gid] = t.a;
        QCOMPARE(seen[1], 5);
        QCOMPARE(seen[2], 0);
        // The host's record and end table show the same free cells the peer was told, the host's
        // own row included.
        for (int p = 1; p <= 2; ++p) {
            QCOMPARE(Form1->Players[p].FreeCells, seen[p]);
            QCOMPARE(Form1->EndPlayerRows[p].FreeLabel->text(), QString::number(seen[p]));
        }
        QCOMPARE(Form1->EndPlayerRows[1].FoundLabel->text(), QString("0"));
        QCOMPARE(Form1->EndPlayerRows[2].FoundLabel->text(), QString("5"));
        // Nothing is left unacknowledged when the test ends.
        QVERIFY(runUntil([] { return NETZ->QueuedCount(1) + NETZ->QueuedCount(2) == 0; }, 5000));
    }
};

QTEST_MAIN(TstJudging)
#include "tst_judging.moc"

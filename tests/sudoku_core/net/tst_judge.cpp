// The host's judging without windows: one entry against boards set up by
// hand, with the verdict, the cell it leaves, the counts the players are
// told, the score steps and the end of the game; the end-of-game rule alone;
// and the count of a layer.
#include "net/UNETZ_Judge.h"

#include <QtTest>

namespace {
// A valid solution: the digit of (x, y).
int solutionAt(int x, int y)
{
    // Rows shift by 3 and every third row by one more, a pattern that keeps rows, columns and
    // boxes valid; e.g. (1, 1) gives 1, (9, 1) gives 9, (1, 4) gives (9 + 1 + 0) % 9 + 1 = 2.
    return ((y - 1) * 3 + (y - 1) / 3 + (x - 1)) % 9 + 1;
}

int wrongAt(int x, int y)
{
    // The next digit, wrapping 9 to 1, so it always lies in 1..9 and never equals the solution;
    // e.g. wrongAt(1, 1) is 2.
    return solutionAt(x, y) % 9 + 1;
}

// Every cell given but the first `open` cells of row 1; the player layers
// start as copies of the reference layer, as the start of a game leaves them.
TBoards boardsWithOpen(int open)
{
    // Every cell on layer 0 holds its solution digit, the open ones too, so an open cell's value
    // alone does not tell whether it was found; State does: 0 open, -1 given.
    TBoards b;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            TGridEntry &c = b[0][x][y];
            c.Value = solutionAt(x, y);
            c.State = y == 1 && x <= open ? 0 : -1;
        }
    // Copying only after layer 0 is complete gives each player layer the same givens and open
    // cells.
    for (int k = 1; k <= 8; ++k)
        b[k] = b[0];
    return b;
}

// Cells set before the entry, "layer x y state" separated by ';'; a state
// other than 0 and -1 also takes the digit: "W" wrong, else right.
void applySetup(TBoards &b, const QString &setup)
{
    // E.g. "2 1 1 2;2 2 1 2 W" marks on layer 2 cell (1, 1) found right and cell (2, 1) found with
    // a wrong digit; without W the value stays the solution boardsWithOpen put there. In the rows
    // a found cell's state is the finder's number, matching the R/2 a right entry by player 2 is
    // expected to leave.
    for (const QString &item : setup.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = item.split(u' ', Qt::SkipEmptyParts);
        const int layer = f[0].toInt();
        const int x = f[1].toInt();
        const int y = f[2].toInt();
        TGridEntry &c = b[layer][x][y];
        c.State = f[3].toInt();
        if (f.size() > 4 && f[4] == QLatin1String("W"))
            c.Value = wrongAt(x, y);
    }
}

// "numbers:<values>" or "fields:<columns>/<rows>".
TBingoOffer offerOf(const QString &text)
{
    TBingoOffer o;
    // An empty text gives a default offer with Known unset, which is what a game without Bingo
    // passes.
    if (text.isEmpty())
        return o;
    o.Known = true;
    // section(':', 1) keeps everything after the first colon: "fields:31/11" gives "31/11", split
    // at '/' into the columns "31" and the rows "11".
    const QString body = text.section(u':', 1);
    if (text.startsWith(QLatin1String("numbers"))) {
        o.Numbers = true;
        o.Values = body;
    } else {
        o.X = body.section(u'/', 0, 0);
        o.Y = body.section(u'/', 1, 1);
    }
    return o;
}

QString countText(const TLayerCount &n)
{
    return QStringLiteral("%1/%2/%3").arg(n.Free).arg(n.FreeAll).arg(n.Differing);
}

const char *verdictName(TEntryVerdict v)
{
    switch (v) {
    case TEntryVerdict::OutOfRange:
        return "OutOfRange";
    case TEntryVerdict::NotOffered:
        return "NotOffered";
    case TEntryVerdict::Claimed:
        return "Claimed";
    case TEntryVerdict::Given:
        return "Given";
    case TEntryVerdict::AlreadyFound:
        return "AlreadyFound";
    case TEntryVerdict::Stored:
        return "Stored";
    case TEntryVerdict::WrongSolution:
        return "WrongSolution";
    case TEntryVerdict::Solved:
        return "Solved";
    case TEntryVerdict::Right:
        return "Right";
    case TEntryVerdict::Wrong:
        return "Wrong";
    case TEntryVerdict::Out:
        return "Out";
    }
    // Reached only for a value outside the listed enumerators, so an unnamed verdict shows as "?"
    // and fails its row.
    return "?";
}

// "active" slots in, each "GameOver" marked by a trailing x: "1 2x 3".
void slotsOf(const QString &text, TJudgeSlot players[9])
{
    // All nine slots are reset first, so a slot not named stays inactive and every player starts
    // with default errors and penalty.
    for (int q = 0; q <= 8; ++q)
        players[q] = TJudgeSlot();
    for (const QString &item : text.split(u' ', Qt::SkipEmptyParts)) {
        // Only the first character is read, so player numbers are single digits and "2x" is player
        // 2 marked out.
        const int q = item.left(1).toInt();
        players[q].Active = true;
        players[q].GameOver = item.endsWith(u'x');
    }
}
} // namespace

class TstJudge : public QObject {
    Q_OBJECT

private slots:
    void judgesAnEntry_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("ghost");
        QTest::addColumn<QString>("bingo");
        QTest::addColumn<int>("open");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("players");
        QTest::addColumn<int>("errors");      // the player's before the entry
        QTest::addColumn<int>("lastPenalty"); // the player's before the entry
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("digit"); // R(ight), W(rong) or a number
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("bingoTaken");
        QTest::addColumn<QString>("cell");    // value (R, W, 0) / state of the player's cell after
        QTest::addColumn<QString>("entered"); // free/freeAll/differing
        QTest::addColumn<QString>("reopened");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<int>("penalty");
        QTest::addColumn<int>("errorStep");
        QTest::addColumn<int>("foundStep");
        QTest::addColumn<bool>("over");

        // "0/0/0" stands for a count that is not reported, as in rejected entries and right ones
        // that reopen nothing.
        const QString none = QStringLiteral("0/0/0");
        // Evaluation at once, own boards.
        QTest::newRow("right entry") << 1 << true << true << false << "" << 3 << ""
                                     << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
                                     << "Right" << false << "R/2"
                                     << "2/0/0" << none << none << 0 << 0 << 1 << false;
        // Cell (2, 1) is already found on layer 2, so the right entry leaves no free cell and ends
        // the game.
        QTest::newRow("right last cell ends") << 1 << true << true << false << "" << 2 << "2 2 1 2"
                                              << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
                                              << "Right" << false << "R/2"
                                              << "0/0/0" << none << none << 0 << 0 << 1 << true;
        // A wrong entry is told twice: Entered shows the cell taken with a differing digit
        // (2/0/1), Reopened the cell free again (3/0/0); the cell stays open with the right digit,
        // and at rating 1 the penalty is 5 whatever the earlier errors and penalty.
        QTest::newRow("rating 1 wrong") << 1 << true << true << false << "" << 3 << ""
                                        << "1 2" << 0 << 0 << 2 << 1 << 1 << "W"
                                        << "Wrong" << false << "R/0"
                                        << "2/0/1"
                                        << "3/0/0" << none << 5 << 1 << 0 << false;
        QTest::newRow("rating 1 later wrong") << 1 << true << true << false << "" << 3 << ""
                                              << "1 2" << 4 << 5 << 2 << 1 << 1 << "W"
                                              << "Wrong" << false << "R/0"
                                              << "2/0/1"
                                              << "3/0/0" << none << 5 << 1 << 0 << false;
        // At rating 2 the penalty rises by 5 on the last one, 10 becoming 15; after a right entry
        // left the last penalty at 0 it is 5 again.
        QTest::newRow("rating 2 rises") << 2 << true << true << false << "" << 3 << ""
                                        << "1 2" << 2 << 10 << 2 << 1 << 1 << "W"
                                        << "Wrong" << false << "R/0"
                                        << "2/0/1"
                                        << "3/0/0" << none << 15 << 1 << 0 << false;
        QTest::newRow("rating 2 after a right one") << 2 << true << true << false << "" << 3 << ""
                                                    << "1 2" << 2 << 0 << 2 << 1 << 1 << "W"
                                                    << "Wrong" << false << "R/0"
                                                    << "2/0/1"
                                                    << "3/0/0" << none << 5 << 1 << 0 << false;
        // At rating 3 a first wrong entry costs 10, the second puts the player out, shown by a
        // penalty of -1.
        QTest::newRow("rating 3 first wrong") << 3 << true << true << false << "" << 3 << ""
                                              << "1 2" << 0 << 0 << 2 << 1 << 1 << "W"
                                              << "Wrong" << false << "R/0"
                                              << "2/0/1"
                                              << "3/0/0" << none << 10 << 1 << 0 << false;
        // The wrong digit stays shown in an open cell: never found, still free.
        QTest::newRow("rating 3 second wrong puts out") << 3 << true << true << false << "" << 3 << ""
                                                        << "1 2" << 1 << 10 << 2 << 1 << 1 << "W"
                                                        << "Out" << false << "W/0"
                                                        << "2/0/1"
                                                        << "3/0/0" << none << -1 << 1 << 0 << false;
        // At rating 4 one wrong entry puts the player out; with player 1 already out nobody is
        // left, so the game is over.
        QTest::newRow("rating 4 out, the last player in ends") << 4 << true << true << false << "" << 3 << ""
                                                               << "1x 2" << 0 << 0 << 2 << 1 << 1 << "W"
                                                               << "Out" << false << "W/0"
                                                               << "2/0/1"
                                                               << "3/0/0" << none << -1 << 1 << 0 << true;
        // Rejected entries give back an empty cell (0/0), no counts and no steps; a cell already
        // found on the player's layer is AlreadyFound.
        QTest::newRow("found cell told again")
            << 1 << true << true << false << "" << 3 << "2 1 1 2"
            << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
            << "AlreadyFound" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;
        QTest::newRow("given") << 1 << true << true << false << "" << 3 << ""
                               << "1 2" << 0 << 0 << 2 << 5 << 5 << "R"
                               << "Given" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;
        // Layer 2 has (1, 1) given while layer 0 leaves it open, and the verdict is Given, so the
        // player's own layer decides.
        QTest::newRow("given on the player's layer only")
            << 1 << true << true << false << "" << 3 << "2 1 1 -1"
            << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
            << "Given" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;
        QTest::newRow("digit out of range")
            << 1 << true << true << false << "" << 3 << ""
            << "1 2" << 0 << 0 << 2 << 1 << 1 << "0"
            << "OutOfRange" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;
        // Player numbers run 1..8, so 9 is OutOfRange.
        QTest::newRow("player out of range")
            << 1 << true << true << false << "" << 3 << ""
            << "1 2" << 0 << 0 << 9 << 1 << 1 << "R"
            << "OutOfRange" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;

        // A shared board: the counted layer is 0, a right entry claims it.
        QTest::newRow("shared right claims") << 1 << true << false << false << "" << 3 << ""
                                             << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
                                             << "Right" << false << "R/2"
                                             << "3/0/0" << none << "2/0/0" << 0 << 0 << 1 << false;
        // A cell claimed on layer 0 and a given cell are both Claimed on a shared board, not
        // Given.
        QTest::newRow("shared claimed cell")
            << 1 << true << false << false << "" << 3 << "0 1 1 1"
            << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
            << "Claimed" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;
        QTest::newRow("shared given") << 1 << true << false << false << "" << 3 << ""
                                      << "1 2" << 0 << 0 << 2 << 5 << 5 << "R"
                                      << "Claimed" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;
        // A shared wrong entry leaves layer 0 unchanged, so Entered and Reopened both read 3/0/0,
        // with no differing cell unlike the own-board rows; the penalty is as at rating 1.
        QTest::newRow("shared wrong") << 1 << true << false << false << "" << 3 << ""
                                      << "1 2" << 0 << 0 << 2 << 1 << 1 << "W"
                                      << "Wrong" << false << "R/0"
                                      << "3/0/0"
                                      << "3/0/0" << none << 5 << 1 << 0 << false;
        // Player 1 has claimed (2, 1), so player 2's claim of (1, 1) leaves layer 0 with no free
        // cell and ends the game.
        QTest::newRow("shared last claim ends") << 1 << true << false << false << "" << 2 << "0 2 1 1"
                                                << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
                                                << "Right" << false << "R/2"
                                                << "1/0/0" << none << "0/0/0" << 0 << 0 << 1 << true;

        // Evaluation at the end.
        QTest::newRow("end: stored") << 1 << false << true << false << "" << 3 << ""
                                     << "1 2" << 0 << 0 << 2 << 1 << 1 << "W"
                                     << "Stored" << false << "W/2"
                                     << "2/0/1" << none << none << 0 << 0 << 0 << false;
        // Filling the last free cell checks the whole layer: one wrong digit makes it
        // WrongSolution, none makes it Solved; in neither case is End.Over set.
        QTest::newRow("end: full and wrong") << 1 << false << true << false << "" << 2 << "2 2 1 2 W"
                                             << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
                                             << "WrongSolution" << false << "R/2"
                                             << "0/0/1" << none << none << 0 << 0 << 0 << false;
        QTest::newRow("end: full and right") << 1 << false << true << false << "" << 2 << "2 2 1 2"
                                             << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
                                             << "Solved" << false << "R/2"
                                             << "0/0/0" << none << none << 0 << 0 << 0 << false;
        // Without evaluation at once the Bingo offer filters nothing.
        QTest::newRow("end: no Bingo filter") << 1 << false << true << false << "numbers:9" << 3 << ""
                                              << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
                                              << "Stored" << false << "R/2"
                                              << "2/0/0" << none << none << 0 << 0 << 0 << false;

        // Bingo with evaluation at once.
        QTest::newRow("bingo number offered") << 1 << true << true << false << "numbers:12" << 3 << ""
                                              << "1 2" << 0 << 0 << 2 << 1 << 1 << "1"
                                              << "Right" << true << "R/2"
                                              << "2/0/0" << none << none << 0 << 0 << 1 << false;
        QTest::newRow("bingo number not offered")
            << 1 << true << true << false << "numbers:23" << 3 << ""
            << "1 2" << 0 << 0 << 2 << 1 << 1 << "1"
            << "NotOffered" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;
        // A field offer is taken even when the digit entered is wrong; "fields:2/1" does not cover
        // (1, 1), so the entry there is NotOffered.
        QTest::newRow("bingo field offered, wrong digit") << 1 << true << true << false << "fields:31/11" << 3 << ""
                                                          << "1 2" << 0 << 0 << 2 << 1 << 1 << "W"
                                                          << "Wrong" << true << "R/0"
                                                          << "2/0/1"
                                                          << "3/0/0" << none << 5 << 1 << 0 << false;
        QTest::newRow("bingo field not offered")
            << 1 << true << true << false << "fields:2/1" << 3 << ""
            << "1 2" << 0 << 0 << 2 << 1 << 1 << "R"
            << "NotOffered" << false << "0/0" << none << none << none << 0 << 0 << 0 << false;
        // The offer passes before the cell is looked at.
        QTest::newRow("bingo offered, cell found before")
            << 1 << true << true << false << "numbers:1" << 3 << "2 1 1 2"
            << "1 2" << 0 << 0 << 2 << 1 << 1 << "1"
            << "AlreadyFound" << true << "0/0" << none << none << none << 0 << 0 << 0 << false;

        // A ghost game counts the cells free on every layer.
        QTest::newRow("ghost: free on other layers") << 1 << true << true << true << "" << 2 << "3 2 1 3"
                                                     << "1 2 3" << 0 << 0 << 2 << 1 << 1 << "R"
                                                     << "Right" << false << "R/2"
                                                     << "1/0/0" << none << none << 0 << 0 << 1 << true;
        // With three open cells (3, 1) stays free everywhere, FreeAll 1, and the game goes on.
        QTest::newRow("ghost: one cell left") << 1 << true << true << true << "" << 3 << "3 2 1 3"
                                              << "1 2 3" << 0 << 0 << 2 << 1 << 1 << "R"
                                              << "Right" << false << "R/2"
                                              << "2/1/0" << none << none << 0 << 0 << 1 << false;
    }

    void judgesAnEntry()
    {
        QFETCH(int, rating);
        QFETCH(bool, immediate);
        QFETCH(bool, own);
        QFETCH(bool, ghost);
        QFETCH(QString, bingo);
        QFETCH(int, open);
        QFETCH(QString, setup);
        QFETCH(QString, players);
        QFETCH(int, errors);
        QFETCH(int, lastPenalty);
        QFETCH(int, p);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, digit);

        TBoards boards = boardsWithOpen(open);
        applySetup(boards, setup);
        // The copy lets the memcmp below prove that JudgeEntry wrote nothing into the boards.
        const TBoards before = boards;
        TJudgeRules rules;
        rules.Rating = rating;
        rules.Immediate = immediate;
        rules.OwnBoard = own;
        rules.Ghost = ghost;
        // Bingo is on exactly when the row gives an offer text.
        rules.Bingo = !bingo.isEmpty();
        rules.Offer = offerOf(bingo);
        TJudgeSlot table[9];
        slotsOf(players, table);
        // Only slots 1..8 are written; p = 9 in the out-of-range row would index past the
        // nine-slot table.
        if (p >= 1 && p <= 8) {
            table[p].Errors = errors;
            table[p].Penalty = lastPenalty;
        }
        const int z = digit == QLatin1String("R")   ? solutionAt(x, y)
                      : digit == QLatin1String("W") ? wrongAt(x, y)
                                                    : digit.toInt();

        // The entry is column x, row y, digit z and player p.
        const TJudgement j = JudgeEntry(boards, {x, y, z, p}, rules, table);

        QTEST(QString::fromLatin1(verdictName(j.Verdict)), "verdict");
        QTEST(j.BingoTaken, "bingoTaken");
        // The returned cell is mapped back to R, W or 0 so rows need not spell digits; any other
        // value shows as its number.
        const QString value = j.Cell.Value == 0                  ? QStringLiteral("0")
                              : j.Cell.Value == solutionAt(x, y) ? QStringLiteral("R")
                              : j.Cell.Value == wrongAt(x, y)    ? QStringLiteral("W")
                                                                 : QString::number(j.Cell.Value);
        const QString cell = value + u'/' + QString::number(j.Cell.State);
        QTEST(cell, "cell");
        QTEST(countText(j.Entered), "entered");
        QTEST(countText(j.Reopened), "reopened");
        QTEST(countText(j.Claim), "claim");
        QTEST(j.Penalty, "penalty");
        QTEST(j.ErrorStep, "errorStep");
        QTEST(j.FoundStep, "foundStep");
        QTEST(j.End.Over, "over");
        // ClaimShared is expected exactly for a right entry on a shared board.
        QCOMPARE(j.ClaimShared, j.Verdict == TEntryVerdict::Right && !own);
        // The judging leaves the boards to the caller.
        QVERIFY(memcmp(&before, &boards, sizeof boards) == 0);
    }

    void stampsTheFirstFinderInAGhostGame_data()
    {
        QTest::addColumn<bool>("ghost");
        QTest::addColumn<int>("firstFinder");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("stamp");
        // The stamp goes to player 2 whenever the first finder on layer 0 differs from 2, whether
        // none (0) or player 3; a wrong entry or a game without ghosts stamps nothing.
        QTest::newRow("ghost, new finder") << true << 0 << true << true;
        QTest::newRow("ghost, same finder") << true << 2 << true << false;
        QTest::newRow("ghost, other finder") << true << 3 << true << true;
        QTest::newRow("ghost, wrong") << true << 0 << false << false;
        QTest::newRow("no ghost") << false << 0 << true << false;
    }

    void stampsTheFirstFinderInAGhostGame()
    {
        QFETCH(bool, ghost);
        QFETCH(int, firstFinder);
        QFETCH(bool, right);
        TBoards boards = boardsWithOpen(3);
        // FirstFinder is kept on layer 0, the reference layer.
        boards[0][1][1].FirstFinder = firstFinder;
        TJudgeRules rules;
        rules.OwnBoard = true;
        rules.Ghost = ghost;
        TJudgeSlot table[9];
        slotsOf(QStringLiteral("1 2"), table);
        const TJudgement j = JudgeEntry(boards, {1, 1, right ? solutionAt(1, 1) : wrongAt(1, 1), 2}, rules, table);
        QTEST(j.StampFirstFinder, "stamp");
    }

    void aRightBingoEntryDrawsAgain_data()
    {
        QTest::addColumn<bool>("bingo");
        QTest::addColumn<bool>("offerKnown");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("draw");
        // A right entry under Bingo draws again even with no offer known, as Offer stays default
        // without a window; wrong entries and games without Bingo draw nothing.
        QTest::newRow("right") << true << true << true << true;
        QTest::newRow("right, no Bingo window") << true << false << true << true;
        QTest::newRow("wrong") << true << true << false << false;
        QTest::newRow("no Bingo") << false << false << true << false;
    }

    void aRightBingoEntryDrawsAgain()
    {
        QFETCH(bool, bingo);
        QFETCH(bool, offerKnown);
        QFETCH(bool, right);
        TJudgeRules rules;
        rules.OwnBoard = true;
        rules.Bingo = bingo;
        if (offerKnown)
            rules.Offer = offerOf(QStringLiteral("fields:1/1"));
        TJudgeSlot table[9];
        slotsOf(QStringLiteral("1"), table);
        const TJudgement j =
            JudgeEntry(boardsWithOpen(3), {1, 1, right ? solutionAt(1, 1) : wrongAt(1, 1), 1}, rules, table);
        QTEST(j.DrawBingo, "draw");
    }

    void theEndOfAGame_data()
    {
        QTest::addColumn<int>("free"); // -1: no layer counted
        QTest::addColumn<int>("freeAll");
        QTest::addColumn<bool>("ghost");
        QTest::addColumn<QString>("players");
        QTest::addColumn<int>("tournament"); // 0 none, 1 plays to the end, 2 ends early
        QTest::addColumn<int>("freeLeft");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("lastOfTournament");
        QTest::addColumn<bool>("endedEarly");
        QTest::addColumn<bool>("over");

        // FreeLeft is Free in a normal game and FreeAll in a ghost game, 0 when nothing is
        // counted; the game is over when it reaches 0 with a layer counted, or when no player is
        // left.
        QTest::newRow("cells left") << 3 << 0 << false << "1 2" << 0 << 3 << 2 << 2 << false << false << false;
        QTest::newRow("no cell left") << 0 << 5 << false << "1 2" << 0 << 0 << 2 << 2 << false << false << true;
        // Last is the highest-numbered player still in, in every row, and 0 when nobody is.
        QTest::newRow("nobody left") << 3 << 0 << false << "1x 2x" << 0 << 3 << 0 << 0 << false << false << true;
        // Without a count the cells cannot end the game, so one player left plays on.
        QTest::newRow("not counted, one left")
            << -1 << 0 << false << "1 2x" << 0 << 0 << 1 << 1 << false << false << false;
        QTest::newRow("ghost counts cells free everywhere")
            << 0 << 2 << true << "1 2" << 0 << 2 << 2 << 2 << false << false << false;
        QTest::newRow("ghost, none free everywhere")
            << 4 << 0 << true << "1 2" << 0 << 0 << 2 << 2 << false << false << true;
        // In a ghost game one player left ends it even with 2 cells free everywhere.
        QTest::newRow("ghost, player 1 out") << 3 << 2 << true << "1x 2" << 0 << 2 << 1 << 2 << false << false << true;
        // A tournament with one player left sets LastOfTournament; playing to the end keeps the
        // game going, ending early sets EndedEarly and Over.
        QTest::newRow("tournament to the end")
            << 3 << 0 << false << "1 2x 3x" << 1 << 3 << 1 << 1 << true << false << false;
        QTest::newRow("tournament ends early")
            << 3 << 0 << false << "1x 2 3x" << 2 << 3 << 1 << 2 << true << true << true;
        // With two players still in the tournament neither flag is set.
        QTest::newRow("tournament, two left")
            << 3 << 0 << false << "1 2 3x" << 2 << 3 << 2 << 2 << false << false << false;
    }

    void theEndOfAGame()
    {
        QFETCH(int, free);
        QFETCH(int, freeAll);
        QFETCH(bool, ghost);
        QFETCH(QString, players);
        QFETCH(int, tournament);
        TJudgeRules rules;
        rules.Ghost = ghost;
        rules.Tournament = tournament != 0;
        rules.TournamentToTheEnd = tournament == 1;
        TJudgeSlot table[9];
        slotsOf(players, table);
        TLayerCount count;
        count.Free = free;
        count.FreeAll = freeAll;
        // A null count stands for no layer counted, which Counted must report.
        const TGameOverCheck c = CheckGameOverRule(free < 0 ? nullptr : &count, table, rules);
        QCOMPARE(c.Counted, free >= 0);
        QTEST(c.FreeLeft, "freeLeft");
        QTEST(c.PlayersLeft, "left");
        QTEST(c.Last, "last");
        QTEST(c.LastOfTournament, "lastOfTournament");
        QTEST(c.EndedEarly, "endedEarly");
        QTEST(c.Over, "over");
    }

    void countsALayer_data()
    {
        QTest::addColumn<int>("layer");
        QTest::addColumn<bool>("ghost");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("count");
        // Free counts open cells on the layer; FreeAll, filled only in a ghost count, those open
        // on every layer; Differing the cells whose digit is not layer 0's.
        QTest::newRow("fresh layer") << 2 << false << ""
                                     << "4/0/0";
        QTest::newRow("fresh layer, ghost") << 2 << true << ""
                                            << "4/4/0";
        QTest::newRow("entered right and wrong") << 2 << true << "2 1 1 2;2 2 1 2 W"
                                                 << "2/2/1";
        // Player 3's wrong find on layer 3 leaves layer 2 with 4 free but takes (3, 1) out of
        // FreeAll; its digit differs only on layer 3, so Differing stays 0.
        QTest::newRow("another layer's entry") << 2 << true << "3 3 1 3 W"
                                               << "4/3/0";
        // Counting layer 0 of a shared board, a claimed cell is no longer free.
        QTest::newRow("claimed on the shared layer") << 0 << false << "0 1 1 2"
                                                     << "3/0/0";
        // An open cell holding a wrong digit is still free and also counts as differing, the state
        // the Out rows leave behind.
        QTest::newRow("a wrong digit in an open cell") << 2 << false << "2 1 1 0 W"
                                                       << "4/0/1";
    }

    void countsALayer()
    {
        QFETCH(int, layer);
        QFETCH(bool, ghost);
        QFETCH(QString, setup);
        TBoards boards = boardsWithOpen(4);
        applySetup(boards, setup);
        QTEST(countText(CountLayer(boards, layer, ghost)), "count");
    }
};

// A core application without windows, enough for judging.
QTEST_GUILESS_MAIN(TstJudge)
#include "tst_judge.moc"

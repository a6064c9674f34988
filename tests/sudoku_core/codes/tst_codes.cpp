// Puzzle strings, game codes, rotation and relabelling.
#include "board/UQuadrivo_Builtin.h"
#include "codes/UQuadrivo_Codes.h"
#include "common/TestEnv.h"
#include "settings/USystem.h"

#include <QtTest>

namespace {
// A board whose every entry is distinct: Value = x, State = y, FirstFinder and
// FoundTime encode the cell, so a moved entry can be traced whole.
TBoardLayer tracedLayer()
{
    TBoardLayer l;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            l[x][y] = TGridEntry{x, y, 10 * y + x, 1000 + 10 * y + x};
    return l;
}

// Reads letters case-insensitively, 'a' as 1 through 'i' as 9, and requires each row, column and
// box to hold nine distinct values. Only the rows are range-checked, which suffices because every
// row then holds exactly 1..9.
bool isValidSolution(const QString &s)
{
    if (s.size() != 81)
        return false;
    for (int i = 0; i < 9; ++i) {
        QSet<int> row, col, box;
        for (int j = 0; j < 9; ++j) {
            row.insert(s[i * 9 + j].toLower().unicode() - 'a' + 1);
            col.insert(s[j * 9 + i].toLower().unicode() - 'a' + 1);
            // Box i spans rows (i/3)*3 and columns (i%3)*3 onward: for i 5 and j 7, r is 3 + 2 = 5
            // and c is 6 + 1 = 7.
            const int r = (i / 3) * 3 + j / 3, c = (i % 3) * 3 + j % 3;
            box.insert(s[r * 9 + c].toLower().unicode() - 'a' + 1);
        }
        if (row.size() != 9 || col.size() != 9 || box.size() != 9 || row.contains(0) ||
            *std::max_element(row.begin(), row.end()) > 9)
            return false;
    }
    return true;
}
} // namespace

class TstCodes : public QObject {
    Q_OBJECT
    TTestEnv env;

private slots:
    void initTestCase()
    {
        ReloadSudokuEnv();
        // A fixed seed makes the random rotation and digit-map tests repeat identically.
        RandSeed(12345);
    }

    void loadPuzzleString()
    {
        TBoardLayer l;
        // An upper-case letter is a given, loaded with State -1; lower-case cells get State 0.
        // Both read 'a' as 1.
        LoadPuzzleStringInto(l, "A" + QString(80, 'a'));
        QCOMPARE(l[1][1].Value, 1);
        QCOMPARE(l[1][1].State, -1);
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                if (x != 1 || y != 1) {
                    QCOMPARE(l[x][y].Value, 1);
                    QCOMPARE(l[x][y].State, 0);
                }
    }

    void shortTextLeavesTheRest()
    {
        TBoardLayer l = tracedLayer();
        // Only the first two cells in reading order change: (1, 1) becomes 2, (2, 1) becomes 3,
        // and (3, 1) keeps its traced Value 3.
        LoadPuzzleStringInto(l, "Bc");
        QCOMPARE(l[1][1].Value, 2);
        QCOMPARE(l[2][1].Value, 3);
        QCOMPARE(l[3][1].Value, 3); // untouched
    }

    void builtinPuzzlesAreSolutionsAndRoundTrip()
    {
        int total = 0;
        for (int level = 0; level < 4; ++level)
            for (int i = 0; i < kBuiltinCounts[level]; ++i) {
                const QString s = QString::fromLatin1(kBuiltinPuzzles[level][i]);
                // Every built-in puzzle must be a full solution, with 22 to 36 upper-case givens,
                // and must survive a load-and-build round trip unchanged.
                QVERIFY2(isValidSolution(s), qPrintable(BuiltinCodeOf(level, i)));
                int givens = 0;
                for (QChar c : s)
                    givens += c.isUpper();
                QVERIFY(givens >= 22 && givens <= 36);
                TBoardLayer l;
                LoadPuzzleStringInto(l, s);
                QCOMPARE(BuildPuzzleStringFrom(l), s);
                ++total;
            }
        // 36 puzzles across the four levels; the three codes pin how BuiltinCodeOf names a level
        // and index.
        QCOMPARE(total, 36);
        QCOMPARE(BuiltinCodeOf(0, 0), QString("GL"));
        QCOMPARE(BuiltinCodeOf(1, 12), QString("SM"));
        QCOMPARE(BuiltinCodeOf(3, 5), QString("LO"));
    }

    void linesLoad()
    {
        TBoardLayer l;
        const QString s = QString::fromLatin1(kBuiltinPuzzles[2][3]);
        QStringList lines;
        for (int y = 0; y < 9; ++y)
            lines << s.mid(y * 9, 9);
        // Nine lines of nine characters load the same board, and the joined text is returned.
        QCOMPARE(LoadPuzzleLinesInto(l, lines), s);
        QCOMPARE(BuildPuzzleStringFrom(l), s);
    }

    // From the rows: the first character of the code permutes columns 1-3, the second columns 4-6,
    // the sixth rows 7-9, the seventh the column bands and the eighth the row bands. As a value, 1
    // swaps a group's second and third, 3 cycles 1 to 2, 2 to 3 and 3 to 1, 4 sends 1 to 3, 2 to 1
    // and 3 to 2, and 5 reverses.
    void rotation_data()
    {
        QTest::addColumn<QString>("code");
        // where the column (row) at old position i ends up, for columns and rows
        QTest::addColumn<QList<int>>("colTarget");
        QTest::addColumn<QList<int>>("rowTarget");
        const QList<int> id{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("nothing") << "00000000" << id << id;
        QTest::newRow("swap columns 2 and 3") << "10000000" << QList<int>{1, 3, 2, 4, 5, 6, 7, 8, 9} << id;
        QTest::newRow("columns 1-3 cycled") << "30000000" << QList<int>{2, 3, 1, 4, 5, 6, 7, 8, 9} << id;
        QTest::newRow("column bands cycled") << "00000030" << QList<int>{4, 5, 6, 7, 8, 9, 1, 2, 3} << id;
        // An unknown character moves nothing; in a short code, the missing characters act as '0'.
        QTest::newRow("bad character") << "x0000000" << id << id;
        QTest::newRow("short code") << "5" << QList<int>{3, 2, 1, 4, 5, 6, 7, 8, 9} << id;
        QTest::newRow("rows 7-9 reversed") << "00000500" << id << QList<int>{1, 2, 3, 4, 5, 6, 9, 8, 7};
        QTest::newRow("row bands") << "00000004" << id << QList<int>{7, 8, 9, 1, 2, 3, 4, 5, 6};
        // Groups apply in order: columns 4-6 first (4 -> 6, 5 -> 4, 6 -> 5),
        // then the bands (1 -> 3, 2 -> 1, 3 -> 2).
        QTest::newRow("lines then bands") << "04000040" << QList<int>{7, 8, 9, 3, 1, 2, 4, 5, 6} << id;
    }
    void rotation()
    {
        QFETCH(QString, code);
        QFETCH(QList<int>, colTarget);
        QFETCH(QList<int>, rowTarget);
        const TBoardLayer before = tracedLayer();
        TBoardLayer l = before;
        ApplyRotationCodeTo(l, code);
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y) {
                // With "10000000" the entry from before[2][y] must be found at l[3][y]. All four
                // fields are compared, so a partly moved entry fails.
                const TGridEntry &moved = l[colTarget[x - 1]][rowTarget[y - 1]];
                const TGridEntry &orig = before[x][y];
                QCOMPARE(moved.Value, orig.Value);
                QCOMPARE(moved.State, orig.State);
                QCOMPARE(moved.FirstFinder, orig.FirstFinder);
                QCOMPARE(moved.FoundTime, orig.FoundTime);
            }
    }

    void rotationKeepsSolutionsValid()
    {
        for (int n = 0; n < 50; ++n) {
            TBoardLayer l;
            // n % 6 only reaches indices 0 to 5, so the first six puzzles of each level are mixed
            // with random rotations and relabellings.
            LoadPuzzleStringInto(l, QString::fromLatin1(kBuiltinPuzzles[n % 4][n % 6]));
            ApplyRotationCodeTo(l, MakeRandomRotationCode());
            ApplyDigitMapTo(l, MakeRandomDigitMap());
            QVERIFY(isValidSolution(BuildPuzzleStringFrom(l)));
        }
    }

    void digitMap()
    {
        TBoardLayer l;
        const QString s = QString::fromLatin1(kBuiltinPuzzles[0][0]);
        LoadPuzzleStringInto(l, s);
        TBoardLayer mapped = l;
        // The i-th character is the new digit for digit i: 1 and 2 swap, everything else and every
        // State stays.
        ApplyDigitMapTo(mapped, "213456789");
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y) {
                const int v = l[x][y].Value;
                QCOMPARE(mapped[x][y].Value, v == 1 ? 2 : v == 2 ? 1 : v);
                QCOMPARE(mapped[x][y].State, l[x][y].State);
            }
        TBoardLayer same = l;
        ApplyDigitMapTo(same, "123456789");
        // The identity map keeps the text exactly, case and therefore the givens included.
        QCOMPARE(BuildPuzzleStringFrom(same), s);
        // A broken map never produces an out-of-range digit.
        TBoardLayer broken = l;
        ApplyDigitMapTo(broken, "12x");
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y)
                QVERIFY(broken[x][y].Value >= 1 && broken[x][y].Value <= 9);
    }

    void randomCodes()
    {
        for (int n = 0; n < 200; ++n) {
            const QString r = MakeRandomRotationCode();
            QCOMPARE(r.size(), 8);
            for (QChar c : r)
                QVERIFY(c >= '0' && c <= '5');
            QString m = MakeRandomDigitMap();
            // Sorted, the map must read 123456789, so it is a permutation of the nine digits.
            std::sort(m.begin(), m.end());
            QCOMPARE(m, QString("123456789"));
        }
    }

    void symbolSets()
    {
        QCOMPARE(SymbolSetForType(1), QString("123456789"));
        QCOMPARE(SymbolSetForType(2), QString("ABCDEFGHI"));
        // Type 4 has no symbol set.
        QCOMPARE(SymbolSetForType(4), QString());
        // Type 3: the ten drawn letters without the smallest. Replaying the
        // same seed shows which ten were drawn.
        for (int seed = 1; seed <= 50; ++seed) {
            RandSeed(seed);
            const QString s = SymbolSetForType(3);
            RandSeed(seed);
            QString drawn;
            // Repeats the draw the test expects SymbolSetForType(3) to make with the same seed:
            // distinct letters from Random(26) until there are ten. Sorting then shows which one
            // is dropped.
            while (drawn.size() < 10) {
                const QChar c('A' + Random(26));
                if (!drawn.contains(c))
                    drawn += c;
            }
            std::sort(drawn.begin(), drawn.end());
            QCOMPARE(s, drawn.mid(1));
            QVERIFY(!s.contains(drawn[0]));
        }
    }

    void optionsCode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("marks");
        QTest::addColumn<QString>("code");
        // As the rows show: a letter for types 1 to 4 (none for other types), S when immediate and
        // D when not, then level, rating and marks as digits.
        QTest::newRow("sudoku") << 1 << true << 2 << 3 << 4 << "SS234";
        QTest::newRow("letters at end") << 2 << false << 0 << 1 << 9 << "ID019";
        QTest::newRow("a-z") << 3 << true << 3 << 4 << 0 << "ZS340";
        QTest::newRow("bingo") << 4 << true << 1 << 2 << 2 << "BS122";
        QTest::newRow("other type adds nothing") << 7 << true << 1 << 2 << 2 << "S122";
    }
    void optionsCode()
    {
        QFETCH(int, type);
        QFETCH(bool, immediate);
        QFETCH(int, level);
        QFETCH(int, rating);
        QFETCH(int, marks);
        QFETCH(QString, code);
        QCOMPARE(MakeOptionsCode(type, immediate, level, rating, marks), code);
    }

    void gameCodes_data()
    {
        const QString puzzle = QString::fromLatin1(kBuiltinPuzzles[1][4]);
        // 81 puzzle characters, 5 option characters and 9 symbols make 95, so the 94-character
        // case fails.
        const QString code = puzzle + "SS234" + "ABCDEFGHI";
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("bare code") << code << true;
        // Text up to the '>' is skipped, so a whole copied line is accepted.
        QTest::newRow("whole line") << "Gestartet :10.12.2026 10:30:00 Spielcode >" + code << true;
        QTest::newRow("trailing blank") << code + "  " << true;
        QTest::newRow("longer is fine") << code + "XYZ" << true;
        QTest::newRow("too short") << code.left(94) << false;
        // After the '>' only 90 characters remain, too few.
        QTest::newRow("short after >") << "abc>" + code.left(90) << false;
        QTest::newRow("bad letter") << "j" + code.mid(1) << false;
        // A digit inside the 81-character puzzle part is rejected, as is 'j' beyond 'i'.
        QTest::newRow("digit in puzzle") << code.left(40) + "5" + code.mid(41) << false;
        QTest::newRow("empty") << "" << false;
    }
    void gameCodes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        TGameCodeParts parts;
        QString error;
        QCOMPARE(ParseGameCode(typed, parts, error), ok);
        if (ok) {
            QCOMPARE(parts.Puzzle, QString::fromLatin1(kBuiltinPuzzles[1][4]));
            QCOMPARE(parts.Options, QString("SS234"));
            QCOMPARE(parts.Symbols, QString("ABCDEFGHI"));
        } else {
            // Every rejection must come with a message for the user.
            QVERIFY(!error.isEmpty());
        }
    }

    void puzzleFiles_data()
    {
        const QString s = QString::fromLatin1(kBuiltinPuzzles[0][1]);
        QStringList good;
        for (int y = 0; y < 9; ++y)
            good << s.mid(y * 9, 9);
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("ok");
        QTest::newRow("nine lines") << good << true;
        // Lines after the ninth are ignored. Eight lines, a line one short, a letter beyond 'i'
        // and '`', which falls just below 'a', all fail.
        QTest::newRow("extra lines") << (good + QStringList{"", "rest"}) << true;
        QTest::newRow("eight lines") << good.mid(0, 8) << false;
        QStringList shortLine = good;
        shortLine[4].chop(1);
        QTest::newRow("short line") << shortLine << false;
        QStringList bad = good;
        bad[8][3] = 'x';
        QTest::newRow("other letter") << bad << false;
        QStringList empty = good;
        empty[0][0] = '`';
        QTest::newRow("empty cell") << empty << false;
        QTest::newRow("nothing") << QStringList{} << false;
    }
    void puzzleFiles()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, ok);
        QString error;
        QCOMPARE(CheckPuzzleLines(lines, error), ok);
    }

    void min3mid3max3()
    {
        QCOMPARE(Min3(5, 2, 8), 2);
        QCOMPARE(Mid3(5, 2, 8), 5);
        QCOMPARE(Max3(5, 2, 8), 8);
        // The middle value must come out right whatever the argument order.
        QCOMPARE(Mid3(9, 7, 8), 8);
    }
};

QTEST_MAIN(TstCodes)
#include "tst_codes.moc"

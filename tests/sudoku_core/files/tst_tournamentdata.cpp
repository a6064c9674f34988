// The tournament telegrams: their exact bytes, the parts a tournament file
// gives and their order, the sums of the totals, and the texts a client
// makes of a stage and of a result. Then the tournament's rules without a
// window: whether the players online fit a file, and a client's copy of the
// host's tournament as the parts change it, part after part.
#include "common/TestFiles.h"
#include "files/UIniFile.h"
#include "files/UTournamentData.h"

#include <QtTest>

namespace {
// The same 81-letter puzzle text. The stage values below add a five-character options code to it.
const char kPuzzle[] = "eHcFDgaibdgiahBcFefbAicEHGdadHcbifeGbCGefhDAiIfedgaBchcEFBidGhagAbHefidchidgACeBf";

// Returns the four bytes of the two's complement value, lowest first: le(123) is 7b 00 00 00 and
// le(-1) is ff ff ff ff.
QByteArray le(int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return b;
}

// The 84 bytes of a kind-123 telegram as the queue to slot 2 sends it (TAN 7).
QByteArray wire(int32_t z, int32_t x, int32_t y, int32_t a, int32_t b, const QByteArray &text)
{
    // Fields in wire order: kind 123, then the TAN, Loop, ACK and RetryCount values the test sets
    // (7, 2, 1, 100), a fixed -1, then x, y, a, b, and last the part number z.
    QByteArray w = le(123) + le(7) + le(2) + le(1) + le(100) + le(-1) + le(x) + le(y) + le(a) + le(b) + le(z);
    // A byte 1, matching the Data value the test checks, followed by three zero bytes.
    w += hex("01 000000");
    // One length byte, then the text, then zeros up to 35 bytes. Eleven 4-byte fields, these 4
    // bytes, 1 and 35 make the 84.
    w += char(text.size());
    w += text;
    w += QByteArray(35 - text.size(), '\0');
    return w;
}

TIniFile docOf(const QByteArray &bytes)
{
    TIniFile ini;
    ini.SetBytes(bytes);
    return ini;
}

// Gives "Spiele" the two keys TournamentFileParts needs before it sends anything. The chksum is
// not a real one, since the parts are made without checking it.
QByteArray header()
{
    return "[Spiele]\r\nchksum=0123456789abcdef0123456789abcdef\r\nPasswort=d47674ac2c7e54972b55dccb0338e717\r\n";
}

// The key is "000" followed by n, so it has four digits only for n from 1 to 9.
QByteArray stage(int n, const char *options)
{
    return QByteArray("000") + QByteArray::number(n) + "=" + kPuzzle + options + "\r\n";
}

// Fields left unset stay 0, the value the file parts carry where nothing is summed.
TTournamentPart part(int32_t z, const QString &text, int32_t x = 0, int32_t y = 0, int32_t a = 0, int32_t b = 0)
{
    TTournamentPart p;
    p.Part = z;
    p.Text = text;
    p.x = x;
    p.y = y;
    p.a = a;
    p.b = b;
    return p;
}

// Names for digits 0 to 3; anything else gives an empty text, as in "Vorgabe: ;" for a level that
// is not a digit.
QString levelName(int level)
{
    static const char *const names[] = {"Leicht", "Mittel", "Schwer", "Profi"};
    return level >= 0 && level <= 3 ? QString::fromLatin1(names[level]) : QString();
}
QString ratingName(int rating)
{
    // Ratings count from 1, so rating 2 is "Mittel". A rating of 0 gives an empty text, as "SS001"
    // shows with "Bewertung: ;".
    return levelName(rating - 1);
}

// One line per part, so a failed compare shows which part differs.
QString describe(const QList<TTournamentPart> &parts)
{
    QStringList out;
    for (const TTournamentPart &p : parts)
        out << QStringLiteral("%1:%2 x%3 y%4 a%5 b%6").arg(p.Part).arg(p.Text).arg(p.x).arg(p.y).arg(p.a).arg(p.b);
    return out.join(QStringLiteral(" | "));
}

// A part that stands for the window emptying its lists (or filling them
// with its own files) between two received parts.
constexpr int32_t kWindowClears = -1;

// A header part with the rebuild flag. The telegram tests show the rule goes to x and the flag to
// y: -1 for rebuild, 0 for lock, 99 for close.
TTournamentPart rebuild(const QString &name, int32_t rule = 2)
{
    return TournamentHeaderPart(name, rule, kTournamentRebuild);
}

TTournamentPart lock(int32_t rule = 2)
{
    return TournamentHeaderPart(QStringLiteral("Herbst"), rule, kTournamentLock);
}

TTournamentPart closing()
{
    return TournamentHeaderPart(QStringLiteral("Herbst"), 2, kTournamentClose);
}

// A marker part that partAfterPart handles itself by calling Clear; it is not passed to Apply.
TTournamentPart windowClears()
{
    return part(kWindowClears, QString());
}

// The list is indexed by Step's integer value, so it has to keep Step's order. " +clear" is added
// when the change asks the window to empty its lists.
QString stepName(const TTournamentChange &c)
{
    static const char *const names[] = {"ignored",          "close", "lock", "rebuild", "stage", "stage, no node",
                                        "stage, too short", "row"};
    return QString::fromLatin1(names[int(c.Step)]) + (c.ClearLists ? QStringLiteral(" +clear") : QString());
}

// The tree as the window draws the copy: the name, then its stage lines.
QStringList treeOf(const TTournamentModel &m)
{
    QStringList out;
    // The name is shown only when the model has a root.
    if (m.HasRoot())
        out << m.Name();
    for (const QString &line : m.StageLines())
        out << QStringLiteral("  ") + line;
    return out;
}

QStringList rowsOf(const TTournamentModel &m)
{
    QStringList out;
    // Fields are joined by "|". A total leaves StageNr empty and a stage result leaves Count
    // empty, hence "Anna|2||12|3456|1".
    for (const TTournamentRow &r : m.Rows())
        out << QStringList{r.Name,
                           r.Count,
                           r.StageNr,
                           QString::number(r.Points),
                           QString::number(r.Tenths),
                           QString::number(r.Errors)}
                   .join(QLatin1Char('|'));
    return out;
}

QList<TTournamentEntrant> entrantsOf(const QStringList &names, const QList<int> &stages)
{
    QList<TTournamentEntrant> out;
    for (int i = 0; i < names.size(); ++i)
        out.append({names[i], stages.value(i)});
    return out;
}
} // namespace

using TPartList = QList<TTournamentPart>;
// Lets QTest data columns and QFETCH hold a TTournamentPart.
Q_DECLARE_METATYPE(TTournamentPart)

class TstTournamentData : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a part with the 84 bytes it should become once the queue fields are set.
    void telegramBytes_data()
    {
        QTest::addColumn<TTournamentPart>("part");
        QTest::addColumn<QByteArray>("expected");

        // Header parts are part 1, with the rule in x and the flag in y: -1 for rebuild, 0 for
        // lock, 99 for close.
        QTest::newRow("header, rebuild") << TournamentHeaderPart("Herbst", 2, kTournamentRebuild)
                                         << wire(1, 2, -1, 0, 0, "Herbst");
        QTest::newRow("header, lock") << TournamentHeaderPart("Herbst", 1, kTournamentLock)
                                      << wire(1, 1, 0, 0, 0, "Herbst");
        QTest::newRow("header, close") << TournamentHeaderPart("Herbst", 3, kTournamentClose)
                                       << wire(1, 3, 99, 0, 0, "Herbst");
        // Five characters give five bytes, because the name is sent one byte per character,
        // umlauts included.
        QTest::newRow("header, umlaut in the name")
            << TournamentHeaderPart(QString::fromUtf8("Größe"), 2, kTournamentRebuild)
            << wire(1, 2, -1, 0, 0, hex("4772f6df65"));
        // A text longer than 35 is cut, not refused.
        QTest::newRow("header, name cut to 35") << TournamentHeaderPart(QString(40, QChar('T')), 2, kTournamentRebuild)
                                                << wire(1, 2, -1, 0, 0, QByteArray(35, 'T'));
        // A stage is part 2, with its position in x and the options code as its text.
        QTest::newRow("stage") << part(tpStage, "SS124", 3) << wire(2, 3, 0, 0, 0, "SS124");
        QTest::newRow("total") << part(tpTotal, "Anna", 25, 13500, 2, 1) << wire(3, 25, 13500, 2, 1, "Anna");
        // Negative sums and the lowest int32 pass through unchanged.
        QTest::newRow("total, negative sums") << part(tpTotal, "Anna", -5, int32_t(0x80000000u), 2, -1)
                                              << wire(3, -5, int32_t(0x80000000u), 2, -1, "Anna");
        QTest::newRow("stage result") << part(tpStageResult, "Bert", 10, 600, 4, 0) << wire(4, 10, 600, 4, 0, "Bert");
        // A 37-character nickname keeps its first 35 characters.
        QTest::newRow("stage result, nickname cut to 35")
            << part(tpStageResult, QString(36, QChar('n')) + "x", 1, 2, 1, 3)
            << wire(4, 1, 2, 1, 3, QByteArray(35, 'n'));
        // An empty text gives a length byte of 0 followed by 35 zero bytes.
        QTest::newRow("empty text") << part(tpStage, QString(), 1) << wire(2, 1, 0, 0, 0, QByteArray());
    }
    void telegramBytes()
    {
        QFETCH(TTournamentPart, part);
        QFETCH(QByteArray, expected);
        TTelegram t = TournamentTelegram(part);
        // TournamentTelegram sets the kind and Data 1; the queue fields are filled in later.
        QCOMPARE(t.Aktion, int32_t(akTournament));
        QCOMPARE(int(t.Data), 1);
        // What the per-peer queue adds before it sends.
        t.TAN = 7;
        t.Loop = 2;
        t.ACK = 1;
        t.RetryCount = 100;
        const QByteArray bytes = EncodeTelegram(t);
        // kTelegramFullSize is the 84 bytes that wire() builds.
        QCOMPARE(bytes.size(), kTelegramFullSize);
        // Compared as spaced hex, so a failure points at the byte that differs.
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));

        // And back: what a client reads, the text at most 35 characters.
        TTelegram back;
        QCOMPARE(DecodeTelegram(bytes, back), TWireStatus::Ok);
        // The decoded fields have to pass the range check a client applies.
        QVERIFY(TelegramFieldsInRange(back));
        TTournamentPart got = TournamentPartOf(back);
        TTournamentPart want = part;
        // The wire holds at most 35 characters, so the expected text is cut the same way before
        // comparing.
        want.Text = want.Text.left(kTelegramTextMax);
        QCOMPARE(got, want);
    }

    // Only part numbers 1 to 4 pass the range check; 0 and 5 are refused.
    void partOutOfRange_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("4") << 4 << true;
        QTest::newRow("5") << 5 << false;
    }
    void partOutOfRange()
    {
        QFETCH(int, z);
        QFETCH(bool, accepted);
        TTelegram t = TournamentTelegram(part(z, "x"));
        QCOMPARE(TelegramFieldsInRange(t), accepted);
    }

    // A file gives its stages in key order, then one total per "Etappe" player in that order, then
    // each stage section's results in file order.
    void fileParts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<TPartList>("expected");

        QTest::newRow("no stages, no players") << header() + "[Etappe]\r\n" << TPartList{};
        // A player at stage 0000 still gets a total, with all values zero.
        QTest::newRow("no stages, two players") << header() + "[Etappe]\r\nAnna=0000\r\nBert=0000\r\n"
                                                << TPartList{part(tpTotal, "Anna"), part(tpTotal, "Bert")};
        // With fewer than two keys in "Spiele", or no such section, the file gives no parts at
        // all, not even totals.
        QTest::newRow("fewer than two keys in Spiele")
            << QByteArray("[Spiele]\r\nchksum=0\r\n[Etappe]\r\nAnna=0001\r\n[0001]\r\nAnna=1*2*3\r\n") << TPartList{};
        QTest::newRow("no Spiele at all") << QByteArray("[Etappe]\r\nAnna=0001\r\n") << TPartList{};
        // A total sums points, tenths and errors (x, y, b) over the sections up to the player's
        // stage and puts that stage in a. Bert gets 8+10=18, 4000+2000=6000, errors 2+0=2, at
        // stage 2. A stage result carries its section's number in a.
        QTest::newRow("several stages") << header() + stage(1, "SS014") + stage(2, "ID123") + stage(3, "ZS232") +
                                               "[Etappe]\r\nAnna=0002\r\nBert=0002\r\n"
                                               "[0001]\r\nAnna=12*3456*1\r\nBert=8*4000*2\r\n"
                                               "[0002]\r\nBert=10*2000*0\r\nAnna=0*0*0\r\n"
                                        << TPartList{part(tpStage, "SS014", 1),
                                                     part(tpStage, "ID123", 2),
                                                     part(tpStage, "ZS232", 3),
                                                     part(tpTotal, "Anna", 12, 3456, 2, 1),
                                                     part(tpTotal, "Bert", 18, 6000, 2, 2),
                                                     part(tpStageResult, "Anna", 12, 3456, 1, 1),
                                                     part(tpStageResult, "Bert", 8, 4000, 1, 2),
                                                     part(tpStageResult, "Bert", 10, 2000, 2, 0),
                                                     part(tpStageResult, "Anna", 0, 0, 2, 0)};
        // Carl's total stops at his stage 2, so section 0003 is not summed. Dora has no "Etappe"
        // entry and so gets no total, but her result is still sent.
        QTest::newRow("stage 2 of 4") << header() + stage(1, "SS014") + stage(2, "SS014") + stage(3, "SS014") +
                                             stage(4, "SS014") +
                                             "[Etappe]\r\nCarl=0002\r\n"
                                             "[0001]\r\nDora=1*1*1\r\n"
                                             "[0002]\r\nCarl=5*300*1\r\n"
                                             "[0003]\r\nCarl=7*700*7\r\n"
                                      << TPartList{part(tpStage, "SS014", 1),
                                                   part(tpStage, "SS014", 2),
                                                   part(tpStage, "SS014", 3),
                                                   part(tpStage, "SS014", 4),
                                                   part(tpTotal, "Carl", 5, 300, 2, 1),
                                                   part(tpStageResult, "Dora", 1, 1, 1, 1),
                                                   part(tpStageResult, "Carl", 5, 300, 2, 1),
                                                   part(tpStageResult, "Carl", 7, 700, 3, 7)};
        // Sums are 32-bit and wrap: 2147483647+1 becomes 0x80000000 and 2147483647+2 becomes
        // 0x80000001, while errors 1+3 give 4.
        QTest::newRow("sums wrap in 32 bits")
            << header() + stage(1, "SS014") + stage(2, "SS014") +
                   "[Etappe]\r\nAnna=0002\r\n[0001]\r\nAnna=2147483647*2147483647*1\r\n[0002]\r\nAnna=1*2*3\r\n"
            << TPartList{part(tpStage, "SS014", 1), part(tpStage, "SS014", 2),
                         part(tpTotal, "Anna", int32_t(0x80000000u), int32_t(0x80000001u), 2, 4),
                         part(tpStageResult, "Anna", 2147483647, 2147483647, 1, 1),
                         part(tpStageResult, "Anna", 1, 2, 2, 3)};
        // A stage number beyond the file's sections sums all of them and is sent as read.
        QTest::newRow("stage number far beyond the file")
            << header() + stage(1, "SS014") + "[Etappe]\r\nAnna=99999999\r\n[0001]\r\nAnna=4*5*6\r\n"
            << TPartList{part(tpStage, "SS014", 1), part(tpTotal, "Anna", 4, 5, 99999999, 6),
                         part(tpStageResult, "Anna", 4, 5, 1, 6)};
        // A stage that is not a number gives a total of zeros at stage 0, and the stage result is
        // still sent.
        QTest::newRow("stage number not a number")
            << header() + stage(1, "SS014") + "[Etappe]\r\nAnna=zwei\r\n[0001]\r\nAnna=4*5*6\r\n"
            << TPartList{part(tpStage, "SS014", 1), part(tpTotal, "Anna"), part(tpStageResult, "Anna", 4, 5, 1, 6)};
        // A stage value too short for an options code gives an empty text, but the stage part
        // still goes out with its position.
        QTest::newRow("short stage code") << header() + "0001=abc\r\n[Etappe]\r\n"
                                          << TPartList{part(tpStage, QString(), 1)};
    }
    void fileParts()
    {
        QFETCH(QByteArray, file);
        QFETCH(TPartList, expected);
        const TPartList got = TournamentFileParts(docOf(file));
        QCOMPARE(describe(got), describe(expected));
    }

    // The code's first letter names the type, its third and fourth characters go through levelName
    // and ratingName, and its fifth is shown as "Merker". Example: "SS124" gives level 1 "Mittel",
    // rating 2 "Mittel", Merker 4.
    void stageLine_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("third Sudoku stage") << 3 << "SS124"
                                            << "0003: Sudoku; Vorgabe: Mittel; Bewertung: Mittel; Merker: 4";
        // The second letter does not appear in the line.
        QTest::newRow("evaluation letter not shown") << 3 << "SD124"
                                                     << "0003: Sudoku; Vorgabe: Mittel; Bewertung: Mittel; Merker: 4";
        QTest::newRow("letters A-I") << 1 << "IS330"
                                     << "0001: Mojidoku A-I; Vorgabe: Profi; Bewertung: Schwer; Merker: 0";
        QTest::newRow("letters A-Z") << 12 << "ZD219"
                                     << "0012: Mojidoku A-Z; Vorgabe: Schwer; Bewertung: Leicht; Merker: 9";
        QTest::newRow("other type adds nothing") << 2 << "BS044"
                                                 << "0002: Vorgabe: Leicht; Bewertung: Profi; Merker: 4";
        QTest::newRow("level not a digit") << 2 << "SSx14"
                                           << "0002: Sudoku; Vorgabe: ; Bewertung: Leicht; Merker: 4";
        // Positions past 9999 print unpadded, and characters after the fifth are ignored.
        QTest::newRow("longer code") << 10000 << "SS1245"
                                     << "10000: Sudoku; Vorgabe: Mittel; Bewertung: Mittel; Merker: 4";
        // Codes shorter than five characters give an empty line.
        QTest::newRow("four characters: nothing") << 1 << "SS12" << QString();
        QTest::newRow("empty: nothing") << 1 << "" << QString();
    }
    void stageLine()
    {
        QFETCH(int, position);
        QFETCH(QString, code);
        QFETCH(QString, line);
        // The naming functions are passed in, so the line is built without the window's lists.
        QCOMPARE(TournamentStageLine(position, code, &levelName, &ratingName), line);
    }

    // A total puts a into Count and leaves StageNr empty. A stage result puts a, padded to four
    // digits, into StageNr instead.
    void rowsAndTraces_data()
    {
        QTest::addColumn<TTournamentPart>("part");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("stageNr");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("received");
        QTest::newRow("total") << part(tpTotal, "Anna", 25, 13500, 2, 1) << "2"
                               << ""
                               << "Turnierdaten: GamerMax= Anna pkt(25) time(13500) error(1)"
                               << "TURNIER: Anna AnzSpiele:2";
        QTest::newRow("stage result") << part(tpStageResult, "Bert", 10, 600, 4, 0) << ""
                                      << "0004"
                                      << "Turnierdaten: Gamer= Bert pkt(10) time(600) error(0)"
                                      << "TURNIER: Bert Etappe:0004";
    }
    void rowsAndTraces()
    {
        QFETCH(TTournamentPart, part);
        QFETCH(QString, count);
        QFETCH(QString, stageNr);
        QFETCH(QString, sent);
        QFETCH(QString, received);
        const TTournamentRow row = TournamentRowOf(part);
        QCOMPARE(row.Name, part.Text);
        QCOMPARE(row.Count, count);
        QCOMPARE(row.StageNr, stageNr);
        QCOMPARE(row.Points, part.x);
        // Tenths is held in 64 bits, so y is widened before comparing.
        QCOMPARE(row.Tenths, int64_t(part.y));
        QCOMPARE(row.Errors, part.b);
        QCOMPARE(TournamentSendTrace(part), sent);
        QCOMPARE(TournamentReceiveTrace(part), received);
    }

    void headerAndStageTraces()
    {
        // -1 is the rebuild flag; the header trace shows only the name.
        QCOMPARE(TournamentSendTrace(TournamentHeaderPart("Herbst", 2, -1)), QString("Turnierdaten: Name= Herbst"));
        QCOMPARE(TournamentSendTrace(part(tpStage, "SS124", 1)), QString("Turnierdaten: Spiele= SS124"));
    }

    // Each row gives the file's "Etappe" players and their stage numbers plus who is online. The
    // check returns the first rule broken.
    void playersFit_data()
    {
        QTest::addColumn<QStringList>("names"); // the "Etappe" keys
        QTest::addColumn<QList<int>>("stages"); // and their stage numbers
        QTest::addColumn<QStringList>("online");
        QTest::addColumn<int>("fit");

        const QStringList three{"Anna", "Bert", "Carl"};
        using F = TTournamentFit;
        QTest::newRow("three online, two in the file")
            << QStringList{"Anna", "Bert"} << QList<int>{1, 1} << three << int(F::TooMany);
        QTest::newRow("three online, four in the file")
            << QStringList{"Anna", "Bert", "Carl", "Dora"} << QList<int>{1, 1, 1, 1} << three << int(F::TooFew);
        QTest::newRow("three online, one of the file not among them")
            << QStringList{"Anna", "Bert", "Dora"} << QList<int>{1, 1, 1} << three << int(F::WrongPlayers);
        // Names are compared exactly, so "bert" is not "Bert".
        QTest::newRow("names compare exactly")
            << QStringList{"Anna", "bert", "Carl"} << QList<int>{1, 1, 1} << three << int(F::WrongPlayers);
        QTest::newRow("stages 2, 2 and 1") << three << QList<int>{2, 2, 1} << three << int(F::UnevenStages);
        // Every stage is compared with the first player's, so 1, 2, 2 counts as uneven although
        // most agree.
        QTest::newRow("the first player's stage is the measure")
            << three << QList<int>{1, 2, 2} << three << int(F::UnevenStages);
        // An empty file skips the comparisons with the file, so only the count online decides:
        // three give Fits, while one or none give TooFewForTournament.
        QTest::newRow("one alone, no players in the file")
            << QStringList{} << QList<int>{} << QStringList{"Anna"} << int(F::TooFewForTournament);
        QTest::newRow("nobody online, no players in the file")
            << QStringList{} << QList<int>{} << QStringList{} << int(F::TooFewForTournament);
        // A single player online fails even when the file matches them.
        QTest::newRow("one alone, and in the file")
            << QStringList{"Anna"} << QList<int>{3} << QStringList{"Anna"} << int(F::TooFewForTournament);
        QTest::newRow("a new file fits any number") << QStringList{} << QList<int>{} << three << int(F::Fits);
        QTest::newRow("the players of the file, all at one stage")
            << three << QList<int>{4, 4, 4} << three << int(F::Fits);
        // Players are matched by name, not by position.
        QTest::newRow("the file's order need not be the slots'")
            << QStringList{"Carl", "Anna", "Bert"} << QList<int>{0, 0, 0} << three << int(F::Fits);
        // The tests run in their order: the first that fails speaks.
        QTest::newRow("too many before wrong names")
            << QStringList{"Xaver", "Yvonne"} << QList<int>{1, 2} << three << int(F::TooMany);
        QTest::newRow("too few before wrong names")
            << QStringList{"Xaver", "Yvonne"} << QList<int>{1, 2} << QStringList{"Anna"} << int(F::TooFew);
        QTest::newRow("wrong names before uneven stages")
            << QStringList{"Anna", "Xaver"} << QList<int>{1, 2} << QStringList{"Anna", "Bert"} << int(F::WrongPlayers);
    }
    void playersFit()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, stages);
        QFETCH(QStringList, online);
        QFETCH(int, fit);
        // The count online and a lookup by name are all the check sees of who is playing.
        const TTournamentFit got =
            TournamentPlayersFit(entrantsOf(names, stages), int(online.size()),
                                 [&online](const QString &name) { return online.contains(name); });
        QCOMPARE(int(got), fit);
    }

    void fitCaptions_data()
    {
        QTest::addColumn<int>("fit");
        QTest::addColumn<QString>("caption");
        using F = TTournamentFit;
        QTest::newRow("fits") << int(F::Fits) << QString();
        // Captions hold CR LF line breaks; Fits gives an empty caption.
        QTest::newRow("too many") << int(F::TooMany) << QStringLiteral("Zuviele Spieler\r\nfür dieses Turnier.");
        QTest::newRow("too few") << int(F::TooFew) << QStringLiteral("Zuwenig Spieler\r\nfür dieses Turnier.");
        QTest::newRow("wrong players") << int(F::WrongPlayers)
                                       << QStringLiteral("Falsche Spieler\r\nfür dieses Turnier.");
        QTest::newRow("uneven stages") << int(F::UnevenStages)
                                       << QStringLiteral("Falsche Spieleanzahl der\r\neinzelnen Spieler.");
        QTest::newRow("too few for a tournament")
            << int(F::TooFewForTournament) << QStringLiteral("Zuwenig Spieler\r\nfür ein Turnier.");
    }
    void fitCaptions()
    {
        QFETCH(int, fit);
        QFETCH(QString, caption);
        QCOMPARE(TournamentFitCaption(TTournamentFit(fit)), caption);
    }

    // The entrants come from "Etappe" in file order; a value that is no
    // number stands at stage 0.
    void entrantsOfAFile()
    {
        TIniFile ini;
        ini.SetBytes("[Spiele]\r\nchksum=0\r\nPasswort=0\r\n"
                     "[Etappe]\r\nCarl=0002\r\nAnna=0010\r\nBert=zwei\r\nDora=-3\r\n"
                     "[0002]\r\nCarl=1*2*3\r\n");
        // A value that is not a number, "-3" included, stands at stage 0.
        const QList<TTournamentEntrant> expected{{"Carl", 2}, {"Anna", 10}, {"Bert", 0}, {"Dora", 0}};
        QCOMPARE(TournamentEntrants(ini), expected);
        // An empty document gives no entrants.
        QCOMPARE(TournamentEntrants(TIniFile()), QList<TTournamentEntrant>{});
    }

    // Each row feeds its parts one by one to a fresh model. It gives the step of each part and the
    // tree, rows and end rule left at the end.
    void partAfterPart_data()
    {
        QTest::addColumn<TPartList>("parts");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("endRule");

        // A rebuild sets the name, clears the lists and takes its rule as the end rule. "ID123"
        // reads as Mojidoku A-I, level 1, rating 2, Merker 3.
        QTest::newRow("a whole dump")
            << TPartList{rebuild("Herbst", 3), part(tpStage, "SS014", 1), part(tpStage, "ID123", 2),
                         part(tpTotal, "Anna", 12, 3456, 2, 1), part(tpStageResult, "Anna", 12, 3456, 1, 1)}
            << QStringList{"rebuild +clear", "stage", "stage", "row", "row"}
            << QStringList{"Herbst", "  0001: Sudoku; Vorgabe: Leicht; Bewertung: Leicht; Merker: 4",
                           "  0002: Mojidoku A-I; Vorgabe: Mittel; Bewertung: Mittel; Merker: 3"}
            << QStringList{"Anna|2||12|3456|1", "Anna||0001|12|3456|1"} << 3;
        // A second rebuild drops the earlier stage and row and takes the new rule.
        QTest::newRow("a rebuild replaces what came before")
            << TPartList{rebuild("Herbst"), part(tpStage, "SS014", 1), part(tpTotal, "Anna", 1, 2, 1, 0),
                         rebuild("Winter", 1)}
            << QStringList{"rebuild +clear", "stage", "row", "rebuild +clear"} << QStringList{"Winter"} << QStringList{}
            << 1;
        // After a rebuild, a lock keeps the lists and the root, so the next stage still hangs
        // under "Herbst". Its rule 3 becomes the end rule.
        QTest::newRow("a lock keeps the host's lists and takes its end rule")
            << TPartList{rebuild("Herbst"), part(tpStage, "SS014", 1), part(tpTotal, "Anna", 1, 2, 1, 0), lock(3),
                         part(tpStage, "SS001", 2)}
            << QStringList{"rebuild +clear", "stage", "row", "lock", "stage"}
            << QStringList{"Herbst", "  0001: Sudoku; Vorgabe: Leicht; Bewertung: Leicht; Merker: 4",
                           "  0002: Sudoku; Vorgabe: Leicht; Bewertung: ; Merker: 1"}
            << QStringList{"Anna|1||1|2|0"} << 3;
        // Rows that came before any rebuild are not the host's, so the lock clears them.
        QTest::newRow("a lock alone empties lists that are not the host's")
            << TPartList{part(tpTotal, "Eigener", 5, 50, 1, 0), lock(1)} << QStringList{"row", "lock +clear"}
            << QStringList{} << QStringList{} << 1;
        // Once the window has cleared, the lists are no longer the host's, and the lock clears
        // again.
        QTest::newRow("a lock after the window emptied its lists")
            << TPartList{rebuild("Herbst"), part(tpTotal, "Anna", 1, 2, 1, 0), windowClears(), lock()}
            << QStringList{"rebuild +clear", "row", "-", "lock +clear"} << QStringList{} << QStringList{} << 2;
        QTest::newRow("a stage without a tournament")
            << TPartList{part(tpStage, "SS124", 1)} << QStringList{"stage, no node"} << QStringList{} << QStringList{}
            << 0;
        // A lock alone makes no root, so a stage after it has no node.
        QTest::newRow("a lock makes no node for a stage")
            << TPartList{lock(), part(tpStage, "SS124", 1)} << QStringList{"lock +clear", "stage, no node"}
            << QStringList{} << QStringList{} << 2;
        // Clear drops the root and resets the end rule to 0.
        QTest::newRow("nor does a node the window has dropped")
            << TPartList{rebuild("Herbst"), windowClears(), part(tpStage, "SS124", 1)}
            << QStringList{"rebuild +clear", "-", "stage, no node"} << QStringList{} << QStringList{} << 0;
        // Stage codes under five characters are refused without adding a line.
        QTest::newRow("a short options code")
            << TPartList{rebuild("Herbst"), part(tpStage, "SS12", 1), part(tpStage, QString(), 2)}
            << QStringList{"rebuild +clear", "stage, too short", "stage, too short"} << QStringList{"Herbst"}
            << QStringList{} << 2;
        // Rows are kept even when there is no root.
        QTest::newRow("rows need no node")
            << TPartList{part(tpTotal, "Anna", 25, 13500, 2, 1), part(tpStageResult, "Bert", 10, 600, 4, 0)}
            << QStringList{"row", "row"} << QStringList{} << QStringList{"Anna|2||25|13500|1", "Bert||0004|10|600|0"}
            << 0;
        // Close drops the root, stages and rows and resets the end rule to 0, without asking the
        // window to clear.
        QTest::newRow("close forgets the tournament")
            << TPartList{rebuild("Herbst"), part(tpStage, "SS014", 1), part(tpTotal, "Anna", 1, 2, 1, 0), closing(),
                         part(tpStage, "SS014", 2)}
            << QStringList{"rebuild +clear", "stage", "row", "close", "stage, no node"} << QStringList{}
            << QStringList{} << 0;
        // Part numbers 0 and 5 leave the model as it was.
        QTest::newRow("parts of no known kind")
            << TPartList{rebuild("Herbst"), part(0, "x"), part(5, "y", 1)}
            << QStringList{"rebuild +clear", "ignored", "ignored"} << QStringList{"Herbst"} << QStringList{} << 2;
    }
    void partAfterPart()
    {
        QFETCH(TPartList, parts);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, tree);
        QFETCH(QStringList, rows);
        QFETCH(int, endRule);
        // A fresh model starts with no root, no rows and end rule 0.
        TTournamentModel model;
        QStringList got;
        for (const TTournamentPart &p : parts) {
            // The marker stands for the window clearing between parts: it calls Clear instead of
            // Apply and logs "-".
            if (p.Part == kWindowClears) {
                model.Clear();
                got << QStringLiteral("-");
                continue;
            }
            got << stepName(model.Apply(p, &levelName, &ratingName));
        }
        QCOMPARE(got, steps);
        QCOMPARE(treeOf(model), tree);
        QCOMPARE(rowsOf(model), rows);
        QCOMPARE(model.EndRule(), endRule);
    }
};

// Gives the test a main() that uses a QCoreApplication and opens no windows.
QTEST_GUILESS_MAIN(TstTournamentData)
#include "tst_tournamentdata.moc"

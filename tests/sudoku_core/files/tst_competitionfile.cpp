// Competition files: the INI document's line behaviour, the checksum over the
// exact bytes of a file, tampering, line-end styles, the password and the
// rules for names, stage numbers and stage codes.
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "files/UCompetitionFile.h"
#include "files/UIniFile.h"
#include "settings/USystem.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// The puzzle part of the first stage code, 81 letters. Each stage code below is this text followed
// by a five-character options code, so the "bad puzzle letter" row changes only the first letter.
const char kPuzzle1[] = "eHcFDgaibdgiahBcFefbAicEHGdadHcbifeGbCGefhDAiIfedgaBchcEFBidGhagAbHefidchidgACeBf";
// The puzzle part of the second stage in played().
const char kPuzzle2[] = "ACehGidFBFbHedcAiGgidabfcheEdaBhGfcIiHfceagBdCgbIfDeaHbacdiehgfHeGfcbIdADFigAhbEC";

// A file just created with an empty password, as the program writes it.
const QByteArray kCreated = "[Spiele]\r\n"
                            "chksum=a5747765a3f9043004d850bb85f35b59\r\n"
                            "Passwort=d47674ac2c7e54972b55dccb0338e717\r\n"
                            "[Etappe]\r\n";

// Two stages, two players (one nickname with a Windows-1252 umlaut), password "geheim".
QByteArray played()
{
    // The lines are joined at run time because the stage lines take in the puzzle texts. The
    // chksum line was made over exactly these bytes, so each verify row that changes a single byte
    // of this text expects false.
    return QByteArray("[Spiele]\r\n"
                      "chksum=e01342d84a0d4829cee6749cb010f01a\r\n"
                      "Paalllku=h3284fy866q872but03f52nw7uc6ta4a\r\n"
                      "0001=") +
           kPuzzle1 + "SS234\r\n0002=" + kPuzzle2 +
           "ID105\r\n"
           "[Etappe]\r\n"
           "Anna=0002\r\n"
           "J\xFCrgen=0001\r\n"
           "[0001]\r\n"
           "Anna=12*3456*1\r\n"
           "J\xFCrgen=0*0*0\r\n"
           "[0002]\r\n"
           "Anna=10*2000*0\r\n";
}

// Builds a document straight from bytes, with no file behind it, so each check runs on the lines
// exactly as given.
TIniFile docOf(const QByteArray &bytes)
{
    TIniFile ini;
    ini.SetBytes(bytes);
    return ini;
}

// Only the first match is changed. The assert keeps a row whose search text is absent from passing
// with unchanged bytes. Example: in played() the first "1\r\n" ends "Jürgen=0001", which the
// "mixed line ends" row turns into a bare CR.
QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from);
    Q_ASSERT(at >= 0);
    return bytes.replace(at, from.size(), to);
}

// Splitting on LF keeps each CR with its line, so the swap moves whole lines and the join restores
// every other byte. Indexes count from 0: in played(), 6 and 7 are "Anna=0002" and "Jürgen=0001",
// the same lines in the other order.
QByteArray swappedLines(const QByteArray &bytes, int a, int b)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines.swapItemsAt(a, b);
    return lines.join('\n');
}

} // namespace

// Each slot either builds documents in memory or writes its files under env.Dir().
class TstCompetitionFile : public QObject {
    Q_OBJECT
    TTestEnv env;

private slots:
    // Qt Test calls this once before the other slots, so ReloadSudokuEnv runs before any document
    // is made.
    void initTestCase() { ReloadSudokuEnv(); }

    void createdFileBytes()
    {
        const QString path = env.Dir() + QStringLiteral("/Neu.challenge");
        TIniFile ini = NewCompetitionDocument(path, QString());
        // The new document already holds kCreated byte for byte before anything is saved, and Save
        // writes those bytes unchanged.
        QCOMPARE(ini.Bytes(), kCreated);
        QVERIFY(ini.Save());
        QCOMPARE(fileBytes(path), kCreated);
        // The checksum written at creation verifies at once, so a new file needs no separate
        // WriteChecksum.
        QVERIFY(VerifyChecksum(ini, QStringLiteral("Spiele")));
        // An empty password field matches the digest of the empty text later.
        QVERIFY(PasswordMatches(ini, QString()));
        QVERIFY(!PasswordMatches(ini, QStringLiteral("x")));
    }

    void hashedText()
    {
        // ChecksumText leaves out the first two lines, the section header and the chksum line
        // itself, and appends one fixed line. The result is the text that gets hashed.
        QCOMPARE(ChecksumText(kCreated), QByteArray("Passwort=d47674ac2c7e54972b55dccb0338e717\r\n"
                                                    "[Etappe]\r\n"
                                                    "Zucker verstreuen\r\n"));
        // Both digests equal the chksum values stored in kCreated and played(), written as 32
        // lower-case hex digits.
        QCOMPARE(ChecksumOfBytes(kCreated), QStringLiteral("a5747765a3f9043004d850bb85f35b59"));
        QCOMPARE(ChecksumOfBytes(played()), QStringLiteral("e01342d84a0d4829cee6749cb010f01a"));
    }

    // Each row is a whole file paired with whether its stored chksum still matches. The rows after
    // "first line not hashed" each change one thing and expect false.
    void verify_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        const QByteArray p = played();
        QTest::newRow("as written") << p << true;
        QTest::newRow("created") << kCreated << true;
        // Line-end style does not count: the lines are hashed the same way whatever ends the file
        // uses, so LF, CR and a mix all verify.
        QTest::newRow("LF line ends") << QByteArray(p).replace("\r\n", "\n") << true;
        QTest::newRow("CR line ends") << QByteArray(p).replace("\r\n", "\r") << true;
        QTest::newRow("mixed line ends") << replaced(replaced(p, "0002\r\n", "0002\n"), "1\r\n", "1\r") << true;
        // A missing final line end also leaves the hashed text unchanged.
        QTest::newRow("no final line end") << p.chopped(2) << true;
        // The text stops at the first zero byte, so what follows it is not hashed.
        QTest::newRow("zero byte ends the text") << p + QByteArray("\0garbage\r\n", 10) << true;
        // The first line is outside the hash, as ChecksumText shows, so changing its case keeps
        // the file valid.
        QTest::newRow("first line not hashed") << replaced(p, "[Spiele]", "[SPIELE]") << true;
        QTest::newRow("stage code letter") << replaced(p, "SS234", "SS233") << false;
        QTest::newRow("puzzle letter") << replaced(p, "0001=eH", "0001=EH") << false;
        QTest::newRow("result") << replaced(p, "12*3456*1", "12*3455*1") << false;
        QTest::newRow("nickname") << replaced(p, "Anna=0002", "Anne=0002") << false;
        QTest::newRow("nickname case") << replaced(p, "Anna=0002", "anna=0002") << false;
        QTest::newRow("section header") << replaced(p, "[0002]", "[0003]") << false;
        QTest::newRow("password") << replaced(p, "Passwort=e", "Passwort=f") << false;
        // Blank lines are hashed like any other line, including one after the last line. That
        // differs from a missing final line end.
        QTest::newRow("blank line added") << replaced(p, "[Etappe]\r\n", "\r\n[Etappe]\r\n") << false;
        QTest::newRow("blank line at the end") << p + "\r\n" << false;
        QTest::newRow("line removed") << replaced(p, "Anna=10*2000*0\r\n", "") << false;
        QTest::newRow("two lines swapped") << swappedLines(p, 6, 7) << false;
        // A blank before "=" counts in the hash, even though reading trims it.
        QTest::newRow("blank added inside") << replaced(p, "Anna=0002", "Anna =0002") << false;
        // A zero byte inside the text cuts off every line after it, so the hash changes.
        QTest::newRow("zero byte inside") << replaced(p, "[0002]", QByteArray("[0002]\0", 7)) << false;
        // The stored value is compared as exact text, so a short value, an empty one, or the same
        // digits in upper case all fail.
        QTest::newRow("chksum 0") << replaced(p, "e01342d84a0d4829cee6749cb010f01a", "0") << false;
        QTest::newRow("chksum empty") << replaced(p, "e01342d84a0d4829cee6749cb010f01a", "") << false;
        QTest::newRow("chksum upper case")
            << replaced(p, "e01342d84a0d4829cee6749cb010f01a", "E01C6A9EC45C66A407979B2A5B896A8D") << false;
        // Without a chksum line there is nothing to compare, and the file fails.
        QTest::newRow("chksum missing") << replaced(p, "chksum=e01342d84a0d4829cee6749cb010f01a\r\n", "") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void verify()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        // "Spiele" names the section that holds the chksum line.
        QCOMPARE(VerifyChecksum(docOf(bytes), QStringLiteral("Spiele")), valid);
    }

    void verifyFromDisk()
    {
        const QString path = env.Dir() + QStringLiteral("/Disk.turnier");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file goes to disk with LF ends only, so Load has to read that style.
        f.write(QByteArray(played()).replace("\r\n", "\n"));
        f.close();
        TIniFile ini(path);
        QVERIFY(ini.Load());
        // The lower-case "spiele" still finds the section: section names match without regard to
        // case.
        QVERIFY(VerifyChecksum(ini, QStringLiteral("spiele")));
        // Key lookup also ignores case for the umlaut, so "JÜRGEN" finds the Windows-1252 key
        // "J\xFCrgen".
        QCOMPARE(ini.ReadString(QStringLiteral("etappe"), QString::fromUtf8("JÜRGEN"), QStringLiteral("x")),
                 QStringLiteral("0001"));
        // Written back, the lines keep their bytes and end in CR LF.
        QVERIFY(ini.Save());
        // Saving writes each line with CR LF, which turns the LF file back into exactly played().
        QCOMPARE(fileBytes(path), played());
        TIniFile missing(env.Dir() + QStringLiteral("/none.turnier"));
        // A missing file fails to load, and the empty document left behind does not verify.
        QVERIFY(!missing.Load());
        QVERIFY(!VerifyChecksum(missing, QStringLiteral("Spiele")));
    }

    void rewrittenChecksumMakesValid()
    {
        // Changing a result leaves the old chksum stale, so the first check fails.
        TIniFile ini = docOf(replaced(played(), "12*3456*1", "99*1*0"));
        QVERIFY(!VerifyChecksum(ini, QStringLiteral("Spiele")));
        // WriteChecksum recomputes the value over the current lines and stores it in place.
        QVERIFY(WriteChecksum(ini, QStringLiteral("Spiele")));
        QVERIFY(VerifyChecksum(ini, QStringLiteral("Spiele")));
        // The checksum stays on the second line.
        QVERIFY(ini.Lines().at(1).startsWith("chksum="));
        // played() has 13 lines and still has 13, because the chksum line is rewritten rather than
        // added.
        QCOMPARE(ini.Lines().size(), 13);
    }

    // Each row is a password line and a typed text. The typed text is hashed and compared with the
    // stored value, so typing the stored text itself does not match ("stored 0").
    void passwords_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("right") << QByteArray("Paalllku=h3284fy866q872but03f52nw7uc6ta4a") << QStringLiteral("geheim")
                               << true;
        // The comparison is case-sensitive, so "Geheim" fails.
        QTest::newRow("wrong") << QByteArray("Paalllku=h3284fy866q872but03f52nw7uc6ta4a") << QStringLiteral("Geheim")
                               << false;
        // The typed text is hashed as Windows-1252 bytes, as the row name says.
        QTest::newRow("umlaut as Windows-1252")
            << QByteArray("Passwort=a97b9ea28d83ecb3a37fa83734ef19d5") << QString::fromUtf8("Knödel") << true;
        QTest::newRow("stored 0") << QByteArray("Passwort=0") << QStringLiteral("0") << false;
        // Without a Passwort key nothing matches, not even an empty text.
        QTest::newRow("missing") << QByteArray("Other=1") << QString() << false;
    }
    void passwords()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        // chksum=0 is enough here, since the password check does not verify the checksum.
        QCOMPARE(PasswordMatches(docOf("[Spiele]\r\nchksum=0\r\n" + line + "\r\n"), typed), matches);
    }

    void lineBehaviour()
    {
        // The text holds a comment line, blanks around a key and its value, and a blank line
        // inside section A.
        TIniFile ini = docOf("; note\r\n[A]\r\n  Key = old  \r\n\r\nOther=1\r\n[B]\r\nx=1\r\n");
        // Lookup ignores the case of both section and key, and the blanks around the value are
        // trimmed.
        QCOMPARE(ini.ReadString(QStringLiteral("a"), QStringLiteral("KEY"), QString()), QStringLiteral("old"));
        // Keys come back in file order, with the comment and blank lines left out.
        QCOMPARE(ini.ReadSection(QStringLiteral("A")), QStringList({QStringLiteral("Key"), QStringLiteral("Other")}));
        QCOMPARE(ini.ReadSections(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        // For an existing key only the text after "=" is replaced; the key as written and the
        // blanks before "=" stay.
        QVERIFY(ini.WriteString(QStringLiteral("a"), QStringLiteral("key"), QStringLiteral("new")));
        // A new key goes after the last key of its section, before the next header, not after the
        // blank line.
        QVERIFY(ini.WriteString(QStringLiteral("A"), QStringLiteral("Third"), QStringLiteral("3")));
        // An absent section is appended at the end together with its key. An empty value writes
        // "y=".
        QVERIFY(ini.WriteString(QStringLiteral("C"), QStringLiteral("y"), QString()));
        QVERIFY(ini.AddSection(QStringLiteral("D")));
        QVERIFY(ini.AddSection(QStringLiteral("d"))); // exists: nothing added
        // "  Key = old  " became "  Key =new": the blanks after "=" and after the old value are
        // gone.
        QCOMPARE(ini.Bytes(), QByteArray("; note\r\n[A]\r\n  Key =new\r\n\r\nOther=1\r\nThird=3\r\n[B]\r\nx=1\r\n"
                                         "[C]\r\ny=\r\n[D]\r\n"));
        QVERIFY(ini.DeleteKey(QStringLiteral("A"), QStringLiteral("OTHER")));
        // The key is already gone, so a second delete reports false.
        QVERIFY(!ini.DeleteKey(QStringLiteral("A"), QStringLiteral("Other")));
        // EraseSection removes the header and all of its lines, here "[B]" and "x=1".
        QVERIFY(ini.EraseSection(QStringLiteral("b")));
        QVERIFY(!ini.EraseSection(QStringLiteral("B")));
        QCOMPARE(ini.Bytes(), QByteArray("; note\r\n[A]\r\n  Key =new\r\n\r\nThird=3\r\n[C]\r\ny=\r\n[D]\r\n"));
        // After the erase, reading falls back to the default.
        QCOMPARE(ini.ReadString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("def")),
                 QStringLiteral("def"));
        QVERIFY(ini.ValueExists(QStringLiteral("c"), QStringLiteral("Y")));
    }

    // Each key here is refused because it would break the line structure or read back as another
    // key. The causes are an "=", a line break or tab, a leading "[" or ";", blanks that reading
    // would trim, or a character Windows-1252 cannot hold.
    void refusedKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << QString();
        QTest::newRow("equals") << QStringLiteral("=");
        QTest::newRow("equals inside") << QStringLiteral("a=b");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb");
        QTest::newRow("LF") << QStringLiteral("a\nb");
        QTest::newRow("CR") << QStringLiteral("a\rb");
        QTest::newRow("tab") << QStringLiteral("a\tb");
        QTest::newRow("leading bracket") << QStringLiteral("[a");
        QTest::newRow("leading semicolon") << QStringLiteral(";a");
        QTest::newRow("leading blank") << QStringLiteral(" a");
        QTest::newRow("trailing blank") << QStringLiteral("a ");
        QTest::newRow("not Windows-1252") << QString::fromUtf8("a\u4e2d");
    }
    void refusedKeys()
    {
        QFETCH(QString, key);
        TIniFile ini = docOf(kCreated);
        QVERIFY(!TIniFile::IsWritableKey(key));
        QVERIFY(!ini.WriteString(QStringLiteral("Etappe"), key, QStringLiteral("0001")));
        // A refused write leaves every byte as it was.
        QCOMPARE(ini.Bytes(), kCreated);
    }

    void acceptedKeys()
    {
        TIniFile ini = docOf(kCreated);
        // "[" and ";" are refused only at the start, and a blank only at either end. An umlaut is
        // fine.
        for (const QString &key :
             {QStringLiteral("a;b"), QStringLiteral("a[b]"), QString::fromUtf8("Jürgen"), QStringLiteral("Ein Name")}) {
            QVERIFY2(ini.WriteString(QStringLiteral("Etappe"), key, QStringLiteral("0001")), qPrintable(key));
            QCOMPARE(ini.ReadString(QStringLiteral("Etappe"), key, QString()), QStringLiteral("0001"));
        }
        // A value with a line break is refused, as are a section name with "]" and an empty
        // section name.
        QVERIFY(!ini.WriteString(QStringLiteral("Etappe"), QStringLiteral("x"), QStringLiteral("a\r\nb")));
        QVERIFY(!ini.WriteString(QStringLiteral("a]b"), QStringLiteral("x"), QStringLiteral("1")));
        QVERIFY(!ini.AddSection(QString()));
    }

    void saveFailureCreatesNothing()
    {
        // The folder does not exist, so the save cannot open the file.
        const QString path = env.Dir() + QStringLiteral("/no/such/folder/X.challenge");
        TIniFile ini = NewCompetitionDocument(path, QString());
        QString error;
        // Save reports the failure through the error text.
        QVERIFY(!ini.Save(&error));
        QVERIFY(!error.isEmpty());
        // Nothing is left at the path after the failed save.
        QVERIFY(!QFile::exists(path));
    }

    // Each row gives one "Etappe" entry, the player's stage number and the next stage key. The
    // number is 0 with no entry and -1 when the value is not a plain number in range.
    void stageNumbers_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("next");
        QTest::newRow("no entry") << QByteArray() << 0 << QStringLiteral("0001");
        QTest::newRow("0001") << QByteArray("Anna=0001\r\n") << 1 << QStringLiteral("0002");
        // The next key is the number plus one, padded to four digits: 9 gives "0010". Past four
        // digits no padding applies, so 9999 gives "10000".
        QTest::newRow("0009") << QByteArray("Anna=0009\r\n") << 9 << QStringLiteral("0010");
        QTest::newRow("9999") << QByteArray("Anna=9999\r\n") << 9999 << QStringLiteral("10000");
        QTest::newRow("other player") << QByteArray("Bernd=0005\r\n") << 0 << QStringLiteral("0001");
        // The value is a number: leading zeros are not needed.
        QTest::newRow("9") << QByteArray("Anna=9\r\n") << 9 << QStringLiteral("0010");
        QTest::newRow("10") << QByteArray("Anna=10\r\n") << 10 << QStringLiteral("0011");
        QTest::newRow("many zeros") << QByteArray("Anna=0000000012\r\n") << 12 << QStringLiteral("0013");
        // An unreadable value reads as -1, and the next stage falls back to "0001".
        QTest::newRow("word") << QByteArray("Anna=zwei\r\n") << -1 << QStringLiteral("0001");
        QTest::newRow("empty") << QByteArray("Anna=\r\n") << -1 << QStringLiteral("0001");
        QTest::newRow("negative") << QByteArray("Anna=-3\r\n") << -1 << QStringLiteral("0001");
        QTest::newRow("sign") << QByteArray("Anna=+5\r\n") << -1 << QStringLiteral("0001");
        // Eleven digits do not fit the int result, so the value is refused like a word.
        QTest::newRow("too large") << QByteArray("Anna=99999999999\r\n") << -1 << QStringLiteral("0001");
    }
    void stageNumbers()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, number);
        QFETCH(QString, next);
        const TIniFile ini = docOf(kCreated + entry);
        // The lower-case "anna" finds "Anna", because keys match without regard to case.
        QCOMPARE(PlayerStageNumber(ini, QStringLiteral("anna")), number);
        QCOMPARE(NextStageNumber(ini, QStringLiteral("anna")), next);
        // StagesAreValid fails on exactly the entries that read as -1.
        QCOMPARE(StagesAreValid(ini), number >= 0);
    }

    // A code is the 81-letter puzzle plus five characters: a type letter, an evaluation letter and
    // three digits. Only that exact length passes.
    void stageCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        const QString p = QString::fromLatin1(kPuzzle1);
        QTest::newRow("Sudoku") << p + QStringLiteral("SS234") << true;
        QTest::newRow("letters at the end") << p + QStringLiteral("ZD009") << true;
        QTest::newRow("Bingo") << p + QStringLiteral("BS100") << true;
        QTest::newRow("short") << p + QStringLiteral("SS23") << false;
        QTest::newRow("long") << p + QStringLiteral("SS2345") << false;
        // "X" is refused in either letter position. S, Z and B pass as type letters, and S and D
        // as second letters.
        QTest::newRow("bad type") << p + QStringLiteral("XS234") << false;
        QTest::newRow("bad evaluation") << p + QStringLiteral("SX234") << false;
        QTest::newRow("bad digit") << p + QStringLiteral("SS2x4") << false;
        // Replacing one letter of the puzzle is enough to refuse the whole code.
        QTest::newRow("bad puzzle letter") << QStringLiteral("j") + p.mid(1) + QStringLiteral("SS234") << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
    }
    void stageCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(IsValidStageCode(code), valid);
    }

    void stagesOfFile()
    {
        // played() passes because its stage keys, codes and player entries are all well-formed.
        QVERIFY(StagesAreValid(docOf(played())));
        // StageKeys lists only the numbered keys of "Spiele", in file order, leaving out chksum
        // and Passwort.
        QCOMPARE(StageKeys(docOf(played())), QStringList({QStringLiteral("0001"), QStringLiteral("0002")}));
        QVERIFY(StageKeys(docOf(kCreated)).isEmpty());
        // One bad stage key, one short code or one bad player entry is enough to fail.
        QVERIFY(!StagesAreValid(docOf(replaced(played(), "0002=", "02x="))));
        QVERIFY(!StagesAreValid(docOf(replaced(played(), "ID105", "ID10"))));
        QVERIFY(!StagesAreValid(docOf(replaced(played(), "Anna=0002", "Anna=zwei"))));
        // A stage number needs at least four digits, and a fifth is fine past 9999.
        QVERIFY(IsValidStageNumber(QStringLiteral("10000")));
        QVERIFY(!IsValidStageNumber(QStringLiteral("001")));
    }

    // Mode 10 gives ".challenge", mode 20 gives ".turnier", and other modes give no path. Names
    // that are empty, blank, hold a path separator, ".." or a control character give no path
    // either.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("file");
        QTest::newRow("challenge") << QStringLiteral("Serie") << 10 << QStringLiteral("Serie.challenge");
        QTest::newRow("tournament") << QStringLiteral("Serie") << 20 << QStringLiteral("Serie.turnier");
        QTest::newRow("umlaut and blank")
            << QString::fromUtf8("Große Serie") << 10 << QString::fromUtf8("Große Serie.challenge");
        QTest::newRow("other mode") << QStringLiteral("Serie") << 30 << QString();
        QTest::newRow("empty") << QString() << 10 << QString();
        QTest::newRow("blanks only") << QStringLiteral("   ") << 10 << QString();
        QTest::newRow("slash") << QStringLiteral("a/b") << 10 << QString();
        QTest::newRow("backslash") << QStringLiteral("a\\b") << 10 << QString();
        QTest::newRow("parent") << QStringLiteral("..") << 20 << QString();
        QTest::newRow("dots inside") << QStringLiteral("a..b") << 20 << QString();
        QTest::newRow("control character") << QStringLiteral("a\nb") << 10 << QString();
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QString, file);
        const QString path = CompetitionFilePath(QStringLiteral("/data"), name, mode);
        // An empty expected file means CompetitionFilePath returns an empty string. Otherwise the
        // file name is joined to the folder with "/".
        QCOMPARE(path, file.isEmpty() ? QString() : QStringLiteral("/data/") + file);
    }

    // A result is three numbers joined by "*", the form the stage sections of played() hold.
    void results() { QCOMPARE(ResultText(12, 3456, 1), QStringLiteral("12*3456*1")); }
};

// Gives the test a main() that uses a QCoreApplication and opens no windows.
QTEST_GUILESS_MAIN(TstCompetitionFile)
#include "tst_competitionfile.moc"

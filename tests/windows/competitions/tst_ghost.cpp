// Ghost games: the ghost file's bytes and checksum, the list and the state
// rule, the start checks, the replay on a counter the test moves, saving a
// result with its aging and limits, and forged files.
#include "board/UQuadrivo.h"
#include "board/UQuadrivo_Builtin.h"
#include "common/Fixture.h"
#include "common/GameEndChecks.h"
#include "common/RealMessageBoxes.h"
#include "common/TestFiles.h"
#include "competitions/Ughost.h"
#include "files/UCompetitionFile.h"
#include "files/UGhostData.h"
#include "net/UNETZ.h"
#include "screens/UGameOptionen.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"
#include "solver/UBingo.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QtTest>

namespace {
// Game time in a test is a counter value minus Form1->GameStartCount, so start + 20 * kTenth reads
// as 2.0 s of play and start + 31 * kTenth as 3.1 s.
constexpr int64_t kTenth = 100000000LL; // counter ticks (ns) per tenth of a second

// Every ghost file in these tests uses the first built-in puzzle: 81 letters, where an upper-case
// letter is a given cell and a lower-case letter an open one, as openCells and layerOf read it.
QString puzzle()
{
    return QString::fromLatin1(kBuiltinPuzzles[0][0]);
}

// The open cells of a puzzle, row by row.
QList<QPoint> openCells(const QString &feld)
{
    // Index i maps to x = i % 9 + 1 and y = i / 9 + 1, so i = 10 gives (2,2). Because the scan
    // goes in reading order, open[0] is always the first open cell, and the tests index into this
    // list.
    QList<QPoint> out;
    for (int i = 0; i < 81; ++i)
        if (feld[i].isLower())
            out << QPoint(i % 9 + 1, i / 9 + 1);
    return out;
}

// Decodes a cell's letter as its digit, 'a' to 'i' giving 1 to 9. Case is dropped first, so 'C'
// and 'c' both give 'c' - 'a' + 1 = 3 for given and open cells alike.
int digitAt(const QString &feld, int x, int y)
{
    return feld[(y - 1) * 9 + x - 1].toLower().toLatin1() - 'a' + 1;
}

// Uses the ghost window's own path rule, so the tests and the window always look at the same file
// for a name.
QString path(const QString &name)
{
    return TFormGhost::GhostFilePath(name);
}

// Writes a ghost file; edit changes its data before the checksum.
void writeGhostFile(const QString &name, const QString &password, const std::function<void(TIniFile &)> &edit = nullptr,
                    int level = 0, int marks = 3)
{
    // The built document already carries a valid checksum. When edit is given, the checksum is
    // written again after the edit so the changed file still verifies. Tests that want a bad
    // checksum change the file after it is saved.
    TIniFile ini = NewGhostDocument(path(name), PasswordDigest(password), puzzle(), level, marks);
    if (edit) {
        edit(ini);
        WriteChecksum(ini, "Main");
    }
    // In a void helper a failing QVERIFY only returns from the helper, and the calling test goes
    // on with its next step.
    QVERIFY(ini.Save());
}

// A ghost file whose one ghost found the first open cell at 3.0 s.
void writeGhostWithOneCell(const QString &name)
{
    // Code 2 is ghost 1. A time of 30 tenths means it found the cell at 3.0 s of game time.
    const QPoint cell = openCells(puzzle()).first();
    writeGhostFile(name, "pw", [&](TIniFile &ini) {
        ini.WriteString("Ghosts", GhostOwnerKey(cell.x(), cell.y()), "2");
        ini.WriteString("Ghosts", GhostTimeKey(cell.x(), cell.y()), "30");
    });
}

// Whether that ghost has entered its cell. The board was rotated: the
// ghost's cell is the one with its stamp.
bool ghostCellEntered()
{
    // The original coordinates no longer apply after the rotation at start, so the cell is found
    // by its stamp on layer 0: finder 2 at 30 tenths. If no cell carries that stamp, the result is
    // false.
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            if (Form1->Boards[0][x][y].FirstFinder == 2 && Form1->Boards[0][x][y].FoundTime == 30)
                return !IsCellFreeOnAllLayers(Form1->Boards, x, y);
    return false;
}

// Reloads from disk on each call, so byte comparisons see what the program last wrote.
TIniFile readFile(const QString &name)
{
    return loadedIni(path(name));
}

// Builds a layer straight from a puzzle string: Value is the decoded digit, and State is -1 for a
// given cell and 0 for an open one. mergeRules then sets the finders and times on the open cells.
TBoardLayer layerOf(const QString &feld)
{
    TBoardLayer l;
    for (int i = 0; i < 81; ++i) {
        TGridEntry &c = l[i % 9 + 1][i / 9 + 1];
        c.Value = feld[i].toLower().toLatin1() - 'a' + 1;
        c.State = feld[i].isUpper() ? -1 : 0;
    }
    return l;
}
} // namespace

// The fixture is made once for the whole run. init and cleanup reset the program's shared windows
// (Form1, FormGhost, FormGO, NETZ) and the ghost files between tests, because every test acts on
// those same globals.
class TstGhost : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

    // Starting goes through the start button and then through ticks of the network start timer.
    // The loop ticks at most six times and stops as soon as a game runs. If none runs by then, the
    // final check fails.
    void startGhostGame(const QString &name)
    {
        FormGhost->show();
        FormGhost->DateiName->setText(name);
        QVERIFY(FormGhost->bt_start->isEnabled());
        FormGhost->bt_startClick();
        for (int i = 0; i < 6 && !Form1->GameRunning; ++i)
            NETZ->StartTimerTimer();
        QVERIFY(Form1->GameRunning);
    }

    // Every cell still free is entered right by the live player.
    void playerFillsTheRest()
    {
        // Enters each cell's stored correct value. The GameRunning check stops the loop once the
        // last entry has ended the game, so nothing is entered after the end.
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                if (Form1->GameRunning && IsCellFreeOnAllLayers(Form1->Boards, x, y))
                    NETZ->EnterNumber(x, y, Form1->Boards[0][x][y].Value);
    }

private slots:
    void initTestCase()
    {
        // The program starts once for all tests, and the start screen is hidden so the tests drive
        // the ghost window directly.
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
        FormStart->hide();
    }
    void cleanupTestCase() { fx.reset(); }
    void init()
    {
        // Name and password are cleared so that one test's typed state cannot enable buttons in
        // the next.
        fx->BeginTest();
        FormGhost->Passwort->clear();
        FormGhost->DateiName->clear();
    }
    void cleanup()
    {
        // Stops a game a failed test left running, backs out of the ghost window, and deletes
        // every ghost file in the program directory, so each test begins with an empty list.
        if (Form1->GameRunning)
            Form1->StopGameLocal();
        FormGhost->BTC_zurueckClick();
        FormStart->hide();
        for (const QString &f : QDir(ProgramDir()).entryList({"*.Ghost"}))
            QFile::remove(ProgramDir() + "/" + f);
    }

    // ---- the file ----------------------------------------------------------------

    void newFileBytes()
    {
        // Level 12 and 4 marks. The expected count is 1 section line + 5 Main keys + 1 Ghosts line
        // + 162 cell lines, which is 81 cells, each with a Ghost_ and a Time_ line.
        TIniFile ini = NewGhostDocument("x.Ghost", PasswordDigest("geheim"), puzzle(), 12, 4);
        const QList<QByteArray> lines = ini.Lines();
        QCOMPARE(lines.size(), 1 + 5 + 1 + 162);
        QCOMPARE(lines[0], QByteArray("[Main]"));
        // The checksum is the second line and covers the lines after it, which the hashed-text
        // check below rebuilds.
        QCOMPARE(lines[1], "chksum=" + ChecksumOf(ini).toLatin1());
        QCOMPARE(lines[2], "Passwort=" + QCryptographicHash::hash("geheim", QCryptographicHash::Md5).toHex());
        QCOMPARE(lines[3], "Feld=" + puzzle().toLatin1());
        QCOMPARE(lines[4], QByteArray("Level=12"));
        QCOMPARE(lines[5], QByteArray("Merker=4"));
        QCOMPARE(lines[6], QByteArray("[Ghosts]"));
        // Keys are named by column, then row. Row 1 runs Ghost_11, Time_11, Ghost_21 and so on, so
        // its 9 cells fill 18 lines and lines[7 + 18] opens row 2 with Ghost_12.
        QCOMPARE(lines[7], QByteArray("Ghost_11=0"));
        QCOMPARE(lines[8], QByteArray("Time_11=0"));
        QCOMPARE(lines[9], QByteArray("Ghost_21=0"));
        QCOMPARE(lines[7 + 18], QByteArray("Ghost_12=0"));
        QCOMPARE(lines.last(), QByteArray("Time_99=0"));
        // The hashed text: every line from the third on, the salt, CR LF after each.
        QByteArray hashed;
        // The hash covers the lines from Passwort on, leaving out the [Main] line and the checksum
        // line itself. The salt line is added as the last line, and each line ends in CR LF.
        for (int i = 2; i < lines.size(); ++i)
            hashed += lines[i] + "\r\n";
        hashed += "Zucker verstreuen\r\n";
        QCOMPARE(lines[1], "chksum=" + QCryptographicHash::hash(hashed, QCryptographicHash::Md5).toHex());
        QVERIFY(VerifyChecksum(ini, "Main"));
        // The file is saved with CR LF line ends, the same ones the checksum was computed over.
        QVERIFY(ini.Bytes().endsWith("Time_99=0\r\n"));
    }

    // Sets level 2, import off and 5 marks in the game options. The new-file button then goes
    // through those options: their start button reads "Erzeugen" and writes the file instead of
    // starting a game.
    void createFromTheGameOptions()
    {
        FormGO->SetLevel(2);
        FormGO->SetImport(0);
        FormGO->SetMaxMarks(5);
        FormGhost->show();
        FormGhost->DateiName->setText("neu1");
        FormGhost->Passwort->setText("pw");
        // Before the file exists, the start button names the file as unknown, while the new button
        // is enabled.
        QCOMPARE(FormGhost->bt_start->text(), QString("Dateiname unbekannt"));
        QVERIFY(FormGhost->BTC_neu->isEnabled());
        FormGhost->BTC_neuClick();
        QVERIFY(FormGhost->NewGhostFile);
        QVERIFY(FormGO->isVisible());
        QCOMPARE(FormGO->BTC_Starten->text(), QString("Erzeugen"));
        FormGO->BTC_StartenClick();
        QVERIFY(FormGhost->isVisible());
        QVERIFY(!Form1->GameRunning);
        TIniFile ini = readFile("neu1");
        QVERIFY(VerifyChecksum(ini, "Main"));
        QCOMPARE(ini.ReadString("Main", "Level", ""), QString("2"));
        QCOMPARE(ini.ReadString("Main", "Merker", ""), QString("5"));
        // The stored puzzle is the one the window keeps in GhostFeld.
        QCOMPARE(ini.ReadString("Main", "Feld", ""), FormGhost->GhostFeld);
        QVERIFY(PasswordMatches(ini, "pw", "Main"));
        // Overwriting asks; No keeps the old file byte for byte.
        const QByteArray before = ini.Bytes();
        FormGhost->Passwort->setText("anders");
        // The fixture's dialog service takes its answers from this queue in order.
        fx->Dialogs.Answers = {mrNo};
        FormGhost->CreateGhostFile();
        QCOMPARE(fx->Dialogs.Texts().last(), QString("Datei schon vorhanden.\r\nDatei überschreiben ?"));
        QCOMPARE(readFile("neu1").Bytes(), before);
        fx->Dialogs.Answers = {mrYes};
        FormGhost->CreateGhostFile();
        QVERIFY(PasswordMatches(readFile("neu1"), "anders", "Main"));
    }

    // Covers a path that climbs to the parent directory, a backslash, and a name of blanks only.
    void refusedNamesMakeNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "../raus";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("blank") << "   ";
    }
    // Both buttons are disabled, and even a direct CreateGhostFile call writes nothing. The parent
    // directory is checked too, since "../raus" would land there.
    void refusedNamesMakeNoFile()
    {
        QFETCH(QString, name);
        FormGhost->show();
        FormGhost->DateiName->setText(name);
        QVERIFY(!FormGhost->BTC_neu->isEnabled());
        QVERIFY(!FormGhost->bt_start->isEnabled());
        FormGhost->CreateGhostFile();
        QVERIFY(QDir(ProgramDir()).entryList({"*.Ghost"}).isEmpty());
        QVERIFY(QDir(ProgramDir() + "/..").entryList({"*.Ghost"}).isEmpty());
    }

    // ---- the list and the state rule --------------------------------------------

    void listAndStateRule_data()
    {
        // The columns are the kind of file, the typed password, the list's status text, the start
        // caption, and the enabled states of start, new and clear. A wrong password still lets the
        // game start but disables new and clear, so playing needs no password while changing the
        // file does.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("neu");
        QTest::addColumn<bool>("clear");
        QTest::newRow("valid, password") << "valid"
                                         << "pw"
                                         << "gültig"
                                         << "Spiel starten" << true << true << true;
        QTest::newRow("valid, wrong password") << "valid"
                                               << "falsch"
                                               << "gültig"
                                               << "Spiel starten" << true << false << false;
        QTest::newRow("tampered line") << "tampered"
                                       << "pw"
                                       << "ungültig"
                                       << "Datei ungültig" << false << true << false;
        QTest::newRow("short puzzle, checksum right") << "shortFeld"
                                                      << "pw"
                                                      << "ungültig"
                                                      << "Datei ungültig" << false << true << false;
        QTest::newRow("level outside its set") << "badLevel"
                                               << "pw"
                                               << "ungültig"
                                               << "Datei ungültig" << false << true << false;
        QTest::newRow("no checksum") << "noChecksum"
                                     << "pw"
                                     << "ungültig"
                                     << "Datei ungültig" << false << true << false;
    }
    void listAndStateRule()
    {
        QFETCH(QString, kind);
        QFETCH(QString, password);
        QFETCH(QString, status);
        QFETCH(QString, caption);
        QFETCH(bool, start);
        QFETCH(bool, neu);
        QFETCH(bool, clear);
        // shortFeld and badLevel are edited before the checksum is written, so their checksum is
        // right and only the content checks reject them.
        writeGhostFile("g", "pw", [&](TIniFile &ini) {
            if (kind == "shortFeld")
                ini.WriteString("Main", "Feld", puzzle().left(80));
            if (kind == "badLevel")
                ini.WriteString("Main", "Level", "7");
        });
        // These two kinds are changed after saving, leaving a checksum that no longer matches or
        // is empty.
        if (kind == "tampered" || kind == "noChecksum") {
            TIniFile ini = readFile("g");
            if (kind == "tampered")
                ini.WriteString("Ghosts", "Time_55", "1");
            else
                ini.WriteString("Main", "chksum", "");
            QVERIFY(ini.Save());
        }
        // Hiding and showing the window again makes it read the directory anew, which the list
        // checks depend on.
        FormGhost->hide();
        FormGhost->show();
        QCOMPARE(FormGhost->GhostList->topLevelItemCount(), 1);
        QCOMPARE(FormGhost->GhostList->topLevelItem(0)->text(5), status);
        FormGhost->Passwort->setText(password);
        FormGhost->DateiName->setText("g");
        QCOMPARE(FormGhost->bt_start->text(), caption);
        QCOMPARE(FormGhost->bt_start->isEnabled(), start);
        QCOMPARE(FormGhost->BTC_neu->isEnabled(), neu);
        QCOMPARE(FormGhost->BTC_clear->isEnabled(), clear);
    }

    void listColumns()
    {
        // Writes ghost code 3 at cell 21 with 1234 tenths, at level 12 and 4 marks. The 1234
        // tenths are 123.4 s, which the list shows as 02:03.4. The Ghosts column reads 2 because
        // code 3 is ghost 2.
        writeGhostFile(
            "b_zwei", "pw",
            [](TIniFile &ini) {
                ini.WriteString("Ghosts", "Ghost_21", "3");
                ini.WriteString("Ghosts", "Time_21", "1234");
                ini.WriteString("Ghosts", "Ghost_31", "99"); // forged code: counts as 0
            },
            12, 4);
        // These two files show the two level rules: a missing level reads "unbekannt" and stays
        // valid, while non-numeric text leaves the column blank and makes the file invalid.
        writeGhostFile("a_neu", "pw", [](TIniFile &ini) { ini.DeleteKey("Main", "Level"); });
        writeGhostFile("c_text", "pw", [](TIniFile &ini) { ini.WriteString("Main", "Level", "abc"); });
        FormGhost->hide();
        FormGhost->show();
        QTreeWidget *l = FormGhost->GhostList;
        QCOMPARE(l->topLevelItemCount(), 3);
        const QStringList headers{"Dateiname", "Schwierigkeit", "Merker", "Geister", "Zeit", "Status"};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(l->headerItem()->text(c), headers[c]);
        auto row = [l](int r) {
            QStringList s;
            for (int c = 0; c < 6; ++c)
                s << l->topLevelItem(r)->text(c);
            return s;
        };
        // A file without a level is valid: it plays at level 0.
        QCOMPARE(row(0), (QStringList{"a_neu", "unbekannt", "3", "0", "00:00.0", "gültig"}));
        QCOMPARE(row(1), (QStringList{"b_zwei", "Schwer(Import)", "4", "2", "02:03.4", "gültig"}));
        QCOMPARE(row(2), (QStringList{"c_text", "", "3", "0", "00:00.0", "ungültig"}));
        // A double click copies the selected row's file name into the name field.
        FormGhost->GhostList->setCurrentItem(l->topLevelItem(1));
        FormGhost->GhostListDblClick();
        QCOMPARE(FormGhost->DateiName->text(), QString("b_zwei"));
    }

    // The columns fit the list, with and without a vertical scroll bar: no
    // column lies behind a horizontal one, and no head or value is cut.
    void listColumnsFitTheList_data()
    {
        // With 30 files the list needs a vertical scroll bar, which takes width from the viewport
        // the columns must fit.
        QTest::addColumn<int>("files");
        QTest::newRow("three files") << 3;
        QTest::newRow("enough files to scroll") << 30;
    }
    void listColumnsFitTheList()
    {
        QFETCH(int, files);
        // Names of the form Geisterbahn_00 are long, and 59999 tenths, or 5999.9 s, show as
        // 99:59.9, the widest time text.
        for (int i = 0; i < files; ++i)
            writeGhostFile(
                QStringLiteral("Geisterbahn_%1").arg(i, 2, 10, QLatin1Char('0')), "pw",
                [](TIniFile &ini) { ini.WriteString("Ghosts", "Time_21", "59999"); }, 12, 4);
        // With no level and no marks, this file gives the rows their text for a missing level.
        writeGhostFile("ohne_stufe", "pw", [](TIniFile &ini) {
            ini.DeleteKey("Main", "Level");
            ini.DeleteKey("Main", "Merker");
        });
        FormGhost->hide();
        FormGhost->show();
        QTreeWidget *l = FormGhost->GhostList;
        // Processes pending events so that layout and column sizing happen before anything is
        // measured.
        QCoreApplication::processEvents();
        int total = 0;
        for (int c = 0; c < 6; ++c)
            total += l->header()->sectionSize(c);
        // The summed column widths must stay within the viewport, which narrows when the vertical
        // scroll bar shows.
        QVERIFY2(total <= l->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(total).arg(l->viewport()->width())));
        QVERIFY(!l->horizontalScrollBar()->isVisible());
        const QFontMetrics head(l->header()->font());
        const QFontMetrics cells(l->font());
        // Columns 1 to 5 must each fit the wider of their header and their widest value, plus a
        // 6-pixel margin. Column 0 is checked only against the long file name.
        for (int c = 1; c < 6; ++c) {
            int need = head.horizontalAdvance(l->headerItem()->text(c));
            for (int r = 0; r < l->topLevelItemCount(); ++r)
                need = std::max(need, cells.horizontalAdvance(l->topLevelItem(r)->text(c)));
            QVERIFY2(
                l->header()->sectionSize(c) >= need + 6,
                qPrintable(QStringLiteral("column %1: %2 for %3").arg(c).arg(l->header()->sectionSize(c)).arg(need)));
        }
        QVERIFY(l->header()->sectionSize(0) >= cells.horizontalAdvance("Geisterbahn_00"));
    }

    // The clear button needs a valid file and its right password.
    void clearNeedsAValidOwnFile()
    {
        writeGhostFile("c", "pw", [](TIniFile &ini) { ini.WriteString("Ghosts", "Ghost_21", "2"); });
        FormGhost->show();
        FormGhost->DateiName->setText("c");
        FormGhost->Passwort->setText("pw");
        QVERIFY(FormGhost->BTC_clear->isEnabled());
        // Tampered after the state rule looked: the click checks again and writes nothing.
        TIniFile t = readFile("c");
        // This save writes no new checksum, so the file on disk now fails verification.
        t.WriteString("Ghosts", "Time_21", "5");
        QVERIFY(t.Save());
        const QByteArray tampered = readFile("c").Bytes();
        // The click checks the file again, writes nothing and disables the button.
        FormGhost->BTC_clearClick();
        QCOMPARE(readFile("c").Bytes(), tampered);
        QVERIFY(!FormGhost->BTC_clear->isEnabled());
        // On a valid file with its password every cell goes back to 0.
        writeGhostFile("c", "pw", [](TIniFile &ini) { ini.WriteString("Ghosts", "Ghost_21", "2"); });
        // The name field keeps the same text, so the state rule is run again by hand for the
        // rewritten valid file.
        FormGhost->DateiNameChange();
        FormGhost->BTC_clearClick();
        TIniFile cleared = readFile("c");
        QVERIFY(VerifyChecksum(cleared, "Main"));
        QCOMPARE(cleared.ReadString("Ghosts", "Ghost_21", ""), QString("0"));
        // After clearing, the list's ghost column reads 0 for the file.
        QCOMPARE(FormGhost->GhostList->topLevelItem(0)->text(3), QString("0"));
    }

    // ---- starting -----------------------------------------------------------------

    void startChecksInOrder()
    {
        // Each setting here breaks a ghost-mode rule: evaluation that is not immediate, a rating
        // other than Profi, and game type 4, which makes bingo active. With the bonus off, no
        // bonus message is shown.
        writeGhostFile("s", "pw");
        FormGO->SetEvaluation(0);
        FormGO->SetRating(1);
        FormGO->SetMarkBonus(0);
        FormGO->SetGameType(4);
        QVERIFY(IsBingoActive());
        startGhostGame("s");
        const QStringList texts = fx->Dialogs.Texts();
        // The messages come in this order, and each one switches its option before the game
        // starts.
        QCOMPARE(texts, (QStringList{
                            "Im Ghostmodus muss die Fehlerauswertung sofort sein.\n\rDie Auswertung wird umgeschaltet.",
                            "Im Ghostmodus muss die Bewertung Profi sein.\n\rDie Bewertung wird umgeschaltet.",
                            "Im Ghostmodus ist kein Bingo möglich.\n\rDer Bingomodus wird abgewählt."}));
        QVERIFY(FormGO->IsEvaluationImmediate());
        // Rating 4 is the Profi rating the message asks for.
        QCOMPARE(FormGO->GetRating(), 4);
        QVERIFY(!IsBingoActive());
        QVERIFY(FormGhost->GhostMode);
        // Timer1 drives the replay, as the replay tests show by calling Timer1Timer.
        QVERIFY(FormGhost->Timer1->isActive());
        Form1->StopGameLocal();
        // With rating Profi and the bonus on, only the bonus message.
        FormGO->SetMarkBonus(1);
        fx->Dialogs.Shown.clear();
        startGhostGame("s");
        QCOMPARE(fx->Dialogs.Texts(),
                 QStringList{"Ghostmodus kann nur ohne Bonus gespielt werden.\n\rDer Bonus wird abgewählt."});
        QVERIFY(!FormGO->HasMarkBonus());
    }

    void aFileWithoutLevelPlaysAtLevel0()
    {
        // The previous level 3 and import on are both replaced, since the file names no level.
        writeGhostFile("ohne", "pw", [](TIniFile &ini) { ini.DeleteKey("Main", "Level"); });
        FormGO->SetImport(1);
        FormGO->SetLevel(3);
        startGhostGame("ohne");
        QCOMPARE(FormGO->GetLevel(), 0);
        QCOMPARE(FormGO->Values().Import, false);
    }

    // Only what the window can open is listed: the extension as the mask spells it.
    void fileListIsCaseExact()
    {
        writeGhostFile("gross", "pw");
        writeGhostFile("klein", "pw");
        // The listing matches the mask exactly: gross.GHOST and klein.ghost are left out, and only
        // klein.Ghost stays.
        QVERIFY(QFile::rename(path("gross"), ProgramDir() + "/gross.GHOST"));
        QVERIFY(QFile::copy(path("klein"), ProgramDir() + "/klein.ghost"));
        FormGhost->hide();
        FormGhost->show();
        QCOMPARE(FormGhost->GhostList->topLevelItemCount(), 1);
        QCOMPARE(FormGhost->GhostList->topLevelItem(0)->text(0), QString("klein"));
        QCOMPARE(FormGhost->GhostList->topLevelItem(0)->text(5), QString("gültig"));
    }

    void placedOverTheWholeMainWindow()
    {
        const QRect before = Form1->geometry();
        // A known geometry makes the centring check independent of where earlier tests left the
        // main window.
        Form1->setGeometry(100, 50, 1020, 725);
        FormGhost->show();
        FormGhost->FormActivate();
        const QRect main = Form1->frameGeometry();
        // Horizontal centring uses the main window's frame width. Vertical centring uses its inner
        // height with the frame's top as origin.
        QCOMPARE(FormGhost->x(), main.x() + (main.width() - FormGhost->width()) / 2);
        QCOMPARE(FormGhost->y(), main.y() + (Form1->height() - FormGhost->height()) / 2);
        Form1->setGeometry(before);
    }

    void aFileThatFailsToLoadStartsNothing()
    {
        // The file passes the state rule and is deleted before the click, so the start must fail
        // while loading.
        writeGhostFile("weg", "pw");
        FormGhost->show();
        FormGhost->DateiName->setText("weg");
        QVERIFY(FormGhost->bt_start->isEnabled());
        QFile::remove(path("weg"));
        FormGhost->bt_startClick();
        for (int i = 0; i < 6; ++i)
            NETZ->StartTimerTimer();
        QVERIFY(!Form1->GameRunning);
        QVERIFY(!FormGhost->GhostMode);
        QVERIFY(FormGhost->isVisible());
        // After the failed start, the caption falls back to the unknown-name text.
        QCOMPARE(FormGhost->bt_start->text(), QString("Dateiname unbekannt"));
    }

    // ---- the replay ---------------------------------------------------------------

    // While "Ghostspiel noch gestartet." is open the game stands: no ghost
    // enters a digit and the clock stands; "Nein" goes on from there.
    void theQuestionHoldsTheGame()
    {
        // Of the two timers, MsgTimerTimer advances ElapsedTenths from the counter and Timer1Timer
        // runs the replay.
        writeGhostWithOneCell("q");
        startGhostGame("q");
        const int64_t start = Form1->GameStartCount;
        TTestFixture::Now = start + 20 * kTenth;
        // At 2.0 s of game time, the clock reads 20 tenths.
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, int64_t(20));
        fx->Dialogs.Answers.push_back(mrNo);
        bool heldMeanwhile = false;
        // Runs while the question is open. The counter jumps by a minute and both timers tick, yet
        // no ghost may enter, the clock must stay at 20 and the question must count as open.
        fx->Dialogs.WhileAsked = [&] {
            // A minute with the question open.
            TTestFixture::Now = start + 620 * kTenth;
            FormGhost->Timer1Timer();
            Form1->MsgTimerTimer();
            heldMeanwhile = !ghostCellEntered() && Form1->ElapsedTenths == 20 && GameQuestionOpen();
        };
        Form1->BTC_Spiel_EndeClick();
        QVERIFY(heldMeanwhile);
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Ghostspiel noch gestartet.\r\nSpiel abbrechen?"});
        // The question was answered with "Nein", not withdrawn by the program.
        QVERIFY(fx->Dialogs.Withdrawn.isEmpty());
        QVERIFY(Form1->GameRunning);
        QVERIFY(!Form1->Paused);
        QVERIFY(FormGhost->GhostMode);
        // The game goes on at 2.0 s: the ghost's 3.0 s is a second away.
        Form1->MsgTimerTimer();
        QCOMPARE(Form1->ElapsedTenths, int64_t(20));
        FormGhost->Timer1Timer();
        QVERIFY(!ghostCellEntered());
        // 2.0 s + 1.1 s gives 3.1 s, past the ghost's 3.0 s, and the replay enters a cell only
        // once game time is strictly past its stamp.
        TTestFixture::Now += 11 * kTenth;
        FormGhost->Timer1Timer();
        QVERIFY(ghostCellEntered());
    }

    // The same under the program's own message box, with the program's
    // timers running beneath it: nothing of the game moves. "Nein" plays on
    // from where it stood; "Ja" leaves the game for the ghost window alone,
    // and the next game of the file ends in a dialog as high as its rows.
    void theRealQuestionHoldsTheGame_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Nein") << "&Nein";
        QTest::newRow("Ja") << "&Ja";
    }
    void theRealQuestionHoldsTheGame()
    {
        QFETCH(QString, answer);
        writeGhostWithOneCell("q");
        // As the start screen's ghost choice leaves it.
        const auto restore = qScopeGuard([kind = FormStart->GameKind] { FormStart->GameKind = kind; });
        FormStart->GameKind = 2;
        startGhostGame("q");
        const int64_t start = Form1->GameStartCount;
        TTestFixture::Now = start + 20 * kTenth;
        Form1->MsgTimerTimer();
        QVERIFY(FormGhost->Timer1->isActive());
        QVERIFY(Form1->MsgTimer->isActive());
        // The helper answers the program's real message box with the given button text. q.Held
        // reports whether the ghost cell stayed empty while the box was up.
        const TRealQuestion q = AbandonInTheRealBox(&fx->Dialogs, start, answer, [] { return !ghostCellEntered(); });
        QCOMPARE(q.Asked, QString("Ghostspiel noch gestartet.\r\nSpiel abbrechen?"));
        QVERIFY(q.Held);
        QVERIFY(!GameQuestionOpen());
        // No question and no modal window may stay open after the answer.
        QVERIFY(!QApplication::activeModalWidget());

        if (answer == QLatin1String("&Nein")) {
            QVERIFY(Form1->GameRunning);
            QVERIFY(!Form1->Paused);
            QVERIFY(FormGhost->GhostMode);
            // "Nein" leaves no setup window shown, and the clock still reads the 20 tenths it held
            // before the question.
            QCOMPARE(ShownSetUpWindows(), QStringList());
            Form1->MsgTimerTimer();
            QCOMPARE(Form1->ElapsedTenths, int64_t(20));
            return;
        }
        // "Ja" ends the game without the game-end dialog and shows the ghost window alone.
        QVERIFY(!Form1->GameRunning);
        QVERIFY(!FormGhost->GhostMode);
        QVERIFY(!FormSpielEnde->isVisible());
        QCOMPARE(ShownSetUpWindows(), QStringList{"FormGhost"});

        startGhostGame("q");
        playerFillsTheRest();
        QVERIFY(!Form1->GameRunning);
        QVERIFY(FormSpielEnde->isVisible());
        // The end table lists the live player and Ghost(1): two rows, which the dialog's height
        // must fit.
        QCOMPARE(EndTableNames(), QStringList({Form1->Players[1].Name, "Ghost(1)"}));
        QVERIFY(EndDialogFits(2));
        FormSpielEnde->BTC_closeClick();
        QCOMPARE(ShownSetUpWindows(), QStringList{"FormGhost"});
    }

    // The question opens centred on the main window, whichever window of
    // the program is active when "Spiel beenden" is clicked, or none.
    void theQuestionIsCentredOnTheMainWindow_data()
    {
        QTest::addColumn<QString>("active");
        QTest::newRow("main window") << "main";
        QTest::newRow("ghost window") << "ghost";
        QTest::newRow("none") << "none";
    }
    void theQuestionIsCentredOnTheMainWindow()
    {
        // The case is "main", "ghost" or "none": the main window, the ghost window or no window is
        // active when "Spiel beenden" is clicked.
        QFETCH(QString, active);
        writeGhostWithOneCell("q");
        Form1->show();
        startGhostGame("q");
        if (active == "ghost") {
            FormGhost->show();
            QApplication::setActiveWindow(FormGhost);
        } else {
            QApplication::setActiveWindow(active == "main" ? static_cast<QWidget *>(Form1) : nullptr);
        }
        QWidget *parent = nullptr;
        QPoint centre;
        AskWithRealMessageBoxes(
            &fx->Dialogs,
            [&](QMessageBox &box) {
                // The box's parent and centre are taken while it is open, and "&Nein" then keeps
                // the game running.
                parent = box.parentWidget();
                centre = box.frameGeometry().center();
                ClickBoxButton(box, "&Nein");
            },
            [] { Form1->BTC_Spiel_EndeClick(); });
        // The ghost window may have been shown for the "ghost" case, and it is hidden again here.
        FormGhost->hide();
        QVERIFY(parent == Form1);
        const QPoint main = Form1->frameGeometry().center();
        // A Manhattan distance of up to 4 pixels is allowed between the box's centre and the main
        // window's centre.
        QVERIFY2((centre - main).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("box centre %1,%2, main window centre %3,%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(main.x())
                                .arg(main.y())));
        QVERIFY(Form1->GameRunning);
    }

    void replayFollowsTheClock()
    {
        const QList<QPoint> open = openCells(puzzle());
        QVERIFY(open.size() > 5);
        // Ghost 1 (code 2) found three cells at 3.0 s, 3.0 s and 5.0 s, ghost 2
        // (code 3) one at 4.0 s and one whose time is 0, which never replays.
        const QList<std::tuple<QPoint, int, int>> ghostCells{
            {open[0], 2, 30}, {open[1], 2, 50}, {open[2], 3, 40}, {open[3], 2, 30}, {open[4], 3, 0}};
        writeGhostFile("r", "pw", [&](TIniFile &ini) {
            for (const auto &[p, code, time] : ghostCells) {
                ini.WriteString("Ghosts", GhostOwnerKey(p.x(), p.y()), QString::number(code));
                ini.WriteString("Ghosts", GhostTimeKey(p.x(), p.y()), QString::number(time));
            }
        });
        startGhostGame("r");
        // GhostCount is 3 here: the live player and two ghosts, with codes 2 and 3 in the file. An
        // empty file gives 1.
        QCOMPARE(FormGhost->GhostCount, 3);
        QCOMPARE(Form1->Players[2].Name, QString("Ghost(1)"));
        QCOMPARE(Form1->Players[3].Name, QString("Ghost(2)"));
        // Ghost players sit in Players[2] and up, one per code. A slot with no ghost keeps an
        // empty address.
        QCOMPARE(Form1->Players[3].Address, QString("Ghost3"));
        QVERIFY(Form1->Players[3].Active);
        QVERIFY(Form1->Players[4].Address.isEmpty());

        // The board was rotated: find the cells by their stamps on layer 0.
        auto cellsWith = [](int code, int64_t time) {
            QList<QPoint> out;
            for (int y = 1; y <= 9; ++y)
                for (int x = 1; x <= 9; ++x)
                    if (Form1->Boards[0][x][y].FirstFinder == code && Form1->Boards[0][x][y].FoundTime == time)
                        out << QPoint(x, y);
            return out;
        };
        const QList<QPoint> at30 = cellsWith(2, 30), at50 = cellsWith(2, 50), at40 = cellsWith(3, 40),
                            never = cellsWith(3, 0);
        QCOMPARE(at30.size(), 2);
        QCOMPARE(at50.size(), 1);
        QCOMPARE(at40.size(), 1);
        QCOMPARE(never.size(), 1);
        auto taken = [](const QPoint &p) { return !IsCellFreeOnAllLayers(Form1->Boards, p.x(), p.y()); };
        const int64_t start = Form1->GameStartCount;

        // At exactly 3.0 s nothing enters. At 3.1 s both 3.0 s cells enter, while the 4.0 s and
        // 5.0 s cells wait.
        TTestFixture::Now = start + 30 * kTenth; // exactly 3.0 s: not yet (strictly before)
        FormGhost->Timer1Timer();
        QVERIFY(!taken(at30[0]) && !taken(at30[1]));
        TTestFixture::Now = start + 31 * kTenth;
        FormGhost->Timer1Timer();
        QVERIFY(taken(at30[0]) && taken(at30[1]));
        QVERIFY(!taken(at40[0]) && !taken(at50[0]));
        // A ghost's own cell keeps its stored time.
        QCOMPARE(Form1->Boards[0][at30[0].x()][at30[0].y()].FoundTime, int64_t(30));
        QCOMPARE(Form1->Boards[0][at30[0].x()][at30[0].y()].FirstFinder, 2);

        // Paused: no ghost moves, and the pause moves the clock's start on.
        Form1->Paused = true;
        TTestFixture::Now = start + 60 * kTenth;
        FormGhost->Timer1Timer();
        QVERIFY(!taken(at40[0]) && !taken(at50[0]));
        Form1->Paused = false;
        // Moving GameStartCount on by 2.5 s takes the paused span out of game time: 6.0 s - 2.5 s
        // leaves 3.5 s, still before the 4.0 s cell.
        Form1->GameStartCount += 25 * kTenth; // resumed: 3.5 s of game time now
        FormGhost->Timer1Timer();
        QVERIFY(!taken(at40[0]));
        // At 4.1 s of game time the 4.0 s cell enters, and the 5.0 s cell still waits.
        TTestFixture::Now = Form1->GameStartCount + 41 * kTenth;
        FormGhost->Timer1Timer();
        QVERIFY(taken(at40[0]));
        QVERIFY(!taken(at50[0]));

        // The live player takes the 5.0 s cell first: the ghost never enters it,
        // and the cell is stamped for the live player.
        const QPoint p50 = at50[0];
        // The live player enters the 5.0 s cell at 4.1 s, so it is stamped with finder 1 and 41
        // tenths.
        NETZ->EnterNumber(p50.x(), p50.y(), Form1->Boards[0][p50.x()][p50.y()].Value);
        QCOMPARE(Form1->Boards[0][p50.x()][p50.y()].FirstFinder, 1);
        QCOMPARE(Form1->Boards[0][p50.x()][p50.y()].FoundTime, int64_t(41));
        // At 14.1 s the time-0 cell is still empty. Ghost 1 counts only its two 3.0 s cells,
        // because the live player took its 5.0 s cell.
        TTestFixture::Now += 100 * kTenth;
        FormGhost->Timer1Timer();
        QVERIFY(!taken(never[0]));
        QCOMPARE(Form1->Players[2].Found, 2);
        QCOMPARE(Form1->Players[3].Found, 1);
    }

    // ---- saving --------------------------------------------------------------------

    void firstResultIsSavedAsTheNewestGhost()
    {
        // An empty file plays with no ghosts: GhostCount is 1 and no ghost address is set.
        writeGhostFile("first", "pw");
        startGhostGame("first");
        QCOMPARE(FormGhost->GhostCount, 1);
        QVERIFY(Form1->Players[2].Address.isEmpty());
        // Every entry happens at 7.7 s, so every open cell is saved with time 77 and code 2, the
        // code of the newest ghost.
        TTestFixture::Now = Form1->GameStartCount + 77 * kTenth;
        playerFillsTheRest();
        QVERIFY(!Form1->GameRunning);
        TIniFile ini = readFile("first");
        QVERIFY(VerifyChecksum(ini, "Main"));
        // The saved puzzle is the board as played after the rotation, so its letters match layer 0
        // cell by cell. Given cells keep code 0 and time 0.
        const QString feld = ini.ReadString("Main", "Feld", "");
        QCOMPARE(feld.size(), 81);
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x) {
                const bool given = feld[(y - 1) * 9 + x - 1].isUpper();
                QCOMPARE(ini.ReadString("Ghosts", GhostOwnerKey(x, y), ""), QString(given ? "0" : "2"));
                QCOMPARE(ini.ReadString("Ghosts", GhostTimeKey(x, y), ""), QString(given ? "0" : "77"));
                QCOMPARE(digitAt(feld, x, y), Form1->Boards[0][x][y].Value);
            }
        FormGhost->show();
        // The list now counts one ghost for the file.
        QCOMPARE(FormGhost->GhostList->topLevelItem(0)->text(3), QString("1"));
    }

    void mergeRules_data()
    {
        // Each entry is the player slot credited with one of the first open cells, where 1 is the
        // live player and 0 is nobody. participants is the number of slots in play, and stored
        // holds the codes written for those cells.
        QTest::addColumn<QList<int>>("finders"); // credited slot of the open cells, in order
        QTest::addColumn<int>("participants");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<int>>("stored"); // codes stored for those cells
        QTest::newRow("live player and ghosts 2, 3 age by one")
            << QList<int>{1, 2, 3, 1} << 3 << int(TGhostMergeOutcome::Saved) << QList<int>{2, 3, 4, 2};
        QTest::newRow("a cell nobody found is stored as 1")
            << QList<int>{1, 0, 1, 1} << 1 << int(TGhostMergeOutcome::Saved) << QList<int>{2, 1, 2, 2};
        // Of the four slots, slot 2 has no cell and drops out. The live player becomes code 2,
        // slot 3 closes up to code 3 and slot 4 keeps code 4, giving {2, 3, 4, 2}.
        QTest::newRow("ghost 2 without cells drops, older ones close up")
            << QList<int>{1, 3, 4, 1} << 4 << int(TGhostMergeOutcome::SavedDroppedGhost) << QList<int>{2, 3, 4, 2};
        QTest::newRow("the oldest ghost without cells drops")
            << QList<int>{1, 2, 2, 1} << 3 << int(TGhostMergeOutcome::SavedDroppedGhost) << QList<int>{2, 3, 3, 2};
        QTest::newRow("live player without cells: nothing stored")
            << QList<int>{2, 2, 3, 3} << 3 << int(TGhostMergeOutcome::NoPoints) << QList<int>{};
        // Eight slots that all have cells would need an eighth ghost, so nothing is stored.
        QTest::newRow("an eighth ghost: nothing stored")
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << 8 << int(TGhostMergeOutcome::TooManyGhosts) << QList<int>{};
        QTest::newRow("seven ghosts, one drops: stored")
            << QList<int>{1, 2, 3, 4, 5, 6, 8, 8} << 8 << int(TGhostMergeOutcome::SavedDroppedGhost)
            << QList<int>{2, 3, 4, 5, 6, 7, 8, 8};
        // Slots 42 and -5 lie outside the slots in play and are stored as 1, the same as a cell
        // nobody found.
        QTest::newRow("forged slot numbers never reach past the slots")
            << QList<int>{1, 42, -5, 1} << 1 << int(TGhostMergeOutcome::Saved) << QList<int>{2, 1, 1, 2};
    }
    void mergeRules()
    {
        QFETCH(QList<int>, finders);
        QFETCH(int, participants);
        QFETCH(int, outcome);
        QFETCH(QList<int>, stored);
        const QString feld = puzzle();
        TBoardLayer l = layerOf(feld);
        const QList<QPoint> open = openCells(feld);
        // Open cells past the listed ones go to finders[0], which is the live player in most rows
        // and slot 2 in the row where the live player has no cells.
        for (const QPoint &p : open)
            l[p.x()][p.y()].FirstFinder = finders[0];
        for (int i = 0; i < finders.size(); ++i) {
            l[open[i].x()][open[i].y()].FirstFinder = finders[i];
            l[open[i].x()][open[i].y()].FoundTime = 10 + i;
        }
        const TGhostMerge m = MergeGhostResult(l, participants);
        QCOMPARE(int(m.Outcome), outcome);
        if (stored.isEmpty()) {
            QVERIFY(m.Feld.isEmpty());
            return;
        }
        QCOMPARE(m.Feld, feld);
        for (int i = 0; i < stored.size(); ++i) {
            QCOMPARE(m.Owner[open[i].x()][open[i].y()], stored[i]);
            // Found times are copied through unchanged, at 10 + i tenths for the i-th open cell.
            QCOMPARE(m.Time[open[i].x()][open[i].y()], int64_t(10 + i));
        }
        for (int i = 0; i < 81; ++i)
            if (feld[i].isUpper()) {
                QCOMPARE(m.Owner[i % 9 + 1][i / 9 + 1], 0);
                QCOMPARE(m.Time[i % 9 + 1][i / 9 + 1], int64_t(0));
            }
    }

    void unsavedResultsLeaveTheFile()
    {
        // Seven ghosts, each with a cell: the result would need an eighth.
        const QList<QPoint> open = openCells(puzzle());
        writeGhostFile("voll", "pw", [&](TIniFile &ini) {
            // Codes 2 to 8 sit at open[2] to open[8] with times of 0.2 s to 0.8 s, so by 2.0 s all
            // seven ghosts have entered their cells.
            for (int code = 2; code <= 8; ++code) {
                ini.WriteString("Ghosts", GhostOwnerKey(open[code].x(), open[code].y()), QString::number(code));
                ini.WriteString("Ghosts", GhostTimeKey(open[code].x(), open[code].y()), QString::number(code));
            }
        });
        const QByteArray before = readFile("voll").Bytes();
        startGhostGame("voll");
        QCOMPARE(FormGhost->GhostCount, 8);
        TTestFixture::Now = Form1->GameStartCount + 20 * kTenth;
        FormGhost->Timer1Timer();
        playerFillsTheRest();
        QVERIFY(!Form1->GameRunning);
        QVERIFY(
            fx->Dialogs.Texts().contains("Mehr als 7 Geister sind nicht möglich,\r\nErgebnis wird nicht gespeichert."));
        // The refused result leaves the file byte for byte as it was.
        QCOMPARE(readFile("voll").Bytes(), before);
    }

    void aFileReplacedDuringTheGameIsNotLaundered()
    {
        writeGhostFile("f", "pw");
        startGhostGame("f");
        // The file is rewritten during the game with no new checksum. At the end the result is not
        // written over it, and its bytes stay the same.
        TIniFile forged = readFile("f");
        forged.WriteString("Main", "Merker", "9");
        QVERIFY(forged.Save());
        const QByteArray before = readFile("f").Bytes();
        playerFillsTheRest();
        QVERIFY(!Form1->GameRunning);
        QCOMPARE(readFile("f").Bytes(), before);
        // Deleted during the game: not made again.
        writeGhostFile("g", "pw");
        startGhostGame("g");
        // A file deleted during the game is not created again at its end.
        QFile::remove(path("g"));
        playerFillsTheRest();
        QVERIFY(!QFile::exists(path("g")));
    }

    void forgedValuesAreTamed()
    {
        // A mark limit of 250, an owner code of -3 and an oversized time are written under a valid
        // checksum, so only the range checks on the values can tame them.
        writeGhostFile("m", "pw", [](TIniFile &ini) {
            ini.WriteString("Main", "Merker", "250");
            ini.WriteString("Ghosts", "Ghost_11", "-3");
            ini.WriteString("Ghosts", "Time_11", "99999999999");
        });
        startGhostGame("m");
        // The mark limit of 250 is capped at 9. The negative owner code counts as no ghost, which
        // leaves GhostCount at 1.
        QCOMPARE(FormGO->MaxMerker->Value(), 9);
        QCOMPARE(FormGhost->GhostCount, 1);
        // Negative and non-numeric mark limits give 0, an owner code of 9 is out of range and
        // gives 0, and a time of 2^40 gives 0.
        QCOMPARE(GhostMarkLimit("-4"), 0);
        QCOMPARE(GhostMarkLimit("x"), 0);
        QCOMPARE(SanitizeGhostOwner(9), 0);
        QCOMPARE(SanitizeGhostTime(int64_t(1) << 40), int64_t(0));
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test. The moc include is
// needed because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TstGhost)
#include "tst_ghost.moc"

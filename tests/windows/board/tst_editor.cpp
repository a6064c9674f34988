// The puzzle editor: the empty board, placing and clearing digits, loading
// and saving ".sudoku" files with their questions and error boxes, the test
// before saving, and leaving the editor.
#include "board/UQuadrivo.h"
#include "board/UQuadrivo_Builtin.h"
#include "board/UQuadrivo_Input.h"
#include "common/Fixture.h"
#include "common/SmallDisk.h"
#include "common/TestFiles.h"
#include "net/UNETZ.h"
#include "screens/UGameOptionen.h"
#include "screens/UInfo.h"
#include "screens/UOptionen.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QtTest>

using THit = TBoardWidget::THit;
using THitKind = TBoardWidget::THitKind;

namespace {
// The nine lines of a full puzzle file, each ending in CR LF. The loading tests below show how it
// is read: the letter's place in a to i gives the digit, an upper-case letter gives a given cell
// (State 0) and a lower-case one a solved cell (State 1). So "A" at 1,1 reads as a given 1, "b" at
// 2,1 as a solved 2, and the final "I" as a given 9.
const char *const kFullFile = "AbcDefGhi\r\n"
                              "dEfgHiabc\r\n"
                              "ghiabcdef\r\n"
                              "bcaefdhig\r\n"
                              "efdhigbca\r\n"
                              "higbcaefd\r\n"
                              "cabfdeigh\r\n"
                              "fdeighcab\r\n"
                              "ighcabfdI\r\n";

// The givens of the first built-in puzzle as the lines of a puzzle file.
QStringList builtinGivens()
{
    // Each entry of the built-in table holds the puzzle as one run of characters, nine per row,
    // read here with mid(9 * y, 9).
    const QString puzzle = QString::fromLatin1(kBuiltinPuzzles[0][0]);
    // Every lower-case letter, a solved cell, becomes a grave accent, the empty-cell character, so
    // only the upper-case givens stay. Applied to "AbcDefGhi" the same rule would give
    // "A``D``G``".
    QStringList givens;
    for (int y = 0; y < 9; ++y) {
        QString g = puzzle.mid(9 * y, 9);
        for (QChar &c : g)
            if (c.isLower())
                c = QLatin1Char('`');
        givens << g;
    }
    return givens;
}

// Paints the board off the screen into an image of the board's own size, so two board states can
// be compared pixel by pixel without relying on what the window system has drawn.
QImage renderBoard()
{
    QImage img(Form1->brett->size(), QImage::Format_RGB32);
    QPainter p(&img);
    Form1->brett->PaintBoard(p, img.rect());
    return img;
}

} // namespace

// Every test starts inside the editor, because init enters it through the start window. Dialogs go
// to the fixture's recording service unless a test installs the real one. The test hook that
// answers "ok" is set again before each test.
class TstEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;
    // The "puzzles" subfolder of the fixture's directory. Every file the tests write goes here,
    // and the game options' import folder is set to it.
    QString folder;

    // Cells are indexed x first and then y, from 1 to 9 as the loops below use them, on the first
    // board.
    static TGridEntry &cell(int x, int y) { return Form1->Boards[0][x][y]; }

    // A press on a board control of the editor, directly.
    static void press(THitKind kind, int x, int y, int d, Qt::MouseButton button)
    {
        // Builds the hit the board widget would report for a click. The board then gives the
        // control that sits at that place. The QVERIFY fails the test if the board has no such
        // control.
        THit hit;
        hit.Kind = kind;
        hit.X = x;
        hit.Y = y;
        hit.Digit = d;
        QObject *control = Form1->brett->ControlFor(hit);
        QVERIFY(control);
        // Goes into the form's mouse handler the way a real press on that control would. The press
        // position 1,1 lies inside the control.
        Form1->MouseDown(control, button, Qt::NoModifier, 1, 1);
    }

private slots:
    // Runs once for the whole class. Since the program keeps running between tests, any state one
    // test leaves behind is seen by the next unless init or the test itself resets it.
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
        Form1->show();
        folder = fx->Dir() + "/puzzles";
        QDir().mkpath(folder);
        FormGO->ImportDir->setText(QDir::toNativeSeparators(folder));
    }
    void cleanupTestCase()
    {
        // An empty hook hands the test back to the solver. It is set before the fixture goes so
        // that no test lambda outlives the test case.
        SetEditorPuzzleTest({});
        fx.reset();
    }

    void init()
    {
        // The info window is hidden because helpMode and the "Info" way out leave it open.
        fx->BeginTest();
        FormInfo->hide();
        // By default the puzzle test reports "ok", so saving goes ahead without the solver. Tests
        // that need the solver's own check set an empty hook.
        SetEditorPuzzleTest([](QString &result) {
            result = QStringLiteral("ok");
            return true;
        });
        // The start window's way into the editor.
        FormStart->show();
        // Enters the editor the way a user does. If the editor mode is not on afterwards, every
        // test of the class would run against the wrong board.
        FormStart->BTC_EditorClick();
        QVERIFY(Form1->EditorMode);
    }

    // ---- the rules ----

    void saveName_data()
    {
        // Only the last suffix is swapped for ".sudoku". "l.neu.txt" keeps "l.neu", and a trailing
        // dot leaves an empty suffix that is then replaced.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("own extension") << "/a/raetsel.sudoku"
                                       << "/a/raetsel.sudoku";
        QTest::newRow("another extension") << "/a/raetsel.txt"
                                           << "/a/raetsel.sudoku";
        QTest::newRow("none") << "/a/raetsel"
                              << "/a/raetsel.sudoku";
        QTest::newRow("two dots") << "/a/l.neu.txt"
                                  << "/a/l.neu.sudoku";
        QTest::newRow("trailing dot") << "/a/x."
                                      << "/a/x.sudoku";
    }
    void saveName()
    {
        QFETCH(QString, chosen);
        QTEST(EditorSaveName(chosen), "saved");
    }

    // The text is split at LF and a CR before it is dropped. Only the first nine lines are kept. A
    // final line end leaves one empty line, as in "CR LF", and no bytes at all still give one
    // empty line.
    void fileLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("abc\r\ndef\r\n") << QStringList{"abc", "def", ""};
        QTest::newRow("LF") << QByteArray("abc\ndef") << QStringList{"abc", "def"};
        QTest::newRow("empty") << QByteArray() << QStringList{""};
        QTest::newRow("more than nine") << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11")
                                        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    }
    void fileLines()
    {
        QFETCH(QByteArray, bytes);
        QTEST(SplitPuzzleFileText(bytes), "lines");
    }

    // The head is read with a cap of 64 KiB. Nine lines of eleven bytes, 99 in all, fit well
    // inside that cap, while the 4 MiB of filler does not.
    void fileHeadIsBounded()
    {
        // A puzzle file larger than any puzzle is read only as far as its
        // head, which still holds the nine lines.
        QByteArray big;
        for (int i = 0; i < 9; ++i)
            big += "ABCDEFGHI\r\n";
        big += QByteArray(4 * 1024 * 1024, 'x');
        QBuffer buffer(&big);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const QByteArray head = ReadPuzzleFileHead(buffer);
        QVERIFY(head.size() <= 64 * 1024);
        QVERIFY(head.startsWith("ABCDEFGHI\r\n"));
        const QStringList lines = SplitPuzzleFileText(head);
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[8], QString("ABCDEFGHI"));
    }

    // ---- the board ----

    void clearBoard()
    {
        // An empty editor cell has Value 0 and State -1, no owner and no highlight or blinking. It
        // shows its nine marks captioned 1 to 9 and no background.
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x) {
                QCOMPARE(cell(x, y).Value, 0);
                QCOMPARE(cell(x, y).State, -1);
                const TCellView &cv = Form1->Cells[x][y];
                QCOMPARE(cv.Owner, 0);
                QCOMPARE(int(cv.ShowMarks), 1);
                QCOMPARE(cv.BlinkTicks, 0);
                QCOMPARE(cv.HighlightTicks, 0);
                QVERIFY(cv.Mark(1).Image.Visible());
                QVERIFY(!cv.Background.Visible());
                for (int d = 1; d <= 9; ++d)
                    QCOMPARE(cv.Mark(d).Label.Caption(), QString::number(d));
            }
        QVERIFY(Form1->brett->isVisible());
        QVERIFY(Form1->Panel_Edit->isVisible());
        // The editor's row of buttons is open at its full height of 88, not left at the height of
        // a game's row.
        QCOMPARE(Form1->Panel_Edit->height(), 88);
    }

    void placeAndClearDigits()
    {
        // A left button on mark 7 places a given 7 (State 0) on the given-cell background. The
        // cell's marks are hidden under the big digit.
        press(THitKind::MarkImage, 3, 4, 7, Qt::LeftButton);
        QCOMPARE(cell(3, 4).Value, 7);
        QCOMPARE(cell(3, 4).State, 0);
        const TCellView &given = Form1->Cells[3][4];
        QCOMPARE(given.DigitLabel.Caption(), QString("7"));
        QVERIFY(given.Background.Shows(FormOpt->orgFest));
        QVERIFY(given.Background.Visible());
        QVERIFY(!given.Mark(1).Image.Visible());

        // A right button places a solved digit (State 1) with a tile background of colour
        // 0x00FF00. This works on a mark's label as well as on its image.
        press(THitKind::MarkLabel, 5, 6, 2, Qt::RightButton);
        QCOMPARE(cell(5, 6).Value, 2);
        QCOMPARE(cell(5, 6).State, 1);
        QCOMPARE(Form1->Cells[5][6].Background.Kind(), TBoardImage::TKind::Tile);
        QCOMPARE(Form1->Cells[5][6].Background.Colour(), 0x00FF00);

        // A middle button on a mark places nothing, and the cell stays empty.
        press(THitKind::MarkImage, 8, 8, 4, Qt::MiddleButton);
        QCOMPARE(cell(8, 8).State, -1);
        QCOMPARE(cell(8, 8).Value, 0);

        // Any button on a placed digit empties the cell.
        press(THitKind::DigitLabel, 3, 4, 0, Qt::MiddleButton);
        QCOMPARE(cell(3, 4).Value, 0);
        QCOMPARE(cell(3, 4).State, -1);
        QVERIFY(given.DigitLabel.Caption().isEmpty());
        QVERIFY(given.Mark(1).Image.Visible());

        // "Neu" empties every cell, including the solved digit at 5,6 that no press removed.
        Form1->BTC_NeuClick();
        QCOMPARE(cell(5, 6).State, -1);
    }

    // "Neu" after a board full of digits, from a loaded file or from the
    // solver's test, looks like the empty board the editor opened with:
    // nothing of the old big digits shows between the marks.
    void newBoardAfterDigits_data()
    {
        // Both rows end with a full board. One row gets there by loading a full file, the other by
        // the solver filling in the built-in givens.
        QTest::addColumn<bool>("solve");
        QTest::newRow("after loading") << false;
        QTest::newRow("after testing") << true;
    }
    void newBoardAfterDigits()
    {
        QFETCH(bool, solve);
        // The board as the editor opens it, laid out before.
        Form1->resize(1020, 725);
        Form1->FormPaint();
        Form1->ClearBoardForEditor();
        // The reference image is taken before any file is loaded.
        const QImage empty = renderBoard();
        const QString path = folder + "/neu.sudoku";
        if (solve) {
            // An empty hook lets the solver's own test fill the board, so the "after testing" row
            // has solved digits that came from the solver.
            SetEditorPuzzleTest({});
            QVERIFY(writeFileBytes(path, builtinGivens().join("\r\n").toLatin1()));
        } else {
            QVERIFY(writeFileBytes(path, kFullFile));
        }
        QVERIFY(Form1->EditorLoadPuzzle(path));
        if (solve) {
            Form1->BTC_TestenClick();
            QCOMPARE(fx->Dialogs.Texts(), QStringList{"keinen Fehler gefunden"});
        }
        // The first check proves the loaded or solved digits really changed the picture. Without
        // it, the equality after "Neu" would prove nothing.
        QVERIFY(renderBoard() != empty);
        Form1->BTC_NeuClick();
        QVERIFY(renderBoard() == empty);
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                QVERIFY(Form1->Cells[x][y].DigitLabel.Caption().isEmpty());
    }

    // The wrong digit a game left red on the board: the editor's digits in
    // that cell are black.
    void editorDigitsAreBlack()
    {
        // Sets up what a game can leave behind: digit colour 255 and a red font in one cell.
        TCellView &cv = Form1->Cells[4][2];
        cv.DigitColor = 255;
        cv.DigitLabel.SetFontColor(Qt::red);
        Form1->ClearBoardForEditor();
        const QString path = folder + "/schwarz.sudoku";
        QVERIFY(writeFileBytes(path, kFullFile));
        QVERIFY(Form1->EditorLoadPuzzle(path));
        QVERIFY(!cv.DigitLabel.Caption().isEmpty());
        QCOMPARE(cv.DigitColor, 0);
        // Loading resets that cell's digit colour to 0 and its font to black, even though clearing
        // the board alone came before.
        QCOMPARE(cv.DigitLabel.FontColor(), QColor(Qt::black));
    }

    // ---- loading ----

    void loadFullFile()
    {
        // The recording dialog service returns NextFileName from the open dialog, so "Laden" reads
        // this file without any user action.
        const QString path = folder + "/voll.sudoku";
        QVERIFY(writeFileBytes(path, kFullFile));
        fx->Dialogs.NextFileName = path;
        Form1->BTC_LadenClick();
        QVERIFY(fx->Dialogs.Shown.empty());
        QCOMPARE(cell(1, 1).Value, 1);
        QCOMPARE(cell(1, 1).State, 0);
        QCOMPARE(cell(2, 1).Value, 2);
        QCOMPARE(cell(2, 1).State, 1);
        QCOMPARE(cell(9, 9).Value, 9);
        QCOMPARE(cell(9, 9).State, 0);
        QCOMPARE(Form1->Cells[1][1].DigitLabel.Caption(), QString("1"));
        // The digit is written both to the digit label and to the cell's panel caption.
        QCOMPARE(Form1->Cells[1][1].Panel.Caption(), QString("1"));
        QVERIFY(Form1->Cells[1][1].Background.Shows(FormOpt->orgFest));
        QCOMPARE(Form1->Cells[2][1].Background.Colour(), 0x00FF00);
        // Reading the board back gives the file's lines unchanged, with the case of each letter
        // kept. Splitting at CR LF gives ten items, the last one empty, so mid(0, 9) drops that
        // empty item.
        QCOMPARE(EditorPuzzleLines(Form1->Boards[0]), QString(kFullFile).split("\r\n").mid(0, 9));
    }

    void loadKeepsWhatTheFileLeaves()
    {
        // Two cells are filled before loading. The file's characters at those places are not digit
        // letters, so the load has to leave both cells as they were.
        press(THitKind::MarkImage, 9, 1, 3, Qt::LeftButton);
        press(THitKind::MarkImage, 2, 2, 6, Qt::RightButton);
        const QString path = folder + "/luecken.sudoku";
        QVERIFY(writeFileBytes(path, "A```````x\r\n`?```````\r\n"));
        QVERIFY(Form1->EditorLoadPuzzle(path));
        // The file's "A" still sets 1,1 in the same load. Cell 3,3, whose line is missing from the
        // file, stays empty.
        QCOMPARE(cell(1, 1).Value, 1);
        QCOMPARE(cell(9, 1).Value, 3); // "x" is skipped
        QCOMPARE(cell(9, 1).State, 0);
        QCOMPARE(cell(2, 2).Value, 6); // "?" is skipped
        QCOMPARE(cell(2, 2).State, 1);
        QCOMPARE(cell(3, 3).State, -1);
    }

    void shortFileLoadsWhatItHas_data()
    {
        // Each letter read fills one cell. "ABC" fills 3 cells. The three lines give 9 + 9 + 2 =
        // 20. The long line without a line end counts as a single line, so only its first nine
        // letters are used. Bytes that are not letters fill nothing.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("filled");
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("one short line") << QByteArray("ABC") << 3;
        QTest::newRow("three lines") << QByteArray("AAAAAAAAA\nbbbbbbbbb\nCC") << 20;
        QTest::newRow("no line end, long line") << QByteArray("abcdefghiabcdefghi") << 9;
        QTest::newRow("binary") << QByteArray("\0\xff\x80\x01\r\r\r", 7) << 0;
    }
    void shortFileLoadsWhatItHas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, filled);
        const QString path = folder + "/kurz.sudoku";
        QVERIFY(writeFileBytes(path, bytes));
        fx->Dialogs.NextFileName = path;
        Form1->BTC_LadenClick();
        // None of these short or odd files brings up a box; they load as far as they go.
        QVERIFY(fx->Dialogs.Shown.empty());
        int n = 0;
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                n += cell(x, y).State != -1 ? 1 : 0;
        QCOMPARE(n, filled);
    }

    // Both a name that does not exist and a folder with a puzzle file's name fail to read. Each
    // gives one error box that shows the path with native separators.
    void unreadableFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "fehlt.sudoku";
        QTest::newRow("a folder") << "ordner.sudoku";
    }
    void unreadableFile()
    {
        QFETCH(QString, name);
        // The folder is made for both rows. The "missing" row never uses it.
        QDir().mkpath(folder + "/ordner.sudoku");
        press(THitKind::MarkImage, 4, 4, 4, Qt::LeftButton);
        const QString path = folder + "/" + name;
        fx->Dialogs.NextFileName = path;
        Form1->BTC_LadenClick();
        QCOMPARE(
            fx->Dialogs.Texts(),
            QStringList{QString("Die Datei \"%1\" konnte nicht gelesen werden.").arg(QDir::toNativeSeparators(path))});
        QCOMPARE(fx->Dialogs.Shown[0].Type, TMsgDlgType::Error);
        // The failed load leaves the board alone, so the 4 placed before it stays.
        QCOMPARE(cell(4, 4).Value, 4);
    }

    // No NextFileName is set here, and the open dialog is treated as cancelled: no box appears and
    // the board is unchanged.
    void loadCancelled()
    {
        press(THitKind::MarkImage, 4, 4, 4, Qt::LeftButton);
        Form1->BTC_LadenClick();
        QVERIFY(fx->Dialogs.Shown.empty());
        QCOMPARE(cell(4, 4).Value, 4);
    }

    // ---- testing and saving ----

    void testResult_data()
    {
        // A result of "ok" is shown as "keinen Fehler gefunden". Any other text is shown as it
        // stands. Both are shown as an information box.
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ok") << "ok"
                            << "keinen Fehler gefunden";
        QTest::newRow("cells left") << "Es sind noch 4 Felder frei"
                                    << "Es sind noch 4 Felder frei";
    }
    void testResult()
    {
        QFETCH(QString, result);
        QFETCH(QString, shown);
        SetEditorPuzzleTest([result](QString &r) {
            r = result;
            return true;
        });
        Form1->BTC_TestenClick();
        QCOMPARE(fx->Dialogs.Texts(), QStringList{shown});
        QCOMPARE(fx->Dialogs.Shown[0].Type, TMsgDlgType::Information);
    }

    // A name with another extension is written under the ".sudoku" name instead.
    void saveFileAs_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("own extension") << "l_neu.sudoku"
                                       << "l_neu.sudoku";
        QTest::newRow("another extension") << "m_neu.txt"
                                           << "m_neu.sudoku";
    }
    void saveFileAs()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        const QString load = folder + "/quelle.sudoku";
        QVERIFY(writeFileBytes(load, kFullFile));
        QVERIFY(Form1->EditorLoadPuzzle(load));
        fx->Dialogs.NextFileName = folder + "/" + chosen;
        Form1->BTC_SpeichernClick();
        QVERIFY(fx->Dialogs.Shown.empty());
        // Loading and then saving reproduces the file byte for byte, including the CR LF after the
        // ninth line.
        QCOMPARE(fileBytes(folder + "/" + written), QByteArray(kFullFile));
        // The name the user chose is not created beside the written one.
        QVERIFY(chosen == written || !QFile::exists(folder + "/" + chosen));
    }

    // A left 5 at 1,1 is written as the given "E" and a right 6 at 2,1 as the solved "f". Every
    // empty cell becomes a grave accent.
    void saveWritesEmptyCellsAsGraveAccents()
    {
        press(THitKind::MarkImage, 1, 1, 5, Qt::LeftButton);
        press(THitKind::MarkImage, 2, 1, 6, Qt::RightButton);
        const QString path = folder + "/teil.sudoku";
        QVERIFY(Form1->EditorSavePuzzle(path));
        const QList<QByteArray> lines = fileBytes(path).split('\n');
        // Nine lines, each ending in CR LF, split at LF into ten parts. The last part is empty and
        // each of the others keeps its CR.
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[0], QByteArray("Ef```````\r"));
        QCOMPARE(lines[8], QByteArray("`````````\r"));
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("overwritten");
        QTest::newRow("yes") << int(mrYes) << true;
        QTest::newRow("no") << int(mrNo) << false;
    }
    // The answer is queued on the recording service, so the overwrite question gets it when asked.
    // The question is asked only because the file already exists.
    void overwriteQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, overwritten);
        const QString path = folder + "/alt.sudoku";
        QVERIFY(writeFileBytes(path, "alt"));
        press(THitKind::MarkImage, 1, 1, 1, Qt::LeftButton);
        fx->Dialogs.NextFileName = path;
        fx->Dialogs.Answers.push_back(answer);
        Form1->BTC_SpeichernClick();
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Datei überschreiben ?"});
        QCOMPARE(fx->Dialogs.Shown[0].Buttons, TMsgDlgButtons::YesNo);
        // With "yes" the file starts with the given 1 at 1,1, written as "A". With "no" the old
        // three bytes are kept.
        QCOMPARE(fileBytes(path).startsWith("A````"), overwritten);
        QCOMPARE(fileBytes(path) == "alt", !overwritten);
    }

    // The program asks about an existing file itself, for the name it really
    // writes; the real save dialog must not ask first.
    void saveDialogLeavesTheQuestionToTheEditor()
    {
        // Uses the real dialogs. A 10 ms timer works the dialog from inside its own event loop,
        // and answers "No" to any message box it sees.
        const QString path = folder + "/vorhanden.sudoku";
        QVERIFY(writeFileBytes(path, "alt"));
        QStringList boxes;
        bool gaveUp = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    boxes << box->text();
                    box->done(QMessageBox::No);
                    return;
                }
            // A file dialog seen after a box was answered means the dialog itself asked about
            // overwriting. The test gives up so the modal loop does not poll forever.
            if (auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                // A question answered "No" leaves the dialog open: give up then.
                if (!boxes.isEmpty()) {
                    gaveUp = true;
                    dlg->reject();
                    return;
                }
                dlg->selectFile(path);
                // The accept is queued so it runs after this timer slot has returned, not inside
                // the poll.
                QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
            }
        });
        // With no service installed, the real dialogs are used until the recording service is put
        // back.
        InstallDialogService(nullptr);
        poll.start();
        const QString chosen =
            Dialogs()->SaveFileName(Form1, Form1->Save1.Title, folder, Form1->Save1.Filter, Form1->Save1.DefaultExt);
        poll.stop();
        InstallDialogService(&fx->Dialogs);
        QCOMPARE(boxes, QStringList());
        QVERIFY(!gaveUp);
        // The paths are compared in canonical form, so a difference only in separators or symlinks
        // does not fail the test.
        QCOMPARE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    }

    void failedTestSavesNothing()
    {
        // The hook reports a fault. The save then shows that text with "Datei wurde nicht
        // gespeichert!" appended after "\n\r", and writes no file.
        SetEditorPuzzleTest([](QString &r) {
            r = QStringLiteral("Vorgabe führt zu einem falschen Ergebnis in Zeile 3");
            return true;
        });
        const QString path = folder + "/falsch.sudoku";
        fx->Dialogs.NextFileName = path;
        Form1->BTC_SpeichernClick();
        QCOMPARE(fx->Dialogs.Texts(),
                 QStringList{"Vorgabe führt zu einem falschen Ergebnis in Zeile 3\n\rDatei wurde nicht gespeichert!"});
        QVERIFY(!QFile::exists(path));
    }

    void failedSaveIsReported()
    {
        // A folder that does not exist makes the write fail. The box names the path with native
        // separators.
        const QString path = folder + "/gibt/es/nicht/neu.sudoku";
        fx->Dialogs.NextFileName = path;
        Form1->BTC_SpeichernClick();
        QCOMPARE(fx->Dialogs.Texts(),
                 QStringList{
                     QString("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(QDir::toNativeSeparators(path))});
        QCOMPARE(fx->Dialogs.Shown[0].Type, TMsgDlgType::Error);
    }

    // A full disk: the old file stays as it was, no half-written file is
    // left, and the user is told.
    void fullDiskKeepsOldFileAndIsReported()
    {
        // Needs a tiny tmpfs mount and skips itself when none can be made.
        TSmallDisk disk;
        if (!disk.Ready())
            QSKIP("a small tmpfs needs root");
        const QString path = disk.FilePath("alt.sudoku");
        QVERIFY(writeFileBytes(path, kFullFile));
        // The disk is filled only after the old file is written, so the new save runs out of room
        // partway through.
        disk.Fill();
        press(THitKind::MarkImage, 1, 1, 1, Qt::LeftButton);
        fx->Dialogs.NextFileName = path;
        fx->Dialogs.Answers.push_back(mrYes);
        Form1->BTC_SpeichernClick();
        QCOMPARE(fx->Dialogs.Texts(),
                 (QStringList{"Datei überschreiben ?", QString("Die Datei \"%1\" konnte nicht gespeichert werden.")
                                                           .arg(QDir::toNativeSeparators(path))}));
        QCOMPARE(fileBytes(path), QByteArray(kFullFile));
        // Only the old file is in the folder, so no half-written or temporary file was left
        // behind.
        QCOMPARE(disk.Names(), QStringList{"alt.sudoku"});
    }

    // No file name is set, so the save dialog counts as cancelled: no question and no box.
    void saveCancelled()
    {
        Form1->BTC_SpeichernClick();
        QVERIFY(fx->Dialogs.Shown.empty());
    }

    void withoutTestSavingStillWorks()
    {
        // A hook that returns false means the test is not available. Saving still writes the file,
        // and "Testen" says so in a box.
        SetEditorPuzzleTest([](QString &) { return false; });
        const QString path = folder + "/ungetestet.sudoku";
        fx->Dialogs.NextFileName = path;
        Form1->BTC_SpeichernClick();
        QVERIFY(QFile::exists(path));
        Form1->BTC_TestenClick();
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Der Test ist nicht verfügbar."});
    }

    // ---- with the solver's own test ----

    void solvedPuzzleIsSavedWhole()
    {
        // An empty hook leaves the test to the solver, which fills the board itself.
        SetEditorPuzzleTest({});
        const QString puzzle = QString::fromLatin1(kBuiltinPuzzles[0][0]);
        QStringList full;
        for (int y = 0; y < 9; ++y)
            full << puzzle.mid(9 * y, 9);
        const QString load = folder + "/vorgabe.sudoku";
        QVERIFY(writeFileBytes(load, builtinGivens().join("\r\n").toLatin1()));
        QVERIFY(Form1->EditorLoadPuzzle(load));
        Form1->BTC_TestenClick();
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"keinen Fehler gefunden"});
        // Cell 1,1 was empty in the givens, and the solver has filled it as a solved digit (State
        // 1) with the solved tile colour.
        QCOMPARE(cell(1, 1).State, 1);
        QCOMPARE(Form1->Cells[1][1].Background.Colour(), 0x00FF00);

        // The test's box is cleared so the check after saving sees only what the save shows.
        fx->Dialogs.Shown.clear();
        const QString path = folder + "/geloest.sudoku";
        fx->Dialogs.NextFileName = path;
        Form1->BTC_SpeichernClick();
        QVERIFY(fx->Dialogs.Shown.empty());
        // The whole solution is saved, givens and solved digits alike, as the built-in puzzle's
        // nine rows each ending in CR LF.
        QCOMPARE(fileBytes(path), (full.join("\r\n") + "\r\n").toLatin1());
    }

    void contradictionBlocksSaving()
    {
        SetEditorPuzzleTest({});
        // Two given 5s in row 3 at x 1 and 6 make the givens contradict each other. The solver
        // reports row 3, and nothing is saved.
        press(THitKind::MarkImage, 1, 3, 5, Qt::LeftButton);
        press(THitKind::MarkImage, 6, 3, 5, Qt::LeftButton);
        const QString path = folder + "/doppelt.sudoku";
        fx->Dialogs.NextFileName = path;
        Form1->BTC_SpeichernClick();
        QCOMPARE(fx->Dialogs.Texts(),
                 QStringList{"Vorgabe führt zu einem falschen Ergebnis in Zeile 3\n\rDatei wurde nicht gespeichert!"});
        QVERIFY(!QFile::exists(path));
    }

    void helpMode()
    {
        // With HelpCursor at this value, "Neu", "Speichern" and "Editor beenden" do none of their
        // work, as the checks below show. Instead the info window opens. The value is set back to
        // 0 at the end.
        Form1->HelpCursor = -20;
        press(THitKind::MarkImage, 1, 1, 1, Qt::LeftButton);
        fx->Dialogs.NextFileName = folder + "/hilfe.sudoku";
        Form1->BTC_NeuClick();
        Form1->BTC_SpeichernClick();
        Form1->BTC_Edit_EndeClick();
        QVERIFY(FormInfo->isVisible());
        QVERIFY(Form1->EditorMode);
        QCOMPARE(cell(1, 1).Value, 1);
        QVERIFY(!QFile::exists(folder + "/hilfe.sudoku"));
        Form1->HelpCursor = 0;
    }

    // ---- leaving ----

    // Every way out of the editor gives the board back: the next game takes
    // clicks as entries again, not as editor digits.
    void everyWayOutLeavesTheEditor_data()
    {
        // Each row leaves the editor one way, and then checks that a later press places no digit
        // on the board.
        QTest::addColumn<QString>("way");
        QTest::newRow("Editor beenden") << "Editor beenden";
        QTest::newRow("Spiel beenden") << "Spiel beenden";
        QTest::newRow("Spiel beenden after a ghost choice") << "Spiel beenden, ghost";
        QTest::newRow("help window") << "Info";
    }
    void everyWayOutLeavesTheEditor()
    {
        QFETCH(QString, way);
        // The start window's game kind is saved and put back, because the ghost row changes it.
        const int kind = FormStart->GameKind;
        if (way.endsWith("ghost"))
            FormStart->SelectSingleMode(2);
        // "Spiel beenden" is enabled first so that its click has an effect. Afterwards it must be
        // disabled again.
        Form1->BTC_Spiel_Ende->setEnabled(true);
        press(THitKind::MarkImage, 1, 1, 1, Qt::LeftButton);
        if (way == "Editor beenden") {
            Form1->BTC_Edit_EndeClick();
        } else if (way.startsWith("Spiel beenden")) {
            Form1->BTC_Spiel_EndeClick();
            QVERIFY(!Form1->BTC_Spiel_Ende->isEnabled());
        } else {
            Form1->BTC_InfoClick();
            QVERIFY(FormInfo->isVisible());
            FormInfo->bt_schliessenClick();
        }
        // The kind is restored before the checks, so the next tests start from the same start
        // window state.
        FormStart->SelectSingleMode(kind);
        QVERIFY(FormStart->isVisible());
        QVERIFY(!Form1->EditorMode);
        QVERIFY(!Form1->Panel_Edit->isVisible());
        QVERIFY(!Form1->brett->isVisible());
        // Owner -1 is what a cell has outside the editor; inside the editor it is 0, as clearBoard
        // shows.
        QCOMPARE(Form1->Cells[1][1].Owner, -1);
        press(THitKind::MarkImage, 2, 2, 6, Qt::LeftButton);
        QCOMPARE(cell(2, 2).Value, 0);
        QCOMPARE(cell(2, 2).State, -1);
    }

    void endEditor()
    {
        // The start window is hidden first, so its showing after the exit proves that leaving the
        // editor opened it.
        FormStart->hide();
        press(THitKind::MarkImage, 1, 1, 1, Qt::LeftButton);
        Form1->BTC_Edit_EndeClick();
        QVERIFY(!Form1->EditorMode);
        QVERIFY(!Form1->brett->isVisible());
        QVERIFY(!Form1->Panel_Edit->isVisible());
        QVERIFY(FormStart->isVisible());
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                QCOMPARE(Form1->Cells[x][y].Owner, -1);
        // Outside the editor a press places nothing.
        press(THitKind::MarkImage, 2, 2, 6, Qt::LeftButton);
        QCOMPARE(cell(2, 2).Value, 0);
        QCOMPARE(cell(2, 2).State, -1);
    }
};

// Creates the application and runs every private slot in order, with init before each test.
QTEST_MAIN(TstEditor)
#include "tst_editor.moc"

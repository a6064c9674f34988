// The board page printed to PDF: digit positions read back with pdftotext,
// grid lines and fill colours with pdftoppm; the print window's options.
#include "board/UFeld.h"
#include "board/UQuadrivo.h"
#include "board/UQuadrivo_Types.h"
#include "common/Fixture.h"
#include "net/UNETZ.h"
#include "print/Preview.h"
#include "print/UDrucken.h"
#include "screens/UOptionen.h"
#include "settings/USystem.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {
constexpr int kCell = 2222; // (21000 - 1000) div 9
// Converts page units to PDF points: 2540 units and 72 points both make an inch, so one unit is
// 0.01 mm. For example, 500 units is 500 * 72 / 2540 = 14.17 pt.
constexpr double kPtPerUnit = 72.0 / 2540.0;

// One word from pdftotext's -bbox output. Its box is in PDF points, measured from the page's
// top-left corner, so YMin is the word's top edge.
struct TWord {
    QString Text;
    double XMin, YMin, XMax, YMax;
};

// The tests that read back the PDF need both tools. Each of those tests calls this first and skips
// when a tool is not found on the PATH.
bool haveTools()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

QList<TWord> wordsOf(const QString &pdf)
{
    QProcess p;
    // The "-" argument makes pdftotext write its XHTML to standard output instead of a file.
    p.start("pdftotext", {"-bbox", pdf, "-"});
    // The exit code is not checked. If the tool fails or runs out of time, the output is empty and
    // the word list comes back empty, which the callers' count checks then catch.
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<TWord> words;
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // Captures 1 to 4 are the box coordinates and capture 5 is the word's text. The words come
    // back in document order.
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

// The page at 254 dots per inch: one pixel is 0.1 mm, ten page units.
QImage rasterOf(const QString &pdf, const QString &stem)
{
    QProcess p;
    // With -singlefile, pdftoppm writes stem.ppm without a page-number suffix, which is the name
    // loaded below. At 254 dpi an A4 page becomes 2100 x 2970 pixels.
    p.start("pdftoppm", {"-r", "254", "-singlefile", pdf, stem});
    p.waitForFinished(60000);
    return QImage(stem + ".ppm");
}

bool dark(QRgb c)
{
    // A pixel counts as dark only if its grey value is below 100 of 255, so pale anti-aliased
    // edges do not widen a line.
    return qGray(c) < 100;
}

// The dark runs along one row of pixels: (start, length).
QList<QPair<int, int>> darkRuns(const QImage &img, int y)
{
    QList<QPair<int, int>> runs;
    int start = -1;
    // The loop runs one step past the last column and treats that step as light. This closes a run
    // that touches the right edge.
    for (int x = 0; x <= img.width(); ++x) {
        const bool d = x < img.width() && dark(img.pixel(x, y));
        if (d && start < 0)
            start = x;
        if (!d && start >= 0) {
            runs.append({start, x - start});
            start = -1;
        }
    }
    return runs;
}
} // namespace

class TstBoardPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;
    QString pdf;
    TBoards boards;
    // Indexed [x][y] from 1 to 9. Row and column 0 are allocated but never used.
    std::unique_ptr<TCellView[][10]> cells;
    // Indexed by player number. colourFillsFoundCellsAndMarks sets the colour of player 2.
    TPlayerRecord players[9];

    // Records the board into a fresh preview and checks that it made exactly one page. The old PDF
    // is removed first, so the existence check proves that this print wrote the file named in
    // SUDOKU_PRINT_PDF.
    void printBoard(const TBoardPrintInput &in)
    {
        TPrintPreview preview;
        RenderBoardPage(&preview, in);
        QCOMPARE(preview.TotalPages(), 1);
        QFile::remove(pdf);
        preview.Print();
        QVERIFY(QFile::exists(pdf));
    }
    // A game as player 1 over the shared boards, cells and players. The Found, Marks and Colour
    // flags keep TBoardPrintInput's defaults unless a test sets them.
    TBoardPrintInput input()
    {
        TBoardPrintInput in;
        in.Boards = &boards;
        in.Cells = cells.get();
        in.Players = players;
        in.PlayerNo = 1;
        return in;
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        pdf = fx->Dir() + "/board.pdf";
        // The variable is set before ReloadSudokuEnv so that every print in this class goes to the
        // PDF in the fixture's folder.
        qputenv("SUDOKU_PRINT_PDF", pdf.toUtf8());
        ReloadSudokuEnv();
        // Allocated once here; init clears its marks before each test.
        cells.reset(new TCellView[10][10]);
    }
    void cleanupTestCase()
    {
        // Restores the environment so that later test classes do not print into this folder.
        qunsetenv("SUDOKU_PRINT_PDF");
        ReloadSudokuEnv();
    }
    void init()
    {
        fx->BeginTest();
        // Boards and marks are members, so anything a test set would otherwise carry over into the
        // next test.
        boards = TBoards();
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y)
                for (int d = 1; d <= 9; ++d)
                    cells[x][y].Mark(d).State = 0;
    }

    void givenDigitsSitCentredInTheirCells()
    {
        if (!haveTools())
            QSKIP("pdftotext/pdftoppm not installed");
        // Givens (3, 1) = 7 and (9, 9) = 2; a found digit (5, 5) = 4 of player 2.
        boards[1][3][1] = {7, -1, 0, 0};
        // The second field is -1 for the givens and 2, the finding player, for the found digit.
        boards[1][9][9] = {2, -1, 0, 0};
        boards[2][5][5] = {4, 2, 0, 0};
        printBoard(input());
        const QList<TWord> words = wordsOf(pdf);
        QCOMPARE(words.size(), 2); // the found digit needs "gefundene Felder drucken"
        for (const auto &[text, x, y] : {std::tuple{QString("7"), 3, 1}, std::tuple{QString("2"), 9, 9}}) {
            const auto w = std::find_if(words.begin(), words.end(), [&](const TWord &w) { return w.Text == text; });
            QVERIFY(w != words.end());
            // Horizontal centre of column x in points. For x = 3: (500 + 2.5 * 2222) * 72 / 2540 =
            // 171.6 pt. The tolerance is 3 pt.
            const double centre = (500 + (x - 0.5) * kCell) * kPtPerUnit;
            QVERIFY2(std::abs((w->XMin + w->XMax) / 2 - centre) < 3, qPrintable(QString::number(w->XMin)));
            // The text box starts 300 above the cell's top edge and is one inch high.
            const double top = (200 + (y - 1) * kCell) * kPtPerUnit;
            QVERIFY2(std::abs(w->YMin - top) < 8, qPrintable(QString::number(w->YMin)));
            // The box height should be about 72 pt, one inch, within 16 pt.
            QVERIFY(std::abs(w->YMax - w->YMin - 72) < 16);
        }
    }

    void foundDigitOfAnotherPlayerPrintsHisDigit_data()
    {
        QTest::addColumn<int>("ownValue");
        QTest::newRow("own layer empty") << 0;
        QTest::newRow("own layer holds a stale digit") << 7;
    }
    // In both rows the own layer must not hide player 2's digit. Only the "4" prints, and it
    // prints in column 5.
    void foundDigitOfAnotherPlayerPrintsHisDigit()
    {
        QFETCH(int, ownValue);
        if (!haveTools())
            QSKIP("pdftotext/pdftoppm not installed");
        // A shared board: the own layer 1 does not hold the digit player 2 found,
        // at most an old entry of its own that no longer counts (state 0).
        boards[1][5][5] = {ownValue, 0, 0, 0};
        boards[2][5][5] = {4, 2, 0, 0};
        TBoardPrintInput in = input();
        in.Found = true;
        printBoard(in);
        const QList<TWord> words = wordsOf(pdf);
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0].Text, QString("4"));
        // Centre of column 5: (500 + 4.5 * 2222) * 72 / 2540 = 297.6 pt.
        QVERIFY(std::abs((words[0].XMin + words[0].XMax) / 2 - (500 + 4.5 * kCell) * kPtPerUnit) < 3);
    }

    void gridLinesHaveTheirPositionsAndWidths()
    {
        if (!haveTools())
            QSKIP("pdftotext/pdftoppm not installed");
        printBoard(input());
        const QImage img = rasterOf(pdf, fx->Dir() + "/grid");
        // At 254 dpi, 210 mm gives 2100 pixels and 297 mm gives 2970 pixels. The height may be one
        // pixel off because of rounding.
        QVERIFY(img.width() == 2100 && std::abs(img.height() - 2970) <= 1);
        // A row of pixels through the middle of the first cell row.
        const int y = (500 + kCell / 2) / 10;
        const auto runs = darkRuns(img, y);
        QCOMPARE(runs.size(), 10);
        for (int i = 0; i <= 9; ++i) {
            const int width = i % 3 == 0 ? 20 : 10; // 2 mm and 1 mm
            // The expected centre of line i in pixels. For i = 3 it is (500 + 6666) / 10 = 716.
            const int centre = (500 + i * kCell) / 10;
            QVERIFY2(std::abs(runs[i].second - width) <= 1, qPrintable(QString::number(runs[i].second)));
            // start + length / 2 is the middle of the run.
            QVERIFY2(std::abs(runs[i].first + runs[i].second / 2 - centre) <= 1,
                     qPrintable(QString::number(runs[i].first)));
        }
        // The same for a column.
        int count = 0;
        // The same scan down pixel column 161. Only the positions of the horizontal lines are
        // checked here, not their widths.
        for (int yy = 0, start = -1; yy <= img.height(); ++yy) {
            const bool d = yy < img.height() && dark(img.pixel((500 + kCell / 2) / 10, yy));
            if (d && start < 0)
                start = yy;
            if (!d && start >= 0) {
                // The grid is square and starts at 500 units on both axes, so the horizontal lines
                // share the vertical lines' expected centres.
                QVERIFY(std::abs(start + (yy - start) / 2 - (500 + count * kCell) / 10) <= 1);
                ++count;
                start = -1;
            }
        }
        QCOMPARE(count, 10);
    }

    void colourFillsFoundCellsAndMarks()
    {
        if (!haveTools())
            QSKIP("pdftotext/pdftoppm not installed");
        players[2].Color = 0x0000FF; // red, as 0x00BBGGRR
        boards[2][2][2] = {5, 2, 0, 0};
        // State 1 takes Mark1Colour and state 2 takes Mark2Colour.
        cells[4][4].Mark(1).State = 1;
        cells[4][4].Mark(9).State = 2;
        TBoardPrintInput in = input();
        in.Found = in.Marks = in.Colour = true;
        in.Mark1Colour = 0x00FF00; // green
        in.Mark2Colour = 0xFF0000; // blue
        printBoard(in);
        const QImage img = rasterOf(pdf, fx->Dir() + "/colour");
        // Page units are turned into pixels by dividing by 10, because one pixel is ten units.
        auto at = [&](int ux, int uy) { return QColor(img.pixel(ux / 10, uy / 10)); };
        // Inside cell (2, 2), near its corner, away from the digit.
        QCOMPARE(at(500 + kCell + 300, 500 + kCell + 300), QColor(255, 0, 0));
        // Mark 1 sits top-left, mark 9 bottom-right of cell (4, 4).
        const int left = 500 + 3 * kCell, top = 500 + 3 * kCell, mini = kCell / 3;
        QCOMPARE(at(left + 150, top + 150), QColor(0, 255, 0));
        QCOMPARE(at(left + 3 * mini - 150, top + 3 * mini - 150), QColor(0, 0, 255));
        // An empty cell stays white.
        QCOMPARE(at(500 + 6 * kCell + 300, 500 + 6 * kCell + 300), QColor(255, 255, 255));
        // Marks print as their digits too.
        QStringList texts;
        for (const TWord &w : wordsOf(pdf))
            texts << w.Text;
        // Sorting makes the comparison independent of the order in which the page draws the words.
        texts.sort();
        QCOMPARE(texts, QStringList({"1", "5", "9"}));
    }

    void marksPrintOnlyInCellsNoPlayerFilled()
    {
        if (!haveTools())
            QSKIP("pdftotext/pdftoppm not installed");
        // Player 3 found 6 in cell (4, 4). The mark 2 there is suppressed, while the mark 3 in
        // cell (5, 4), an empty cell, still prints.
        boards[3][4][4] = {6, 3, 0, 0};
        cells[4][4].Mark(2).State = 1;
        cells[5][4].Mark(3).State = 2;
        TBoardPrintInput in = input();
        in.Found = in.Marks = true;
        printBoard(in);
        QStringList texts;
        for (const TWord &w : wordsOf(pdf))
            texts << w.Text;
        texts.sort();
        QCOMPARE(texts, QStringList({"3", "6"}));
    }

    // This test needs no external tools, because it only counts pages. Player number 0 means no
    // game is running.
    void nothingIsDrawnOutsideAGame()
    {
        TPrintPreview preview;
        TBoardPrintInput in = input();
        in.PlayerNo = 0;
        RenderBoardPage(&preview, in);
        QCOMPARE(preview.TotalPages(), 0);
    }

    // Defined after the class body.
    void printButtonPrintsTheOwnBoard();

    void windowPlacement_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<int>("top"); // expected, from the main window's frame
        // The print window is 560 high.
        const int sh = QGuiApplication::primaryScreen()->geometry().height();
        // 20 + (700 - 560) / 2 = 90. A client taller than 560 centres the print window vertically
        // in it.
        QTest::newRow("centred in a taller client") << QRect(100, 20, 1000, 700) << 20 + (700 - 560) / 2;
        QTest::newRow("near the screen's bottom: flush with the main window's bottom")
            << QRect(100, sh - 300, 1000, 500) << sh - 300 + 500 - 560;
        QTest::newRow("its bottom edge on the screen's bottom: flush too")
            << QRect(100, sh - 560, 1000, 500) << sh - 560 + 500 - 560;
        // From sh - 561 the print window ends at sh - 1, inside the screen, so it keeps the main
        // window's top.
        QTest::newRow("room below: aligned with the main window's top") << QRect(100, sh - 561, 1000, 500) << sh - 561;
    }
    void windowPlacement()
    {
        QFETCH(QRect, main);
        QFETCH(int, top);
        fx->CreateWindows();
        Form1->setGeometry(main);
        // Placement happens only on the first activation, so the flag is set again for each row.
        FormDrucken->FirstActivate = true;
        FormDrucken->FormActivate();
        const QRect frame = Form1->frameGeometry();
        // The rows give positions relative to the client geometry, so the frame's offset from that
        // geometry is added back.
        QCOMPARE(FormDrucken->y(), frame.top() + top - main.top());
        // Horizontally the window is centred over the frame's width less ToolPanel's width and
        // 322, and never placed left of x = 1.
        QCOMPARE(FormDrucken->x(), std::max(1, frame.left() + (frame.width() - Form1->ToolPanel->width() - 322) / 2));
        fx->DestroyWindows();
    }

    void optionsDependOnFoundFields()
    {
        fx->CreateWindows();
        // A player number above 0, so a game is running and the page has something to draw.
        NETZ->MyPlayerNo = 1;
        TFormDrucken *f = FormDrucken;
        // FormShow(0) starts with found fields off, so BTC_Merker and BTC_farbig start disabled.
        f->FormShow(0);
        QVERIFY(!f->BTC_Merker->isEnabled());
        QVERIFY(!f->BTC_farbig->isEnabled());
        // Disabled options ignore clicks.
        f->FormShow(3);
        f->FormShow(1);
        QCOMPARE(f->MerkerM->Tag, 0);
        QCOMPARE(f->farbigM->Tag, 0);
        // FormShow(2) toggles felderM: its Tag goes from 0 to 1 and both other options become
        // enabled.
        f->FormShow(2);
        QCOMPARE(f->felderM->Tag, 1);
        QVERIFY(f->BTC_Merker->isEnabled() && f->BTC_farbig->isEnabled());
        f->FormShow(3);
        f->FormShow(1);
        QCOMPARE(f->MerkerM->Tag, 1);
        QCOMPARE(f->farbigM->Tag, 1);
        // Equal cache keys mean that PIC_Merker now shows the same pixmap as FormOpt's Pic_hacken.
        QCOMPARE(f->PIC_Merker->Picture().cacheKey(), FormOpt->Pic_hacken->Picture().cacheKey());
        // Found fields off switches the other two off and disables them.
        f->FormShow(2);
        QCOMPARE(f->MerkerM->Tag, 0);
        QCOMPARE(f->farbigM->Tag, 0);
        QVERIFY(!f->BTC_Merker->isEnabled() && !f->BTC_farbig->isEnabled());
        QCOMPARE(f->pic_farbig->Picture().cacheKey(), FormOpt->pic_box->Picture().cacheKey());
        // Every option click records the page anew.
        QCOMPARE(f->PrintPreview1->TotalPages(), 1);
        fx->DestroyWindows();
    }
};

void TstBoardPrint::printButtonPrintsTheOwnBoard()
{
    if (!haveTools())
        QSKIP("pdftotext/pdftoppm not installed");
    fx->CreateWindows();
    // Player 2, so layer 2 is the own board that gets printed.
    NETZ->MyPlayerNo = 2;
    Form1->Boards = TBoards();
    Form1->Boards[2][1][1] = {3, -1, 0, 0};
    Form1->Boards[2][6][9] = {8, -1, 0, 0};
    Form1->Boards[1][5][5] = {9, -1, 0, 0}; // another layer's given is not on the own board
    // Digit d prints as the d-th character of the symbol set: 3 becomes "C" and 8 becomes "H".
    Form1->SymbolSet = "ABCDEFGHI";
    QFile::remove(pdf);
    Form1->brett->hide(); // as the main window's menu entry does
    FormDrucken->show();
    FormDrucken->BTC_DruckenClick();
    QVERIFY(FormDrucken->isVisible()); // the window stays open
    QStringList texts;
    for (const TWord &w : wordsOf(pdf))
        texts << w.Text;
    texts.sort();
    // Only the two digits on layer 2 appear. The 9 on layer 1 is absent.
    QCOMPARE(texts, QStringList({"C", "H"}));
    // A print failure reaches the user as an error box.
    FormDrucken->PrintPreview1->GrayscalePrint = true;
    // A byte limit of 1 makes every grey bitmap too large, so this print is bound to fail.
    FormDrucken->PrintPreview1->GrayscaleByteLimit = 1;
    fx->Dialogs.Shown.clear();
    FormDrucken->BTC_DruckenClick();
    QCOMPARE(int(fx->Dialogs.Shown.size()), 1);
    QCOMPARE(fx->Dialogs.Shown[0].Type, TMsgDlgType::Error);
    QVERIFY(fx->Dialogs.Shown[0].Text.contains("Graustufenbild"));
    // The failed print must leave no PDF behind.
    QVERIFY(!QFile::exists(pdf));
    // Grey printing is switched back off before the window closes.
    FormDrucken->PrintPreview1->GrayscalePrint = false;
    FormDrucken->BTC_closeClick();
    QVERIFY(!FormDrucken->isVisible());
    // Closing the window shows the board again, undoing the hide done before the print.
    QVERIFY(!Form1->brett->isHidden());
    fx->DestroyWindows();
}

QTEST_MAIN(TstBoardPrint)
#include "tst_boardprint.moc"

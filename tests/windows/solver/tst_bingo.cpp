// The program's Bingo routines on the Bingo window's list, the main window's
// board, the solver window and the game options: a whole game, the host
// check, the option setters, clearing the list, and the Bingo window.
#include "board/ULog.h"
#include "board/UQuadrivo.h"
#include "common/Fixture.h"
#include "net/UNETZ.h"
#include "screens/UGameOptionen.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "solver/BingoSupport.h"
#include "solver/UBingo.h"
#include "solver/USolver.h"

#include <QSet>
#include <QtTest>

// Qt Test suite that drives the program's shared windows (Form1, FormGO, FormSolver, FormBingo,
// Trace) directly, so state passes from slot to slot; slots that switch the game type or the own
// player number set them back to 1 and 0 at their end.
class TstBingo : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

private slots:
    // Starts the program once for every slot and then hides the start screen; each slot then calls
    // the Bingo routines and windows directly.
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
        FormStart->hide();
    }
    void cleanupTestCase() { fx.reset(); }
    // Runs before each slot. The fixture clock is fixed at 5000000000 so every slot starts from
    // the same time; wholeGameThroughTheProgram moves it on from there. The log box is emptied so
    // slots that count a log line expect exactly one match. The Bingo log checkbox starts
    // unchecked, and slots that read Bingo log lines check it themselves.
    void init()
    {
        fx->BeginTest();
        TTestFixture::Now = 5000000000LL;
        Trace->LogBox->clear();
        Trace->cb_Bingo->setChecked(false);
    }

    // ---- a whole game ----

    // Played through the program to a full board, the first item of each
    // offer entered (the draw alone is tested in tst_bingodraw).
    void wholeGameThroughTheProgram_data()
    {
        // Each row gives the kind, the refill rule and the change mode, mapped below onto the
        // setters as fields → kind 2 else 1 and whenEmpty → fill 2 else 1.
        QTest::addColumn<bool>("fields");
        QTest::addColumn<bool>("whenEmpty");
        QTest::addColumn<int>("change");
        QTest::newRow("numbers, sofort") << false << false << 0;
        // Only this row can end with both kinds seen, because the closing compare expects two
        // kinds exactly when change is 1.
        QTest::newRow("fields, wenn leer, wechselnd") << true << true << 1;
    }
    // Builds a one-player Bingo game on a built-in puzzle, then repeats: take the first offered
    // item, check it against the solution, enter it on the player's layer and in the solver grid,
    // remove it from the Bingo list, solve a step and draw again, until no free cell is left on
    // the boards.
    void wholeGameThroughTheProgram()
    {
        QFETCH(bool, fields);
        QFETCH(bool, whenEmpty);
        QFETCH(int, change);
        FormGO->BingoMax->setValue(3);
        SetBingoKind(fields ? 2 : 1);
        SetBingoFill(whenEmpty ? 2 : 1);
        SetBingoChange(change);
        // Game type 4 is the type under which IsBingoActive is true; the setters slot shows type 1
        // turns it off again.
        FormGO->SetGameType(4);
        QVERIFY(IsBingoActive());
        // Empties all nine layers, 0 to 8, so entries left by earlier slots cannot count as filled
        // cells.
        for (int k = 0; k <= 8; ++k)
            Form1->Boards[k] = TBoardLayer();
        Form1->LoadPuzzleString(Builtin(1, 3));
        // Layer 1 becomes a copy of the puzzle; it is the layer the loop writes to, matching
        // MyPlayerNo 1 set next.
        Form1->Boards[1] = Form1->Boards[0];
        NETZ->MyPlayerNo = 1;
        TSolverGrid &grid = FormSolver->GameGrid;
        FormSolver->LoadGameFromBoard(grid, Form1->Boards);
        FormSolver->SolveStep(grid, false);
        ClearBingoList();
        // The first draw, with true, succeeds for player 1; clientDoesNotDrawThroughTheProgram
        // shows the same call returns false for players 2 and 0.
        QVERIFY(NextBingoDraw(true));
        TBingoList &l = FormBingo->BingoList;
        QSet<bool> kinds;
        // Never more than 81 steps: each step fills a cell, so the step guard ends the slot if
        // draws stop filling cells.
        for (int step = 0; CountFreeCells(Form1->Boards) > 0; ++step) {
            QVERIFY(step <= 81);
            QVERIFY(!l.OfferValues.isEmpty());
            // Records per step whether the offer was numbers or fields; the set's size at the end
            // tells whether the kind ever changed.
            kinds.insert(IsBingoNumbersNow());
            // The offer strings hold one digit per offered item, so position 0 of OfferX, OfferY
            // and OfferValues together name the first item; digitValue turns the character '5'
            // into 5.
            const int x = l.OfferX[0].digitValue(), y = l.OfferY[0].digitValue(), v = l.OfferValues[0].digitValue();
            QCOMPARE(Form1->Boards[0][x][y].Value, v);
            QVERIFY(IsCellFreeOnAllLayers(Form1->Boards, x, y));
            // Writes value v with state 1 on the player's layer, so CountFreeCells and
            // IsCellFreeOnAllLayers now see the cell as filled.
            Form1->Boards[1][x][y] = TGridEntry{v, 1, 0, 0};
            l.InputSinceDraw = QString::number(v);
            // PlaceDigit takes column, value, row in that order, unlike RemoveBingoEntry on the
            // next line, which takes column, row, value.
            FormSolver->PlaceDigit(grid, x, v, y);
            RemoveBingoEntry(x, y, v);
            FormSolver->SolveStep(grid, false);
            TTestFixture::Now += 777;
            QVERIFY(NextBingoDraw(false));
        }
        QVERIFY(l.OfferValues.isEmpty());
        // "Wechselnd" with "wenn Vorgabe leer" turns numbers and fields about.
        QCOMPARE(kinds.size(), change == 1 ? 2 : 1);
        FormGO->SetGameType(1);
        NETZ->MyPlayerNo = 0;
    }

    // The program asks the network layer whether this machine hosts.
    void clientDoesNotDrawThroughTheProgram()
    {
        // A list with two entries, one offered value and one input is stored; for player 2 and for
        // player 0, NextBingoDraw(true) returns false and SameList finds the list unchanged.
        TBingoList before;
        SetList(before, QStringLiteral("5@11/1 3@22/2"));
        before.OfferValues = QStringLiteral("5");
        before.InputSinceDraw = QStringLiteral("5");
        FormBingo->BingoList = before;
        NETZ->MyPlayerNo = 2;
        QVERIFY(!NextBingoDraw(true));
        QVERIFY(SameList(FormBingo->BingoList, before));
        NETZ->MyPlayerNo = 0;
        QVERIFY(!NextBingoDraw(true));
        QVERIFY(SameList(FormBingo->BingoList, before));
    }

    // ---- the program's routines and the window ----

    void setters_data()
    {
        // Each row sets fill, kind and change, then names the radio buttons expected checked as
        // three words and whether the change buttons are enabled; in these rows they are enabled
        // only when fill is 2.
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("changeEnabled");
        QTest::newRow("sofort, Zahlen, fest") << 1 << 1 << 0 << "voll Zahlen fest" << false;
        QTest::newRow("wenn leer, Felder, wechselnd") << 2 << 2 << 1 << "leer Felder alternate" << true;
        QTest::newRow("wenn leer, Zahlen, Zufall") << 2 << 1 << 2 << "leer Zahlen random" << true;
    }
    // Applies the three setters, reads the checked radio buttons back as one string, checks the
    // change buttons' enabled state, and then checks that BingoSettingsFromOptions gives exactly
    // one change flag for change 0, 1 or 2.
    void setters()
    {
        QFETCH(int, fill);
        QFETCH(int, kind);
        QFETCH(int, change);
        QFETCH(QString, checked);
        QFETCH(bool, changeEnabled);
        FormGO->SetGameType(4); // the Bingo controls are enabled
        SetBingoChange(change);
        SetBingoKind(kind);
        SetBingoFill(fill);
        QStringList on;
        // A "?" appears when neither button of a pair is checked, so a setter that checks nothing
        // fails the compare.
        on << (FormGO->rb_Bingo_voll->isChecked() ? "voll" : FormGO->rb_Bingo_leer->isChecked() ? "leer" : "?");
        on << (FormGO->rb_Zahlen->isChecked() ? "Zahlen" : FormGO->rb_Felder->isChecked() ? "Felder" : "?");
        on << (FormGO->rb_fest->isChecked()        ? "fest"
               : FormGO->rb_alternate->isChecked() ? "alternate"
               : FormGO->rb_random->isChecked()    ? "random"
                                                   : "?");
        QCOMPARE(on.join(QLatin1Char(' ')), checked);
        QCOMPARE(FormGO->rb_alternate->isEnabled(), changeEnabled);
        QCOMPARE(FormGO->rb_random->isEnabled(), changeEnabled);
        QCOMPARE(FormGO->rb_fest->isEnabled(), changeEnabled);
        const TBingoSettings s = BingoSettingsFromOptions();
        QCOMPARE(s.RefillEmpty, fill == 2);
        QCOMPARE(s.Numbers, kind == 1);
        QCOMPARE(s.Fixed, change == 0);
        QCOMPARE(s.Alternate, change == 1);
        QCOMPARE(s.Random, change == 2);
        QVERIFY(IsBingoActive());
        FormGO->SetGameType(1);
        QVERIFY(!IsBingoActive());
    }

    // Fills the list, the offers, the input and two cells' Bingo marks, then checks that
    // ClearBingoList empties all of them, resets the shown state of the marks at (1,1) to -1 and
    // writes one "Lösche BingoLst" log line.
    void clearBingoList()
    {
        Trace->cb_Bingo->setChecked(true);
        TBingoList &l = FormBingo->BingoList;
        SetList(l, QStringLiteral("5@11/1 - 3@33/2"));
        // Slot 1 was set free by "-" but is given x = 4, so the clear has to zero every field of
        // every slot, not only the counted ones.
        l.Entries[1].x = 4; // a free slot that still names a cell
        l.EntryCount = 3;
        l.OfferValues = QStringLiteral("53");
        l.OfferX = QStringLiteral("13");
        l.OfferY = QStringLiteral("13");
        l.InputSinceDraw = QStringLiteral("5");
        Form1->Cells[1][1].BingoMark = 1;
        Form1->Cells[3][3].BingoMark = 1;
        // ShownState is set equal to State first, so a -1 afterwards can only come from
        // ClearBingoList.
        for (int d = 1; d <= 9; ++d)
            Form1->Cells[1][1].Mark(d).ShownState = Form1->Cells[1][1].Mark(d).State;
        ClearBingoList();
        for (const BingoEntry &e : l.Entries)
            QVERIFY(e.x == 0 && e.y == 0 && e.value == 0 && e.kind == 0);
        QCOMPARE(l.EntryCount, 0);
        QVERIFY(l.OfferValues.isEmpty() && l.OfferX.isEmpty() && l.OfferY.isEmpty() && l.InputSinceDraw.isEmpty());
        QCOMPARE(Form1->Cells[1][1].BingoMark, uint8_t(0));
        QCOMPARE(Form1->Cells[3][3].BingoMark, uint8_t(0));
        for (int d = 1; d <= 9; ++d)
            QCOMPARE(Form1->Cells[1][1].Mark(d).ShownState, -1);
        QVERIFY(Trace->LogBox->Items().filter(QStringLiteral("Lösche BingoLst")).size() == 1);
    }

    // ResetBingo empties the entries, the count, the offer and the bag values; the slot checks
    // value, kind and x of each entry.
    void resetBingo()
    {
        TBingoList &l = FormBingo->BingoList;
        SetList(l, QStringLiteral("5@11/1 3@33/2"));
        l.EntryCount = 2;
        l.OfferValues = QStringLiteral("5");
        l.BagValues = QStringLiteral("53");
        ResetBingo();
        for (const BingoEntry &e : l.Entries)
            QVERIFY(e.value == 0 && e.kind == 0 && e.x == 0);
        QCOMPARE(l.EntryCount, 0);
        QVERIFY(l.OfferValues.isEmpty() && l.BagValues.isEmpty());
    }

    // The window shows only when Bingo is active, numbers are drawn and the text is not empty; the
    // label is written whenever Bingo is active and the text is not empty, so the fields row
    // writes "358" but keeps the window hidden.
    void showBingoNumbers_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        QTest::newRow("numbers are shown") << true << true << "358" << true;
        QTest::newRow("fields hide the window") << true << false << "358" << false;
        QTest::newRow("no Bingo, nothing changes") << false << true << "358" << false;
        QTest::newRow("no text, nothing changes") << true << true << "" << false;
    }
    void showBingoNumbers()
    {
        QFETCH(bool, active);
        QFETCH(bool, numbers);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        Trace->cb_Bingo->setChecked(true);
        FormBingo->hide();
        FormBingo->Zahl->setText(QStringLiteral("old"));
        FormGO->SetGameType(active ? 4 : 1);
        FormBingo->DrawNumbers = numbers;
        ShowBingoNumbers(text);
        QCOMPARE(FormBingo->isVisible(), visible);
        // Traced for the fields row: active true and "358" not empty give true, so the label reads
        // "358" although the window stays hidden.
        const bool acts = active && !text.isEmpty();
        QCOMPARE(FormBingo->Zahl->text(), acts ? text : QStringLiteral("old"));
        if (acts) {
            // When the text is written, the window is sized to the label's width plus 50, and the
            // picture is resized to fill the window.
            QCOMPARE(FormBingo->width(), FormBingo->Zahl->width() + 50);
            QCOMPARE(FormBingo->Image1->size(), FormBingo->size());
            QVERIFY(Trace->LogBox->Items().filter(QStringLiteral("Zahlen(%1)").arg(text)).size() == 1);
        }
        FormBingo->hide();
        FormGO->SetGameType(1);
    }

    // A fresh TFormBingo, not the shared FormBingo, so its built size of 115 by 101 is checked
    // before anything moves or resizes it.
    void windowDefinition()
    {
        TFormBingo w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Bingo"));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w.size(), QSize(115, 101));
        QCOMPARE(w.Image1->geometry(), QRect(0, 0, 115, 101));
        QCOMPARE(w.Zahl->font().pixelSize(), 80);
        QCOMPARE(w.Zahl->font().family(), QStringLiteral("Verdana"));
    }

    // show itself places the window: 20 pixels right of the tool panel's left edge, counted from
    // the main window's frame, and level with the top of ToolBand. One "Bingo ein" log line is
    // written.
    void placedWhenShown()
    {
        Trace->cb_Bingo->setChecked(true);
        FormBingo->hide();
        // Moving to (0, 0) first means the position checked afterwards comes from show, not from
        // an earlier slot.
        FormBingo->move(0, 0);
        FormBingo->show();
        // 20 pixels into the tool panel, at the head of its free band.
        const QRect main = Form1->frameGeometry();
        QCOMPARE(FormBingo->x(), main.left() + Form1->ToolPanel->x() + 20);
        QCOMPARE(FormBingo->y(), Form1->ToolBand().top());
        QVERIFY(Trace->LogBox->Items().filter(QStringLiteral("Bingo ein")).size() == 1);
        FormBingo->hide();
    }

    // The press point stays fixed while held, and each move adds (point − press) to the current
    // position: (40,30) − (10,10) moves by (30,20); the label point, window (15,20), adds (5,10),
    // giving (35,30) in all.
    void draggedByAPress()
    {
        FormBingo->show();
        const QPoint start = FormBingo->pos();
        // A real press on the picture starts the drag.
        QTest::mousePress(FormBingo->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // The move handler is called directly with its sender and local coordinates; only press
        // and release go through real mouse events.
        FormBingo->Image1MouseMove(FormBingo->Image1, 40, 30);
        QCOMPARE(FormBingo->pos(), start + QPoint(30, 20));
        QCOMPARE(FormBingo->cursor().shape(), Qt::SizeAllCursor);
        // The number label drags the same way, in window coordinates.
        FormBingo->Image1MouseMove(FormBingo->Zahl, 15 - FormBingo->Zahl->x(), 20 - FormBingo->Zahl->y());
        QCOMPARE(FormBingo->pos(), start + QPoint(35, 30));
        QTest::mouseRelease(FormBingo->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        const QPoint released = FormBingo->pos();
        FormBingo->Image1MouseMove(FormBingo->Image1, 60, 60);
        QCOMPARE(FormBingo->pos(), released);
        // The right button does not drag.
        FormBingo->Image1MouseDown(FormBingo->Image1, Qt::RightButton, 10, 10);
        FormBingo->Image1MouseMove(FormBingo->Image1, 50, 50);
        QCOMPARE(FormBingo->pos(), released);
        FormBingo->hide();
    }
};

QTEST_MAIN(TstBingo)
#include "tst_bingo.moc"

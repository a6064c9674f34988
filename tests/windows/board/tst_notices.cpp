// The trace window, the message overlay and the sound cues.
#include "board/ULog.h"
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/Usounds.h"
#include "common/Fixture.h"
#include "net/UNETZ.h"
#include "screens/UOptionen.h"
#include "settings/USonstiges.h"

#include <QLineEdit>
#include <QWindow>
#include <QtTest>

// Drives the program's trace log, its notice overlay and its sound helpers through their public
// members, and checks what they show. initTestCase starts the program once through the fixture,
// and every slot then shares Form1, Trace, FormMeld and NETZ. init empties the log and restarts
// its clock before each slot, and unchecks every category box. Time comes from TTestFixture::Now,
// which the slots advance by hand so the stamps come out exactly. Slots that change shared state,
// such as GameRunning, Dauer, the player table or a minimised main window, set it back at their
// end so later slots start the same way.
class TstNotices : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

    // Esc in a running single game: it pauses and asks for the minimise.
    void escapeFromASingleGame()
    {
        // The window is restored first so the Esc below starts from a visible main window; callers
        // then check the minimise and the Pause notice.
        Form1->showNormal();
        Form1->GameRunning = true;
        Form1->SinglePlayerGame = true;
        Form1->BTC_Pause->setEnabled(true);
        // The running, single-player and enabled-pause settings above put the Esc handler on its
        // pausing path.
        Form1->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(Form1->Paused);
    }

private slots:
    void initTestCase()
    {
        // The fixture is created once for all slots; cleanupTestCase resets it so the program
        // shuts down before QTEST_MAIN returns.
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
        Form1->show();
    }
    void cleanupTestCase() { fx.reset(); }

    void init()
    {
        fx->BeginTest();
        Trace->LogBox->clear();
        // Zeroing the counter and restarting the trace clock makes the first stamp of each slot
        // read 0µs.
        Trace->LastCounter = 0;
        Trace->InitTraceClock();
        // With every box unchecked, only categories that have no box (0 and 7 below) reach the
        // log; slots that need a category check its box themselves.
        for (QCheckBox *cb :
             {static_cast<QCheckBox *>(Trace->cb_telegramm_out), static_cast<QCheckBox *>(Trace->cb_telegramm_in),
              static_cast<QCheckBox *>(Trace->CB_Resolver), static_cast<QCheckBox *>(Trace->cb_Bingo),
              static_cast<QCheckBox *>(Trace->cb_turnier), static_cast<QCheckBox *>(Trace->cb_sonst),
              static_cast<QCheckBox *>(Trace->DurchFelder), static_cast<QCheckBox *>(Trace->SolverFelder),
              static_cast<QCheckBox *>(Trace->CB_Ghost), static_cast<QCheckBox *>(Trace->SpielerDaten)})
            cb->setChecked(false);
    }

    void traceStamps()
    {
        // 1000 ticks per microsecond, so advancing Now by 1500000 gives 1500µs.
        QCOMPARE(Trace->TicksPerMicrosecond, qint64(1000));
        Trace->TraceLine("erste");
        // The stamp is right-aligned in eight characters, followed by "µs " and the text.
        QCOMPARE(Trace->LogBox->Item(0), QString("       0µs erste"));
        TTestFixture::Now += 1500000; // 1.5 ms
        Trace->TraceLine("zweite");
        QCOMPARE(Trace->LogBox->Item(1), QString("    1500µs zweite"));
        // The stamp is the time since the previous line: 123456789012 ticks / 1000 = 123456789µs,
        // nine digits, so the field widens instead of cutting digits.
        TTestFixture::Now += 123456789012LL; // a delta of more than eight digits
        Trace->TraceLine("dritte");
        QCOMPARE(Trace->LogBox->Item(2), QString("123456789µs dritte"));
        // Clearing the log keeps the clock.
        Trace->LogBoxDblClick();
        QCOMPARE(Trace->LogBox->count(), 0);
        TTestFixture::Now += 2000;
        Trace->TraceLine("vierte");
        QCOMPARE(Trace->LogBox->Item(0), QString("       2µs vierte"));
    }

    void traceCategories_data()
    {
        // Each row gives a category and whether it logs with every box unchecked.
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("withoutBox");
        QTest::newRow("0 always") << 0 << true;
        QTest::newRow("7 always") << 7 << true;
        QTest::newRow("1 telegrams out") << 1 << false;
        QTest::newRow("2 telegrams in") << 2 << false;
        QTest::newRow("3 solver") << 3 << false;
        QTest::newRow("4 bingo") << 4 << false;
        QTest::newRow("5 tournament") << 5 << false;
        QTest::newRow("9 other") << 9 << false;
    }
    void traceCategories()
    {
        QFETCH(int, category);
        QFETCH(bool, withoutBox);
        Trace->TraceCat(category, "x");
        QCOMPARE(Trace->LogBox->count(), withoutBox ? 1 : 0);
        // Indexed by category; the nullptr slots (0, 6, 7, 8) are only reached by rows that log
        // without a box.
        QCheckBox *boxes[10] = {nullptr,
                                Trace->cb_telegramm_out,
                                Trace->cb_telegramm_in,
                                Trace->CB_Resolver,
                                Trace->cb_Bingo,
                                Trace->cb_turnier,
                                nullptr,
                                nullptr,
                                nullptr,
                                Trace->cb_sonst};
        if (!withoutBox) {
            // Once the matching box is checked, the same call writes exactly one line.
            boxes[category]->setChecked(true);
            Trace->TraceCat(category, "y");
            QCOMPARE(Trace->LogBox->count(), 1);
            QVERIFY(Trace->LogBox->Item(0).endsWith("µs y"));
        }
    }

    void traceAppendJoinsText()
    {
        Trace->TraceLine("a");
        // The appended text is split at CRLF into extra lines without stamps, placed after the
        // stamped line.
        Trace->TraceAppend("b\r\nc");
        QCOMPARE(Trace->LogBox->Items(), QStringList({"       0µs a", "b", "c"}));
    }

    void debugPanelAndPlayerDump()
    {
        // Player 1 gets a name and marks, player 2 only an address and Active, so the dump shows
        // both kinds.
        Form1->Players[1].Name = "Anna";
        Form1->Players[1].UsedMarks = 3;
        Form1->Players[2].Address = "127.0.0.2";
        Form1->Players[2].Active = true;
        Trace->SpielerDaten->setChecked(true);
        Trace->TraceLine("weg damit");
        // One timer tick refreshes DebugBox and, with SpielerDaten checked, replaces the log with
        // the player dump: "weg damit" is gone, Item(0) is player 1, and eight lines are expected.
        Trace->Timer1Timer();
        QCOMPARE(Trace->DebugBox->Item(0), QString("offene Fenster : 0000"));
        QCOMPARE(Trace->DebugBox->Item(1), QString("Loop[0] Loopid[0] Dummy[0]"));
        QCOMPARE(Trace->DebugBox->Item(2), QString("Spieler(1): Anna -> 3 "));
        QCOMPARE(Trace->LogBox->count(), 8);
        QVERIFY(Trace->LogBox->Item(0).endsWith("Name(Anna) IP()ID(-1) Over(F) Login(F)"));
        // Login(T) follows Active; both players report ID(-1).
        QVERIFY(Trace->LogBox->Item(1).endsWith("Name() IP(127.0.0.2)ID(-1) Over(F) Login(T)"));
        // Restores the shared player table for later slots.
        Form1->ResetPlayers();
    }

    void gridDumpAndBadInterval()
    {
        // Layer 0 gets value x in column x; row 1 is marked given (state -1) and every other row
        // has state 0.
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y)
                Form1->Boards[0][x][y] = TGridEntry{x, y == 1 ? -1 : 0, 0, 0};
        Trace->DurchFelder->setChecked(true);
        // The tick takes Timer1's interval from this text.
        Trace->Edit1->setText("250");
        Trace->Timer1Timer();
        QCOMPARE(Trace->Timer1->interval(), 250);
        // Layer 0 only: no player has a name.
        QCOMPARE(Trace->LogBox->count(), 10);
        QVERIFY(Trace->LogBox->Item(0).endsWith("Feld von 0"));
        // Row 1: the nine values, then one '*' per given cell; row 2 shows its states as '0'.
        QVERIFY(Trace->LogBox->Item(1).endsWith("123456789 | *********"));
        QVERIFY(Trace->LogBox->Item(2).endsWith("123456789 | 000000000"));
        // A text that is no number refreshes nothing; trace lines still work.
        Trace->Edit1->setText("abc");
        Trace->DebugBox->clear();
        Trace->Timer1Timer();
        QCOMPARE(Trace->DebugBox->count(), 0);
        QCOMPARE(Trace->Timer1->interval(), 250);
        // A numeric text again, taken on the next tick, so the shared timer does not keep 250.
        Trace->Edit1->setText("500");
        Trace->Timer1Timer();
    }

    void ghostDump()
    {
        // One line per cell, 81 in all; (2,1) is Item(1), so x runs fastest within a row.
        Form1->Boards[0][2][1].FirstFinder = 3;
        Form1->Boards[0][2][1].FoundTime = 456;
        Trace->DumpGhostCells();
        QCOMPARE(Trace->LogBox->count(), 81);
        QCOMPARE(Trace->LogBox->Item(1), QString("Feld(2,1) uID(3) time(456)"));
    }

    void overlayShowsAndTraces()
    {
        // Checking cb_sonst makes ShowText trace its duration and text.
        Trace->cb_sonst->setChecked(true);
        FormMeld->Dauer = 20;
        FormMeld->ShowText("Suche ein Spiel ...");
        QVERIFY(FormMeld->isVisible());
        QVERIFY(FormMeld->MeldePanel->isVisibleTo(FormMeld));
        QVERIFY(!FormMeld->DurchPanel->isVisibleTo(FormMeld));
        // A plain notice shows the message panel, sizes the overlay to 440x130 and uses a 20-point
        // font.
        QCOMPARE(FormMeld->size(), QSize(440, 130));
        QCOMPARE(FormMeld->MeldTXT->font().pointSize(), 20);
        QVERIFY(Trace->LogBox->Item(0).endsWith("Dauer(20) Text:Suche ein Spiel ..."));

        FormMeld->ShowBigText("Pause");
        QCOMPARE(FormMeld->MeldTXT->font().pointSize(), 60);
        FormMeld->ShowTextSized("Internet", 35);
        QCOMPARE(FormMeld->MeldTXT->font().pointSize(), 35);
        // Two lines so far, from ShowText and ShowBigText.
        QCOMPARE(Trace->LogBox->count(), 2); // the sized text is not traced
        // The penalty shows "Strafzeit :" plus the seconds at 50 points and is traced as the third
        // line.
        FormMeld->ShowPenalty(12);
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Strafzeit :12"));
        QCOMPARE(FormMeld->MeldTXT->font().pointSize(), 50);
        QVERIFY(Trace->LogBox->Item(2).endsWith("µs Strafzeit :12"));
        FormMeld->hide();
    }

    void overlayIsCentredOverTheBoard()
    {
        Form1->setGeometry(100, 50, 1020, 725);
        FormMeld->CenterOverBoard(440, 130);
        const QPoint o = Form1->frameGeometry().topLeft();
        // Example: x = frame x + (1020 - ToolPanel width)/2 - 220, half of the 440 width; y =
        // frame y + 725/2 - 65 = 362 - 65, half of 130.
        QCOMPARE(FormMeld->x(), o.x() + (Form1->width() - Form1->ToolPanel->width()) / 2 - 220);
        QCOMPARE(FormMeld->y(), o.y() + Form1->height() / 2 - 65);
    }

    void overlayAndWindowsArePlacedFromTheFramePosition()
    {
        // A main window with a frame: the formulas start from its outer
        // corner, not from its client area's.
        const Qt::WindowFlags flags = Form1->windowFlags();
        // A plain framed top-level window, so on decorated platforms the frame corner differs from
        // the client corner.
        Form1->setWindowFlags(Qt::Window);
        Form1->show();
        Form1->setGeometry(100, 50, 1020, 725);
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        const QRect frame = Form1->frameGeometry();
        // A frame exists only if the outer corner differs from the client corner.
        const bool framed = frame.topLeft() != Form1->geometry().topLeft();
        FormMeld->CenterOverBoard(440, 130);
        const QPoint meld = FormMeld->pos();
        QWidget probe;
        probe.resize(300, 200);
        // The probe is centred over the part of the frame left of ToolPanel, and vertically over
        // the 725-pixel height: (725 - 200)/2 = 262 below the frame top.
        PlaceOverMainWindow(&probe);
        const QPoint placed = probe.pos();
        // Flags are restored before any QSKIP so a skip leaves Form1 as the other slots expect it.
        Form1->setWindowFlags(flags);
        Form1->show();
        if (!framed)
            QSKIP("the platform gives windows no frame");
        QCOMPARE(meld.x(), frame.x() + (Form1->width() - Form1->ToolPanel->width()) / 2 - 220);
        QCOMPARE(meld.y(), frame.y() + 725 / 2 - 65);
        QCOMPARE(placed.x(), frame.x() + (frame.width() - Form1->ToolPanel->width() - 300) / 2);
        QCOMPARE(placed.y(), frame.y() + (725 - 200) / 2);
    }

    void overlayTakesNoFocus()
    {
        // A notice during a game must not take typed keys from the chat or board.
        QLineEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // An activation still on its way from an earlier test may take the
        // focus back; ask again until the edit keeps it.
        QTRY_VERIFY_WITH_TIMEOUT(([&edit] {
                                     QApplication::setActiveWindow(&edit);
                                     edit.setFocus();
                                     QCoreApplication::processEvents();
                                     return QApplication::focusWidget() == &edit;
                                 }()),
                                 10000);
        FormMeld->ShowText("Hinweis");
        QVERIFY(FormMeld->isVisible());
        QCOMPARE(QApplication::focusWidget(), &edit);
        QVERIFY(QApplication::activeWindow() != FormMeld);
        // This attribute and the flag below keep the overlay from taking activation or focus when
        // shown.
        QVERIFY(FormMeld->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(FormMeld->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        // With Dauer 3 the tick does not end the notice; hiding it stands in for the overlay being
        // covered.
        FormMeld->Dauer = 3;
        FormMeld->hide();
        FormMeld->Timer1Timer(); // the tick shows it again, still without focus
        QVERIFY(FormMeld->isVisible());
        QCOMPARE(QApplication::focusWidget(), &edit);
        // Dauer 0 before hiding, so no countdown carries into later slots.
        FormMeld->Dauer = 0;
        FormMeld->hide();
    }

    void overlayTiming()
    {
        FormMeld->Dauer = 20;
        FormMeld->ShowText("zwei Sekunden");
        // Each tick lowers Dauer by one and shows the overlay again; after 19 ticks, 20 has become
        // 1.
        for (int tick = 1; tick <= 19; ++tick) {
            FormMeld->hide(); // something covered it; the tick brings it back
            FormMeld->Timer1Timer();
            QVERIFY2(FormMeld->isVisible(), qPrintable(QString::number(tick)));
        }
        QCOMPARE(FormMeld->Dauer, 1);
        // The twentieth tick brings Dauer to 0 and hides the notice.
        FormMeld->Timer1Timer();
        QVERIFY(!FormMeld->isVisible());
        QCOMPARE(FormMeld->Dauer, 0);

        // Dauer 0: up until closed.
        FormMeld->ShowText("bleibt");
        // Dauer 0 means no countdown: fifty ticks leave the notice up.
        for (int tick = 0; tick < 50; ++tick)
            FormMeld->Timer1Timer();
        QVERIFY(FormMeld->isVisible());
        FormMeld->hide();
    }

    void overlayStaysDownWhileMinimised()
    {
        FormMeld->Dauer = 3;
        FormMeld->ShowText("x");
        Form1->showMinimized();
        FormMeld->hide();
        // While Form1 is minimised the tick still counts down (3 to 2) but does not show the
        // overlay again.
        FormMeld->Timer1Timer();
        QVERIFY(!FormMeld->isVisible());
        QCOMPARE(FormMeld->Dauer, 2);
        FormMeld->Timer1Timer();
        FormMeld->Timer1Timer();
        // Two more ticks reach 0; the notice stays down.
        QCOMPARE(FormMeld->Dauer, 0);
        QVERIFY(!FormMeld->isVisible());
        Form1->showNormal();
    }

    void pauseBoxGoesAndComesWithTheMainWindow()
    {
        escapeFromASingleGame();
        QVERIFY(Form1->isMinimized());
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Pause"));
        QVERIFY(!FormMeld->isVisible());
        // Restoring the main window shows the Pause notice that was held back.
        Form1->showNormal();
        QVERIFY(FormMeld->isVisible());
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Pause"));
        // Minimised again and resumed from there: nothing comes back.
        Form1->showMinimized();
        // Resuming while minimised drops the held notice, so restoring brings nothing back.
        Form1->BTC_WeiterClick();
        Form1->showNormal();
        QVERIFY(!FormMeld->isVisible());
        // These flags are shared with other slots.
        Form1->GameRunning = false;
        Form1->SinglePlayerGame = false;
    }

    // Without a window manager (or with one that does not report the
    // restore) Qt keeps the minimise it asked for while the window stays on
    // the screen: the pause shows its notice all the same, then and later.
    void pauseNoticeAfterAMinimiseNobodyCarriedOut()
    {
        escapeFromASingleGame();
        QVERIFY(Form1->windowHandle()->isExposed()); // nobody took it off the screen
        // The window is still exposed, so this check ends the minimise Qt still records, shows the
        // Pause notice and hides the board.
        Form1->CheckMinimise();
        QVERIFY(!Form1->isMinimized());
        QVERIFY(FormMeld->isVisible());
        QCOMPARE(FormMeld->MeldTXT->text(), QString("Pause"));
        QVERIFY(!Form1->brett->isVisible());

        Form1->BTC_WeiterClick();
        QVERIFY(!FormMeld->isVisible());
        // Pausing by button shows the notice and hides the board without minimising.
        Form1->BTC_PauseClick();
        QVERIFY(FormMeld->isVisible());
        QVERIFY(!Form1->brett->isVisible());

        // The next Esc minimises again, the notice with it.
        Form1->BTC_WeiterClick();
        // After resuming, Esc takes the minimising path again.
        Form1->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(Form1->isMinimized());
        QVERIFY(!FormMeld->isVisible());
        Form1->showNormal();
        QVERIFY(FormMeld->isVisible());
        Form1->BTC_WeiterClick();
        Form1->GameRunning = false;
        Form1->SinglePlayerGame = false;
    }

    // A click in the main window proves it is on the screen.
    void clickInTheMainWindowEndsAStaleMinimise()
    {
        Form1->showNormal();
        Form1->showMinimized();
        FormMeld->Dauer = 0;
        FormMeld->ShowText("x");
        // While minimised, the notice is held back until the main window returns.
        QVERIFY(FormMeld->WaitsForMainWindow());
        // The click ends the minimised state and releases the held notice.
        QTest::mouseClick(Form1->Zeit, Qt::LeftButton);
        QVERIFY(!Form1->isMinimized());
        QVERIFY(FormMeld->isVisible());
        FormMeld->hide();
    }

    void noticeShownWhileMinimisedWaitsForTheWindow()
    {
        Form1->showMinimized();
        FormMeld->Dauer = 0;
        // Shown while minimised, the notice waits instead of appearing.
        FormMeld->ShowText("Spieler 1 (Server) hat das Spiel beendet.");
        QVERIFY(!FormMeld->isVisible());
        QVERIFY(FormMeld->WaitsForMainWindow());
        Form1->showNormal();
        QVERIFY(FormMeld->isVisible());
        FormMeld->hide();
    }

    void displayTimeRunsOnlyForATimedNotice()
    {
        FormMeld->Dauer = 0;
        FormMeld->ShowBigText("Pause");
        // With Dauer 0 the display timer is not started.
        QVERIFY(!FormMeld->Timer1->isActive());
        FormMeld->Dauer = 2;
        FormMeld->ShowText("kurz");
        // With Dauer 2 it runs; two ticks end the notice and stop it.
        QVERIFY(FormMeld->Timer1->isActive());
        FormMeld->Timer1Timer();
        FormMeld->Timer1Timer();
        QVERIFY(!FormMeld->isVisible());
        QVERIFY(!FormMeld->Timer1->isActive());
        // The question waits for its answer without a clock.
        FormMeld->AskClearWrongSolution();
        QVERIFY(!FormMeld->Timer1->isActive());
        FormMeld->bt_NeinClick();
    }

    void noticesLetClicksThroughToTheBoard()
    {
        FormMeld->Dauer = 0;
        FormMeld->ShowTextSized("Los geht's", 35);
        QVERIFY(FormMeld->isVisible());
        // A plain notice lets mouse input pass through to the window below.
        QVERIFY(FormMeld->windowFlags() & Qt::WindowTransparentForInput);
        // The question's buttons must be clickable.
        FormMeld->AskClearWrongSolution();
        QVERIFY(FormMeld->isVisible());
        // The question drops the pass-through flag so its buttons work, but still takes no focus.
        QVERIFY(!(FormMeld->windowFlags() & Qt::WindowTransparentForInput));
        QVERIFY(FormMeld->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        FormMeld->ShowText("wieder ein Hinweis");
        QVERIFY(FormMeld->isVisible());
        // The next plain notice sets the pass-through flag again and stays on top.
        QVERIFY(FormMeld->windowFlags() & Qt::WindowTransparentForInput);
        QVERIFY(FormMeld->windowFlags() & Qt::WindowStaysOnTopHint);
        FormMeld->hide();
    }

    void wrongSolutionQuestion()
    {
        Trace->cb_sonst->setChecked(true);
        FormMeld->AskClearWrongSolution();
        QVERIFY(FormMeld->DurchPanel->isVisibleTo(FormMeld));
        QVERIFY(!FormMeld->MeldePanel->isVisibleTo(FormMeld));
        // The question uses its own panel at 440x120, with both buttons and the picture at y 87.
        QCOMPARE(FormMeld->size(), QSize(440, 120));
        QCOMPARE(FormMeld->BT_Ja->y(), 87);
        QCOMPARE(FormMeld->bt_Nein->y(), 87);
        QCOMPARE(FormMeld->Pic_Ja->y(), 87);
        QCOMPARE(FormMeld->DurchTXT->text(), QString("Die Lösung ist falsch !\r\nAlle Felder löschen ?\r\n"));

        // "Nein" leaves the board alone.
        NETZ->MyPlayerNo = 1;
        TBoardLayer &own = Form1->Boards[1];
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y)
                own[x][y] = TGridEntry{(x + y) % 9 + 1, x == y ? -1 : (x < y ? 1 : 0), 0, 0};
        const TBoardLayer before = own;
        FormMeld->bt_NeinClick();
        QVERIFY(!FormMeld->isVisible());
        // Cell (1,2), a state-1 cell with value 4, is unchanged after "Nein".
        QCOMPARE(own[1][2].Value, before[1][2].Value);

        // "Ja" clears every cell that is not given and shows its marks.
        FormMeld->AskClearWrongSolution();
        // "Ja" zeroes value and state of every cell that is not given, whether its state was 1 or
        // 0, and sets ShowMarks to 1.
        FormMeld->BT_JaClick();
        QVERIFY(!FormMeld->isVisible());
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y) {
                if (x == y) {
                    QCOMPARE(own[x][y].State, -1);
                    QCOMPARE(own[x][y].Value, before[x][y].Value);
                } else {
                    QCOMPARE(own[x][y].State, 0);
                    QCOMPARE(own[x][y].Value, 0);
                    QCOMPARE(int(Form1->Cells[x][y].ShowMarks), 1);
                }
            }
        // Restores the shared player number.
        NETZ->MyPlayerNo = 0;
    }

    void soundCues()
    {
        QStringList played;
        // The recorder replaces real playback and keeps only file names, in call order.
        SetSoundPlayer([&played](const QString &path) { played << QFileInfo(path).fileName(); });
        FormOpt->SetSound(1);
        PlayWrongSound();
        PlayGameOverSound();
        PlayPointSound();
        PlayGameStartSound();
        PlayNewPlayerSound();
        QCOMPARE(played, QStringList({"falsch.wav", "gameover.wav", "pkt.wav", "gamestart.wav", "newgamer.wav"}));
        played.clear();
        // With sound off, no cue reaches the player.
        FormOpt->SetSound(0);
        PlayWrongSound();
        PlayPointSound();
        QVERIFY(played.isEmpty());
        // nullptr brings back the real player.
        SetSoundPlayer(nullptr);
        // The real player with a missing file: silently nothing.
        FormOpt->SetSound(1);
        // The working directory becomes the fixture's folder, where pkt.wav is copied below.
        QDir::setCurrent(fx->Dir());
        PlayWrongSound();
        // A real file, played and given time to load: the program must still
        // end cleanly afterwards (ctest sees a crash at exit).
        const QString wav = qEnvironmentVariable("SUDOKU_TEST_BINARY_DIR") + "/pkt.wav";
        // Skipped when the build folder has no pkt.wav; two plays and 300 ms give the backend time
        // to load the file before exit.
        if (QFile::exists(wav)) {
            QVERIFY(QFile::copy(wav, fx->Dir() + "/pkt.wav"));
            PlayPointSound();
            PlayPointSound();
            QTest::qWait(300);
        }
    }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TstNotices)
#include "tst_notices.moc"

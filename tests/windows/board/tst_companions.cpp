// The windows that accompany the main window (hint window, Bingo window,
// message overlay): where they lie, how they follow the main window, and
// whether the main window is on the screen whatever the window manager says.
#include "board/UCompanion.h"
#include "board/UQuadrivo.h"
#include "common/Fixture.h"
#include "common/RealMessageBoxes.h"
#include "screens/UStart.h"
#include "solver/UBingo.h"
#include "solver/USolver.h"

#include <QtTest>

class TstCompanions : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

    // A single game's tool panel: the game buttons open, the menu row shut.
    void singleGameLayout(QSize size)
    {
        Form1->showNormal();
        Form1->resize(size);
        Form1->Panel_Einzel->resize(Form1->Panel_Einzel->width(), 44);
        Form1->Panel_Einzel->show();
        Form1->Panel_Menue->resize(Form1->Panel_Menue->width(), 0);
        QCoreApplication::processEvents();
    }

    static QRect onScreen(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

    // What the companions must leave uncovered: the board, the clock, the
    // option labels and every row of game buttons that is open.
    static QList<QPair<QString, QRect>> keptClear()
    {
        QList<QPair<QString, QRect>> out;
        out.append({QStringLiteral("board"), onScreen(Form1->brett)});
        out.append({QStringLiteral("clock"), onScreen(Form1->Zeit)});
        for (const TLabel *l :
             {Form1->Spiel_Label, Form1->modus_label, Form1->art_label, Form1->grad_label, Form1->Regel_label,
              Form1->Auswertung_Label, Form1->spielfeld_Label, Form1->Merker_label})
            out.append({QStringLiteral("option label"), onScreen(l)});
        for (const QWidget *row :
             {static_cast<QWidget *>(Form1->Panel_Einzel), static_cast<QWidget *>(Form1->Panel_Edit),
              static_cast<QWidget *>(Form1->Panel_Menue), static_cast<QWidget *>(Form1->Panel_Steuer)})
            if (row->isVisible() && row->height() > 0)
                out.append(
                    {row->objectName().isEmpty() ? QStringLiteral("buttons") : row->objectName(), onScreen(row)});
        return out;
    }

    static QString coveredBy(const QWidget *w)
    {
        const QRect r = w->frameGeometry();
        for (const auto &kept : keptClear())
            if (r.intersects(kept.second))
                return kept.first;
        return QString();
    }

    // Where a companion lies, seen from the tool panel's corner.
    static QPoint offsetFromToolPanel(const QWidget *w) { return w->pos() - Form1->ToolPanel->mapToGlobal(QPoint()); }

    void showCompanions(int hintHeight, int bingoWidth)
    {
        FormSolver->resize(250, hintHeight);
        FormSolver->show();
        FormBingo->resize(bingoWidth, 101);
        FormBingo->show();
        QCoreApplication::processEvents();
    }

    void hideCompanions()
    {
        FormSolver->hide();
        FormBingo->hide();
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
        Form1->show();
    }
    void cleanupTestCase() { fx.reset(); }

    // ---- the rule of the band --------------------------------------------------

    void placeInToolBand_data()
    {
        QTest::addColumn<QSize>("own");
        QTest::addColumn<bool>("atBottom");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("placed");
        // Main window frame 100,50 1020x725; band 300..540 at x 800.
        const QRect wide(0, 0, 1920, 1080);
        QTest::newRow("fits, at the head") << QSize(250, 101) << false << wide << QPoint(800, 300);
        QTest::newRow("fits, at the foot") << QSize(250, 220) << true << wide << QPoint(800, 320);
        QTest::newRow("exactly the band") << QSize(250, 240) << true << wide << QPoint(800, 300);
        QTest::newRow("too tall: right of the window") << QSize(250, 260) << true << wide << QPoint(1120, 300);
        QTest::newRow("too tall, no room right: left of it")
            << QSize(250, 260) << true << QRect(-400, 0, 1600, 1080) << QPoint(-150, 300);
        QTest::newRow("too tall, kept on the screen's height") << QSize(250, 900) << true << wide << QPoint(1120, 180);
        QTest::newRow("too tall, room nowhere: the band's head")
            << QSize(250, 260) << true << QRect(100, 0, 1100, 1080) << QPoint(800, 300);
    }
    void placeInToolBand()
    {
        QFETCH(QSize, own);
        QFETCH(bool, atBottom);
        QFETCH(QRect, screen);
        QFETCH(QPoint, placed);
        QCOMPARE(PlaceInToolBand(800, 300, 540, own, atBottom, QRect(100, 50, 1020, 725), screen), placed);
    }

    // ---- on the screen or not --------------------------------------------------

    void presence_data()
    {
        // What the window system tells, in order: M minimise asked or reported
        // while shown, m reported after the window left the screen, N restore
        // reported, U off the screen, E on the screen again, C the check some
        // time after a minimise, I a mouse press in the window.
        QTest::addColumn<QString>("events");
        QTest::addColumn<bool>("away");
        QTest::newRow("desktop manager: minimised") << "MU" << true;
        QTest::newRow("desktop manager: restored") << "MUNE" << false;
        QTest::newRow("restore never reported") << "MUE" << false;
        QTest::newRow("restore never reported, twice") << "MUEMUE" << false;
        QTest::newRow("minimised by the title bar") << "UmE" << false;
        QTest::newRow("minimised by the title bar, still away") << "Um" << true;
        QTest::newRow("no window manager") << "MC" << false;
        QTest::newRow("check after the window left") << "MUC" << true;
        QTest::newRow("exposed again before leaving") << "MEC" << false;
        QTest::newRow("a click in the window") << "MUI" << false;
        QTest::newRow("shown, nothing minimised") << "UE" << false;
    }
    void presence()
    {
        QFETCH(QString, events);
        QFETCH(bool, away);
        TScreenPresence p;
        bool exposed = true;
        for (const QChar e : events) {
            bool clear = false;
            switch (e.unicode()) {
            case 'M':
            case 'm':
                clear = p.StateChanged(true, exposed);
                break;
            case 'N':
                clear = p.StateChanged(false, exposed);
                break;
            case 'U':
            case 'E':
                exposed = e == u'E';
                clear = p.ExposureChanged(exposed);
                break;
            case 'C':
                clear = p.MinimiseCheck(exposed);
                break;
            case 'I':
                clear = p.UserInput();
                break;
            }
            // The owner clears the stale minimise, which comes back as a restore.
            if (clear)
                p.StateChanged(false, exposed);
        }
        QCOMPARE(p.Away(), away);
    }

    // ---- the hint and Bingo windows -------------------------------------------------

    void companionsKeepClearOfTheGame_data()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<int>("hintHeight");
        QTest::addColumn<int>("bingoWidth");
        QTest::newRow("stored size, short hint") << QSize(1020, 725) << 155 << 115;
        QTest::newRow("stored size, tallest hint, four numbers") << QSize(1020, 725) << 220 << 254;
        QTest::newRow("large window") << QSize(1400, 950) << 220 << 254;
        QTest::newRow("short window") << QSize(900, 480) << 220 << 254;
        QTest::newRow("smallest window") << QSize(600, 300) << 190 << 115;
    }
    void companionsKeepClearOfTheGame()
    {
        QFETCH(QSize, mainSize);
        QFETCH(int, hintHeight);
        QFETCH(int, bingoWidth);
        singleGameLayout(mainSize);
        showCompanions(hintHeight, bingoWidth);
        QVERIFY2(coveredBy(FormSolver).isEmpty(), qPrintable(coveredBy(FormSolver)));
        QVERIFY2(coveredBy(FormBingo).isEmpty(), qPrintable(coveredBy(FormBingo)));
        hideCompanions();
    }

    void companionsFollowTheMainWindow()
    {
        singleGameLayout(QSize(1020, 725));
        Form1->move(60, 40);
        showCompanions(170, 180);
        const QPoint hint = offsetFromToolPanel(FormSolver);
        const QPoint bingo = offsetFromToolPanel(FormBingo);

        Form1->move(260, 140);
        QTRY_COMPARE(Form1->pos(), QPoint(260, 140));
        QCOMPARE(offsetFromToolPanel(FormSolver), hint);
        QCOMPARE(offsetFromToolPanel(FormBingo), bingo);

        // Grown: the tool panel goes right with the window's edge, the
        // windows with it, off the larger board.
        Form1->resize(1300, 800);
        QTRY_COMPARE(Form1->size(), QSize(1300, 800));
        QCOMPARE(offsetFromToolPanel(FormSolver), hint);
        QCOMPARE(offsetFromToolPanel(FormBingo), bingo);
        QVERIFY(coveredBy(FormSolver).isEmpty());
        QVERIFY(coveredBy(FormBingo).isEmpty());

        // Shrunk: nothing sticks out past the window's edge.
        Form1->resize(900, 725);
        QTRY_COMPARE(Form1->size(), QSize(900, 725));
        QVERIFY(Form1->frameGeometry().contains(FormBingo->frameGeometry()));
        QVERIFY(Form1->frameGeometry().contains(FormSolver->frameGeometry()));
        hideCompanions();
    }

    // "Beenden" with "Spielstart" open: the question goes above the start
    // window, which stays on top of the main window, so its buttons can be
    // reached.
    void quitQuestionAboveTheStartWindow()
    {
        Form1->showNormal();
        FormStart->show();
        QVERIFY(FormStart->windowFlags() & Qt::WindowStaysOnTopHint);
        QString asked;
        bool onTop = false;
        bool startOpen = false;
        AskWithRealMessageBoxes(
            &fx->Dialogs,
            [&](QMessageBox &box) {
                asked = box.text();
                onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && box.isVisible();
                startOpen = FormStart->isVisible();
                ClickBoxButton(box, QStringLiteral("&Nein"));
            },
            [] { Form1->BTC_CloseClick(); });
        QCOMPARE(asked, QString("Quadrivo beenden?"));
        QVERIFY(startOpen);
        QVERIFY(onTop);
        QVERIFY(Form1->isVisible());
        FormStart->hide();
    }

    void companionsGoAndComeWithTheMainWindow()
    {
        singleGameLayout(QSize(1020, 725));
        showCompanions(170, 180);
        Form1->showMinimized();
        QVERIFY(!FormSolver->isVisible());
        QVERIFY(!FormBingo->isVisible());
        Form1->showNormal();
        QVERIFY(FormSolver->isVisible());
        QVERIFY(FormBingo->isVisible());

        // Closed while away: it stays closed.
        Form1->showMinimized();
        FormSolver->hide();
        Form1->showNormal();
        QVERIFY(!FormSolver->isVisible());
        QVERIFY(FormBingo->isVisible());

        // Shown while away (new numbers from the host): it waits for the
        // main window instead of standing alone on the desktop.
        FormBingo->hide();
        Form1->showMinimized();
        FormBingo->show();
        QVERIFY(!FormBingo->isVisible());
        Form1->showNormal();
        QVERIFY(FormBingo->isVisible());
        hideCompanions();
    }
};

QTEST_MAIN(TstCompanions)
#include "tst_companions.moc"

// The information window: every help topic as the list shows it, the way
// back from it, the help-click mode of the other windows, the links, and the
// version check against a stand-in server on 127.0.0.1.
#include "board/UFeld.h"
#include "board/ULog.h"
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "common/Fixture.h"
#include "help/UInfo_Topics.h"
#include "net/UHttpPost.h"
#include "net/UWebForm.h"
#include "screens/UGameOptionen.h"
#include "screens/UInfo.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <map>

namespace {
// A tiny HTTP server: answers every request with the status and body it is
// given, after the delay it is given, and keeps what it was asked.
class TStandInServer : public QTcpServer {
public:
    // HTTP status written into every reply; the reason phrase is "OK" only for 200 and "Internal
    // Server Error" for any other value, including 404 and 302.
    int Status = 200;
    QByteArray Body;
    int DelayMs = 0;
    // Each complete request, head and body, in the order it arrived; tests poll its size to know
    // the program reached the server.
    QList<QByteArray> Requests;
    // Bodies for the next requests, one each, before Body applies.
    QList<QByteArray> NextBodies;

    // Every accepted socket gets its own heap buffer, which collects bytes until a whole request
    // is there; the buffer and the socket are released when the peer or the reply closes the
    // connection.
    TStandInServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several sockets.
            while (QTcpSocket *s = nextPendingConnection()) {
                auto *buffer = new QByteArray;
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    // The head ends at the first blank line; without it the request is incomplete
                    // and the handler waits for more bytes.
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    int length = 0;
                    // Header names are matched case-insensitively; 15 is the length of
                    // "content-length:", so the rest of the line is the number. With no such
                    // header the body length stays 0.
                    for (const QByteArray &line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toInt();
                    // Example: a head ending at offset 100 with Content-Length 5 needs 100 + 4 + 5
                    // = 109 bytes before the request counts as received.
                    if (buffer->size() < end + 4 + length)
                        return;
                    Requests << *buffer;
                    buffer->clear();
                    // NextBodies are used up one per request in order; once it is empty, Body
                    // answers every further request.
                    const QByteArray body = NextBodies.isEmpty() ? Body : NextBodies.takeFirst();
                    // The socket is the timer's context object, so a socket destroyed during the
                    // delay never gets the answer.
                    QTimer::singleShot(DelayMs, s, [this, s, body] { answer(s, body); });
                });
                connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }

    // Writes a complete HTTP/1.1 reply with an exact Content-Length and "Connection: close", then
    // closes the connection so the client sees the end of the reply.
    void answer(QTcpSocket *s, const QByteArray &body)
    {
        const QByteArray reason = Status == 200 ? "OK" : "Internal Server Error";
        s->write("HTTP/1.1 " + QByteArray::number(Status) + " " + reason +
                 "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    // Base address with a trailing slash; the tests add the script name to it when they look in
    // the log.
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }
};

// Copies the log box's current items, so callers can count lines without holding a reference into
// the box.
QStringList traceLines()
{
    QStringList out;
    for (const QString &l : Trace->LogBox->Items())
        out << l;
    return out;
}

// Counts log lines that contain the text anywhere, not only lines that start with it.
int traceCount(const QString &part)
{
    int n = 0;
    for (const QString &l : traceLines())
        if (l.contains(part))
            ++n;
    return n;
}

// The help window's body as the list shows it, one item per line.
QStringList bodyLines()
{
    return FormInfo->body->Items();
}

const QString kOwnVersion = QStringLiteral("v03.00-04");
} // namespace

// Each test starts from the visible board with the other windows hidden. The shell-open handler
// replaces opening links, and the environment variable picks the server for the version check.
class TstInfo : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;
    // Targets the program asked the shell to open, in call order.
    QStringList opened;

    // The windows are built once; every test starts from the board with no
    // other window open.
    void startedProgram()
    {
        // Settings are cleared before the start, so the program runs with default settings and the
        // start screen must be showing.
        fx->ClearSettings();
        fx->StartProgram();
        QVERIFY(FormStart->isVisible());
        Form1->show();
    }

    // Undoes what a test may leave behind: the three windows hidden, no game or pause, help mode
    // off (HelpCursor 0), the board shown, and no recorded dialogs or log lines.
    void resetWindows()
    {
        for (QWidget *w :
             {static_cast<QWidget *>(FormInfo), static_cast<QWidget *>(FormStart), static_cast<QWidget *>(FormGO)})
            w->hide();
        Form1->GameRunning = false;
        Form1->Paused = false;
        Form1->HelpCursor = 0;
        Form1->brett->show();
        fx->Dialogs.Shown.clear();
        Trace->LogBox->clear();
    }

    // The environment variable is read only when the program reloads its environment, so the
    // reload must follow every change.
    void useServer(const QString &url)
    {
        qputenv("SUDOKU_SERVER_URL", url.toUtf8());
        ReloadSudokuEnv();
    }

private slots:
    void initTestCase()
    {
        // One fixture and one program start serve every test; per-test state is reset in init().
        fx = std::make_unique<TTestFixture>();
        startedProgram();
        // Captured links go into `opened` instead of being opened.
        SetShellOpenHandler([this](const QString &target) { opened << target; });
    }
    void cleanupTestCase()
    {
        // The handler is removed before the fixture is destroyed, because its lambda captures this
        // test object.
        SetShellOpenHandler({});
        fx.reset();
    }
    void init()
    {
        // BeginTest runs before the window reset, and the board must be visible before any test
        // body runs.
        fx->BeginTest();
        resetWindows();
        QVERIFY(Form1->brett->isVisible());
    }

    // ---- topics ----------------------------------------------------------------

    void topics_data()
    {
        // Columns: topic number, title without its two-space prefix, body line count, last body
        // line, window height, whether the board is hidden while the topic shows, objectName of
        // the only picture shown (empty for none), and whether closing leads to the game options.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("hidesBoard");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("toOptions");
        // Topic 3 has no row; unknownTopicShowsEmptyBody covers it as a number with no topic.
        QTest::newRow("1") << 1 << "Hilfesystem :" << 5 << "   kann durch anklicken eine Hilfe abgerufen werden." << 390
                           << false << "" << false;
        QTest::newRow("2") << 2 << "Anleitung zum Zahlenspiel Sudoku :" << 13
                           << "   dürfen die Zahlen von 1 - 9 nur einmal vorkommen." << 500 << false << "" << false;
        QTest::newRow("4") << 4 << "Einzelspieler :" << 16 << "   " << 550 << false << "" << false;
        QTest::newRow("5") << 5 << "Mehrspieler :" << 13 << "   \"1. gefundenen Spiel beitreten\" abzuwählen." << 520
                           << false << "" << false;
        QTest::newRow("6") << 6 << "Sonstiges :" << 6 << "   werden, um diese zu spielen." << 420 << false << ""
                           << false;
        QTest::newRow("7") << 7 << "Übersichtstabelle :" << 5 << "   " << 420 << false << "" << false;
        QTest::newRow("8") << 8 << "Tipp anzeigen :" << 3
                           << "   mit einer Erklärung warum und mit welcher Methode diese gefunden wird." << 390 << true
                           << "" << false;
        QTest::newRow("9") << 9 << "Pause / Weiterspielen :" << 2
                           << "   Ein gestartetes Spiel kann unterbrochen und weitergeführt werden." << 380 << true
                           << "" << false;
        QTest::newRow("10") << 10 << "Spiel beenden :" << 2 << "   Ein gestartetes Spiel kann abgebrochen werden."
                            << 380 << true << "" << false;
        QTest::newRow("11") << 11 << "Programm beenden :" << 2 << "   Quadrivo wird beendet." << 380 << true << ""
                            << false;
        QTest::newRow("12") << 12 << "Sudoku :" << 2 << "   Sudoku Spiel mit Zahlen von 1 - 9." << 380 << true << ""
                            << false;
        // Bingo is the only row where closing goes to the game options, so it is the only case
        // that checks the board staying hidden during a game.
        QTest::newRow("13") << 13 << "Bingo :" << 6 << "   leer gespielt ist." << 400 << true << "" << true;
        QTest::newRow("14") << 14 << "Bewertung :" << 8 << "   Bonus = Punkte * nicht verwendeter Merker " << 760
                            << false << "bewertung" << false;
        QTest::newRow("15") << 15 << "Editor :" << 18 << "   eine Datei zufällig ausgewählt." << 740 << false
                            << "editor" << false;
    }
    void topics()
    {
        QFETCH(int, n);
        QFETCH(QString, title);
        QFETCH(int, lines);
        QFETCH(QString, lastLine);
        QFETCH(int, height);
        QFETCH(bool, hidesBoard);
        QFETCH(QString, picture);
        QFETCH(bool, toOptions);

        // The rules are asked for from the open window.
        if (n == 2)
            FormInfo->show();
        FormInfo->ShowHelp(n);
        QVERIFY(FormInfo->isVisible());
        QCOMPARE(FormInfo->Kopf->text(), "  " + title);
        const QStringList body = bodyLines();
        // Every body starts with an empty line, and every other line is indented by at least three
        // spaces.
        QCOMPARE(body.size(), lines);
        QCOMPARE(body.first(), QString());
        QCOMPARE(body.last(), lastLine);
        for (int i = 1; i < body.size(); ++i)
            QVERIFY2(body[i].startsWith("   "), qPrintable(body[i]));
        QCOMPARE(FormInfo->height(), height);
        QCOMPARE(Form1->brett->isVisible(), !hidesBoard);
        // ReturnTo stays at 13 only after the Bingo topic; every other topic sets it to 0.
        QCOMPARE(FormInfo->ReturnTo, toOptions ? 13 : 0);
        const QList<TImage *> pictures = {FormInfo->varianten, FormInfo->optionen,    FormInfo->sonstiges,
                                          FormInfo->spielart,  FormInfo->suchespiele, FormInfo->level,
                                          FormInfo->editor,    FormInfo->bewertung,   FormInfo->challenge};
        // At most one picture may be visible. It sits right under the title and pushes the body
        // down right under itself; the rating picture is 330 high and the others 135.
        for (TImage *pic : pictures) {
            const bool shown = !picture.isEmpty() && pic->objectName() == picture;
            QCOMPARE(pic->isVisible(), shown);
            if (shown) {
                QVERIFY(!pic->Picture().isNull());
                QCOMPARE(pic->height(), picture == "bewertung" ? 330 : 135);
                QCOMPARE(pic->y(), FormInfo->Kopf->geometry().bottom() + 1);
                QCOMPARE(FormInfo->body->y(), pic->geometry().bottom() + 1);
            }
        }

        // "Schliessen" outside a game leads to the start screen, after the
        // Bingo topic to the game options.
        FormInfo->bt_schliessenClick();
        QVERIFY(!FormInfo->isVisible());
        QCOMPARE(FormGO->isVisible(), toOptions);
        QCOMPARE(FormStart->isVisible(), !toOptions);
        FormGO->hide();
        FormStart->hide();

        // During a game it shows the board again, unless it leads to the options.
        Form1->GameRunning = true;
        FormInfo->ShowHelp(n);
        FormInfo->bt_schliessenClick();
        // The board is hidden here only when the topic hid it and closing goes to the options.
        QCOMPARE(Form1->brett->isVisible(), !(hidesBoard && toOptions));
        QCOMPARE(FormGO->isVisible(), toOptions);
        QVERIFY(!FormStart->isVisible());
        Form1->GameRunning = false;
        FormGO->hide();
        Form1->brett->show();
    }

    void rulesButtonUsesItsTag()
    {
        FormInfo->ShowHelp(1);
        // The rules button carries topic 2 in its Tag, and its click shows that topic.
        QCOMPARE(FormInfo->bt_regeln->Tag, 2);
        FormInfo->bt_regelnClick();
        QCOMPARE(FormInfo->Kopf->text(), QString("  Anleitung zum Zahlenspiel Sudoku :"));
        QCOMPARE(FormInfo->height(), 500);
        QVERIFY(bodyLines().contains(QString("   ein Block hat wiederum 3 x 3 (9) Felder.")));
        // Without the window open, the rules are filled in but not shown.
        FormInfo->hide();
        FormInfo->ShowHelp(2);
        QVERIFY(!FormInfo->isVisible());
    }

    // A number that is no topic still shows the window, with an empty body.
    void unknownTopicShowsEmptyBody_data()
    {
        QTest::addColumn<int>("topic");
        QTest::newRow("3") << 3;
        QTest::newRow("0") << 0;
        QTest::newRow("16") << 16;
        QTest::newRow("-1") << -1;
    }
    void unknownTopicShowsEmptyBody()
    {
        QFETCH(int, topic);
        // Topic 13 first sets ReturnTo to 13, so the check below proves that an unknown number
        // resets it to 0.
        FormInfo->ShowHelp(13);
        FormInfo->hide();
        FormInfo->ShowHelp(topic);
        QVERIFY(FormInfo->isVisible());
        QVERIFY(bodyLines().isEmpty());
        QCOMPARE(FormInfo->ReturnTo, 0);
        FormInfo->hide();
    }

    void topicFromGameOptionsDuringGame()
    {
        FormGO->show();
        Form1->GameRunning = true;
        // -20 is the help-mode value of HelpCursor (the Ctrl move sets it), so the button opens
        // its topic instead of acting; it is reset at once so the close below acts normally.
        Form1->HelpCursor = -20;
        FormGO->ButtonClick(FormGO->Sud_1);
        Form1->HelpCursor = 0;
        QCOMPARE(FormInfo->Kopf->text(), QString("  Sudoku :"));
        QVERIFY(!Form1->brett->isVisible());
        // Closing brings the board back and leaves the game options open underneath.
        FormInfo->bt_schliessenClick();
        QVERIFY(Form1->brett->isVisible());
        QVERIFY(FormGO->isVisible());
        Form1->GameRunning = false;
        FormGO->hide();
    }

    void titleBarCloseBringsBoardBack()
    {
        Form1->GameRunning = true;
        FormInfo->ShowHelp(9);
        QVERIFY(!Form1->brett->isVisible());
        // A close event sent straight to the window stands for the title bar's close button and
        // must bring the board back just like "Schliessen".
        QCloseEvent e;
        QCoreApplication::sendEvent(FormInfo, &e);
        QVERIFY(Form1->brett->isVisible());
        Form1->GameRunning = false;
        FormInfo->hide();
    }

    // The editor picture shows the green cell to find and the stone-grey given
    // cell, each a solid square, not painted over by the mouse's button colour.
    void editorPictureCells()
    {
        const QImage im = DrawEditorPicture(500, 135).toImage();
        QCOMPARE(im.size(), QSize(500, 135));
        // Checks only the four corners of a 21 x 21 pixel area, all in the given colour; the
        // bounds keep x + 20 and y + 20 inside the image.
        auto hasSquareOf = [&im](QRgb colour) {
            for (int y = 0; y + 20 < im.height(); ++y)
                for (int x = 0; x + 20 < im.width(); ++x)
                    if (im.pixel(x, y) == colour && im.pixel(x + 20, y) == colour && im.pixel(x, y + 20) == colour &&
                        im.pixel(x + 20, y + 20) == colour)
                        return true;
            return false;
        };
        QVERIFY(hasSquareOf(qRgb(120, 200, 120)));
        QVERIFY(hasSquareOf(qRgb(222, 218, 210)));
    }

    void placedLeftOfToolPanel()
    {
        Form1->move(120, 40);
        FormInfo->ShowHelp(1);
        FormInfo->FormActivate();
        // The window's right edge meets the left edge of the main window's tool panel.
        QCOMPARE(FormInfo->x() + FormInfo->width(), Form1->x() + Form1->ToolPanel->x());
        // A main window too far left: the window starts at 1.
        Form1->move(0, 40);
        // With the main window at x 0 and a window 50 wider than the panel offset, the aligned x
        // would be -50; FormActivate puts the window at 1 instead.
        FormInfo->resize(Form1->ToolPanel->x() + 50, FormInfo->height());
        FormInfo->FormActivate();
        QCOMPARE(FormInfo->x(), 1);
        // Leaves the window on topic 1 for the tests that follow.
        FormInfo->ShowHelp(1);
    }

    void versionLabel() { QCOMPARE(FormInfo->Label1->text(), kOwnVersion); }

    void bodyFormatting_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("lines");
        // '~' starts a new line and '#' adds four more spaces; "a~#b" becomes "", "   a" and "   "
        // + "    b". Every line after the leading empty one gets three spaces, so an empty part
        // still yields "   ".
        QTest::newRow("break and indent") << "a~#b" << QStringList{"", "   a", "       b"};
        QTest::newRow("empty line") << "a~~b" << QStringList{"", "   a", "   ", "   b"};
        QTest::newRow("trailing break") << "a~" << QStringList{"", "   a", "   "};
        QTest::newRow("empty") << "" << QStringList{"", "   "};
    }
    void bodyFormatting()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, lines);
        QCOMPARE(FormatHelpBody(body), lines);
        // Titles get a two-space prefix, the same form the Kopf label shows.
        QCOMPARE(FormatHelpTitle("Editor :"), QString("  Editor :"));
    }

    // ---- help-click mode of the other windows ------------------------------------

    void helpClicks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("topic");
        QTest::newRow("options overview") << "overview" << 7;
        QTest::newRow("hint") << "hint" << 8;
        QTest::newRow("pause") << "pause" << 9;
        QTest::newRow("end game") << "end" << 10;
        QTest::newRow("close") << "close" << 11;
        QTest::newRow("game options: Sudoku") << "sudoku" << 12;
        QTest::newRow("game options: Bingo") << "bingo" << 13;
        QTest::newRow("game options: rating") << "rating" << 14;
        QTest::newRow("start: single tab") << "single tab" << 4;
        QTest::newRow("start: single choice") << "single choice" << 4;
        QTest::newRow("start: multi tab") << "multi tab" << 5;
        QTest::newRow("start: multi choice") << "multi choice" << 5;
        QTest::newRow("start: other tab") << "other tab" << 6;
        QTest::newRow("start: editor") << "editor" << 15;
        QTest::newRow("editor: test") << "editor test" << 15;
    }
    void helpClicks()
    {
        QFETCH(QString, control);
        QFETCH(int, topic);
        // A running game, an enabled hint button and both other windows open put every control in
        // a state where its normal click would do something.
        Form1->GameRunning = true;
        Form1->BTC_Tipp->setEnabled(true);
        FormStart->show();
        FormGO->show();
        // Help mode on, so each control below has to show its topic instead of acting.
        Form1->HelpCursor = -20;
        if (control == "overview")
            Form1->Pic_einstellClick();
        else if (control == "hint")
            Form1->BTC_TippClick(Form1->BTC_Tipp);
        else if (control == "pause")
            Form1->BTC_PauseClick();
        else if (control == "end")
            Form1->BTC_Spiel_EndeClick();
        else if (control == "close")
            Form1->BTC_CloseClick();
        else if (control == "sudoku")
            FormGO->ButtonClick(FormGO->BTC35);
        else if (control == "bingo")
            FormGO->ButtonClick(FormGO->Sud_4);
        else if (control == "rating")
            FormGO->ButtonClick(FormGO->Reg_1);
        else if (control == "single tab")
            FormStart->Tab_EinzelspielerClick(FormStart->Tab_Einzelspieler);
        else if (control == "single choice")
            FormStart->Pic_normalClick(FormStart->Pic_Ghost);
        else if (control == "multi tab")
            FormStart->Tab_EinzelspielerClick(FormStart->Tab_Mehrspieler);
        else if (control == "multi choice")
            FormStart->BTC_suchenClick(FormStart->BTC_suchen);
        else if (control == "other tab")
            FormStart->Tab_EinzelspielerClick(FormStart->Tab_Sonstiges);
        else if (control == "editor")
            FormStart->BTC_EditorClick();
        else if (control == "editor test")
            Form1->BTC_TestenClick();
        Form1->HelpCursor = 0;
        QVERIFY(FormInfo->isVisible());
        // The expected title is built from the topic table, so the test follows any wording change
        // in the table.
        QCOMPARE(FormInfo->Kopf->text(), FormatHelpTitle(QString::fromUtf8(FindHelpTopic(topic)->Title)));
        // The help click must replace the control's own action entirely: no dialog, no pause, no
        // editor mode.
        QVERIFY(fx->Dialogs.Shown.empty());
        QVERIFY(!Form1->Paused);
        QVERIFY(!Form1->EditorMode);
        Form1->GameRunning = false;
        FormInfo->hide();
        Form1->brett->show();
    }

    // Ctrl alone over a control with a topic turns help mode on, and a click
    // then shows the topic; a plain press turns it off again, whatever a move
    // over another control left behind.
    void helpModeUnderCtrlOnly_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("topic");
        QTest::newRow("art_label") << "art" << 7;
        QTest::newRow("grad_label") << "grad" << 7;
        QTest::newRow("Regel_label") << "regel" << 7;
        QTest::newRow("Auswertung_Label") << "auswertung" << 7;
        QTest::newRow("spielfeld_Label") << "spielfeld" << 7;
        QTest::newRow("Merker_label") << "merker" << 7;
        QTest::newRow("neue Zahl / Feld") << "label5" << 13;
        QTest::newRow("Bingo panel") << "panel3" << 13;
    }
    void helpModeUnderCtrlOnly()
    {
        QFETCH(QString, control);
        QFETCH(int, topic);
        // Maps the data column to the control on the main window or on the game options.
        const std::map<QString, TMouseControl *> controls = {{"art", Form1->art_label},
                                                             {"grad", Form1->grad_label},
                                                             {"regel", Form1->Regel_label},
                                                             {"auswertung", Form1->Auswertung_Label},
                                                             {"spielfeld", Form1->spielfeld_Label},
                                                             {"merker", Form1->Merker_label},
                                                             {"label5", FormGO->Label5},
                                                             {"panel3", FormGO->Panel3}};
        TMouseControl *c = controls.at(control);
        FormGO->show();
        FormGO->SetGameType(4); // "neue Zahl / Feld" is enabled with Bingo only
        // A move carries no button; press and release name the left button, and only the press
        // reports it held.
        auto send = [c](QEvent::Type type, Qt::KeyboardModifiers shift) {
            const QPointF p(2, 2);
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent e(type, p, c->mapToGlobal(p), button, buttons, shift);
            QCoreApplication::sendEvent(c, &e);
        };
        auto click = [&send](Qt::KeyboardModifiers shift) {
            send(QEvent::MouseButtonPress, shift);
            send(QEvent::MouseButtonRelease, shift);
        };

        // Ctrl alone over a control with a topic turns help mode on and shows the question-mark
        // cursor.
        send(QEvent::MouseMove, Qt::ControlModifier);
        QCOMPARE(int(Form1->HelpCursor), -20);
        QCOMPARE(c->cursor().shape(), Qt::WhatsThisCursor);
        click(Qt::ControlModifier);
        QVERIFY(FormInfo->isVisible());
        QCOMPARE(FormInfo->Kopf->text(), FormatHelpTitle(QString::fromUtf8(FindHelpTopic(topic)->Title)));
        FormInfo->hide();

        // Any other modifier mix, even Ctrl with Shift, turns help mode off and restores the arrow
        // cursor.
        send(QEvent::MouseMove, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(int(Form1->HelpCursor), 0);
        QCOMPARE(c->cursor().shape(), Qt::ArrowCursor);

        // Help mode left on by a move elsewhere; a plain click here acts plainly.
        Form1->HelpCursor = -20;
        // A press without Ctrl ends help mode, so no topic opens even though HelpCursor was -20
        // beforehand.
        click(Qt::NoModifier);
        QCOMPARE(int(Form1->HelpCursor), 0);
        QVERIFY(!FormInfo->isVisible());
        // Game type 1 is restored so later tests see the options as they started.
        FormGO->SetGameType(1);
        FormGO->hide();
    }

    // A caption button whose click hides its own window gets no leave event;
    // the window must come back with the button in its resting font.
    void captionButtonRestsWhenItsWindowHides_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("help: Schliessen") << "info close";
        QTest::newRow("game options: Zurück") << "options back";
        QTest::newRow("start: Optionen") << "start options";
        QTest::newRow("internet: Zurück") << "internet back";
        QTest::newRow("overlay: Nein") << "overlay no";
    }
    void captionButtonRestsWhenItsWindowHides()
    {
        QFETCH(QString, button);
        TLabel *label = nullptr;
        QWidget *window = nullptr;
        // Each row supplies the button's click and a way to show its window again, because each
        // window opens in its own way.
        std::function<void()> click, reopen;
        if (button == "info close") {
            label = FormInfo->bt_schliessen;
            window = FormInfo;
            click = [] { FormInfo->bt_schliessenClick(); };
            reopen = [] { FormInfo->ShowHelp(1); };
        } else if (button == "options back") {
            label = FormGO->BTC_Zurueck;
            window = FormGO;
            click = [] { FormGO->BTC_ZurueckClick(); };
            reopen = [] { FormGO->show(); };
        } else if (button == "start options") {
            label = FormStart->BTC_Optionen;
            window = FormStart;
            click = [] { FormStart->BTC_OptionenClick(); };
            reopen = [] { FormStart->show(); };
        } else if (button == "internet back") {
            label = WEBForm->BTC_Zurueck;
            window = WEBForm;
            click = [] { WEBForm->BTC_ZurueckClick(); };
            reopen = [] { WEBForm->show(); };
        } else {
            label = FormMeld->bt_Nein;
            window = FormMeld;
            click = [] { FormMeld->bt_NeinClick(); };
            reopen = [] { FormMeld->AskClearWrongSolution(); };
        }
        reopen();
        QVERIFY(window->isVisible());
        const QFont resting = label->font();
        // Hovering makes the caption bold; the test proves the hover changed the font before the
        // click hides the window.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(label, &enter);
        QVERIFY(label->font().bold());
        QVERIFY(label->font() != resting);
        click();
        QVERIFY(!window->isVisible());
        reopen();
        // With no leave event on hiding, the window itself has to restore the resting font by the
        // time it shows again.
        QCOMPARE(label->font(), resting);
        // The overlay and internet windows are not covered by resetWindows, so every top-level
        // window except the main one is hidden here.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != Form1)
                w->hide();
    }

    void infoButtonShowsHelpSystem()
    {
        FormStart->show();
        // The info button hides the start screen and opens the help system topic; closing it
        // brings the start screen back.
        Form1->BTC_InfoClick();
        QVERIFY(!FormStart->isVisible());
        QCOMPARE(FormInfo->Kopf->text(), QString("  Hilfesystem :"));
        FormInfo->bt_schliessenClick();
        QVERIFY(FormStart->isVisible());
    }

    // ---- links ----------------------------------------------------------------------

    void links()
    {
        opened.clear();
        FormInfo->bt_homepageClick();
        FormInfo->bt_forumClick();
        // Both links go through the shell handler, homepage first, each exactly once.
        QCOMPARE(opened, (QStringList{TFormInfo::kHomepageUrl, TFormInfo::kForumUrl}));
    }

    // ---- version check ------------------------------------------------------------

    void versionReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("version");
        // The first line must be "1", or a key with the value 1; the second line is the version.
        // For a keyed line only the text after the first '=' counts, so "v=3=1" gives "3=1". Line
        // breaks may be CR LF and a final break is ignored, but a missing second line, a 0, or a
        // blank after the 1 makes the reply wrong.
        QTest::newRow("two lines") << "1\n3.1" << true << "3.1";
        QTest::newRow("keyed") << "ok=1\nver=3.1" << true << "3.1";
        QTest::newRow("CR LF and final break") << "1\r\n3.1\r\n" << true << "3.1";
        QTest::newRow("only the first =") << "a=1\nv=3=1" << true << "3=1";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("lone 1") << "1" << false << "";
        QTest::newRow("1 and a break") << "1\n" << false << "";
        QTest::newRow("0") << "0" << false << "";
        QTest::newRow("0 with version") << "0\n3.1" << false << "";
        QTest::newRow("1 with blank") << "1 \n3.1" << false << "";
    }
    void versionReplies()
    {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QString, version);
        const TVersionReply r = ParseVersionReply(reply);
        QCOMPARE(r.Ok, ok);
        QCOMPARE(r.Version, version);
        // An accepted reply names both versions; every other reply gives the same error text and
        // an empty version.
        QCOMPARE(VersionReplyText(r, kOwnVersion),
                 ok ? "Internet Version :" + version + " Version auf diesen Rechner :" + kOwnVersion
                    : QString("Fehler: Falsche Antwort auf Url"));
    }

    void scriptAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        // A slash is added only when the base lacks one, so both forms give the same address.
        QTest::newRow("with slash") << "http://127.0.0.1:8080/sudoku/"
                                    << "http://127.0.0.1:8080/sudoku/chkversion.php";
        QTest::newRow("without slash") << "http://127.0.0.1:8080/sudoku"
                                       << "http://127.0.0.1:8080/sudoku/chkversion.php";
    }
    void scriptAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        QCOMPARE(ServerScriptAddress(base, "chkversion.php"), address);
    }

    void versionCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        // Column "shown": the one line the body must end up as; empty means the body must stay
        // exactly as it was.
        QTest::addColumn<QString>("shown"); // empty: the body stays as it was
        const QString wrong = "Fehler: Falsche Antwort auf Url";
        QTest::newRow("two lines") << 200 << QByteArray("1\n3.1")
                                   << "Internet Version :3.1 Version auf diesen Rechner :" + kOwnVersion;
        QTest::newRow("keyed") << 200 << QByteArray("ok=1\r\nver=3.1\r\n")
                               << "Internet Version :3.1 Version auf diesen Rechner :" + kOwnVersion;
        QTest::newRow("rich text stays plain")
            << 200 << QByteArray("1\n<b>3.1</b>")
            << "Internet Version :<b>3.1</b> Version auf diesen Rechner :" + kOwnVersion;
        QTest::newRow("empty") << 200 << QByteArray() << wrong;
        QTest::newRow("lone 1") << 200 << QByteArray("1") << wrong;
        QTest::newRow("0") << 200 << QByteArray("0") << wrong;
        QTest::newRow("HTTP 500") << 500 << QByteArray("1\n3.1") << QString();
        QTest::newRow("HTTP 404") << 404 << QByteArray("1\n3.1") << QString();
        QTest::newRow("redirect not followed") << 302 << QByteArray("1\n3.1") << QString();
        // About 400 KiB with no end in sight: the check gives up without showing or logging
        // anything.
        QTest::newRow("endless reply") << 200 << QByteArray("1\n") + QByteArray(400 * 1024, 'x') << QString();
    }
    void versionCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        TStandInServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.Status = status;
        server.Body = reply;
        useServer(server.Url());
        FormInfo->ShowHelp(1);
        const QStringList before = bodyLines();

        FormInfo->bt_versionchkClick();
        // The request must reach the server, and every pending check must have finished before the
        // results are read.
        QTRY_COMPARE(server.Requests.size(), 1);
        QTRY_COMPARE(FormInfo->PendingVersionChecks(), 0);
        // Lets the last queued window update run after the check counts as finished.
        QCoreApplication::processEvents();

        const QByteArray request = server.Requests.first();
        QVERIFY(request.startsWith("POST /chkversion.php HTTP/1.1\r\n"));
        // The check is a POST to the script with an empty body.
        QVERIFY(request.toLower().contains("content-length: 0\r\n"));
        QCOMPARE(bodyLines(), shown.isEmpty() ? before : QStringList{shown});
        // The address and the reply are logged only for a 200 reply under 1024 bytes; an HTTP
        // error status or an oversized reply leaves the log without both.
        const bool answered = status == 200 && reply.size() < 1024;
        QCOMPARE(traceCount("URL=" + server.Url() + "chkversion.php"), answered ? 1 : 0);
        QCOMPARE(traceCount("Antwort="), answered ? 1 : 0);
        // The error text reaches the log only when the reply itself was wrong.
        QCOMPARE(traceCount("Falsche Antwort auf Url"), shown.startsWith("Fehler") ? 1 : 0);
        QVERIFY(fx->Dialogs.Shown.empty());
    }

    // Address and reply join the log without a time, the reply's lines as
    // lines of the log.
    void versionCheckTraceIsAppended()
    {
        TStandInServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.Body = "ok=1\r\nver=3.1\r\n";
        useServer(server.Url());
        // This line gets the usual time prefix, ending in "µs davor", which proves the check's
        // lines are added without one.
        Trace->TraceLine("davor");
        FormInfo->bt_versionchkClick();
        QTRY_COMPARE(FormInfo->PendingVersionChecks(), 0);
        QStringList log = Trace->LogBox->Items();
        QVERIFY(log.size() >= 3);
        // Starts at the logged address, so earlier lines do not matter; the reply's CR LF splits
        // it into its own log lines.
        log = log.mid(log.indexOf("URL=" + server.Url() + "chkversion.php"));
        QCOMPARE(log, (QStringList{"URL=" + server.Url() + "chkversion.php", "Antwort=ok=1", "ver=3.1"}));
        QVERIFY(Trace->LogBox->Item(0).endsWith("µs davor"));
    }

    void closedPortEndsSilently()
    {
        quint16 port;
        {
            // The port is taken from a listener that closes at the end of this block, so nothing
            // listens on it afterwards and the connection is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        useServer(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        FormInfo->ShowHelp(1);
        const QStringList before = bodyLines();
        FormInfo->bt_versionchkClick();
        QTRY_COMPARE(FormInfo->PendingVersionChecks(), 0);
        // A refused connection leaves the body and the log without a reply and shows no dialog.
        QCOMPARE(bodyLines(), before);
        QCOMPARE(traceCount("Antwort="), 0);
        QVERIFY(fx->Dialogs.Shown.empty());
    }

    void destinationOutsideLoopbackIsRefused()
    {
        // The tests run with loopback-only destinations; any other host must be refused.
        QVERIFY(SudokuEnv().LoopbackOnly);
        useServer(QStringLiteral("http://192.0.2.1/"));
        FormInfo->ShowHelp(1);
        const QStringList before = bodyLines();
        FormInfo->bt_versionchkClick();
        // Nothing is pending right after the click, so the refusal happens before any request
        // starts; the refusal line may reach the log later, hence the retry.
        QCOMPARE(FormInfo->PendingVersionChecks(), 0);
        QTRY_COMPARE(traceCount("verweigert"), 1);
        QCOMPARE(bodyLines(), before);
    }

    void delayedReplyKeepsWindowResponsive()
    {
        TStandInServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.Body = "1\n3.2";
        server.DelayMs = 1000;
        useServer(server.Url());
        FormInfo->ShowHelp(1);
        QElapsedTimer clock;
        clock.start();
        FormInfo->bt_versionchkClick();
        // The click returns at once; timers keep running and the window answers.
        QVERIFY(clock.elapsed() < 500);
        int ticks = 0;
        QTimer tick;
        // At least ten ticks of 50 ms show that the event loop kept running while the reply was on
        // its way.
        connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
        tick.start(50);
        QTRY_VERIFY(server.Requests.size() == 1);
        // Switching topics before the reply arrives still lets the reply replace the body.
        FormInfo->ShowHelp(6);
        QCOMPARE(FormInfo->Kopf->text(), QString("  Sonstiges :"));
        QTRY_COMPARE_WITH_TIMEOUT(
            bodyLines(), QStringList{"Internet Version :3.2 Version auf diesen Rechner :" + kOwnVersion}, 5000);
        QVERIFY(ticks >= 10);
    }

    void twoQuickClicksBothComplete()
    {
        TStandInServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.DelayMs = 200;
        // Each click gets its own reply, and both checks are pending at the same time.
        server.NextBodies = {"1\n3.3", "1\n3.4"};
        useServer(server.Url());
        FormInfo->ShowHelp(1);
        FormInfo->bt_versionchkClick();
        FormInfo->bt_versionchkClick();
        QCOMPARE(FormInfo->PendingVersionChecks(), 2);
        QTRY_COMPARE(FormInfo->PendingVersionChecks(), 0);
        QCOMPARE(server.Requests.size(), 2);
        QCOMPARE(traceCount("Antwort="), 2);
        // Either reply may land last, so only the shared prefix is checked, and the body must hold
        // exactly one line.
        QCOMPARE(bodyLines().size(), 1);
        QVERIFY(bodyLines().first().startsWith("Internet Version :3."));
    }

    void replyAfterCloseChangesNothing()
    {
        TStandInServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.Body = "1\n3.5";
        server.DelayMs = 300;
        useServer(server.Url());
        FormInfo->ShowHelp(1);
        const QStringList before = bodyLines();
        FormInfo->bt_versionchkClick();
        QTRY_COMPARE(server.Requests.size(), 1);
        // Closing the window ends the pending check at once.
        FormInfo->bt_schliessenClick();
        QCOMPARE(FormInfo->PendingVersionChecks(), 0);
        // Waits twice the server's delay, so the reply has surely arrived, and it must change
        // neither the body nor the log.
        QTest::qWait(600);
        QCOMPARE(bodyLines(), before);
        QCOMPARE(traceCount("Antwort="), 0);
    }
};

// QTEST_MAIN builds the application and runs the private slots in order; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TstInfo)
#include "tst_info.moc"

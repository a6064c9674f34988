// A newcomer whose logins are lost on the wire, with whole programs on a
// private bridge (netns_harness.sh): the host in one namespace, the client in
// another, whose eth0 drops the client's first login datagrams (kind 104) on
// their way out, silently, as a lossy network does. The client's user clicks
// "weiter" once and then only waits, as a user does who was told the game
// was found:
// - two logins lost: the program's own repeat gets through, the client gets
//   its number with the waiting notice and plays the round;
// - all four tries lost: the user is told that nobody answered and is back
//   at the search, the host never took him; searching again, he joins and
//   plays the round.
// This program is the test (no arguments), the orchestrator (--orchestrate
// DROPS, run by the harness) and each peer (--login-peer ROLE, run inside a
// namespace).
//
// Root only; without root, ip or nftables it skips.
#include "LanPeer.h"

#include "board/UMeldung.h"
#include "screens/UGameOptionen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <map>
#include <memory>

namespace {
constexpr int kPeerLimitMs = 50000;
constexpr char kRuleTable[] = "sudoku_login";

QString oneLine(QString text)
{
    return text.replace(QLatin1String("\n\r"), QLatin1String(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// "name=points/found/errors" of the active slots, by slot.
QString pointsText()
{
    QStringList points;
    for (int p = 1; p <= 8; ++p) {
        const TPlayerRecord &r = Form1->Players[p];
        if (r.Active)
            points << QStringLiteral("%1=%2/%3/%4").arg(r.Name).arg(r.Points).arg(r.Found).arg(r.Errors);
    }
    return points.join(QLatin1Char(' '));
}

class TLoginScript : public TLanScript {
public:
    explicit TLoginScript(const QString &role) : TLanScript(role)
    {
        connect(NETZ, &TNETZ::TelegramDispatched, this, [this](const TTelegram &tel, const QString &) {
            if (tel.Aktion == akCellResult && awaitCell == 10 * tel.y + tel.x)
                awaitCell = 0;
        });
    }

private:
    enum { hOpen, hGather, hStarting, hPlaying, hLinger };
    enum { cOpen, cSearching, cWaitNumber, cWaitStart, cPlaying, cLinger };
    int awaitCell = 0;
    QSet<int> mine;
    qint64 joinedAt = -1; // when the host first saw the client in its table

    void step() override
    {
        if (clock.elapsed() > kPeerLimitMs - 3000) {
            giveUp(QStringLiteral("phase %1 no %2 table %3").arg(phase).arg(NETZ->MyPlayerNo).arg(tableText()));
            return;
        }
        if (isHost())
            hostStep();
        else
            clientStep();
    }

    void go(int p)
    {
        phase = p;
        phaseAt = clock.elapsed();
    }

    void started()
    {
        say(QStringLiteral("TABLE %1 %2").arg(Role, tableText()));
        go(isHost() ? int(hPlaying) : int(cPlaying));
    }

    void over()
    {
        say(QStringLiteral("POINTS %1 %2").arg(Role, pointsText()));
        go(isHost() ? int(hLinger) : int(cLinger));
    }

    void hostStep()
    {
        switch (phase) {
        case hOpen:
            openMultiPlayer();
            FormStart->BTC_suchenClick(FormStart->BTC_eroeffnen);
            FormStart->BTC_weiterClick();
            // Own boards, judged at once, rating 1.
            FormGO->ButtonClick(FormGO->BTC35);
            FormGO->ButtonClick(FormGO->BTC110);
            FormGO->ButtonClick(FormGO->BTC112);
            FormGO->ButtonClick(FormGO->BTC64);
            say(QStringLiteral("OPEN host"));
            go(hGather);
            break;
        case hGather:
            // The host user starts a moment after the newcomer showed up,
            // so the newcomer sees the waiting notice first.
            if (Form1->CountOnlinePlayers() < 2)
                break;
            if (joinedAt < 0)
                joinedAt = clock.elapsed();
            if (queuesEmpty() && clock.elapsed() - joinedAt > 1000) {
                FormGO->BTC_StartenClick();
                go(hStarting);
            }
            break;
        case hStarting:
            if (Form1->GameRunning)
                started();
            break;
        case hPlaying:
            if (gameOverSeen())
                over();
            break;
        default:
            if (queuesEmpty() && inPhase() > 1500)
                finish(0);
            break;
        }
    }

    void clientStep()
    {
        switch (phase) {
        case cOpen:
            openMultiPlayer();
            FormStart->BTC_suchenClick(FormStart->BTC_suchen);
            FormStart->BTC_weiterClick();
            go(cSearching);
            break;
        case cSearching:
            // Until a game is found the start screen stays; the user
            // searches again when a search went unanswered.
            if (!FormStart->isVisible()) {
                say(QStringLiteral("FOUND client"));
                go(cWaitNumber);
            } else if (!FormStart->Warte->isActive() && inPhase() > 500 && every(500)) {
                FormStart->BTC_weiterClick();
            }
            break;
        case cWaitNumber:
            // Only the program works now: the user waits.
            if (NETZ->MyPlayerNo >= 2) {
                say(QStringLiteral("IN client %1 after %2 ms notice %3")
                        .arg(NETZ->MyPlayerNo)
                        .arg(inPhase())
                        .arg(oneLine(FormMeld->MeldTXT->text())));
                go(cWaitStart);
            } else if (FormStart->isVisible()) {
                say(QStringLiteral("NOANSWER client after %1 ms no %2 table %3 notice %4")
                        .arg(inPhase())
                        .arg(NETZ->MyPlayerNo)
                        .arg(tableText().isEmpty() ? QStringLiteral("-") : tableText())
                        .arg(oneLine(FormMeld->MeldTXT->text())));
                // As the notice says: search again.
                FormStart->BTC_weiterClick();
                go(cSearching);
            }
            break;
        case cWaitStart:
            if (Form1->GameRunning)
                started();
            break;
        case cPlaying:
            if (gameOverSeen()) {
                over();
                break;
            }
            if (Form1->GameRunning && awaitCell == 0)
                enterNext();
            break;
        default:
            if (inPhase() > 2000)
                finish(0);
            break;
        }
    }

    // The right digit in the next open cell, one at a time.
    void enterNext()
    {
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                if (Form1->Boards[0][x][y].State == 0 && !mine.contains(10 * y + x)) {
                    mine.insert(10 * y + x);
                    awaitCell = 10 * y + x;
                    NETZ->EnterNumber(x, y, Form1->Boards[0][x][y].Value);
                    return;
                }
    }
};

// Runs nft inside namespace ns with the rules on its input; true when it
// succeeded.
bool nftIn(const QString &ns, const QStringList &args, const QByteArray &input, QString *out = nullptr)
{
    QProcess nft;
    nft.start(QStringLiteral("ip"),
              QStringList{QStringLiteral("netns"), QStringLiteral("exec"), ns, lanpeer::nftTool()} << args);
    if (!nft.waitForStarted(20000))
        return false;
    nft.write(input);
    nft.closeWriteChannel();
    const bool ok = nft.waitForFinished(30000) && nft.exitStatus() == QProcess::NormalExit && nft.exitCode() == 0;
    if (out)
        *out = QString::fromLocal8Bit(nft.readAllStandardOutput());
    return ok;
}

// Under netns_harness.sh: the host in namespace 1; the client, in
// namespace 2, started once the host's game is open, loses its first
// `drops` logins on its way out.
int orchestrate(int drops)
{
    const QString clientNs = qEnvironmentVariable("NETNS_2");
    if (clientNs.isEmpty())
        return 2;
    // The egress hook drops what the client sends before it reaches the
    // wire: the sender sees it go out, as on a lossy network.
    const QByteArray rules = QStringLiteral("table netdev %1 {\n"
                                            "  chain egress {\n"
                                            "    type filter hook egress device \"eth0\" priority 0; policy accept;\n"
                                            "    udp dport 2401 @th,64,32 0x68000000 numgen inc mod 1000000 < %2 "
                                            "counter drop\n"
                                            "  }\n"
                                            "}\n")
                                 .arg(QLatin1String(kRuleTable))
                                 .arg(drops)
                                 .toLatin1();
    if (!nftIn(clientNs, {QStringLiteral("-f"), QStringLiteral("-")}, rules)) {
        std::printf("skip: no egress rule in the client's namespace\n");
        return 77;
    }
    const QStringList roles{QStringLiteral("host"), QStringLiteral("client")};
    const auto runs = lanpeer::runPeers(
        2,
        [&](int i) {
            lanpeer::TPeerStart start;
            start.Args = QStringList{QStringLiteral("--login-peer"), roles.at(i - 1)};
            if (i == 2)
                start.After = QStringLiteral("OPEN host");
            return start;
        },
        0, kPeerLimitMs);
    QString listing;
    nftIn(clientNs,
          {QStringLiteral("list"), QStringLiteral("table"), QStringLiteral("netdev"), QLatin1String(kRuleTable)}, {},
          &listing);
    const int at = listing.indexOf(QStringLiteral("counter packets "));
    std::printf("LOGINS-DROPPED %s\n", at < 0 ? "?" : qPrintable(listing.mid(at + 16).section(' ', 0, 0)));
    return ReportPeerRuns(roles, runs);
}
} // namespace

class TstNetnsLogin : public QObject {
    Q_OBJECT

    std::map<int, std::unique_ptr<QProcess>> runs;
    static constexpr int kLimitMs = 90000;
    QElapsedTimer clock;

    static const QList<int> &dropCounts()
    {
        static const QList<int> counts{2, 4};
        return counts;
    }

private slots:
    // Every row at once, each in its own private network.
    void initTestCase()
    {
        QString why;
        const QString harness = QFINDTESTDATA("netns_harness.sh");
        if (!lanpeer::canRunBridge(why) || lanpeer::nftTool().isEmpty() || harness.isEmpty())
            return;
        clock.start();
        for (const int drops : dropCounts()) {
            auto run = std::make_unique<QProcess>();
            run->setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("NETNS_TIMEOUT"), QString::number(kLimitMs / 1000 - 10));
            run->setProcessEnvironment(env);
            run->start(QStringLiteral("bash"), {harness, QStringLiteral("2"), QCoreApplication::applicationFilePath(),
                                                QStringLiteral("--orchestrate"), QString::number(drops)});
            runs[drops] = std::move(run);
        }
    }

    void cleanupTestCase()
    {
        for (auto &[drops, run] : runs)
            if (run->state() != QProcess::NotRunning) {
                run->terminate();
                run->waitForFinished(5000);
            }
    }

    void lostLogin_data()
    {
        QTest::addColumn<int>("drops");
        for (const int drops : dropCounts())
            QTest::addRow("%d logins lost", drops) << drops;
    }
    void lostLogin()
    {
        QFETCH(int, drops);
        QString why;
        if (!lanpeer::canRunBridge(why))
            QSKIP(qPrintable(why));
        if (lanpeer::nftTool().isEmpty())
            QSKIP("nftables (nft) is missing");
        QVERIFY(runs.count(drops));
        QProcess &run = *runs[drops];
        QVERIFY(run.waitForStarted());
        if (!run.waitForFinished(int(std::max<qint64>(1000, kLimitMs - clock.elapsed())))) {
            run.terminate();
            run.waitForFinished(5000);
            qInfo().noquote() << QString::fromLocal8Bit(run.readAll());
            QFAIL("the game did not finish in time");
        }
        const QString out = QString::fromLocal8Bit(run.readAll());
        if (run.exitCode() == 77)
            QSKIP(qPrintable(out.trimmed()));
        auto check = [&](bool ok, const QString &what) {
            if (!ok)
                qInfo().noquote() << out;
            QVERIFY2(ok, qPrintable(what));
        };
        check(run.exitCode() == 0, QStringLiteral("a program did not end well"));
        check(out.contains(QStringLiteral("LOGINS-DROPPED %1\n").arg(drops)),
              QStringLiteral("the client's first %1 logins were not dropped").arg(drops));
        check(!out.contains(QLatin1String("DIALOG ")), QStringLiteral("a message box came up"));

        // Four lost tries: the user is told so and is back at the search,
        // in nobody's game; fewer: the program's repeat got through.
        const QString noAnswer = linesOf(out, QStringLiteral("NOANSWER")).value(QStringLiteral("client"));
        if (drops >= TNETZ::kLoginTries) {
            check(noAnswer.contains(QLatin1String(" no 0 table - notice Keine Antwort auf die Anmeldung. | "
                                                  "Nochmals suchen.")),
                  QStringLiteral("no notice after the last try: \"%1\"").arg(noAnswer));
            check(out.count(QStringLiteral("NOANSWER client")) == 1, QStringLiteral("more than one notice"));
        } else {
            check(noAnswer.isEmpty(), QStringLiteral("the client gave up: %1").arg(noAnswer));
        }
        const QString in = linesOf(out, QStringLiteral("IN")).value(QStringLiteral("client"));
        check(in.startsWith(QLatin1String("2 ")) &&
                  in.endsWith(QLatin1String("notice Auf weitere Spieler warten, | Spieler 1 startet das Spiel.")),
              QStringLiteral("the client's join: \"%1\"").arg(in));

        // Both machines played the same round, the client in slot 2, with
        // every cell of its board found.
        const auto tables = linesOf(out, QStringLiteral("TABLE"));
        const QString table = QStringLiteral("1=host@10.213.0.1 2=client@10.213.0.2");
        check(tables.value(QStringLiteral("host")) == table && tables.value(QStringLiteral("client")) == table,
              QStringLiteral("the tables as the round started"));
        const auto points = linesOf(out, QStringLiteral("POINTS"));
        const QString clientScore = points.value(QStringLiteral("host")).section(QLatin1Char(' '), 1);
        check(points.value(QStringLiteral("host")) == points.value(QStringLiteral("client")) &&
                  clientScore.startsWith(QLatin1String("client=")) && clientScore.section('/', 1, 1).toInt() > 0 &&
                  clientScore.endsWith(QLatin1String("/0")),
              QStringLiteral("the scores: host \"%1\", client \"%2\"")
                  .arg(points.value(QStringLiteral("host")), points.value(QStringLiteral("client"))));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--login-peer"))
        return RunPeerPart(args.at(2), [&] { return std::make_unique<TLoginScript>(args.at(2)); });
    if (args.size() >= 3 && args.at(1) == QLatin1String("--orchestrate"))
        return orchestrate(args.at(2).toInt());
    TstNetnsLogin test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_netns_login.moc"

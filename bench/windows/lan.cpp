// Figures of a LAN game on a private bridge (whole programs in network
// namespaces, production addresses and port), with 2 and with 8 players:
//   lanN_entry_result_median  time from a client's entry to its result on the
//   lanN_entry_result_p99     client's board, over 500 entries; with several
//                             clients the slowest client's figure (goals:
//                             median at most 1 ms with 2, under 5 ms with 8)
// The host opens a game with own boards and evaluation at the end, so every
// entry is answered with its cell result; the client enters one cell again
// and again, each entry after the result of the one before.
// Needs root for the namespaces; elsewhere the figures read "n/a".
#include "../../tests/windows/net/LanPeer.h"

#include "net/UNETZ.h"
#include "screens/UGameOptionen.h"
#include "screens/UStart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kEntries = 500;
constexpr int kWarmUp = 20;
constexpr int kLimitMs = 50000;
int g_players = 2;

void openMultiPlayer()
{
    FormStart->Tab_EinzelspielerClick(FormStart->Tab_Mehrspieler);
    FormStart->BTC_LANClick();
}

bool queuesEmpty()
{
    for (int p = 1; p <= 8; ++p)
        if (NETZ->QueuedCount(p) > 0)
            return false;
    return true;
}

int runHost()
{
    lanpeer::TProgram program(QStringLiteral("host"));
    openMultiPlayer();
    FormStart->BTC_suchenClick(FormStart->BTC_eroeffnen);
    FormStart->BTC_weiterClick();
    QElapsedTimer clock;
    clock.start();
    int phase = 0;
    int rc = 2;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (clock.elapsed() > kLimitMs) {
            QCoreApplication::quit();
        } else if (phase == 0 && Form1->CountOnlinePlayers() == g_players && NETZ->MyPlayerNo == 1 && queuesEmpty()) {
            FormGO->SetOwnBoard(1);
            FormGO->SetEvaluation(0);
            FormGO->BTC_StartenClick();
            phase = 1;
        } else if (phase == 1 && Form1->GameRunning) {
            phase = 2;
        } else if (phase == 2 && Form1->CountOnlinePlayers() <= 1) {
            // Every client is done and has logged off.
            rc = 0;
            QCoreApplication::quit();
        }
    });
    step.start(20);
    QApplication::exec();
    return rc;
}

int runClient()
{
    lanpeer::TProgram program(QStringLiteral("client"));
    openMultiPlayer();
    FormStart->BTC_suchenClick(FormStart->BTC_suchen);
    FormStart->BTC_weiterClick();
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer entry;
    std::vector<double> ms;
    int cx = 0, cy = 0, sent = 0, rc = 2;
    bool waiting = false;
    auto enter = [&] {
        ++sent;
        waiting = true;
        entry.start();
        NETZ->EnterNumber(cx, cy, 1 + sent % 9);
    };
    QObject::connect(NETZ, &TNETZ::TelegramDispatched, [&](const TTelegram &tel, const QString &) {
        if (!waiting || tel.Aktion != akCellResult || tel.x != cx || tel.y != cy || tel.Gid != NETZ->MyPlayerNo)
            return;
        waiting = false;
        if (sent > kWarmUp)
            ms.push_back(double(entry.nsecsElapsed()) / 1e6);
        if (int(ms.size()) < kEntries) {
            // The next entry once this result is handled.
            QTimer::singleShot(0, [&] { enter(); });
            return;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("RESULT %.3f %.3f\n", ms[ms.size() / 2], ms[size_t(double(ms.size()) * 0.99)]);
        std::fflush(stdout);
        for (int i = 0; i < 3; ++i)
            NETZ->SendLogoff();
        rc = 0;
        QTimer::singleShot(300, [] { QCoreApplication::quit(); });
    });
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (clock.elapsed() > kLimitMs) {
            QCoreApplication::quit();
            return;
        }
        if (NETZ->MyPlayerNo == 0 && FormStart->isVisible() && !FormStart->Warte->isActive())
            FormStart->BTC_weiterClick();
        if (cx == 0 && Form1->GameRunning) {
            for (int y = 1; y <= 9 && cx == 0; ++y)
                for (int x = 1; x <= 9 && cx == 0; ++x)
                    if (Form1->Boards[0][x][y].State == 0) {
                        cx = x;
                        cy = y;
                    }
            enter();
        }
    });
    step.start(20);
    QApplication::exec();
    return rc;
}

int orchestrate()
{
    const auto runs = lanpeer::runPeers(
        g_players,
        [](int i) {
            return QStringList{QStringLiteral("--peer"), i == 1 ? "host" : "client", QString::number(g_players)};
        },
        0, kLimitMs + 5000);
    // The slowest client's figures.
    double median = -1, p99 = -1;
    int results = 0;
    for (const auto &r : runs)
        for (const QString &line : r.Output.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("RESULT "))) {
                const QStringList v = line.mid(7).split(QLatin1Char(' '));
                median = std::max(median, v.value(0).toDouble());
                p99 = std::max(p99, v.value(1).toDouble());
                ++results;
            }
    if (results == g_players - 1) {
        std::printf("RESULT %.3f %.3f\n", median, p99);
        return 0;
    }
    for (const auto &r : runs)
        std::fprintf(stderr, "peer rc %d:\n%s\n", r.ExitCode, qPrintable(r.Output));
    return 1;
}

void printNotAvailable(int players, const QString &why)
{
    std::fprintf(stderr, "bench_lan: %s\n", qPrintable(why));
    std::printf("lan%d_entry_result_median n/a ms\nlan%d_entry_result_p99 n/a ms\n", players, players);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args.at(1) == QLatin1String("--peer")) {
        if (!lanpeer::insideOwnNamespace())
            return 3;
        g_players = args.at(3).toInt();
        return args.at(2) == QLatin1String("host") ? runHost() : runClient();
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("--orchestrate")) {
        g_players = args.at(2).toInt();
        return orchestrate();
    }

    QString why;
    if (!lanpeer::canRunBridge(why)) {
        printNotAvailable(2, why);
        printNotAvailable(8, why);
        return 0;
    }
    // A compiler cache may hand the compiler a source path relative to the
    // build folder, which is where this program lies.
    const QString source = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(__FILE__));
    const QString harness =
        QFileInfo(source).absolutePath() + QStringLiteral("/../../tests/windows/net/netns_harness.sh");
    int rc = 0;
    for (const int players : {2, 8}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::SeparateChannels);
        run.start(QStringLiteral("bash"), {harness, QString::number(players), QCoreApplication::applicationFilePath(),
                                           QStringLiteral("--orchestrate"), QString::number(players)});
        if (!run.waitForFinished(90000)) {
            run.terminate();
            run.waitForFinished(5000);
        }
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        const int at = out.indexOf(QLatin1String("RESULT "));
        if (run.exitCode() != 0 || at < 0) {
            std::fprintf(stderr, "%s%s", qPrintable(out), run.readAllStandardError().constData());
            printNotAvailable(players, QStringLiteral("the bridge run failed"));
            rc = 1;
            continue;
        }
        const QStringList v = out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
        std::printf("lan%d_entry_result_median %s ms\nlan%d_entry_result_p99 %s ms\n", players, qPrintable(v.value(0)),
                    players, qPrintable(v.value(1)));
        std::fflush(stdout);
    }
    return rc;
}

// The reliable transport, driven by calling its handlers directly: the send
// and resend cycle, the rings, acknowledgements, malformed and repeated
// datagrams, the local path, the dispatcher's table, the loopback guard, the
// listener and the trace lines. Outgoing datagrams are captured, not sent.
#include "board/ULog.h"
#include "board/UQuadrivo.h"
#include "common/Fixture.h"
#include "common/LoopbackPeer.h"
#include "net/UNETZ.h"
#include "screens/UGameOptionen.h"
#include "screens/UOptionen.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QUdpSocket>
#include <QtTest>
#include <sys/socket.h>

namespace {
// Builds a reliable datagram as a peer would send it. ACK 1 asks for an acknowledgement, and
// RetryCount 100 is the value the transport puts on its own sends. Gid, x, y and z default to 1,
// which keeps most kinds inside their value ranges unless a row overrides them.
QByteArray reliable(int aktion, int tan, int loop, int gid = 1, int x = 1, int y = 1, int z = 1)
{
    TTelegram t;
    t.Aktion = aktion;
    t.TAN = tan;
    t.Loop = loop;
    t.ACK = 1;
    t.RetryCount = 100;
    t.Gid = gid;
    t.x = x;
    t.y = y;
    t.z = z;
    return EncodeTelegram(t);
}
} // namespace

// TstTransport drives the shared TNETZ object synchronously. init() stops the real send timer, so
// every tick is an explicit SendTimerTimer call, and installs an OutgoingFilter that records each
// datagram in sent. A connection made once in initTestCase appends every TelegramDispatched
// emission to dispatched and dispatchedPeers. Tests that depend on elapsed time advance
// TTestFixture::Now themselves.
class TstTransport : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;
    // One captured datagram holds the encoded bytes and the host string the transport aimed at.
    // The host is recorded after the loopback guard has mapped it, so a limited broadcast shows up
    // as 127.255.255.255.
    struct TSent {
        QByteArray Bytes;
        QString Host;
    };
    // These are kept in send order, so sentTel(i) and sent[i] refer to the i-th datagram that left
    // since init().
    std::vector<TSent> sent;
    std::vector<TTelegram> dispatched;
    // The peer string is empty for telegrams handled on the local path (see
    // entryHandledAtOnceWhileListenerOff) and holds the source address for received ones.
    QStringList dispatchedPeers;
    // The port is chosen once per run and written back into NETZ->Port by every init(), so tests
    // that move the port cannot leak it into later ones.
    int port = 0;

    // Indexes Form1->Players directly. Tests use slots 1 to 8, which init() resets, and the slot
    // number doubles as the Loop value of that slot's queue.
    TPlayerRecord &slot(int p) { return Form1->Players[p]; }

    void peer(int p, const QString &address)
    {
        slot(p).Address = address;
        slot(p).Name = QStringLiteral("P%1").arg(p);
        slot(p).Active = true;
    }

    // Fills the shared NETZ->Tel from scratch and queues it for player p. x carries seq so a test
    // can tell which queued telegram went out, and the text makes it a text telegram. With the
    // listener on and nothing in flight, QueueToPlayer already sends it before this returns.
    void queueName(int p, int seq)
    {
        NETZ->Tel = TTelegram();
        NETZ->Tel.Aktion = akPlayerName;
        NETZ->Tel.Gid = 1;
        NETZ->Tel.x = seq;
        NETZ->Tel.Data = 1;
        NETZ->Tel.SetText(QStringLiteral("n%1").arg(seq));
        NETZ->QueueToPlayer(p);
    }

    // Simulates n timer firings without moving TTestFixture::Now. Resends therefore happen on the
    // tick count alone, and no silence ever accumulates.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            NETZ->SendTimerTimer();
    }

    // A decode failure only warns and returns a default telegram, so the caller's next QCOMPARE is
    // where the test fails. at() throws std::out_of_range if fewer than i+1 datagrams were
    // captured.
    TTelegram sentTel(size_t i)
    {
        TTelegram t;
        const TWireStatus st = DecodeTelegram(sent.at(i).Bytes, t);
        if (st != TWireStatus::Ok)
            qWarning("captured datagram %d unreadable", int(i));
        return t;
    }

    // Feeds an acknowledgement to the receive handler. Only Aktion, Loop and TAN are set because
    // those are what the receiver matches against the head of the queue numbered Loop; everything
    // else stays at its default.
    void ack(int loop, int tan, int aktion = akPlayerName, const QString &from = QStringLiteral("127.0.0.2"))
    {
        TTelegram t;
        t.Aktion = aktion;
        t.Loop = loop;
        t.TAN = tan;
        NETZ->UDPEmpfUDPRead(EncodeAcknowledgement(t), from);
    }

    // The QVERIFY makes a failed bind fail the test, instead of letting the test run silently with
    // the listener off.
    void activate() { QVERIFY(NETZ->SetListenerActive(true)); }

    // Matches only the end of each line, so whatever precedes the message text in the trace does
    // not matter.
    bool hasLine(const QString &suffix) const
    {
        for (const QString &line : Trace->LogBox->Items())
            if (line.endsWith(suffix))
                return true;
        return false;
    }
    // Counts matching lines rather than testing for presence. Tests use it where the number
    // matters, such as exactly one resend announcement or one refusal per attempt.
    int countLines(const QString &part) const
    {
        int n = 0;
        for (const QString &line : Trace->LogBox->Items())
            n += line.contains(part) ? 1 : 0;
        return n;
    }

private slots:
    // The dispatch connection is made once for the whole run; init() clears the vectors it fills
    // rather than reconnecting.
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
        connect(NETZ, &TNETZ::TelegramDispatched, this, [this](const TTelegram &tel, const QString &peer) {
            dispatched.push_back(tel);
            dispatchedPeers << peer;
        });
        port = freePortOnBoth();
    }
    void cleanupTestCase() { fx.reset(); }

    // Resets everything a test can change. Turning the listener off and stopping the timer leaves
    // sending driven only by explicit calls. The loopback bind address and the fixed port are put
    // back, and MyPlayerNo 0 makes this machine no player slot by default.
    void init()
    {
        fx->BeginTest();
        NETZ->SetListenerActive(false);
        NETZ->SendTimer->stop();
        NETZ->BindAddress = QStringLiteral("127.0.0.1");
        NETZ->Port = port;
        NETZ->MyPlayerNo = 0;
        NETZ->ForgetAllPeers();
        // Returning false after recording is what keeps datagrams off the sockets;
        // sendErrorsTraced clears the filter when it needs a real send.
        NETZ->OutgoingFilter = [this](const QByteArray &bytes, const QString &host) {
            sent.push_back({bytes, host});
            return false;
        };
        // Resetting both ring indices to 0 makes the first TAN of every test 0, because a
        // telegram's TAN is the ring index it was written at (ringWrapsFrom500To0 shows
        // SendQueue[500].TAN == 500).
        for (int p = 1; p <= 8; ++p) {
            slot(p).Name.clear();
            slot(p).Address.clear();
            slot(p).Active = false;
            slot(p).QueueRead = slot(p).QueueWrite = 0;
        }
        sent.clear();
        dispatched.clear();
        dispatchedPeers.clear();
        // Both telegram categories are switched on and the log is emptied, so line counts in each
        // test start from zero.
        Trace->cb_telegramm_out->setChecked(true);
        Trace->cb_telegramm_in->setChecked(true);
        Trace->LogBox->clear();
    }
    // Switching the listener off here keeps a bound socket from carrying into the next test. The
    // dialog check fails any test after which the fixture recorded a shown dialog, which enforces
    // that timer-driven and receive paths never ask the user.
    void cleanup()
    {
        NETZ->SetListenerActive(false);
        NETZ->OutgoingFilter = nullptr;
        QVERIFY(fx->Dialogs.Shown.empty());
    }

    // ---- send and resend ----------------------------------------------

    void oneInFlightResentEvery101Ticks()
    {
        // Timeline of this test. The first telegram leaves at queue time (tick 0). Ticks 1 to 100
        // send nothing, tick 101 writes the resend line, and tick 102 sends. After that a resend
        // follows every 101 ticks, which gives 2 + 20 = 22 sends over the next 2020 ticks.
        activate();
        peer(2, "127.0.0.2");
        queueName(2, 1);
        QCOMPARE(sent.size(), size_t(1)); // nothing was in flight: it leaves at once
        queueName(2, 2);
        QCOMPARE(NETZ->QueuedCount(2), 2);
        QCOMPARE(sent.size(), size_t(1)); // the second waits for the first

        ticks(1);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].Host, QString("127.0.0.2"));
        // 84 bytes is the size of a text telegram; an acknowledgement is 48 bytes, as
        // outOfRangeAcknowledgedThenIgnored shows.
        QCOMPARE(sent[0].Bytes.size(), 84);
        TTelegram t = sentTel(0);
        QCOMPARE(t.TAN, 0);
        QCOMPARE(t.Loop, 2);
        QCOMPARE(t.ACK, 1);
        QCOMPARE(t.RetryCount, 100);
        QCOMPARE(t.x, 1);

        ticks(99);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(countLines("Wiederholung an :P2 IP:127.0.0.2"), 0);
        ticks(1); // the 101st tick announces the resend
        QCOMPARE(countLines("Wiederholung an :P2 IP:127.0.0.2"), 1);
        QCOMPARE(sent.size(), size_t(1));
        ticks(1);
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sentTel(1).TAN, 0);

        // However many ticks it takes (the counter stands still here, so no
        // silence is counted), only the head goes out.
        ticks(101 * 20);
        QCOMPARE(sent.size(), size_t(22));
        for (size_t i = 0; i < sent.size(); ++i)
            QCOMPARE(sentTel(i).x, 1);

        // The acknowledgement frees TAN 0 and itself sends TAN 1, as
        // nextTelegramLeavesWithTheAcknowledgement shows. The following tick adds nothing, which
        // is why the count is 23 after it.
        ack(2, 0);
        QCOMPARE(NETZ->QueuedCount(2), 1);
        ticks(1);
        QCOMPARE(sent.size(), size_t(23));
        QCOMPARE(sentTel(22).TAN, 1);
        QCOMPARE(sentTel(22).x, 2);

        ack(2, 1);
        QCOMPARE(NETZ->QueuedCount(2), 0);
        // With the queue empty nothing is in flight, so no number of ticks produces another
        // datagram.
        ticks(500);
        QCOMPARE(sent.size(), size_t(23));
    }

    // The silence that makes a peer gone is counted from the moment the
    // head goes out, moved on by every acknowledgement from the peer; time
    // with the listener off does not count.
    void peerSilenceCountsFromTheSendAndEachAnswer()
    {
        // Now counts nanoseconds, so ms is one millisecond, and wait(span) takes span in
        // milliseconds.
        const int64_t ms = 1000000LL;
        // Time moves in 100 ms steps with one timer call each, so the 15 s limit is seen with 100
        // ms granularity. After the late acknowledgement, 14900 ms keep the telegram and the next
        // 200 ms cross the limit.
        auto wait = [&](int64_t span) {
            for (int64_t t = 0; t < span; t += 100) {
                TTestFixture::Now += 100 * ms;
                NETZ->SendTimerTimer();
            }
        };
        peer(2, "127.0.0.2");
        queueName(2, 1);
        queueName(2, 2);
        wait(60000); // listener off: nothing goes out, nobody is expected to answer
        activate();
        wait(14000);
        QCOMPARE(NETZ->QueuedCount(2), 2);
        ack(2, 0); // the answer starts the count again
        wait(14000);
        QCOMPARE(NETZ->QueuedCount(2), 1);
        ack(2, 0); // even a late one for the telegram before
        wait(14900);
        QCOMPARE(NETZ->QueuedCount(2), 1);
        QCOMPARE(countLines("Keine Antwort"), 0);
        wait(200);
        QCOMPARE(NETZ->QueuedCount(2), 0);
        QCOMPARE(countLines("Keine Antwort von P2(127.0.0.2) seit 15 s, 1 Telegramm(e) verworfen."), 1);
        // A slot that is off the wire again starts afresh.
        NETZ->SetListenerActive(false);
        queueName(2, 3);
        activate();
        wait(10000);
        QCOMPARE(NETZ->QueuedCount(2), 1);
    }

    // A peer that answers is never given up, however lossy the line: one
    // minute at 20 % loss each way, a telegram every 50 ms.
    void answeringPeerOnALossyLineStays()
    {
        // Both categories are off because a minute of traffic would fill the log with thousands of
        // lines.
        Trace->cb_telegramm_out->setChecked(false);
        Trace->cb_telegramm_in->setChecked(false);
        activate();
        peer(2, "127.0.0.2");
        // A fixed-seed linear congruential generator makes the loss pattern the same on every run.
        // lost() is true for roughly one call in five.
        uint32_t seed = 12345;
        auto lost = [&] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % 100 < 20;
        };
        int queuedNo = 0;
        size_t seen = 0;
        // Runs one simulated minute, then keeps going until the queue drains. The QVERIFY bounds
        // the run at two minutes so a stuck queue fails instead of hanging.
        for (int tick = 0; tick < 60000 || NETZ->QueuedCount(2) > 0; ++tick) {
            QVERIFY(tick < 120000);
            TTestFixture::Now += 1000000LL;
            if (tick < 60000 && tick % 50 == 0)
                queueName(2, ++queuedNo);
            NETZ->SendTimerTimer();
            // The peer answers what reaches it; the answer may be lost too.
            while (seen < sent.size()) {
                const TTelegram t = sentTel(seen++);
                // A telegram counts as answered only if it reaches the peer and the
                // acknowledgement comes back, which takes two independent draws. Acknowledgements
                // for resends of a head that is already freed arrive late, and they only restart
                // the silence count.
                if (!lost() && !lost())
                    ack(2, t.TAN);
            }
        }
        QVERIFY(slot(2).Active);
        QCOMPARE(countLines("Keine Antwort"), 0);
        // Every queued telegram was acknowledged in order, so the read index has advanced queuedNo
        // times around the ring.
        QCOMPARE(slot(2).QueueRead, queuedNo % kTelegramRingSize);
    }

    // The expected intervals show the rule. The timer runs at 50 ms while idle and at 1 ms while a
    // telegram waits to go out or waits for its acknowledgement. The timer stays active
    // throughout; the final lines put it back to the stopped, 1 ms state that other tests expect.
    void sendTimerTicksEveryMillisecondOnlyWhileSomethingWaits()
    {
        NETZ->SendTimer->start(1);
        NETZ->SendTimerTimer(); // listener off: nothing to do
        QVERIFY(NETZ->SendTimer->isActive());
        QCOMPARE(NETZ->SendTimer->interval(), 50);
        peer(2, "127.0.0.2");
        queueName(2, 1);
        QCOMPARE(NETZ->SendTimer->interval(), 1);
        NETZ->SendTimerTimer(); // still off: waits
        QCOMPARE(NETZ->SendTimer->interval(), 50);
        activate(); // what waits goes out now
        QCOMPARE(NETZ->SendTimer->interval(), 1);
        NETZ->SendTimerTimer();
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(NETZ->SendTimer->interval(), 1); // waiting for the acknowledgement
        ack(2, 0);
        NETZ->SendTimerTimer();
        QCOMPARE(NETZ->SendTimer->interval(), 50);
        QVERIFY(NETZ->SendTimer->isActive());
        NETZ->SendTimer->stop();
        NETZ->SendTimer->setInterval(1);
    }

    // With the listener off, queued telegrams are neither sent nor counted as unanswered, however
    // many ticks pass.
    void nothingSentWhileListenerOff()
    {
        peer(2, "127.0.0.2");
        queueName(2, 1);
        ticks(300);
        QVERIFY(sent.empty());
        QCOMPARE(NETZ->QueuedCount(2), 1);
        // It waits and goes out once the listener is on.
        activate();
        ticks(1);
        QCOMPARE(sent.size(), size_t(1));
    }

    // Ring positions run from 0 to 500: writing at 500 brings QueueWrite round to 0. QueuedCount
    // counts across the wrap, giving 2 for positions 500 and 0.
    void ringWrapsFrom500To0()
    {
        activate();
        peer(2, "127.0.0.2");
        slot(2).QueueRead = slot(2).QueueWrite = 500;
        queueName(2, 1);
        QCOMPARE(slot(2).QueueWrite, 0);
        QCOMPARE(slot(2).SendQueue[500].TAN, 500);
        queueName(2, 2);
        QCOMPARE(slot(2).QueueWrite, 1);
        QCOMPARE(slot(2).SendQueue[0].TAN, 0);
        QCOMPARE(NETZ->QueuedCount(2), 2);

        ticks(1);
        QCOMPARE(sentTel(0).TAN, 500);
        ack(2, 500);
        QCOMPARE(slot(2).QueueRead, 0);
        ticks(1);
        QCOMPARE(sentTel(1).TAN, 0);
        QCOMPARE(sentTel(1).x, 2);
        ack(2, 0);
        QCOMPARE(slot(2).QueueRead, 1);
        QCOMPARE(NETZ->QueuedCount(2), 0);
    }

    // Freeing requires Loop, TAN and Aktion to all match the head. Each of the four non-matching
    // acknowledgements below leaves every queue as it was.
    void onlyTheHeadIsAcknowledged()
    {
        activate();
        peer(2, "127.0.0.2");
        for (int i = 1; i <= 3; ++i)
            queueName(2, i);
        ticks(1);

        ack(2, 1);         // not the head
        ack(2, 2);         // not the head
        ack(2, 0, akChat); // the head's index, but another kind
        ack(3, 0);         // a queue with nothing in it
        QCOMPARE(slot(2).QueueRead, 0);
        // Later entries keep ACK 1: an acknowledgement naming them does not mark them in advance,
        // so each still waits for its own once it becomes the head.
        QCOMPARE(slot(2).SendQueue[1].ACK, 1);
        QCOMPARE(slot(2).SendQueue[2].ACK, 1);
        QCOMPARE(slot(3).QueueRead, 0);
        QCOMPARE(NETZ->QueuedCount(3), 0);

        ack(2, 0);
        QCOMPARE(slot(2).QueueRead, 1);
        ticks(1);
        const TTelegram next = sentTel(1);
        QCOMPARE(next.TAN, 1);
        QCOMPARE(next.ACK, 1); // still a telegram, not an acknowledgement
        QCOMPARE(sent[1].Bytes.size(), 84);
    }

    // The acknowledgement that frees the head sends the next telegram at
    // once; it is the only one in flight and is resent on the usual count.
    void nextTelegramLeavesWithTheAcknowledgement()
    {
        // Each slot's head leaves at queue time, so the first tick adds nothing and two datagrams
        // are captured. Slot 2's second telegram then leaves between ticks 1 and 2, together with
        // the acknowledgement.
        activate();
        peer(2, "127.0.0.2");
        peer(3, "127.0.0.3");
        queueName(2, 1);
        queueName(2, 2);
        queueName(2, 3);
        queueName(3, 7);
        ticks(1);
        QCOMPARE(sent.size(), size_t(2));

        ack(2, 0);
        QCOMPARE(sent.size(), size_t(3));
        QCOMPARE(sent[2].Host, QString("127.0.0.2"));
        QCOMPARE(sentTel(2).TAN, 1);
        QCOMPARE(sentTel(2).x, 2);
        QCOMPARE(sentTel(2).RetryCount, 100);
        // Nothing more for that peer until its acknowledgement or the resend.
        ticks(100);
        QCOMPARE(sent.size(), size_t(3));
        // Slot 3's head went out at tick 0. Tick 101 announces its resend and this tick, the
        // 102nd, sends it.
        ticks(1); // slot 3's resend, 101 ticks after it went out
        QCOMPARE(sent.size(), size_t(4));
        QCOMPARE(sent[3].Host, QString("127.0.0.3"));
        // Slot 2's comes on the tick it would have come had the telegram
        // waited for the next tick.
        ticks(1);
        QCOMPARE(sent.size(), size_t(5));
        QCOMPARE(sentTel(4).TAN, 1);
        QCOMPARE(sent[4].Host, QString("127.0.0.2"));

        // The last one freed leaves nothing to send.
        ack(2, 1);
        // Each freeing acknowledgement sends the next head immediately, so TAN 2 is already
        // captured without a tick.
        QCOMPARE(sentTel(5).TAN, 2);
        ack(2, 2);
        QCOMPARE(sent.size(), size_t(6));
        QCOMPARE(NETZ->QueuedCount(2), 0);
        // A slot whose address is refused sends nothing on the acknowledgement either.
        peer(4, "192.168.1.5");
        queueName(4, 1);
        queueName(4, 2);
        ticks(1);
        ack(4, 0, akPlayerName, "192.168.1.5");
        QCOMPARE(slot(4).QueueRead, 1);
        QCOMPARE(sent.size(), size_t(6));
    }

    // The listener stays off so nothing leaves while the ring fills. With QueueRead 0 and
    // QueueWrite 500 the ring holds 500 telegrams; a 501st write would bring QueueWrite round to
    // 0, equal to QueueRead, so it is refused. Aktion(118) in the line is akPlayerName.
    void fullQueueRefusesTheNewTelegram()
    {
        peer(2, "127.0.0.2");
        for (int i = 1; i <= 500; ++i)
            queueName(2, i);
        QCOMPARE(NETZ->QueuedCount(2), 500);
        QCOMPARE(countLines("ist voll"), 0);
        queueName(2, 501);
        QCOMPARE(NETZ->QueuedCount(2), 500);
        QCOMPARE(slot(2).QueueWrite, 500);
        QVERIFY(hasLine("ERROR: Warteschlange von P2(127.0.0.2) ist voll, Telegramm Aktion(118) verworfen."));
        // Nothing was lost: the head is still the first telegram.
        activate();
        ticks(1);
        QCOMPARE(sentTel(0).TAN, 0);
        QCOMPARE(sentTel(0).x, 1);
    }

    // A slot without an address has nobody to send to: the telegram is
    // dropped at once, with one trace line, and nothing is retried.
    void telegramForASlotWithoutAddressDroppedOnce()
    {
        // QueueToServer queues for slot 1. Since that slot has no address, the telegram is dropped
        // while being queued, not later on a tick, and the loopback guard is never consulted.
        // Aktion(129) is akReady.
        activate();
        slot(1).Name = QStringLiteral("Host");
        slot(1).Active = false;
        NETZ->Tel = TTelegram();
        NETZ->Tel.Aktion = akReady;
        NETZ->Tel.Gid = 2;
        NETZ->QueueToServer();
        QCOMPARE(NETZ->QueuedCount(1), 0);
        ticks(101 * 5);
        QVERIFY(sent.empty());
        QCOMPARE(countLines("Platz 1 hat keine Adresse, Telegramm Aktion(129) verworfen."), 1);
        QCOMPARE(countLines("verweigert"), 0);
        // The slot's next player gets only what is queued for him.
        peer(1, "127.0.0.2");
        queueName(1, 4);
        ticks(1);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sentTel(0).Aktion, int(akPlayerName));
    }

    // Rows cover a new address found by ticking, a new address noticed only when the next telegram
    // is queued, and an emptied slot.
    void queuePurgedWhenTheAddressChanges_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("tickBetween");
        QTest::newRow("another player") << QString("127.0.0.3") << true;
        QTest::newRow("another player, queued at once") << QString("127.0.0.3") << false;
        QTest::newRow("slot cleared") << QString() << true;
    }
    void queuePurgedWhenTheAddressChanges()
    {
        QFETCH(QString, next);
        QFETCH(bool, tickBetween);
        activate();
        peer(2, "127.0.0.2");
        for (int i = 1; i <= 3; ++i)
            queueName(2, i);
        ticks(1);
        QCOMPARE(sent.size(), size_t(1));

        // A changed address invalidates what was queued for the old one. The purge happens on the
        // next tick, or at the next queueing when there is no tick in between.
        slot(2).Address = next;
        if (tickBetween) {
            ticks(300);
            QCOMPARE(sent.size(), size_t(1));
            QCOMPARE(NETZ->QueuedCount(2), 0);
            QCOMPARE(slot(2).QueueRead, 3); // the numbering runs on
            QCOMPARE(slot(2).QueueWrite, 3);
            QCOMPARE(countLines("Warteschlange 2 geleert: 3 Telegramm(e) für (127.0.0.2)"), 1);
        }
        if (next.isEmpty())
            return;
        queueName(2, 9);
        QCOMPARE(NETZ->QueuedCount(2), 1);
        ticks(1);
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[1].Host, next);
        QCOMPARE(sentTel(1).x, 9);
        // TAN 3 shows the numbering continues past the purged entries instead of restarting at 0.
        QCOMPARE(sentTel(1).TAN, 3);
    }

    // ---- what the receiver refuses ------------------------------------

    void malformedDatagramsDroppedWithoutAck_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        TTelegram t;
        t.Aktion = akPlayerName;
        t.ACK = 1;
        t.Gid = 1;
        t.Data = 1;
        t.SetText(QStringLiteral("hallo"));
        const QByteArray good = EncodeTelegram(t);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("47 bytes") << good.left(47);
        QTest::newRow("text telegram of 48 bytes") << good.left(48);
        QTest::newRow("text telegram of 83 bytes") << good.left(83);
        QByteArray longText = good;
        longText[48] = char(36);
        QTest::newRow("text length 36") << longText;
        QByteArray badAck = reliable(akPlayerName, 0, 1);
        badAck[12] = char(2);
        QTest::newRow("ACK 2") << badAck;
        QByteArray minusTwo = reliable(akPlayerName, 0, 1);
        minusTwo.replace(12, 4, QByteArray::fromHex("feffffff"));
        QTest::newRow("ACK -2") << minusTwo;
    }
    void malformedDatagramsDroppedWithoutAck()
    {
        QFETCH(QByteArray, datagram);
        activate();
        // 4711 is a marker. Finding it unchanged shows the refused datagram was never copied into
        // the shared NETZ->Tel.
        NETZ->Tel.Aktion = 4711;
        NETZ->UDPEmpfUDPRead(datagram, "127.0.0.2");
        QVERIFY(sent.empty());
        QVERIFY(dispatched.empty());
        QCOMPARE(NETZ->Tel.Aktion, 4711);
        QCOMPARE(countLines("Datagramm von (127.0.0.2) verworfen"), 1);
    }

    // Rows cover Loop 9, beyond slots 1 to 8; Loop -1; TAN 501 and -1, outside ring positions 0 to
    // 500; and Loop 0, which does not count as an acknowledgement. For Loop 0 the trace line is
    // not counted.
    void strayAcknowledgementsIgnored_data()
    {
        QTest::addColumn<int>("loop");
        QTest::addColumn<int>("tan");
        QTest::newRow("Loop 9") << 9 << 0;
        QTest::newRow("Loop -1") << -1 << 0;
        QTest::newRow("TAN 501") << 2 << 501;
        QTest::newRow("TAN -1") << 2 << -1;
        QTest::newRow("Loop 0 is no acknowledgement") << 0 << 0;
    }
    void strayAcknowledgementsIgnored()
    {
        QFETCH(int, loop);
        QFETCH(int, tan);
        activate();
        peer(2, "127.0.0.2");
        queueName(2, 1);
        ack(loop, tan);
        QCOMPARE(NETZ->QueuedCount(2), 1);
        QCOMPARE(slot(2).QueueRead, 0);
        QCOMPARE(sent.size(), size_t(1)); // the head, as it was queued; nothing released
        QVERIFY(dispatched.empty());
        if (loop != 0)
            QCOMPARE(countLines("ungültig, ignoriert"), 1);
    }

    // An acknowledgement counts only from the machine its queue sends to.
    void acknowledgementOnlyFromTheQueuesAddress_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("frees");
        QTest::newRow("the slot's address") << QString("127.0.0.2") << true;
        QTest::newRow("a stranger") << QString("127.0.0.9") << false;
        QTest::newRow("another slot's address") << QString("127.0.0.3") << false;
        QTest::newRow("the host itself") << QString("127.0.0.1") << false;
        QTest::newRow("no address") << QString() << false;
    }
    // Slots 2 and 3 both have addresses, so the rows distinguish the queue's own peer from another
    // known player, from this machine's bind address and from an empty source.
    void acknowledgementOnlyFromTheQueuesAddress()
    {
        QFETCH(QString, from);
        QFETCH(bool, frees);
        activate();
        peer(2, "127.0.0.2");
        peer(3, "127.0.0.3");
        queueName(2, 1);
        queueName(2, 2);
        ticks(1);
        QCOMPARE(sent.size(), size_t(1));

        ack(2, 0, akPlayerName, from);
        if (frees) {
            QCOMPARE(slot(2).QueueRead, 1);
            QCOMPARE(sent.size(), size_t(2));
            QCOMPARE(sentTel(1).TAN, 1);
            return;
        }
        QCOMPARE(slot(2).QueueRead, 0);
        QCOMPARE(NETZ->QueuedCount(2), 2);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(countLines("nicht vom Empfänger (127.0.0.2), ignoriert"), 1);
        // The telegram goes out again as if nothing had come, and the real
        // peer's acknowledgement still frees it.
        ticks(101);
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[1].Host, QString("127.0.0.2"));
        QCOMPARE(sentTel(1).TAN, 0);
        QCOMPARE(sentTel(1).x, 1);
        ack(2, 0);
        QCOMPARE(slot(2).QueueRead, 1);
    }

    void outOfRangeAcknowledgedThenIgnored_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("gid");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("z");
        // The rows put one field outside its range each: x 0 for an entry, z 10 for a cell result,
        // Gid 0 for a player id, and Gid -1 for a player name.
        QTest::newRow("entry in column 0") << int(akEntry) << 2 << 0 << 1;
        QTest::newRow("cell result digit 10") << int(akCellResult) << 2 << 1 << 10;
        QTest::newRow("player id 0") << int(akPlayerId) << 0 << 1 << 1;
        QTest::newRow("name for player -1") << int(akPlayerName) << -1 << 1 << 1;
    }
    // From the machine that sends the kind: answered, so that its queue
    // moves on, and ignored.
    void outOfRangeAcknowledgedThenIgnored()
    {
        QFETCH(int, aktion);
        QFETCH(int, gid);
        QFETCH(int, x);
        QFETCH(int, z);
        activate();
        // Slots 1 and 2 share the address, so the sender counts both as the host and as player 2,
        // whichever role the kind requires.
        peer(1, "127.0.0.2");
        peer(2, "127.0.0.2");
        NETZ->UDPEmpfUDPRead(reliable(aktion, 17, 3, gid, x, 1, z), "127.0.0.2");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].Host, QString("127.0.0.2"));
        // The reply is a 48-byte acknowledgement with ACK 0 that echoes TAN, Loop and Aktion, so
        // the sender can match it to its head.
        QCOMPARE(sent[0].Bytes.size(), 48);
        const TTelegram a = sentTel(0);
        QCOMPARE(a.ACK, 0);
        QCOMPARE(a.TAN, 17);
        QCOMPARE(a.Loop, 3);
        QCOMPARE(a.Aktion, aktion);
        QVERIFY(dispatched.empty());
        QCOMPARE(countLines("außerhalb der Wertebereiche, ignoriert"), 1);
        // The sender's queue moved on: its next telegram is handled.
        NETZ->UDPEmpfUDPRead(reliable(akPlayerName, 18, 3, 2), "127.0.0.2");
        QCOMPARE(dispatched.size(), size_t(1));
    }

    void unknownKindsAcknowledgedOnly_data()
    {
        QTest::addColumn<int>("aktion");
        // 108 and 117 are the gaps in the dispatcher's table; 100 and 131 lie just outside its
        // range.
        QTest::newRow("108") << 108;
        QTest::newRow("117") << 117;
        QTest::newRow("100") << 100;
        QTest::newRow("131") << 131;
    }
    // From the host: answered and ignored; from anybody else: neither.
    void unknownKindsAcknowledgedOnly()
    {
        QFETCH(int, aktion);
        activate();
        // Before slot 1 has the sender's address, the datagram gets no acknowledgement at all.
        NETZ->UDPEmpfUDPRead(reliable(aktion, 1, 2), "127.0.0.2");
        QVERIFY(sent.empty());
        peer(1, "127.0.0.2");
        NETZ->UDPEmpfUDPRead(reliable(aktion, 1, 2), "127.0.0.2");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sentTel(0).ACK, 0);
        QVERIFY(dispatched.empty());
    }

    // A telegram in the name of a player nobody holds cannot come from that
    // player: it is not answered, however it is filled in.
    void entryOfAPlayerNobodyHoldsIsNotAnswered()
    {
        activate();
        peer(1, "127.0.0.1");
        peer(2, "127.0.0.2");
        NETZ->UDPEmpfUDPRead(reliable(akEntry, 17, 3, 9, 1, 1, 1), "127.0.0.2");
        NETZ->UDPEmpfUDPRead(reliable(akEntry, 18, 3, 3, 1, 1, 1), "127.0.0.2");
        QVERIFY(sent.empty());
        QVERIFY(dispatched.empty());
    }

    void repeatsAcknowledgedButHandledOnce()
    {
        activate();
        // Duplicates are recognised by TAN within one numbering per source address and Loop. A
        // repeat is acknowledged again but not handled again.
        const QString a = "127.0.0.9";
        // Chat lines from two players of the game.
        peer(2, a);
        peer(3, "127.0.0.10");
        auto feed = [&](int tan, int loop, const QString &from) {
            // Gid -1 is what a chat telegram carries here; the source is identified by address and
            // Loop only.
            NETZ->UDPEmpfUDPRead(reliable(akChat, tan, loop, -1), from);
        };
        feed(5, 2, a);
        feed(5, 2, a); // the acknowledgement was lost, the peer resent
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sentTel(1).ACK, 0);
        QCOMPARE(sentTel(1).TAN, 5);
        QCOMPARE(dispatched.size(), size_t(1));
        QCOMPARE(countLines("Wiederholung von (127.0.0.9) Aktion(119) TAN(5) schon bearbeitet"), 1);

        feed(6, 2, a);
        QCOMPARE(dispatched.size(), size_t(2));
        feed(6, 2, a);
        QCOMPARE(dispatched.size(), size_t(2));
        // Another peer, or another of the sender's queues, is another numbering.
        feed(6, 2, "127.0.0.10");
        QCOMPARE(dispatched.size(), size_t(3));
        feed(6, 3, a);
        QCOMPARE(dispatched.size(), size_t(4));

        // A login from the address starts its numbering again.
        TTelegram login;
        login.Aktion = akLogin;
        login.ACK = -1;
        login.Data = 1;
        login.SetText("Anna");
        NETZ->UDPEmpfUDPRead(EncodeTelegram(login), a);
        QCOMPARE(dispatched.size(), size_t(5));
        feed(6, 2, a);
        QCOMPARE(dispatched.size(), size_t(6));

        // So does a login sent to it ...
        feed(6, 2, a);
        QCOMPARE(dispatched.size(), size_t(6));
        NETZ->Tel = TTelegram();
        NETZ->Tel.Aktion = akLogin;
        // A login sent to the address also clears its numbering, so the next TAN 6 is dispatched
        // as the 7th.
        NETZ->SendDatagram(a);
        feed(6, 2, a);
        QCOMPARE(dispatched.size(), size_t(7));

        // ... and switching the listener on.
        NETZ->SetListenerActive(false);
        activate();
        feed(6, 2, a);
        QCOMPARE(dispatched.size(), size_t(8));

        // Single datagrams carry no numbering: each is handled.
        TTelegram single;
        single.Aktion = akChat;
        single.ACK = -1;
        single.Gid = -1;
        single.TAN = 6;
        single.Loop = 2;
        const size_t before = sent.size();
        NETZ->UDPEmpfUDPRead(EncodeTelegram(single), a);
        NETZ->UDPEmpfUDPRead(EncodeTelegram(single), a);
        // Both single datagrams are dispatched, taking the count from 8 to 10, and no
        // acknowledgement is added to sent.
        QCOMPARE(dispatched.size(), size_t(10));
        QCOMPARE(sent.size(), before);
    }

    void singleDatagramWithTextHandledNotAcknowledged()
    {
        activate();
        peer(1, "127.0.0.4");
        TTelegram t;
        t.Aktion = akPlayerName;
        t.ACK = -1;
        t.Gid = 4;
        t.Data = 1;
        t.SetText("Grüße aus dem Süden");
        NETZ->UDPEmpfUDPRead(EncodeTelegram(t), "127.0.0.4");
        QVERIFY(sent.empty());
        QCOMPARE(dispatched.size(), size_t(1));
        QCOMPARE(dispatched[0].Text(), QString("Grüße aus dem Süden"));
        QCOMPARE(dispatchedPeers[0], QString("127.0.0.4"));
        // Gid 4 names slot 4. The name keeps only the first 15 characters of the text, while the
        // dispatched telegram keeps all of it.
        QCOMPARE(slot(4).Name, QString("Grüße aus dem S")); // cut to 15
    }

    // ---- the transport's own kinds ------------------------------------

    void maxMarksSetsTheLimit()
    {
        activate();
        peer(1, "127.0.0.2");
        FormGO->MaxMerker->setValue(2);
        // Slot 1, the host, sits at the sender's address. x 7 becomes the new limit; x 12 leaves
        // it at 7. The limit is put back to 2 at the end so later tests see the default.
        NETZ->UDPEmpfUDPRead(reliable(akMaxMarks, 0, 1, 1, 7), "127.0.0.2");
        QCOMPARE(FormGO->MaxMerker->Value(), 7);
        NETZ->UDPEmpfUDPRead(reliable(akMaxMarks, 1, 1, 1, 12), "127.0.0.2");
        QCOMPARE(FormGO->MaxMerker->Value(), 7);
        FormGO->MaxMerker->setValue(2);
    }

    // ---- the local path and the senders -------------------------------

    void entryHandledAtOnceWhileListenerOff()
    {
        // MyPlayerNo 1 and slot 1 at the bind address make this machine the host. With the
        // listener off, EnterNumber goes straight to the dispatcher with an empty peer string and
        // Gid set to this machine's player number.
        NETZ->MyPlayerNo = 1;
        peer(1, "127.0.0.1");
        NETZ->EnterNumber(3, 4, 5);
        QCOMPARE(dispatched.size(), size_t(1));
        QCOMPARE(dispatched[0].Aktion, int32_t(akEntry));
        QCOMPARE(dispatched[0].x, 3);
        QCOMPARE(dispatched[0].y, 4);
        QCOMPARE(dispatched[0].z, 5);
        QCOMPARE(dispatched[0].Gid, 1);
        QCOMPARE(dispatchedPeers[0], QString());
        QCOMPARE(NETZ->QueuedCount(1), 0);
        QVERIFY(hasLine("Habe Zahl (3,4):5 eingegeben."));

        NETZ->SendUsedMarks(4);
        QCOMPARE(dispatched.size(), size_t(2));
        QCOMPARE(dispatched[1].Aktion, int32_t(akUsedMarks));
        QCOMPARE(dispatched[1].x, 4);

        // With the listener on, the same entry waits in the host's queue.
        activate();
        NETZ->EnterNumber(3, 4, 5);
        QCOMPARE(dispatched.size(), size_t(2));
        QCOMPARE(NETZ->QueuedCount(1), 1);
        ticks(1);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].Host, QString("127.0.0.1"));
        QCOMPARE(sentTel(0).Aktion, int32_t(akEntry));
        QVERIFY(hasLine("Telegramm in Warteschlange von P1(127.0.0.1) geschrieben."));
    }

    void kindWithoutLocalPathOnlyQueued()
    {
        NETZ->MyPlayerNo = 1;
        peer(1, "127.0.0.1");
        peer(2, "127.0.0.2");
        NETZ->Tel = TTelegram();
        // akOptions and akPlayerId have no local path in the table, so they are queued even with
        // the listener off. SendToAll queues for slot 1 too, the host's own slot.
        NETZ->Tel.Aktion = akOptions;
        NETZ->SendToAll();
        QVERIFY(dispatched.empty());
        QCOMPARE(NETZ->QueuedCount(1), 1);
        QCOMPARE(NETZ->QueuedCount(2), 1);
        NETZ->Tel.Aktion = akPlayerId;
        NETZ->SendToPlayer(2);
        QVERIFY(dispatched.empty());
        QCOMPARE(NETZ->QueuedCount(2), 2);
        // A single datagram is not sent at all.
        NETZ->Tel.Aktion = akSearch;
        NETZ->SendDatagram("127.0.0.2");
        QVERIFY(sent.empty());
        QVERIFY(dispatched.empty());
        // Inactive slots get nothing.
        slot(2).Active = false;
        NETZ->Tel.Aktion = akOptions;
        NETZ->SendToAll();
        NETZ->SendToPlayer(2);
        QCOMPARE(NETZ->QueuedCount(2), 2);
        QCOMPARE(NETZ->QueuedCount(1), 2);
    }

    void everyKindReachesItsHandler()
    {
        using T = TNETZ;
        // Each row gives the expected table entry for one kind. At most one of the three handler
        // pointers is set. Flag separates the two variants that share OnSearch (102 and 103) and
        // OnLogin (104 and 105).
        struct TRow {
            int Kind;
            bool Local;
            void (T::*Plain)();
            void (T::*Peer)(const QString &);
            void (T::*FlagPeer)(bool, const QString &);
            bool Flag;
        };
        const TRow rows[] = {
            {101, false, &T::OnOptions, nullptr, nullptr, false},
            {102, false, nullptr, nullptr, &T::OnSearch, false},
            {103, false, nullptr, nullptr, &T::OnSearch, true},
            {104, false, nullptr, nullptr, &T::OnLogin, false},
            {105, false, nullptr, nullptr, &T::OnLogin, true},
            {106, true, &T::OnCellResult, nullptr, nullptr, false},
            {107, true, &T::OnStartPhase, nullptr, nullptr, false},
            {109, true, &T::EvaluateEntry, nullptr, nullptr, false},
            {110, true, &T::OnBlink, nullptr, nullptr, false},
            {111, true, &T::OnStats, nullptr, nullptr, false},
            {112, false, nullptr, &T::OnLogoff, nullptr, false},
            {113, true, &T::OnMaxMarks, nullptr, nullptr, false},
            {114, true, &T::OnEndOfGame, nullptr, nullptr, false},
            {115, false, &T::OnGameEnded, nullptr, nullptr, false},
            {116, true, &T::OnPenalty, nullptr, nullptr, false},
            {118, true, &T::OnPlayerName, nullptr, nullptr, false},
            {119, false, nullptr, &T::OnChat, nullptr, false},
            {120, false, &T::OnPlayerId, nullptr, nullptr, false},
            {121, false, &T::OnServerLogoff, nullptr, nullptr, false},
            {122, true, &T::OnSymbols, nullptr, nullptr, false},
            {123, false, &T::OnTournamentData, nullptr, nullptr, false},
            {124, true, &T::OnBingo, nullptr, nullptr, false},
            {125, true, &T::OnGameOver, nullptr, nullptr, false},
            {126, true, &T::OnCounts, nullptr, nullptr, false},
            {127, true, &T::OnWrongSolution, nullptr, nullptr, false},
            {128, true, &T::OnClearCells, nullptr, nullptr, false},
            {129, true, &T::OnReady, nullptr, nullptr, false},
            {130, true, &T::OnUsedMarks, nullptr, nullptr, false},
        };
        int known = 0;
        for (const TRow &r : rows) {
            const TNETZ::TKindInfo *k = TNETZ::KindInfo(r.Kind);
            QVERIFY2(k, qPrintable(QString::number(r.Kind)));
            QCOMPARE(k->Kind, r.Kind);
            QCOMPARE(k->HasLocalPath, r.Local);
            QVERIFY2(k->Handler == r.Plain, qPrintable(QString::number(r.Kind)));
            QVERIFY2(k->PeerHandler == r.Peer, qPrintable(QString::number(r.Kind)));
            QVERIFY2(k->FlagPeerHandler == r.FlagPeer, qPrintable(QString::number(r.Kind)));
            QCOMPARE(k->Flag, r.Flag);
            ++known;
        }
        // Every number from 0 to 199 outside 101 to 130, plus 108 and 117, must have no entry.
        // That leaves 30 - 2 = 28 known kinds, matching the row count.
        for (int kind = 0; kind < 200; ++kind)
            if (kind < 101 || kind > 130 || kind == 108 || kind == 117)
                QVERIFY(!TNETZ::KindInfo(kind));
        QCOMPARE(known, 28);
    }

    void handlersWithAPeerGetTheSource()
    {
        activate();
        peer(2, "127.0.0.6");
        // akChat's entry has a peer handler, so the source address reaches dispatchedPeers.
        NETZ->UDPEmpfUDPRead(reliable(akChat, 0, 1, 2), "127.0.0.6");
        QCOMPARE(dispatched.size(), size_t(1));
        QCOMPARE(dispatchedPeers[0], QString("127.0.0.6"));
    }

    // ---- the guard and the sockets ------------------------------------

    void loopbackGuardRefusesOtherAddresses_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("reaches");
        QTest::newRow("private address") << QString("192.168.1.5") << QString();
        QTest::newRow("public address") << QString("8.8.8.8") << QString();
        // The rows cover private and public addresses, a name that is no address, IPv6 loopback,
        // any 127.x address, and the limited broadcast, which is redirected to the loopback
        // broadcast that BroadcastTarget also returns.
        QTest::newRow("no address") << QString("WEB") << QString();
        QTest::newRow("IPv6 loopback") << QString("::1") << QString();
        QTest::newRow("loopback") << QString("127.1.2.3") << QString("127.1.2.3");
        QTest::newRow("limited broadcast goes to the search target")
            << QString("255.255.255.255") << QString("127.255.255.255");
    }
    void loopbackGuardRefusesOtherAddresses()
    {
        QFETCH(QString, host);
        QFETCH(QString, reaches);
        QVERIFY(SudokuEnv().LoopbackOnly);
        QCOMPARE(NETZ->BroadcastTarget(), QString("127.255.255.255"));
        activate();
        peer(2, host);
        queueName(2, 1);
        // These ticks span the send at queue time and three resends, at ticks 102, 203 and 304.
        // That makes four attempts, each either refused with its own error line or captured.
        ticks(1 + 101 * 3);
        if (reaches.isEmpty()) {
            QVERIFY(sent.empty());
            QCOMPARE(countLines(QString("ERROR: Senden an (%1) verweigert").arg(host)), 4);
        } else {
            QCOMPARE(sent.size(), size_t(4));
            QCOMPARE(sent[0].Host, reaches);
        }
        // The 1 ms timer never asks the user anything (checked in cleanup()).
    }

    void sendErrorsTraced()
    {
        // Without the filter the real UDPSender sends, which is needed to provoke an error from
        // the system.
        NETZ->OutgoingFilter = nullptr;
        activate();
        NETZ->SenderHost = QStringLiteral("127.255.255.255");
        NETZ->SendTelegram(TTelegram()); // the sender has broadcast on
        QCOMPARE(countLines("fehlgeschlagen"), 0);
        const int fd = int(NETZ->UDPSender->socketDescriptor());
        int off = 0;
        // Clearing SO_BROADCAST on the sender's descriptor makes the system refuse sending to a
        // broadcast address. The next send must therefore fail and be traced once, after which the
        // option is switched back on.
        QCOMPARE(setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &off, sizeof off), 0);
        NETZ->SendTelegram(TTelegram());
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        QCOMPARE(countLines("ERROR: Senden an (127.255.255.255) fehlgeschlagen"), 1);
    }

    void listenerAndPort()
    {
        // The listener binds to BindAddress and Port, and the sender is bound to the same loopback
        // address.
        QVERIFY(NETZ->SetListenerActive(true));
        QVERIFY(NETZ->IsListenerActive());
        QCOMPARE(NETZ->UDPEmpf->state(), QAbstractSocket::BoundState);
        QCOMPARE(NETZ->UDPEmpf->localAddress(), QHostAddress("127.0.0.1"));
        QCOMPARE(int(NETZ->UDPEmpf->localPort()), port);
        QCOMPARE(NETZ->UDPSender->localAddress(), QHostAddress("127.0.0.1"));

        const int second = freePortOnBoth();
        QVERIFY(NETZ->SetPort(second));
        QCOMPARE(NETZ->Port, second);
        QCOMPARE(int(NETZ->UDPEmpf->localPort()), second);

        // A port another program holds for itself: the old one stays.
        QUdpSocket blocker;
        // DontShareAddress keeps the transport from binding the same port. SetPort must then fail,
        // leave Port and the bound listener as they were, and trace the error.
        QVERIFY(blocker.bind(QHostAddress("127.0.0.1"), 0, QAbstractSocket::DontShareAddress));
        const int blocked = blocker.localPort();
        QVERIFY(!NETZ->SetPort(blocked));
        QCOMPARE(NETZ->Port, second);
        QVERIFY(NETZ->IsListenerActive());
        QCOMPARE(int(NETZ->UDPEmpf->localPort()), second);
        QVERIFY(countLines(QString("ERROR: Port %1 auf 127.0.0.1 nicht zu öffnen").arg(blocked)) >= 1);

        // 0 and 65536 fall outside the usable port range 1 to 65535, and both leave Port
        // unchanged.
        QVERIFY(!NETZ->SetPort(0));
        QVERIFY(!NETZ->SetPort(65536));
        QCOMPARE(NETZ->Port, second);

        QVERIFY(NETZ->SetListenerActive(false));
        QVERIFY(!NETZ->IsListenerActive());
        QCOMPARE(NETZ->UDPEmpf->state(), QAbstractSocket::UnconnectedState);
        // While off, a port is only remembered; switching on then fails.
        QVERIFY(NETZ->SetPort(blocked));
        QVERIFY(!NETZ->SetListenerActive(true));
        QVERIFY(!NETZ->IsListenerActive());

        NETZ->Port = port;
        // An IPv6 address, a host name and an address with an octet above 255 all fail to bind.
        // BindAddress and Port are then restored so the final activation succeeds.
        for (const char *bad : {"::1", "kein Rechner", "127.0.0.256"}) {
            NETZ->BindAddress = QString::fromLatin1(bad);
            QVERIFY2(!NETZ->SetListenerActive(true), bad);
            QVERIFY(!NETZ->IsListenerActive());
        }
        NETZ->BindAddress = QStringLiteral("127.0.0.1");
        QVERIFY(NETZ->SetListenerActive(true));
    }

    void programOptionsPortReachesTheTransport()
    {
        // The options screen's port field reaches NETZ->Port through ChgPortClick.
        FormOpt->Port->setText(QString::number(port));
        FormOpt->ChgPortClick();
        QCOMPARE(NETZ->Port, port);
    }

    // ---- trace lines --------------------------------------------------

    void traceLines()
    {
        activate();
        peer(1, "127.0.0.1");
        peer(2, "127.0.0.2");
        // Slot 1 is inactive, so QueueToAll queues only for slot 2, which is why the lines show
        // Loop(2). Gid -1 is written as "*" and a text telegram as Data(T) with its text.
        slot(1).Active = false;
        NETZ->Tel = TTelegram();
        NETZ->Tel.Aktion = akPlayerName;
        NETZ->Tel.Gid = -1;
        NETZ->Tel.x = 1;
        NETZ->Tel.y = 2;
        NETZ->Tel.z = 3;
        NETZ->Tel.a = 4;
        NETZ->Tel.b = 5;
        NETZ->Tel.Data = 1;
        NETZ->Tel.SetText("Grüße");
        NETZ->QueueToAll();
        QVERIFY(hasLine("In WS von HS.Loop(2) HS.TAN(0) HS.ACK(1) Daten >> Gid(*) Aktion(118) x,y,z(1,2,3) "
                        "a,b(4,5) Data(T) =<Grüße>"));
        ticks(1);
        QVERIFY(hasLine("Sende an HS.Loop(2) HS.TAN(0) HS.ACK(1) Daten>> Gid(*) Aktion(118) x,y,z(1,2,3) "
                        "a,b(4,5) Data(T) =<Grüße>"));
        ack(2, 0);
        QVERIFY(hasLine("Aktion(118) von(127.0.0.2) HS.TAN(0)"));

        // The host's telegram, answered: this machine is its client now.
        slot(1).Address = QStringLiteral("127.0.0.2");
        TTelegram in;
        in.Aktion = akPlayerName;
        in.TAN = 7;
        in.Loop = 1;
        in.ACK = 1;
        in.Gid = 3;
        in.Data = 1;
        in.SetText("hi");
        NETZ->UDPEmpfUDPRead(EncodeTelegram(in), "127.0.0.2");
        QVERIFY(hasLine("Erhalte was von HS.Loop(1) HS.TAN(7) HS.ACK(1) Daten>> Gid(3) Aktion(118) x,y,z(0,0,0) "
                        "a,b(0,0) Data(T) =<hi>"));
        QVERIFY(hasLine("HOST(127.0.0.2) TelID(118) Data(T) TAN(7) ~~~~ TAN(7) ACK -> HOST(127.0.0.2)"));
        // The single datagram variant is traced as Data(F) and its line has no acknowledgement
        // part, since ACK -1 needs none.
        in.ACK = -1;
        in.Data = 0;
        NETZ->UDPEmpfUDPRead(EncodeTelegram(in), "127.0.0.2");
        QVERIFY(hasLine("HOST(127.0.0.2) TelID(118) Data(F) TAN(7)"));

        // With the categories off nothing is written.
        Trace->cb_telegramm_out->setChecked(false);
        Trace->cb_telegramm_in->setChecked(false);
        Trace->LogBox->clear();
        NETZ->QueueToAll();
        ticks(1);
        NETZ->UDPEmpfUDPRead(EncodeTelegram(in), "127.0.0.2");
        QCOMPARE(Trace->LogBox->count(), 0);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order. The
// moc include is needed because the Q_OBJECT class is declared inside this .cpp.
QTEST_MAIN(TstTransport)
#include "tst_transport.moc"

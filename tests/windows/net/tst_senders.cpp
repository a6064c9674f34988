// Who may send what: every telegram is taken only from the machine that
// sends its kind, the rest is dropped unanswered. The rule on its own
// as a table of kinds and sources, then the same through the receiver and
// the dispatcher of a host and of a client, with datagrams captured.
#include "board/ULog.h"
#include "board/UQuadrivo.h"
#include "common/Fixture.h"
#include "net/UNETZ.h"
#include "net/UNETZ_Senders.h"
#include "settings/USonstiges.h"

#include <QtTest>

Q_DECLARE_METATYPE(TSenderVerdict)

namespace {
// Own address of the receiver under test: init binds to it, and hostTable puts it in slot 1, so a
// telegram from it is the host's.
const QString kHost = QStringLiteral("127.0.0.1");
const QString kTwo = QStringLiteral("127.0.0.2");
const QString kThree = QStringLiteral("127.0.0.3");
// Held by no slot of hostTable and by no seated player, so every test uses it as the machine
// nobody knows.
const QString kStranger = QStringLiteral("127.0.0.66");

// Only slots 1 to 3 get an address; every other slot keeps an empty string, which the last rule
// row relies on when it names slot 5 with an empty source.
TKnownSenders hostTable()
{
    TKnownSenders k;
    k.SlotAddress[1] = kHost;
    k.SlotAddress[2] = kTwo;
    k.SlotAddress[3] = kThree;
    return k;
}
} // namespace

class TstSenders : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;
    // Filled by the TelegramDispatched connection made once in initTestCase; its size is the
    // number of telegrams the dispatcher actually handled.
    std::vector<TTelegram> dispatched;
    // Filled by the outgoing filter with every datagram that decodes as an acknowledgement (ACK
    // 0), so its size counts the answers the receiver gave.
    std::vector<TTelegram> acks;

    TPlayerRecord &slot(int p) { return Form1->Players[p]; }
    void seat(int p, const QString &address)
    {
        slot(p).Address = address;
        slot(p).Name = QStringLiteral("P%1").arg(p);
        slot(p).Active = true;
    }
    // TAN is 40 plus what has been dispatched and acknowledged so far, so a new telegram gets a
    // new number only after the last one was taken. A dropped telegram leaves both counts
    // unchanged, so the next call repeats its TAN. In clientTakesTheHostsTelegramsOnly all three
    // calls send TAN 40, and the last is still handled.
    void receive(int aktion, int gid, const QString &from, int ack = 1)
    {
        TTelegram t;
        t.Aktion = aktion;
        t.ACK = ack;
        // Loop 2 lies inside the 1..8 range that strangersLeaveNoRepeatBehind treats as naming a
        // queue, so these telegrams go through the repeat check.
        t.Loop = 2;
        t.TAN = 40 + int(dispatched.size() + acks.size());
        t.Gid = gid;
        t.x = t.y = t.z = 1;
        // Feeds the bytes straight into the receiver with a chosen source address, so no socket is
        // needed to fake any sender.
        NETZ->UDPEmpfUDPRead(EncodeTelegram(t), from);
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        // The connection is made once for the whole run; init only clears the vector it fills.
        fx->StartProgram();
        connect(NETZ, &TNETZ::TelegramDispatched, this,
                [this](const TTelegram &tel, const QString &) { dispatched.push_back(tel); });
    }
    void cleanupTestCase() { fx.reset(); }

    void init()
    {
        fx->BeginTest();
        // The listener is stopped while the network state is reset and is only started again at
        // the end of init, after the filter is in place.
        NETZ->SetListenerActive(false);
        // With the send timer stopped, nothing queued goes out by itself during a test; only
        // explicit calls move telegrams.
        NETZ->SendTimer->stop();
        NETZ->BindAddress = kHost;
        // Clears what the receiver remembers about its peers, so telegram numbers from an earlier
        // test cannot make this test's telegrams look like repeats.
        NETZ->ForgetAllPeers();
        // Every outgoing datagram passes through here and the filter returns false for all of
        // them; each one that decodes as an acknowledgement is recorded in acks.
        NETZ->OutgoingFilter = [this](const QByteArray &bytes, const QString &) {
            TTelegram t;
            if (DecodeTelegram(bytes, t) == TWireStatus::Ok && t.ACK == 0)
                acks.push_back(t);
            return false;
        };
        // Empties all eight player slots, so a test sees only the players it seats itself.
        for (int p = 1; p <= 8; ++p) {
            slot(p).Name.clear();
            slot(p).Address.clear();
            slot(p).Active = false;
        }
        dispatched.clear();
        acks.clear();
        // With incoming telegrams traced, each drop writes a "falscher Absender" line into the
        // cleared log box, which the tests count.
        Trace->cb_telegramm_in->setChecked(true);
        Trace->LogBox->clear();
        // Starting the listener is the last step, and init fails at once if it cannot be turned
        // on.
        QVERIFY(NETZ->SetListenerActive(true));
    }
    void cleanup()
    {
        NETZ->SetListenerActive(false);
        NETZ->OutgoingFilter = nullptr;
        // MyPlayerNo goes back to 0, so the host or client role a test chose does not carry into
        // the next test.
        NETZ->MyPlayerNo = 0;
    }

    // ---- the rule --------------------------------------------------------

    void rule_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("gid");
        QTest::addColumn<QString>("from");
        QTest::addColumn<TSenderVerdict>("verdict");
        // Short names for the two plain verdicts; TakeAsStranger only appears in the chat rows, so
        // it is written out there.
        const auto take = TSenderVerdict::Take;
        const auto drop = TSenderVerdict::Drop;
        // Strangers find a game and log in.
        QTest::newRow("search from a stranger") << int(akSearch) << -1 << kStranger << take;
        QTest::newRow("offer from a stranger") << int(akGameOffer) << 2 << kStranger << take;
        QTest::newRow("login from a stranger") << int(akLogin) << -1 << kStranger << take;
        // The host's kinds, from the host only.
        for (int kind : {akOptions, akPlayerEntry, akCellResult, akStartPhase, akBlink, akStats, akMaxMarks,
                         akEndOfGame, akGameEnded, akPenalty, akPlayerName, akPlayerId, akServerLogoff, akSymbols,
                         akTournament, akBingo, akGameOver, akCounts, akWrongSolution}) {
            // Each host kind gets three rows: from kHost naming slot 1 it is taken, while a seated
            // player's address or a stranger's is dropped whatever slot it names.
            QTest::addRow("%d from the host", kind) << kind << 1 << kHost << take;
            QTest::addRow("%d from a player", kind) << kind << 2 << kTwo << drop;
            QTest::addRow("%d from a stranger", kind) << kind << 1 << kStranger << drop;
        }
        // A player's kinds, from the slot they name only.
        for (int kind : {akEntry, akLogoff, akClearCells, akReady, akUsedMarks}) {
            QTest::addRow("%d from its own slot", kind) << kind << 2 << kTwo << take;
            // Slot 1 holds kHost, so the host sending a player kind for slot 1 is a player sending
            // its own kind.
            QTest::addRow("%d by the host for itself", kind) << kind << 1 << kHost << take;
            QTest::addRow("%d naming another slot", kind) << kind << 3 << kTwo << drop;
            // The same kHost source naming slot 2 is dropped, because only slot 2's own address
            // speaks for slot 2.
            QTest::addRow("%d by the host naming a player", kind) << kind << 2 << kHost << drop;
            QTest::addRow("%d from a stranger", kind) << kind << 2 << kStranger << drop;
            // Gid 9 names no slot the table fills, so even a seated player's address cannot claim
            // it.
            QTest::addRow("%d naming slot 9", kind) << kind << 9 << kTwo << drop;
        }
        // Chat: anybody may talk, but only a slot's address speaks for it.
        QTest::newRow("chat from its own slot") << int(akChat) << 2 << kTwo << take;
        QTest::newRow("chat from nobody in particular") << int(akChat) << -1 << kStranger << take;
        // The chat is still taken, but the claimed slot is not believed;
        // chatInAnothersNameShowsTheSource shows it dispatched with Gid -1.
        QTest::newRow("chat naming another slot") << int(akChat) << 3 << kTwo << TSenderVerdict::TakeAsStranger;
        QTest::newRow("chat from a stranger naming a slot")
            << int(akChat) << 1 << kStranger << TSenderVerdict::TakeAsStranger;
        // An empty source is never a slot's, even of an empty slot.
        QTest::newRow("entry for an empty slot, no source") << int(akEntry) << 5 << QString() << drop;
    }
    void rule()
    {
        QFETCH(int, aktion);
        QFETCH(int, gid);
        QFETCH(QString, from);
        QFETCH(TSenderVerdict, verdict);
        // Only Aktion and Gid are set: JudgeSender decides on the kind, the slot named, the source
        // and the table, with no receiver involved.
        TTelegram t;
        t.Aktion = aktion;
        t.Gid = gid;
        QCOMPARE(JudgeSender(t, from, hostTable()), verdict);
    }

    // On the host, what travels as player 1's comes from the host itself: the
    // own address proves nothing (any process of the machine can send from
    // it), only the telegram waiting at the head of the own queue does.
    void hostTakesPlayerOnesTelegramsOnlyFromItsOwnQueue_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("gid");
        QTest::addColumn<bool>("ownHead");
        QTest::addColumn<TSenderVerdict>("verdict");
        const auto take = TSenderVerdict::Take;
        const auto drop = TSenderVerdict::Drop;
        QTest::newRow("player entry, its own") << int(akPlayerEntry) << -1 << true << take;
        QTest::newRow("player entry, not its own") << int(akPlayerEntry) << -1 << false << drop;
        QTest::newRow("end of game, not its own") << int(akEndOfGame) << -1 << false << drop;
        QTest::newRow("own entry, its own") << int(akEntry) << 1 << true << take;
        QTest::newRow("own entry, not its own") << int(akEntry) << 1 << false << drop;
        QTest::newRow("chat as player 1, its own") << int(akChat) << 1 << true << take;
        // Without the own queue's head, a chat from kHost that names player 1 is still taken, but
        // as a stranger's.
        QTest::newRow("chat as player 1, not its own") << int(akChat) << 1 << false << TSenderVerdict::TakeAsStranger;
        // A player's own kinds from its slot are the player's, as everywhere.
        QTest::newRow("entry of player 2") << int(akEntry) << 2 << false << drop;
        // A login from kHost with no head waiting is still taken, as a login from a stranger would
        // be.
        QTest::newRow("login from its own address") << int(akLogin) << -1 << false << take;
    }
    void hostTakesPlayerOnesTelegramsOnlyFromItsOwnQueue()
    {
        QFETCH(int, aktion);
        QFETCH(int, gid);
        QFETCH(bool, ownHead);
        QFETCH(TSenderVerdict, verdict);
        // The same table as above, now marked as the host's own with a login target of kHost;
        // every row sends from kHost, so only the kind, the slot and OwnQueueHead vary.
        TKnownSenders k = hostTable();
        k.LoginTarget = kHost;
        k.SelfHost = true;
        k.OwnQueueHead = ownHead;
        TTelegram t;
        t.Aktion = aktion;
        t.Gid = gid;
        QCOMPARE(JudgeSender(t, kHost, k), verdict);
    }

    void clientKnowsTheHostByItsLogin_data()
    {
        QTest::addColumn<QString>("slotOne");
        QTest::addColumn<QString>("loginTarget");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("taken");
        // The host's entry has not filled slot 1 yet, so the login target alone identifies the
        // host: kTwo is taken and any other source is not.
        QTest::newRow("before the host's entry") << QString() << kTwo << kTwo << true;
        QTest::newRow("another machine before it") << QString() << kTwo << kStranger << false;
        QTest::newRow("nothing known") << QString() << QString() << kStranger << false;
        QTest::newRow("after the entry") << kTwo << kTwo << kTwo << true;
        // Slot 1 still holds the old host kThree, but the login target kTwo is taken: the machine
        // logged in to counts.
        QTest::newRow("a new host logged in to") << kThree << kTwo << kTwo << true;
    }
    void clientKnowsTheHostByItsLogin()
    {
        QFETCH(QString, slotOne);
        QFETCH(QString, loginTarget);
        QFETCH(QString, from);
        QFETCH(bool, taken);
        TKnownSenders k;
        k.SlotAddress[1] = slotOne;
        k.LoginTarget = loginTarget;
        TTelegram t;
        t.Aktion = akPlayerEntry;
        // Only a Take verdict counts as taken here; a TakeAsStranger would also fail the row.
        t.z = 1;
        QCOMPARE(JudgeSender(t, from, k) == TSenderVerdict::Take, taken);
    }

    // ---- through the dispatcher -------------------------------------------

    void hostDropsForgedTelegramsUnanswered_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("gid");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("handled");
        QTest::newRow("end of game from a stranger") << int(akEndOfGame) << -1 << kStranger << false;
        QTest::newRow("host put out by a stranger") << int(akPenalty) << 1 << kStranger << false;
        QTest::newRow("layers wiped by a stranger") << int(akStartPhase) << -1 << kStranger << false;
        QTest::newRow("layer written by a player") << int(akCellResult) << 1 << kTwo << false;
        QTest::newRow("counts from a stranger") << int(akCounts) << 2 << kStranger << false;
        QTest::newRow("stats from a stranger") << int(akStats) << 2 << kStranger << false;
        QTest::newRow("entry in another's name") << int(akEntry) << 3 << kTwo << false;
        QTest::newRow("another's cells cleared") << int(akClearCells) << 3 << kTwo << false;
        QTest::newRow("another's marks") << int(akUsedMarks) << 3 << kTwo << false;
        QTest::newRow("entry from a stranger") << int(akEntry) << 2 << kStranger << false;
        QTest::newRow("own entry") << int(akEntry) << 2 << kTwo << true;
        QTest::newRow("own marks") << int(akUsedMarks) << 3 << kThree << true;
        // The source matches slot 1, but the host never queued a blink, so nothing waits at the
        // head of its own queue and the telegram is dropped.
        QTest::newRow("blink from the host's address, never queued") << int(akBlink) << 2 << kHost << false;
        QTest::newRow("search from a stranger") << int(akSearch) << -1 << kStranger << true;
        QTest::newRow("login from a stranger") << int(akLogin) << -1 << kStranger << true;
    }
    void hostDropsForgedTelegramsUnanswered()
    {
        QFETCH(int, aktion);
        QFETCH(int, gid);
        QFETCH(QString, from);
        QFETCH(bool, handled);
        // Player number 1 makes this machine the host, with kHost, kTwo and kThree seated in slots
        // 1 to 3.
        NETZ->MyPlayerNo = 1;
        seat(1, kHost);
        seat(2, kTwo);
        seat(3, kThree);
        receive(aktion, gid, from);
        // Answered only when taken: what the host drops, it does not keep
        // alive at its sender either.
        QCOMPARE(acks.size(), size_t(handled ? 1 : 0));
        if (handled)
            QCOMPARE(acks[0].Aktion, aktion);
        QCOMPARE(dispatched.size(), size_t(handled ? 1 : 0));
        if (!handled)
            QCOMPARE(Trace->LogBox->Items().filter("falscher Absender").size(), 1);
    }

    // What the host queued for itself comes back and is handled; the same
    // telegram once more, or one it never queued, is not.
    void hostHandlesWhatItSentItself()
    {
        NETZ->MyPlayerNo = 1;
        seat(1, kHost);
        seat(2, kTwo);
        // Queues exactly one blink in slot 1's own queue; its third argument comes back as z
        // below.
        NETZ->SendBlink(4, 5, 6, 2);
        QCOMPARE(NETZ->QueuedCount(1), 1);
        // The head is the entry at QueueRead, the telegram a reception from the host's own address
        // is compared against.
        const TTelegram head = slot(1).SendQueue[slot(1).QueueRead];
        // Same TAN and kind as the head, only z differs: the whole telegram has to match, not just
        // its number.
        TTelegram forged = head;
        forged.z = 7;
        NETZ->UDPEmpfUDPRead(EncodeTelegram(forged), kHost);
        // A telegram that is not at the head, here the next TAN, is refused as well.
        TTelegram early = head;
        early.TAN = head.TAN + 1;
        NETZ->UDPEmpfUDPRead(EncodeTelegram(early), kHost);
        QVERIFY(dispatched.empty());
        QCOMPARE(Trace->LogBox->Items().filter("falscher Absender").size(), 2);
        // The genuine head from kTwo is not dispatched either: it has to come from the host's own
        // address too.
        NETZ->UDPEmpfUDPRead(EncodeTelegram(head), kTwo);
        QVERIFY(dispatched.empty());

        // Only the exact head from kHost is dispatched, and it arrives carrying the z that
        // SendBlink was given.
        NETZ->UDPEmpfUDPRead(EncodeTelegram(head), kHost);
        QCOMPARE(dispatched.size(), size_t(1));
        QCOMPARE(dispatched[0].Aktion, int(akBlink));
        QCOMPARE(dispatched[0].z, 6);
        // Its own acknowledgement frees the queue; a late copy is not taken.
        NETZ->UDPEmpfUDPRead(EncodeAcknowledgement(head), kHost);
        QCOMPARE(NETZ->QueuedCount(1), 0);
        // With the repeat memory wiped, only the empty queue stands in the way, and that is enough
        // to refuse the late copy.
        NETZ->ForgetAllPeers();
        NETZ->UDPEmpfUDPRead(EncodeTelegram(head), kHost);
        QCOMPARE(dispatched.size(), size_t(1));
    }

    void clientTakesTheHostsTelegramsOnly()
    {
        // As client 2, only slot 1's address is the host; a player in slot 3 and a stranger
        // sending with ACK -1 are both dropped.
        NETZ->MyPlayerNo = 2;
        seat(1, kHost);
        seat(2, kTwo);
        seat(3, kThree);
        receive(akMaxMarks, 1, kThree);
        receive(akMaxMarks, 1, kStranger, -1);
        QVERIFY(dispatched.empty());
        receive(akMaxMarks, 1, kHost);
        QCOMPARE(dispatched.size(), size_t(1));
    }

    void chatInAnothersNameShowsTheSource()
    {
        NETZ->MyPlayerNo = 1;
        seat(1, kHost);
        seat(2, kTwo);
        seat(3, kThree);
        // Slot 3 is kThree, so kTwo naming it speaks as a stranger: the chat is handled with Gid
        // -1 and shown under its source address.
        receive(akChat, 3, kTwo);
        QCOMPARE(dispatched.size(), size_t(1));
        QCOMPARE(dispatched[0].Gid, -1);
        QVERIFY(Form1->ChatBox->Items().last().startsWith(kTwo + ":"));
    }

    void strangersLeaveNoRepeatBehind()
    {
        // A dropped telegram is not remembered: the same number from the
        // slot's real player afterwards is handled.
        NETZ->MyPlayerNo = 1;
        seat(1, kHost);
        seat(2, kTwo);
        TTelegram t;
        t.Aktion = akUsedMarks;
        t.ACK = 1;
        t.Loop = 1;
        t.TAN = 7;
        t.Gid = 2;
        // The stranger's copy is dropped first; if its TAN 7 had been remembered, kTwo's identical
        // telegram would count as a repeat and be lost.
        NETZ->UDPEmpfUDPRead(EncodeTelegram(t), kStranger);
        NETZ->UDPEmpfUDPRead(EncodeTelegram(t), kTwo);
        QCOMPARE(dispatched.size(), size_t(1));
        // Loops outside 1..8 name no queue and are not remembered.
        t.Loop = 77;
        NETZ->UDPEmpfUDPRead(EncodeTelegram(t), kTwo);
        NETZ->UDPEmpfUDPRead(EncodeTelegram(t), kTwo);
        QCOMPARE(dispatched.size(), size_t(3));
    }
};

QTEST_MAIN(TstSenders)
#include "tst_senders.moc"

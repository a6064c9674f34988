// Leaving a host's game is final: who leaves, who is told, which login
// turns to another game, and what a machine answers once it has forgotten
// the host (a lost logoff, a program started again on the same address).
#include "net/UNETZ_LobbyRules.h"
#include "net/UNETZ_Senders.h"

#include <QtTest>

namespace {
// Checks, row by row, the rules that end a machine's part in a host's game. LeaveHostRule turns
// the own player number, the hosting flag and a pending login into whether to leave and whether to
// send a logoff. LoginLeavesHost tells whether logging into a target abandons the current host.
// JudgeSender's verdict feeds AcknowledgeTelegram to decide if a received telegram gets an answer,
// given what TKnownSenders still remembers. Each _data slot builds a table, and its partner
// fetches one row and compares, so the three rules are tested apart with no network.
const QString kHost = QStringLiteral("10.0.0.1");
const QString kOther = QStringLiteral("10.0.0.9");
const QString kPlayer = QStringLiteral("10.0.0.2");
} // namespace

class TstLeaving : public QObject {
    Q_OBJECT

private slots:
    void leaveRule_data()
    {
        QTest::addColumn<int>("myPlayerNo");
        QTest::addColumn<bool>("hosts");
        QTest::addColumn<bool>("loginPending");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("logoff");
        // A client with a number from 3 up to the last slot 8 both leaves and sends a logoff.
        QTest::newRow("numbered client") << 3 << false << true << true << true;
        QTest::newRow("client, last slot") << 8 << false << true << true << true;
        // With a login sent but no number yet, the machine leaves but sends no logoff.
        QTest::newRow("login sent, no number yet") << 0 << false << true << true << false;
        QTest::newRow("in no game") << 0 << false << false << false << false;
        QTest::newRow("host of a LAN game") << 1 << true << true << false << false;
        QTest::newRow("host of its own game") << 1 << false << false << false << false;
        // Opening a game of its own sets the flag before the own login: the
        // flag, not the number, says who hosts.
        QTest::newRow("hosting, old number still set") << 4 << true << false << false << false;
        // Number 9 lies past slot 8, so it asks for nothing.
        QTest::newRow("number out of range") << 9 << false << false << false << false;
    }
    void leaveRule()
    {
        QFETCH(int, myPlayerNo);
        QFETCH(bool, hosts);
        QFETCH(bool, loginPending);
        QFETCH(bool, leave);
        QFETCH(bool, logoff);
        // Both answers come back in one TLeaveHost and are compared apart, so a row can expect
        // leaving without a logoff.
        const TLeaveHost got = LeaveHostRule(myPlayerNo, hosts, loginPending);
        QCOMPARE(got.Leave, leave);
        QCOMPARE(got.SendLogoff, logoff);
    }

    void loginLeavesHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("leaves");
        // Logging into the host already joined keeps it. Any other target, this machine's own
        // address included, leaves the host, and an empty host means there is nothing to leave.
        QTest::newRow("join the same host again") << kHost << kHost << false;
        QTest::newRow("join another host") << kHost << kOther << true;
        QTest::newRow("open an own game") << kHost << kPlayer << true;
        QTest::newRow("in no game") << QString() << kOther << false;
    }
    void loginLeavesHost()
    {
        QFETCH(QString, host);
        QFETCH(QString, target);
        QFETCH(bool, leaves);
        QCOMPARE(LoginLeavesHost(host, target), leaves);
    }

    // What a machine answers: only what it takes. A machine that forgot the
    // host (no slot 1, no login) answers none of that host's telegrams.
    void acknowledged_data()
    {
        QTest::addColumn<QString>("slotOne");
        QTest::addColumn<QString>("loginTarget");
        QTest::addColumn<bool>("selfHost");
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("gid");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("ack");
        QTest::addColumn<bool>("answered");
        QTest::newRow("client, host's cell result")
            << kHost << kHost << false << int(akCellResult) << 2 << kHost << 1 << true;
        // Before slot 1 is filled, the login target alone makes the host known, so its player
        // entry is answered.
        QTest::newRow("client, before the host's entry")
            << QString() << kHost << false << int(akPlayerEntry) << -1 << kHost << 1 << true;
        QTest::newRow("left: the host's start phase")
            << QString() << QString() << false << int(akStartPhase) << -1 << kHost << 1 << false;
        QTest::newRow("left: the host's stats")
            << QString() << QString() << false << int(akStats) << 2 << kHost << 1 << false;
        // Restarted on the same address, the machine holds its own address in slot 1, hosts itself
        // and has no login, so the old host's phase goes unanswered.
        QTest::newRow("started again, playing alone: the old host's phase")
            << kPlayer << QString() << true << int(akStartPhase) << -1 << kHost << 1 << false;
        QTest::newRow("joined another host: the old host's entry")
            << kOther << kOther << false << int(akPlayerEntry) << -1 << kHost << 1 << false;
        QTest::newRow("left: the old host's chat line")
            << QString() << QString() << false << int(akChat) << 1 << kHost << 1 << false;
        QTest::newRow("left: a chat line of an old fellow player")
            << QString() << QString() << false << int(akChat) << -1 << kOther << 1 << false;
        // From kPlayer, who sits in slot 2, a chat is answered although its Gid names player 3:
        // the known address counts, not the named player.
        QTest::newRow("a fellow player's chat in another's name")
            << kHost << kHost << false << int(akChat) << 3 << kPlayer << 1 << true;
        // ACK -1 marks a telegram sent once; the rows with it expect no answer, whoever sends it.
        QTest::newRow("a chat line to this address alone, from anybody")
            << QString() << QString() << false << int(akChat) << -1 << kOther << -1 << false;
        QTest::newRow("host, a stranger's entry")
            << kHost << QString() << true << int(akEntry) << 2 << kOther << 1 << false;
        // Kind 131 is no known Aktion: from a stranger to a host it goes unanswered, but the
        // client's own host gets an answer in the next row.
        QTest::newRow("host, a kind nobody knows from a stranger")
            << kHost << QString() << true << 131 << -1 << kOther << 1 << false;
        QTest::newRow("client, a kind nobody knows from the host")
            << kHost << kHost << false << 131 << -1 << kHost << 1 << true;
        QTest::newRow("a single datagram is never answered")
            << kHost << kHost << false << int(akServerLogoff) << -1 << kHost << -1 << false;
    }
    void acknowledged()
    {
        QFETCH(QString, slotOne);
        QFETCH(QString, loginTarget);
        QFETCH(bool, selfHost);
        QFETCH(int, aktion);
        QFETCH(int, gid);
        QFETCH(QString, from);
        QFETCH(int, ack);
        QFETCH(bool, answered);
        TKnownSenders known;
        known.SlotAddress[1] = slotOne;
        // Slot 2 is fixed to kPlayer in every row, so a known fellow player exists beside whatever
        // slot 1 holds.
        known.SlotAddress[2] = kPlayer;
        known.LoginTarget = loginTarget;
        known.SelfHost = selfHost;
        TTelegram t;
        t.Aktion = aktion;
        t.Gid = gid;
        t.ACK = ack;
        // JudgeSender classifies the sender from its address and the remembered slots, and
        // AcknowledgeTelegram combines that verdict with the telegram's kind, Gid and ACK.
        QCOMPARE(AcknowledgeTelegram(t, JudgeSender(t, from, known)), answered);
    }
};

QTEST_APPLESS_MAIN(TstLeaving)
#include "tst_leaving.moc"

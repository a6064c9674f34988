// The colours of a found digit on every machine of a LAN game: the host and
// two clients, played in one process one after the other. The host judges an
// entry with its listener on and nothing on the wire; what it queues for
// itself comes back through its receiver, what it queues for each client is
// kept and then handed to this process playing that client. Each machine's
// animation then runs to its rest, and the found cell must show the same on
// every machine that is told of it: the digit on a tile in the finder's
// colour, as that machine colours the finder.
#include "GameSupport.h"
#include "board/UFeld.h"
#include "solver/UBingo.h"

#include <map>

namespace {
const QString kHostAddress = QStringLiteral("127.0.0.1");
constexpr int kPlayers = 3;

QString slotAddress(int p)
{
    return QStringLiteral("127.0.0.%1").arg(p);
}

// What a machine shows in one cell once its animation has come to rest.
struct TCellLook {
    bool ShowsMarks = true;
    QString Digit;
    TBoardImage::TKind Background = TBoardImage::TKind::None;
    int32_t Colour = 0;
    QString Describe() const
    {
        if (ShowsMarks)
            return QStringLiteral("marks");
        const QString under = Background == TBoardImage::TKind::Tile ? QStringLiteral("tile %1").arg(Colour, 6, 16)
                                                                     : QStringLiteral("plain");
        return QStringLiteral("%1 on %2").arg(Digit, under);
    }
};

TCellLook lookOf(const QPoint &c)
{
    const TCellView &cv = Form1->Cells[c.x()][c.y()];
    TCellLook l;
    l.ShowsMarks = cv.ShowMarks != 0;
    l.Digit = cv.DigitLabel.Caption();
    l.Background = cv.Background.Kind();
    l.Colour = cv.Background.Colour();
    return l;
}

// The animation until every highlight and blink has run out.
void animateToRest()
{
    for (int tick = 0; tick < 12; ++tick)
        Form1->BlinkenTimer();
}
} // namespace

class TstFoundColours : public TGameTest {
    Q_OBJECT

    // What the host queued for each client, in order.
    std::map<int, std::vector<TTelegram>> forClient;
    int tan = 0;

    // Delivers every queue: the host's own telegrams back to itself, the
    // clients' kept; each acknowledged as its receiver would.
    void deliverQueues()
    {
        for (bool more = true; more;) {
            more = false;
            for (int p = 1; p <= 8; ++p) {
                if (NETZ->QueuedCount(p) == 0)
                    continue;
                more = true;
                const TPlayerRecord &r = Form1->Players[p];
                const TTelegram head = r.SendQueue[r.QueueRead];
                if (p == 1)
                    NETZ->UDPEmpfUDPRead(EncodeTelegram(head), kHostAddress);
                else
                    forClient[p].push_back(head);
                NETZ->UDPEmpfUDPRead(EncodeAcknowledgement(head), r.Address);
            }
        }
    }

    // The host's game of three on a puzzle with five cells to find, started
    // on the local path; then the listener goes on for the round itself.
    void hostTheRound(bool bingo, bool ownBoards)
    {
        SetGameOptions(1, true, ownBoards);
        if (bingo) {
            SetBingoKind(2);
            SetBingoFill(1);
            FormGO->SetGameType(4);
        }
        BecomeHostOf(kPlayers, false);
        Form1->HostsNetworkGame = true;
        Form1->LoadPuzzleString(PuzzleWithOpenCells(5));
        Form1->SymbolSet = QStringLiteral("123456789");
        OpenHostedGame(kPlayers);
        NETZ->StartTimer->stop();
        while (!Form1->GameRunning && NETZ->StartTimer->Tag > 0)
            NETZ->StartTimerTimer();
        QVERIFY(Form1->GameRunning);
        NETZ->OutgoingFilter = [](const QByteArray &, const QString &) { return false; };
        QVERIFY(NETZ->SetListenerActive(true));
        for (int p = 1; p <= 8; ++p)
            NETZ->PurgeQueue(p);
        forClient.clear();
    }

    // The host offers the cell alone, as its draw would.
    void offerField(const QPoint &c)
    {
        TBingoList &list = FormBingo->BingoList;
        for (int i = 0; i < kBingoSlots; ++i)
            list.Entries[i] = BingoEntry{};
        const int d = SolutionDigit(c.x(), c.y());
        list.Entries[0] = BingoEntry{c.x(), c.y(), d, BingoKindOffered};
        list.EntryCount = 1;
        list.OfferValues = QString::number(d);
        NETZ->SendBingo();
        deliverQueues();
    }

    // Player p enters the right digit: the host's own through its input,
    // another player's as its telegram arrives.
    void enter(int p, const QPoint &c, int d)
    {
        if (p == 1) {
            NETZ->EnterNumber(c.x(), c.y(), d);
        } else {
            TTelegram t = cellTelegramOf(akEntry, c, d, p);
            t.ACK = 1;
            t.Loop = 1;
            t.TAN = ++tan;
            NETZ->UDPEmpfUDPRead(EncodeTelegram(t), slotAddress(p));
        }
        deliverQueues();
    }

    // This process becomes client c of the same table, its board as the
    // start left it, and is handed what the host queued for it.
    void playClient(int c)
    {
        NETZ->ResetBoardCells();
        ClearBingoList();
        Form1->HostsNetworkGame = false;
        NETZ->MyPlayerNo = c;
        DistributePlayerColours();
        Form1->GameRunning = true;
        NETZ->ForgetAllPeers();
        for (const TTelegram &t : forClient[c])
            NETZ->UDPEmpfUDPRead(EncodeTelegram(t), kHostAddress);
    }

private slots:
    void initTestCase()
    {
        SetUpGameTest();
        Form1->show();
    }
    void cleanupTestCase() { TearDownGameTest(); }
    void init()
    {
        ResetGameTest();
        FormOpt->SetFoundColored(1);
    }
    void cleanup()
    {
        SetBingoFill(1);
        CheckGameTest();
    }

    void everyMachineTheSameColours_data()
    {
        QTest::addColumn<bool>("bingo");
        QTest::addColumn<bool>("ownBoards");
        QTest::addColumn<int>("finder");
        QTest::addColumn<bool>("wrongFirst");
        for (bool bingo : {false, true})
            for (bool own : {false, true})
                for (int finder : {1, 2})
                    for (bool wrongFirst : {false, true})
                        QTest::addRow("%s, %s, found by %s%s", bingo ? "Bingo" : "plain",
                                      own ? "own boards" : "shared board", finder == 1 ? "the host" : "a client",
                                      wrongFirst ? " after a wrong try" : "")
                            << bingo << own << finder << wrongFirst;
    }
    void everyMachineTheSameColours()
    {
        QFETCH(bool, bingo);
        QFETCH(bool, ownBoards);
        QFETCH(int, finder);
        QFETCH(bool, wrongFirst);
        const QPoint cell = OpenCell(1);
        const QString digit = QString::number(SolutionDigit(cell.x(), cell.y()));
        hostTheRound(bingo, ownBoards);
        if (bingo)
            offerField(cell);
        // Another player tried the cell first, with a wrong digit: the
        // others see it blink.
        if (wrongFirst)
            enter(3, cell, WrongDigit(cell.x(), cell.y()));
        enter(finder, cell, SolutionDigit(cell.x(), cell.y()));
        QCOMPARE(Form1->Players[finder].Found, 1);

        std::map<int, TCellLook> seen;
        std::map<int, int32_t> finderColour;
        animateToRest();
        seen[1] = lookOf(cell);
        finderColour[1] = Form1->Players[finder].Color;
        for (int c = 2; c <= kPlayers; ++c) {
            playClient(c);
            animateToRest();
            seen[c] = lookOf(cell);
            finderColour[c] = Form1->Players[finder].Color;
        }

        for (int m = 1; m <= kPlayers; ++m) {
            // On own boards only the finder is told of his find.
            const bool told = !ownBoards || m == finder;
            TCellLook expected;
            if (told) {
                expected.ShowsMarks = false;
                expected.Digit = digit;
                expected.Background = TBoardImage::TKind::Tile;
                expected.Colour = finderColour[m];
            }
            QVERIFY2(seen[m].Describe() == expected.Describe(),
                     qPrintable(QStringLiteral("machine %1 shows %2, expected %3")
                                    .arg(m)
                                    .arg(seen[m].Describe(), expected.Describe())));
        }
    }
};

QTEST_MAIN(TstFoundColours)
#include "tst_foundcolours.moc"

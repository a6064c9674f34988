// The game-search list under load: offers from ever new sources keep only
// the newest rows, known hosts are never pushed out, look-ups go by address,
// a long known-server file loads with its duplicates merged, and a save that
// cannot be written whole leaves the old file as it was and says so.
#include "board/UQuadrivo.h"
#include "common/Fixture.h"
#include "common/TestFiles.h"
#include "net/UNETZ.h"
#include "net/USucheSpiele.h"
#include "screens/UOptionen.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
QString address(int i)
{
    return QStringLiteral("10.%1.%2.%3").arg(i / 62500 % 250 + 1).arg(i / 250 % 250).arg(i % 250 + 1);
}

// One "address:Host i" line with CRLF for each i from `from` up to from+count-1; serverFile(1, 2)
// is just the line for index 2.
QByteArray serverFile(int count, int from = 0)
{
    QByteArray out;
    for (int i = from; i < from + count; ++i)
        out += address(i).toLatin1() + ":Host " + QByteArray::number(i) + "\r\n";
    return out;
}
} // namespace

class TstServerList : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;
    // Points at the program's global search window, taken once in initTestCase and used by every
    // test.
    TFormSucheSpiele *w = nullptr;

    void writeFile(const QByteArray &bytes) { QVERIFY(writeFileBytes(TFormSucheSpiele::ServerFileName(), bytes)); }
    QByteArray serverFileBytes() { return fileBytes(TFormSucheSpiele::ServerFileName()); }
    // Every offer has the same level, mode, count and status; only the name and the source address
    // change, so a row is told apart by its address.
    void offer(const QString &from, const QString &name = QStringLiteral("Gast"))
    {
        w->AddOrUpdateServerItem(name, QStringLiteral("leicht (1-9)"), QStringLiteral("Normal"), QStringLiteral("3"),
                                 QStringLiteral("wartet"), from);
    }
    // The address column of every row, top to bottom; with offers only, that is oldest to newest.
    QStringList addresses()
    {
        QStringList out;
        for (int i = 0; i < w->RowCount(); ++i)
            out << w->RowTexts(i).at(scAddress);
        return out;
    }

    // Points the data folder at another place for one test.
    void useDataDir(const QString &dir)
    {
        // ReloadSudokuEnv is called after the variable is set, so ServerFileName() and the saves
        // use the new folder from then on.
        qputenv("SUDOKU_DATA_DIR", QFile::encodeName(dir));
        ReloadSudokuEnv();
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        RegWriteInteger("Disclaimer", 1);
        fx->CreateWindows();
        fx->RunStartupTo(160);
        w = FormSucheSpiele;
        FormStart->hide();
    }
    void cleanupTestCase() { fx.reset(); }

    void init()
    {
        fx->BeginTest();
        // Each test starts with the default data folder, no server file and the home-network tab
        // selected, which clears the list.
        useDataDir(fx->Dir() + QStringLiteral("/data"));
        QFile::remove(TFormSucheSpiele::ServerFileName());
        w->hide();
        w->Tab_HeimNWClick(w->Tab_HeimNW);
    }
    // Puts the data folder back after saveOnAFullDiskKeepsTheOldFile moved it onto the small file
    // system.
    void cleanup() { useDataDir(fx->Dir() + QStringLiteral("/data")); }

    // ---- bounded list -------------------------------------------------------------------

    void offersKeepTheNewestRows()
    {
        // Four times the limit plus three sources: every earlier offer must be pushed out, so only
        // the last kMaxOfferRows addresses remain, in order of arrival.
        const int sources = TFormSucheSpiele::kMaxOfferRows * 4 + 3;
        for (int i = 0; i < sources; ++i)
            offer(address(i));
        QCOMPARE(w->RowCount(), TFormSucheSpiele::kMaxOfferRows);
        QStringList newest;
        for (int i = sources - TFormSucheSpiele::kMaxOfferRows; i < sources; ++i)
            newest << address(i);
        QCOMPARE(addresses(), newest);
        // Every row kept is found by its address, the ones pushed out are not.
        QCOMPARE(w->FindServerItem(address(sources - 1)), TFormSucheSpiele::kMaxOfferRows - 1);
        QCOMPARE(w->FindServerItem(newest.first()), 0);
        QCOMPARE(w->FindServerItem(address(0)), -1);
    }

    void anOfferAgainUpdatesItsRowAndKeepsIt()
    {
        const int limit = TFormSucheSpiele::kMaxOfferRows;
        for (int i = 0; i < limit; ++i)
            offer(address(i));
        // The oldest answers again: the same row, now the newest.
        offer(address(0), QStringLiteral("Wieder da"));
        // The repeated source updates its row rather than adding one, so the count stays at the
        // limit.
        QCOMPARE(w->RowCount(), limit);
        // The row keeps its place at the top and only its name changes.
        QCOMPARE(w->RowTexts(0).at(scName), QString("Wieder da"));
        // The next new source now pushes out address(1): the repeated offer made address(0) the
        // newest, even though it still sits on row 0.
        offer(address(limit));
        QCOMPARE(w->RowCount(), limit);
        QCOMPARE(w->FindServerItem(address(0)), 0);
        QCOMPARE(w->FindServerItem(address(1)), -1);
    }

    void offersThroughTheWireAreBoundedToo()
    {
        // The listener is restarted on a free loopback port, and the filter returns false for
        // every outgoing datagram so no answers go out.
        NETZ->SetListenerActive(false);
        NETZ->BindAddress = QStringLiteral("127.0.0.1");
        NETZ->Port = FreeLoopbackPort();
        QVERIFY(NETZ->Port > 0);
        NETZ->OutgoingFilter = [](const QByteArray &, const QString &) { return false; };
        QVERIFY(NETZ->SetListenerActive(true));
        // Builds a genuine options telegram from the window and turns it into a game offer with
        // ACK -1 and its name as text.
        NETZ->Tel = TTelegram();
        NETZ->EncodeOptions();
        TTelegram t = NETZ->Tel;
        t.Aktion = akGameOffer;
        t.ACK = -1;
        t.Loop = 1;
        t.Data = 1;
        t.SetText(QStringLiteral("Fälscher"));
        const QByteArray bytes = EncodeTelegram(t);
        const int sources = TFormSucheSpiele::kMaxOfferRows + 100;
        for (int i = 0; i < sources; ++i)
            NETZ->UDPEmpfUDPRead(bytes, QStringLiteral("127.2.%1.%2").arg(i / 250).arg(i % 250 + 1));
        NETZ->SetListenerActive(false);
        NETZ->OutgoingFilter = nullptr;
        QCOMPARE(w->RowCount(), TFormSucheSpiele::kMaxOfferRows);
        // The last row holds the last source, (sources-1)/250 and (sources-1)%250+1.
        QCOMPARE(w->RowTexts(w->RowCount() - 1).at(scAddress),
                 QString("127.2.%1.%2").arg((sources - 1) / 250).arg((sources - 1) % 250 + 1));
        QCOMPARE(w->RowTexts(0).at(scName), QString("Fälscher"));
    }

    void knownHostsAreNeverPushedOut()
    {
        w->Tab_HeimNWClick(w->Tab_Intranet);
        const int known = 300;
        writeFile(serverFile(known));
        // bt_serverClick loads the known-server file, giving one row per line, in file order.
        w->bt_serverClick();
        QCOMPARE(w->RowCount(), known);
        const QByteArray before = serverFileBytes();
        const int forged = TFormSucheSpiele::kMaxOfferRows * 2;
        for (int i = 0; i < forged; ++i)
            offer(address(100000 + i));
        // The limit applies to offer rows only: 300 known rows plus kMaxOfferRows offers, the
        // other forged offers pushed out.
        QCOMPARE(w->RowCount(), known + TFormSucheSpiele::kMaxOfferRows);
        // Offers only ever push out offer rows, so every known host keeps its index from the file.
        for (int i = 0; i < known; ++i)
            QCOMPARE(w->FindServerItem(address(i)), i);
        // No offer for a new address saves anything.
        QCOMPARE(serverFileBytes(), before);
    }

    void deletedRowsAreForgotten()
    {
        w->Tab_HeimNWClick(w->Tab_Intranet);
        writeFile(serverFile(3));
        w->bt_serverClick();
        w->Games->setCurrentItem(w->Games->topLevelItem(1));
        // Deleting row 1 moves the row below it up, so address(2) is found at index 1.
        w->Delete1Click();
        QCOMPARE(w->FindServerItem(address(1)), -1);
        QCOMPARE(w->FindServerItem(address(2)), 1);
        // Added again it is a row of its own once more, at the end.
        w->NewServerEdit->setText(address(1));
        // The add may send to the new server; the filter keeps anything from going out, and is
        // cleared right after.
        NETZ->OutgoingFilter = [](const QByteArray &, const QString &) { return false; };
        w->bt_addClick();
        NETZ->OutgoingFilter = nullptr;
        QCOMPARE(w->FindServerItem(address(1)), 2);
        // After the add the file holds the two remaining hosts in row order and then the added
        // address with status "unbekannt".
        QCOMPARE(serverFileBytes(), serverFile(1) + serverFile(1, 2) + address(1).toLatin1() + ":unbekannt\r\n");
        // Clearing the list forgets all.
        w->Tab_HeimNWClick(w->Tab_HeimNW);
        QCOMPARE(w->FindServerItem(address(0)), -1);
    }

    void windowWithRowsGoesAwayCleanly()
    {
        // The list's last removals come after the window's own fields are gone.
        auto *other = new TFormSucheSpiele;
        for (int i = 0; i < 20; ++i)
            other->AddOrUpdateServerItem(QStringLiteral("Gast"), QString(), QString(), QString(),
                                         QStringLiteral("wartet"), address(i));
        QCOMPARE(other->RowCount(), 20);
        delete other;
        // Deleting another instance leaves the global FormSucheSpiele pointing at w.
        QCOMPARE(FormSucheSpiele, w);
    }

    // ---- a long file --------------------------------------------------------------------

    void longFileLoadsWithDuplicatesMerged()
    {
        w->Tab_HeimNWClick(w->Tab_Intranet);
        const int count = 16000;
        // Every address twice, the second time with a new name: one row each,
        // the later name.
        QByteArray text = serverFile(count);
        for (int i = 0; i < count; i += 1000)
            text += address(i).toLatin1() + ":Neuer Name\r\n";
        writeFile(text);
        w->bt_serverClick();
        // The duplicates add no rows: 16000 lines of distinct addresses give 16000 rows.
        QCOMPARE(w->RowCount(), count);
        QCOMPARE(w->RowTexts(0).at(scName), QString("Neuer Name"));
        // Row 0 was named twice and shows the later name; row 1 never was and keeps its own.
        QCOMPARE(w->RowTexts(1).at(scName), QString("Host 1"));
        QCOMPARE(w->RowTexts(count - 1).at(scAddress), address(count - 1));
        QCOMPARE(w->RowTexts(count - 1).at(scStatus), QString("unbekannt"));
        // Index 12345 is found at row 12345: the merged duplicates did not shift any row.
        QCOMPARE(w->FindServerItem(address(12345)), 12345);
        // Loading saves nothing.
        QCOMPARE(serverFileBytes(), text);
    }

    // ---- a save that cannot be written whole ---------------------------------------------

    void saveBeyondTheFileSizeLimitKeepsTheOldFile()
    {
        w->Tab_HeimNWClick(w->Tab_Intranet);
        const QByteArray old = serverFile(2);
        writeFile(old);
        w->bt_serverClick();
        // 200 offers from new addresses, which save nothing but become part of the next save.
        for (int i = 10; i < 210; ++i)
            offer(address(i));
        // Writing past the limit fails with EFBIG instead of a signal.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // A save of 2 known hosts and 200 offer lines of about 16 bytes each is over 3000 bytes,
        // more than this 2048-byte limit allows.
        small.rlim_cur = 2048;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // A known host answering asks for a save.
        offer(address(0), QStringLiteral("Anna"));
        // The limit and the old SIGXFSZ handler are restored before anything is checked, so a
        // failed check cannot leave them behind.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        // The failed save left the old two-line file as it was.
        QCOMPARE(serverFileBytes(), old);
        // Exactly one dialog is shown for the failed save, and it is of error type.
        QCOMPARE(fx->Dialogs.Shown.size(), size_t(1));
        QVERIFY(fx->Dialogs.Texts().at(0).startsWith("Die Serverliste konnte nicht gespeichert werden.\n"));
        QCOMPARE(fx->Dialogs.Shown.at(0).Type, TMsgDlgType::Error);
        // Nothing is left beside it.
        QCOMPARE(QDir(ProgramDir()).entryList({"sudoku.server*"}, QDir::Files | QDir::Hidden),
                 QStringList{"sudoku.server"});
    }

    void saveOnAFullDiskKeepsTheOldFile()
    {
        // Mounting needs root; without it the test is skipped instead of failing.
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        const QString dir = fx->Dir() + QStringLiteral("/klein");
        QVERIFY(QDir().mkpath(dir));
        // A 16k tmpfs gives a disk that is easy to fill; if it cannot be mounted the test is
        // skipped.
        if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=16k") != 0)
            QSKIP("no small file system to be had here");
        // The destructor detaches the mount whenever the test leaves this scope, including through
        // a failed check.
        struct TUnmount {
            QByteArray Path;
            ~TUnmount() { ::umount2(Path.constData(), MNT_DETACH); }
        } unmount{QFile::encodeName(dir)};
        // The data folder, and with it the server file, now lies on the small file system.
        useDataDir(dir);

        w->Tab_HeimNWClick(w->Tab_Intranet);
        const QByteArray old = serverFile(2);
        writeFile(old);
        // The disk is full.
        {
            QFile filler(dir + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(1024, 'x');
            // Writes 1 KiB blocks until a write comes out short or a flush fails, which leaves the
            // file system full.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        w->bt_serverClick();
        for (int i = 10; i < 210; ++i)
            offer(address(i));
        // The known host answering with a new name asks for a save, and the full disk makes it
        // fail.
        offer(address(0), QStringLiteral("Anna"));

        QCOMPARE(serverFileBytes(), old);
        QCOMPARE(fx->Dialogs.Shown.size(), size_t(1));
        QVERIFY(fx->Dialogs.Texts().at(0).startsWith("Die Serverliste konnte nicht gespeichert werden.\n"));
        // Only the filler and the old file are on the small disk: the failed save left nothing
        // beside them.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "sudoku.server"}));

        // With room again the same save goes through.
        QFile::remove(dir + QStringLiteral("/filler"));
        fx->Dialogs.Shown.clear();
        offer(address(1), QStringLiteral("Bert"));
        QVERIFY(fx->Dialogs.Shown.empty());
        QVERIFY(
            serverFileBytes().startsWith(address(0).toLatin1() + ":Anna\r\n" + address(1).toLatin1() + ":Bert\r\n"));
        // 2 known lines plus the 200 offers: the save writes the offer rows too, with the two
        // known hosts first.
        QCOMPARE(serverFileBytes().count("\r\n"), 2 + 200);
        // Going back to the home-network tab clears the list before the mount is detached.
        w->Tab_HeimNWClick(w->Tab_HeimNW);
    }
};

QTEST_MAIN(TstServerList)
#include "tst_serverlist.moc"

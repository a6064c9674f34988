// Start-up, shut-down, the single-instance lock, the keypad translation, the
// help cursor and the routes of a new game's puzzle.
#include "board/ULog.h"
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/UQuadrivo_Builtin.h"
#include "board/Usounds.h"
#include "codes/UQuadrivo_Codes.h"
#include "common/Fixture.h"
#include "competitions/UChallenge.h"
#include "competitions/Ughost.h"
#include "net/UNETZ.h"
#include "net/UWebForm.h"
#include "screens/UDisclaimer.h"
#include "screens/UGameOptionen.h"
#include "screens/UOptionen.h"
#include "screens/UStart.h"
#include "screens/UVorgabe.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The value names of the start-up read, in order, with the type each is
// stored with.
struct TSetting {
    // Name is matched against the stored keys regardless of case. IsString tells whether the raw
    // value must start with "sz:" rather than "dword:".
    const char *Name;
    bool IsString;
};
// Every value that the start-up must write when it finds an empty store.
// freshStoreGetsEveryDefaultWritten checks that each one is present, non-empty and stored with its
// type prefix.
const TSetting kStartupSettings[] = {
    {"Nickname", true},        {"ImportPath", true},     {"BingoFest", false},      {"AnzBingo", false},
    {"BingoModus", false},     {"foundcolored", false},  {"Import", false},         {"Spielart", false},
    {"level", false},          {"bewertung", false},     {"AnzMerker", false},      {"BonusMerker", false},
    {"Rotation", false},       {"Mixen", false},         {"Durchspielen", false},   {"Sound", false},
    {"alltastatur", false},    {"eigenesfeld", false},   {"FontSizeMerker", false}, {"FontSizeZahlen", false},
    {"Window1Top", false},     {"Window1Left", false},   {"Window1Height", false},  {"Window1Width", false},
    {"TrennBlock", false},     {"TrennZelle", false},    {"MenueColor", false},     {"FeldColor", false},
    {"TrennColor1", false},    {"TrennColor2", false},   {"Merker1Color", false},   {"Merker2Color", false},
    {"inetmerken", false},     {"player", false},        {"iNetUser", true},        {"iNetPW", true},
    {"TurnierEndeArt", false}, {"BingoArt", false},      {"Disclaimer", false},     {"ColSp1", false},
    {"ColSp8", false},         {"DuellSpieler1", false}, {"DuellSpieler2", false},  {"Port", true},
};

// RegFlush runs first so that pending writes reach the file. The INI file is then read raw, so the
// type prefix can be seen as it is stored. Returns an empty string when no key matches, and the
// caller treats that as a failure.
QString stored(const QString &name)
{
    RegFlush();
    QSettings raw(SettingsFilePath(), QSettings::IniFormat);
    for (const QString &k : raw.childKeys())
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return raw.value(k).toString();
    return QString();
}
} // namespace

// Each test starts its own program with FreshStart; FreshStart(false) begins without a settings
// file. RunStartupTo(n) drives the start-up, whose step is kept in SplashTimer->Tag. For example,
// a first run stops at step 150 on the terms window, and after the terms are accepted,
// RunStartupTo(160) ends at step 153.
class TstMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

private slots:
    void initTestCase() { fx = std::make_unique<TTestFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->BeginTest(); }

    void everyWindowExistsAfterCreation()
    {
        // Right after creation the splash timer runs at 10 ms. The send timer is precise but not
        // yet started; it runs only once the start-up has finished, as
        // freshStoreGetsEveryDefaultWritten checks.
        fx->FreshStart(true);
        QVERIFY(Form1 && NETZ && Trace && Vorgabe && Disclaimer && FormOpt && FormGO && FormMeld && FormStart);
        QCOMPARE(Form1->SplashTimer->interval(), 10);
        QVERIFY(Form1->SplashTimer->isActive());
        QCOMPARE(NETZ->SendTimer->timerType(), Qt::PreciseTimer);
        QVERIFY(!NETZ->SendTimer->isActive());
        // Every timer of the windows keeps its interval, the search's time-out too.
        QCOMPARE(FormStart->Warte->timerType(), Qt::PreciseTimer);
        // Every TTimer in every top-level window must be a PreciseTimer. The failure text names
        // the window that holds the offending timer.
        for (QWidget *w : QApplication::topLevelWidgets())
            for (TTimer *t : w->findChildren<TTimer *>())
                QVERIFY2(t->timerType() == Qt::PreciseTimer, qPrintable(w->objectName() + w->windowTitle()));
    }

    void splashIsShownFirst()
    {
        // The first show presents the 600×220 splash with the logo and without the tool panel, and
        // it clears FirstShow.
        fx->FreshStart(true);
        Form1->show();
        QCOMPARE(Form1->size(), QSize(600, 220));
        QVERIFY(Form1->LogoPic->isVisible());
        QCOMPARE(Form1->LogoPic->accessibleName(), QString("Quadrivo"));
        QVERIFY(!Form1->ToolPanel->isVisible());
        QVERIFY(!Form1->FirstShow);
        Form1->hide();
    }

    void freshStoreGetsEveryDefaultWritten()
    {
        fx->FreshStart(false);
        QVERIFY(!QFile::exists(SettingsFilePath()));
        // With no "Disclaimer" value stored, the start-up stops at step 150 and the splash timer
        // is stopped.
        fx->RunStartupTo(150);
        // With no "Disclaimer" stored the terms window holds the start-up.
        QVERIFY(!Form1->SplashTimer->isActive());
        QVERIFY(Disclaimer->isVisible());
        QCOMPARE(Form1->SplashTimer->Tag, 150);
        for (const TSetting &s : kStartupSettings) {
            const QString v = stored(s.Name);
            QVERIFY2(!v.isEmpty(), s.Name);
            QVERIFY2(v.startsWith(s.IsString ? "sz:" : "dword:"), s.Name);
        }
        QCOMPARE(RegReadInteger("Window1Width", 0), 1020);
        QCOMPARE(RegReadInteger("Window1Height", 0), 725);
        QCOMPARE(RegReadInteger("MenueColor", 0), 0x005EBB);
        QCOMPARE(RegReadInteger("level", 9), 0);
        QCOMPARE(RegReadString("Port", "x"), QString("2401"));
        QCOMPARE(RegReadInteger("Disclaimer", 9), 0);
        QCOMPARE(RegReadInteger("ColSp2", 0), 0x74A9DE);
        // The options took their values.
        QCOMPARE(FormGO->GetGameType(), 1);
        QCOMPARE(FormGO->GetRating(), 1);
        QVERIFY(FormGO->IsEvaluationImmediate());
        QCOMPARE(FormGO->MaxMerker->Value(), 2);
        QVERIFY(FormOpt->IsSoundOn());
        QCOMPARE(FormOpt->ColourImage(8)->Tag, 0xFF0000);
        // The stored size, as far as the screen holds it.
        QCOMPARE(Form1->size(), QSize(1020, 725).boundedTo(Form1->screen()->availableGeometry().size()));
        QVERIFY(!Form1->LogoPic->isVisibleTo(Form1));
        QVERIFY(Form1->ToolPanel->isVisibleTo(Form1));

        // Accepting the terms stores it and lets the start-up go on.
        Disclaimer->CheckBox1->click();
        QVERIFY(Disclaimer->BitBtn1->isEnabled());
        Disclaimer->acceptClick();
        QCOMPARE(RegReadInteger("Disclaimer", 0), 1);
        QVERIFY(Form1->SplashTimer->isActive());
        // Asked to run to 160, the start-up stops at its last step, 153. The start screen is then
        // up, the clock, blink and penalty timers are running, and the send timer has started.
        fx->RunStartupTo(160);
        QCOMPARE(Form1->SplashTimer->Tag, 153);
        QVERIFY(!Form1->SplashTimer->isActive());
        QVERIFY(FormStart->isVisible());
        QVERIFY(Form1->SinglePlayerGame);
        QVERIFY(Form1->MsgTimer->isActive() && Form1->Blinken->isActive() && Form1->WartezeitTimer->isActive());
        QVERIFY(NETZ->SendTimer->isActive());
        QCOMPARE(Form1->CountsPerTenth, qint64(100000000));
        QCOMPARE(Form1->Label1->text(), QString("v03.00-04"));
        Form1->hide();
        FormStart->hide();
    }

    void storedValuesAreApplied()
    {
        fx->FreshStart(true);
        // These values are written before the start-up reads them, so they must win over the
        // defaults. Port is stored as the string "2999" and ends up as the number in NETZ->Port.
        RegWriteInteger("Spielart", 3);
        RegWriteInteger("AnzMerker", 7);
        RegWriteInteger("Window1Width", 760);
        RegWriteInteger("Sound", 0);
        RegWriteString("Port", "2999");
        fx->RunStartupTo(160);
        QCOMPARE(FormGO->GetGameType(), 3);
        QCOMPARE(FormGO->MaxMerker->Value(), 7);
        QCOMPARE(Form1->width(), 760);
        QVERIFY(!FormOpt->IsSoundOn());
        QCOMPARE(NETZ->Port, 2999);
        Form1->hide();
        FormStart->hide();
    }

    void sharedLevelValueOutOfRange_data()
    {
        QTest::addColumn<int>("storedLevel");
        QTest::addColumn<int>("gameLevel");
        QTest::addColumn<int>("webLevel");
        QTest::addColumn<int>("storedAfter");
        // "level" is shared by the game and the internet form, and each accepts a different range.
        // A stored 4 yields game level 0 and web level 1, and 0 is stored back. A stored 0 keeps
        // game level 0 but gives web level 1. A stored 2 fits both ranges and is kept. A negative
        // value acts like 4.
        QTest::newRow("internet wrote 4") << 4 << 0 << 1 << 0;
        QTest::newRow("game wrote 0") << 0 << 0 << 1 << 0;
        QTest::newRow("both ranges") << 2 << 2 << 2 << 2;
        QTest::newRow("negative") << -3 << 0 << 1 << 0;
    }
    void sharedLevelValueOutOfRange()
    {
        QFETCH(int, storedLevel);
        QFETCH(int, gameLevel);
        QFETCH(int, webLevel);
        QFETCH(int, storedAfter);
        fx->FreshStart(true);
        RegWriteInteger("level", storedLevel);
        fx->RunStartupTo(160);
        QCOMPARE(FormGO->GetLevel(), gameLevel);
        // The level that was settled on must still offer built-in puzzles.
        QVERIFY(Form1->BuiltinPuzzleCount() > 0);
        QCOMPARE(WEBForm->LevelM->Tag, webLevel);
        QCOMPARE(RegReadInteger("level", 99), storedAfter);
        Form1->hide();
        FormStart->hide();
    }

    void secondInstanceIsRefused()
    {
        fx->FreshStart(true);
        RegWriteInteger("Window1Width", 777);
        // Holding the lock from a QLockFile in this process makes the start-up see another
        // instance. It stops at step 45 with SecondInstance set and shows exactly one message.
        QLockFile other(InstanceLockPath());
        QVERIFY(other.tryLock(0));
        fx->RunStartupTo(60);
        QVERIFY(Form1->SecondInstance);
        QVERIFY(!Form1->SplashTimer->isActive());
        QCOMPARE(Form1->SplashTimer->Tag, 45);
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Das Programm wurde schon gestartet!"});
        // Ending stores nothing: the geometry of the first instance stays.
        Form1->close();
        QCOMPARE(RegReadInteger("Window1Width", 0), 777);
        other.unlock();
    }

    void staleLockIsTakenOver()
    {
        fx->FreshStart(true);
        // A lock file left by a process that has ended.
        QProcess p;
        // The process ID of /bin/true after it has exited, written into the lock file in the pid,
        // name and host lines a lock file holds, makes a lock whose owner is gone. The start-up
        // takes it over and runs on.
        p.start("/bin/true");
        QVERIFY(p.waitForStarted());
        const qint64 deadPid = p.processId();
        QVERIFY(p.waitForFinished());
        QFile f(InstanceLockPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(deadPid) + "\nsudoku\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();
        fx->RunStartupTo(60);
        QVERIFY(!Form1->SecondInstance);
        QVERIFY(Form1->HoldsInstanceLock());
        QVERIFY(Form1->SplashTimer->isActive());
    }

    void lockPathNamesTheUser()
    {
        // Different user IDs give different lock paths, the default is the current user's ID, and
        // the path lies in the temporary folder.
        QVERIFY(InstanceLockPath(1000) != InstanceLockPath(1001));
        QCOMPARE(InstanceLockPath(), InstanceLockPath(unsigned(getuid())));
        QVERIFY(InstanceLockPath().startsWith(QDir::tempPath()));
    }

    void anotherUsersCopyDoesNotRefuse()
    {
        // Only root can switch a forked child to another user ID, so the test skips for anyone
        // else.
        if (geteuid() != 0)
            QSKIP("needs root to run a copy under another user id");
        // The other user's copy takes its lock in the same temporary folder.
        const QString tmp = QDir::tempPath();
        const QFileDevice::Permissions tmpPerms = QFile(tmp).permissions();
        const QString base = QFileInfo(tmp).path();
        const QFileDevice::Permissions basePerms = QFile(base).permissions();
        // The other user must be able to pass through the parent folder and to create files in the
        // temporary folder. The old permissions are kept so they can be restored below.
        QFile(base).setPermissions(basePerms | QFileDevice::ExeOther);
        QFile(tmp).setPermissions(tmpPerms | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        const unsigned otherUid = 65534;
        int ready[2], release[2];
        // ready carries the child's result of taking its lock. The child then holds that lock
        // until it reads a byte from release, so both locks exist while the program starts.
        QVERIFY(pipe(ready) == 0 && pipe(release) == 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child drops to the other user's group and user IDs and leaves through _exit. _exit
        // skips the test process's exit handlers and destructors, and code 2 means the IDs could
        // not be changed.
        if (child == 0) {
            char c = 0;
            if (setgid(otherUid) != 0 || setuid(otherUid) != 0)
                _exit(2);
            QLockFile lock(InstanceLockPath(otherUid));
            c = lock.tryLock(0) ? '1' : '0';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
            lock.unlock();
            _exit(0);
        }
        char held = 0;
        QCOMPARE(read(ready[0], &held, 1), ssize_t(1));
        QCOMPARE(held, '1');
        fx->FreshStart(true);
        fx->RunStartupTo(60);
        // The results are read first, and the child is released and the permissions restored
        // before any check. The checks return as soon as one fails, and they must not leave the
        // folder open or the child waiting.
        const bool second = Form1->SecondInstance;
        const bool holds = Form1->HoldsInstanceLock();
        char c = 'x';
        (void)!write(release[1], &c, 1);
        int status = 0;
        waitpid(child, &status, 0);
        for (int fd : {ready[0], ready[1], release[0], release[1]})
            close(fd);
        QFile(tmp).setPermissions(tmpPerms);
        QFile(base).setPermissions(basePerms);
        QVERIFY(!second);
        QVERIFY(holds);
        QVERIFY(fx->Dialogs.Texts().isEmpty());
    }

    void closingDuringStartupStoresNoGeometry()
    {
        fx->FreshStart(true);
        RegWriteInteger("Window1Left", 333);
        // Closing at step 30, before the start-up has finished, stores no geometry, so the stored
        // 333 remains despite the move.
        fx->RunStartupTo(30);
        Form1->move(5, 5);
        Form1->close();
        QCOMPARE(RegReadInteger("Window1Left", 0), 333);
    }

    void closeQueryStoresGeometry()
    {
        fx->FreshStart(true);
        fx->RunStartupTo(160);
        // After a full start-up, closing writes the current size to the store.
        Form1->resize(1100, 800);
        Form1->close();
        QCOMPARE(RegReadInteger("Window1Width", 0), 1100);
        QCOMPARE(RegReadInteger("Window1Height", 0), 800);
    }

    void closeButtonAsks()
    {
        fx->FreshStart(true);
        fx->RunStartupTo(160);
        Form1->show();
        // The fixture's dialogs answer with the values in Answers. No keeps the window open after
        // the confirmation question, and Yes closes it.
        fx->Dialogs.Answers = {mrNo};
        Form1->BTC_CloseClick();
        QVERIFY(Form1->isVisible());
        QCOMPARE(fx->Dialogs.Shown.back().Text, QString("Quadrivo beenden?"));
        QVERIFY(fx->Dialogs.Shown.back().Type == TMsgDlgType::Confirmation);
        fx->Dialogs.Answers = {mrYes};
        Form1->BTC_CloseClick();
        QVERIFY(!Form1->isVisible());
        FormStart->hide();
    }

    void decliningTheTermsEndsWithoutStoring()
    {
        fx->FreshStart(false);
        fx->RunStartupTo(150);
        QVERIFY(Disclaimer->isVisible());
        // Closing the terms window by its title bar leaves Disclaimer at 0 and Form1 hidden. A
        // later close of Form1 stores no geometry either.
        Disclaimer->close(); // title bar
        QCOMPARE(RegReadInteger("Disclaimer", 5), 0);
        QVERIFY(!Form1->isVisible());
        const int width = RegReadInteger("Window1Width", 0);
        Form1->close();
        QCOMPARE(RegReadInteger("Window1Width", 0), width);
    }

    void keypadTranslation_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<bool>("numLockHeld");
        QTest::addColumn<int>("result");
        // A navigation key carrying KeypadModifier, with NumLock not held, becomes the digit at
        // the same keypad position: Home is 7, PageUp 9, End 1, Insert 0, and Delete becomes the
        // period. Without the modifier, or with numLockHeld, the key is unchanged, and other keys
        // always pass through.
        QTest::newRow("keypad home is 7") << int(Qt::Key_Home) << true << false << int(Qt::Key_7);
        QTest::newRow("cursor block home stays") << int(Qt::Key_Home) << false << false << int(Qt::Key_Home);
        QTest::newRow("numlock held") << int(Qt::Key_Home) << true << true << int(Qt::Key_Home);
        QTest::newRow("clear is 5") << int(Qt::Key_Clear) << true << false << int(Qt::Key_5);
        QTest::newRow("page up 9") << int(Qt::Key_PageUp) << true << false << int(Qt::Key_9);
        QTest::newRow("page down 3") << int(Qt::Key_PageDown) << true << false << int(Qt::Key_3);
        QTest::newRow("end 1") << int(Qt::Key_End) << true << false << int(Qt::Key_1);
        QTest::newRow("left 4") << int(Qt::Key_Left) << true << false << int(Qt::Key_4);
        QTest::newRow("up 8") << int(Qt::Key_Up) << true << false << int(Qt::Key_8);
        QTest::newRow("right 6") << int(Qt::Key_Right) << true << false << int(Qt::Key_6);
        QTest::newRow("down 2") << int(Qt::Key_Down) << true << false << int(Qt::Key_2);
        QTest::newRow("insert 0") << int(Qt::Key_Insert) << true << false << int(Qt::Key_0);
        QTest::newRow("delete point") << int(Qt::Key_Delete) << true << false << int(Qt::Key_Period);
        QTest::newRow("cursor delete stays") << int(Qt::Key_Delete) << false << false << int(Qt::Key_Delete);
        QTest::newRow("other key") << int(Qt::Key_A) << true << false << int(Qt::Key_A);
        QTest::newRow("digit") << int(Qt::Key_7) << true << false << int(Qt::Key_7);
    }
    void keypadTranslation()
    {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(bool, numLockHeld);
        QFETCH(int, result);
        QCOMPARE(TranslateKeypadKey(key, keypad, numLockHeld), result);
    }

    void keypadEventReachesWidgetTranslated()
    {
        fx->FreshStart(true);
        QLineEdit edit;
        edit.show();
        // A plain QLineEdit, which is none of the program's own controls, still receives "7" for
        // keypad Home. The plain Home that follows inserts nothing and moves the cursor to
        // position 0.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::KeypadModifier, QString());
        QCoreApplication::sendEvent(&edit, &press);
        QCOMPARE(edit.text(), QString("7"));
        QKeyEvent cursorHome(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(&edit, &cursorHome);
        QCOMPARE(edit.text(), QString("7"));
        QCOMPARE(edit.cursorPosition(), 0);
    }

    void controlTagsAndHelpCursor()
    {
        fx->FreshStart(true);
        TLabel label;
        label.Tag = 42;
        TImage image;
        image.Tag = 7;
        TSpinEdit spin;
        spin.Tag = 3;
        TCheckBox check;
        check.Tag = 9;
        TEdit edit;
        // Label, image and spin edit give their Tag. A check box gives -1 even though its Tag is
        // 9. GetControlTagOr returns the fallback for an edit, and a null control gives -1.
        QCOMPARE(GetControlTag(&label), 42);
        QCOMPARE(GetControlTag(&image), 7);
        QCOMPARE(GetControlTag(&spin), 3);
        QCOMPARE(GetControlTag(&check), -1);
        QCOMPARE(GetControlTagOr(&edit, 5), 5);
        QCOMPARE(GetControlTag(nullptr), -1);

        // Ctrl alone sets HelpCursor to -20 and shows the what's-this cursor. Ctrl+Shift sets it
        // back to 0 and shows the arrow.
        SetHelpCursor(&label, Qt::ControlModifier);
        QCOMPARE(Form1->HelpCursor, int16_t(-20));
        QCOMPARE(label.cursor().shape(), Qt::WhatsThisCursor);
        SetHelpCursor(&label, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Form1->HelpCursor, int16_t(0));
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
        // A check box is not among the controls that take the cursor.
        check.setCursor(Qt::IBeamCursor);
        // HelpCursor is still set to -20, but the check box keeps its own cursor.
        SetHelpCursor(&check, Qt::ControlModifier);
        QCOMPARE(Form1->HelpCursor, int16_t(-20));
        QCOMPARE(check.cursor().shape(), Qt::IBeamCursor);
    }

    // Defined after TDerivedLabel, because the test needs that class and it comes after this one.
    void derivedLabelWithOtherNameIsNotALabel();

    void hoverTracking()
    {
        fx->FreshStart(true);
        QPoint pos(10, 10);
        // The cursor position now comes from pos, so the test decides when the pointer moves. The
        // source is set back to nullptr at the end.
        SetCursorPosSource([&pos] { return pos; });
        TLabel cell;
        // A cell tag of 134 gives HoverTag 34, which is 100 taken off, and a mark tag of 56 gives
        // 56. While the pointer stays still, a new control does not replace the tracked tag.
        cell.Tag = 100 + 10 * 3 + 4;
        TLabel mark;
        mark.Tag = 10 * 5 + 6;
        TrackHoveredControl(&cell);
        QCOMPARE(Form1->HoverTag, 34);
        TrackHoveredControl(&mark); // the pointer has not moved
        QCOMPARE(Form1->HoverTag, 34);
        pos = QPoint(11, 10);
        TrackHoveredControl(&mark);
        QCOMPARE(Form1->HoverTag, 56);
        SetCursorPosSource(nullptr);
    }

    void chatEditWarnsPast35()
    {
        fx->FreshStart(true);
        fx->Dialogs.Shown.clear();
        // 35 characters pass without a message. The 36th brings one warning but is still kept, and
        // Button2Click empties the line.
        Form1->Edit1->setText(QString(35, 'x'));
        QVERIFY(fx->Dialogs.Shown.empty());
        Form1->Edit1->setText(QString(36, 'x'));
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Nicht mehr als 35 Zeichen!"});
        QCOMPARE(Form1->Edit1->text().size(), 36);
        Form1->Button2Click();
        QVERIFY(Form1->Edit1->text().isEmpty());
    }

    void shortcutsAndTraceToggle()
    {
        fx->FreshStart(true);
        QCOMPARE(Form1->LogBoxonoff1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
        QCOMPARE(Form1->TippOn1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(Form1->Drucken1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QVERIFY(!Trace->isVisible());
        // Each click toggles whether the trace window is visible.
        Form1->LogBoxonoff1Click();
        QVERIFY(Trace->isVisible());
        Form1->LogBoxonoff1Click();
        QVERIFY(!Trace->isVisible());
    }

    void visibleFormsMask()
    {
        fx->FreshStart(true);
        // Each window has its own bit: Vorgabe 1, FormOpt 16 and the challenge window 512.
        QCOMPARE(Form1->VisibleFormsMask(), 0);
        Vorgabe->show();
        FormOpt->show();
        QCOMPARE(Form1->VisibleFormsMask(), 1 | 16);
        Vorgabe->hide();
        FormOpt->hide();
        // The challenge window is one window, one bit.
        FormCha->show();
        QCOMPARE(Form1->VisibleFormsMask(), 512);
        FormCha->hide();
    }

    // ---- the puzzle of a new game ----

    void typedCodeIsLoadedWithoutRotation()
    {
        fx->FreshStart(true);
        fx->RunStartupTo(160);
        Form1->SinglePlayerGame = true;
        const QString puzzle = QString::fromLatin1(kBuiltinPuzzles[2][5]);
        // After "Spielcode >" comes the puzzle, then an ID and a nine-letter symbol set. A
        // single-player game loads the puzzle exactly as typed, with no rotation, and the ghost
        // gets the same puzzle.
        Vorgabe->SpielVorgabe->setText("Gestartet :10.12.2026 11:00:00 Spielcode >" + puzzle + "ID123" + "QWERTYUIO");
        QVERIFY(Form1->PrepareNewGame());
        QCOMPARE(Form1->BuildPuzzleString(), puzzle);
        QCOMPARE(Form1->SymbolSet, QString("QWERTYUIO"));
        QCOMPARE(FormGhost->GhostFeld, puzzle);
        Form1->hide();
        FormStart->hide();
    }

    void badTypedCodeGivesMessageAndNoGame()
    {
        fx->FreshStart(true);
        fx->RunStartupTo(160);
        Form1->SinglePlayerGame = true;
        Form1->LoadPuzzleString(QString::fromLatin1(kBuiltinPuzzles[0][0]));
        fx->Dialogs.Shown.clear();
        // A code too short to be a puzzle brings one error dialog and no game. The symbol set
        // stays empty and the board keeps the puzzle loaded before.
        Vorgabe->SpielVorgabe->setText("Spielcode >ABC");
        QVERIFY(!Form1->PrepareNewGame());
        QCOMPARE(int(fx->Dialogs.Shown.size()), 1);
        QVERIFY(fx->Dialogs.Shown[0].Type == TMsgDlgType::Error);
        QVERIFY(Form1->SymbolSet.isEmpty());
        QCOMPARE(Form1->BuildPuzzleString(), QString::fromLatin1(kBuiltinPuzzles[0][0]));
        Form1->hide();
        FormStart->hide();
    }

    void multiPlayerGameIgnoresTypedCode()
    {
        fx->FreshStart(true);
        fx->RunStartupTo(160);
        Form1->SinglePlayerGame = false;
        FormGO->SetLevel(1);
        // A multi-player game ignores the typed code and empties the field. The symbol set becomes
        // the digits, and the ghost gets one of the level-1 built-in puzzles.
        Vorgabe->SpielVorgabe->setText(QString::fromLatin1(kBuiltinPuzzles[0][0]) + "SS012" + "123456789");
        QVERIFY(Form1->PrepareNewGame());
        QVERIFY(Vorgabe->SpielVorgabe->text().isEmpty());
        QCOMPARE(Form1->SymbolSet, QString("123456789"));
        // A level-1 built-in puzzle, as loaded before rotation and relabelling.
        bool found = false;
        for (int i = 0; i < kBuiltinCounts[1]; ++i)
            found = found || FormGhost->GhostFeld == QString::fromLatin1(kBuiltinPuzzles[1][i]);
        QVERIFY(found);
        Form1->hide();
        FormStart->hide();
    }

    void builtinPuzzleIsTransformed()
    {
        fx->FreshStart(true);
        fx->RunStartupTo(160);
        Form1->SinglePlayerGame = true;
        Vorgabe->SpielVorgabe->clear();
        FormGO->SetLevel(3);
        FormGO->SetGameType(2);
        Form1->SymbolSet.clear();
        // Same seed, same draws: rotation code, digit map, then the index.
        RandSeed(77);
        const QString rotation = MakeRandomRotationCode();
        const QString map = MakeRandomDigitMap();
        const int index = Random(kBuiltinCounts[3]);
        RandSeed(77);
        QVERIFY(Form1->PrepareNewGame());
        const QString original = QString::fromLatin1(kBuiltinPuzzles[3][index]);
        QCOMPARE(FormGhost->GhostFeld, original);
        TBoardLayer expected;
        LoadPuzzleStringInto(expected, original);
        ApplyRotationCodeTo(expected, rotation);
        ApplyDigitMapTo(expected, map);
        QCOMPARE(Form1->BuildPuzzleString(), BuildPuzzleStringFrom(expected));
        // With game type 2 the symbols are letters.
        QCOMPARE(Form1->SymbolSet, QString("ABCDEFGHI"));
        Form1->hide();
        FormStart->hide();
    }

    void importFileRoute()
    {
        fx->FreshStart(true);
        const QString dir = fx->Dir() + "/import";
        QDir().mkpath(dir);
        const QString s = QString::fromLatin1(kBuiltinPuzzles[1][2]);
        QByteArray body;
        // Nine rows of nine characters, each ending in CRLF, as the import reads them.
        for (int y = 0; y < 9; ++y)
            body += s.mid(y * 9, 9).toLatin1() + "\r\n";
        {
            QFile f(dir + "/Mittel1.SUDOKU"); // the mask matches without regard to case
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(body);
        }
        RegWriteString("ImportPath", dir);
        RegWriteInteger("Import", 1);
        fx->RunStartupTo(160);
        Form1->SinglePlayerGame = true;
        Vorgabe->SpielVorgabe->clear();
        FormGO->SetLevel(1);
        // For level 1 exactly the one file is listed. Rotation and mixing are off, so the file's
        // puzzle is loaded as it stands.
        QCOMPARE(Form1->FileBox->Count(), 1);
        QVERIFY(Form1->PrepareNewGame());
        // Rotation and mixing are off: the file's puzzle as it stands.
        QCOMPARE(Form1->BuildPuzzleString(), s);
        QCOMPARE(FormGhost->GhostFeld, s);

        // No file for the level: the error box and no game.
        fx->Dialogs.Shown.clear();
        FormGO->SetLevel(2);
        QCOMPARE(Form1->FileBox->Count(), 0);
        QVERIFY(!Form1->PrepareNewGame());
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Keine Datei für diese Schwierigkeit gefunden."});
        QVERIFY(fx->Dialogs.Shown[0].Type == TMsgDlgType::Error);

        // A malformed file is refused with a trace line.
        {
            QFile f(dir + "/schwer.sudoku");
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A file cut to 40 bytes is refused. With cb_sonst checked, the trace gets a line that
            // names the file.
            f.write(body.left(40));
        }
        FormGO->SetLevel(2);
        Trace->cb_sonst->setChecked(true);
        Trace->LogBox->clear();
        QVERIFY(!Form1->PrepareNewGame());
        QVERIFY(Trace->LogBox->Item(0).contains("schwer.sudoku"));

        // A listed file that has gone by the time it is read.
        Form1->FileBox->clear();
        // The list names a file that does not exist, so reading it fails with a not-found line in
        // the trace.
        Form1->FileBox->addItem("weg.sudoku");
        Trace->LogBox->clear();
        QVERIFY(!Form1->PrepareNewGame());
        QVERIFY(Trace->LogBox->Item(0).contains("Datei nicht gefunden: "));
        Trace->cb_sonst->setChecked(false);
        Form1->hide();
        FormStart->hide();
    }

    void boardQueries()
    {
        fx->FreshStart(true);
        // All nine layers are cleared first, so no state from an earlier test counts in the layer
        // queries.
        for (int k = 0; k <= 8; ++k)
            for (int x = 1; x <= 9; ++x)
                for (int y = 1; y <= 9; ++y)
                    Form1->Boards[k][x][y] = TGridEntry{};
        Form1->LoadPuzzleString(QString::fromLatin1(kBuiltinPuzzles[0][0]));
        for (int k = 1; k <= 8; ++k)
            Form1->Boards[k] = Form1->Boards[0];
        // (2, 1) holds a given, with State -1. (1, 1) is open on every layer until layer 3 gets
        // State 3 there.
        const int gx = 2, gy = 1; // "E": a given in the first built-in
        QCOMPARE(Form1->Boards[0][gx][gy].State, -1);
        QVERIFY(FormFeld->IsCellFreeOnAllLayers(1, 1));
        QVERIFY(!FormFeld->IsCellFreeOnAllLayers(gx, gy));
        Form1->Boards[3][1][1].State = 3;
        QVERIFY(!FormFeld->IsCellFreeOnAllLayers(1, 1));
        QCOMPARE(FormFeld->MaxStateOverLayers(1, 1), 3);
        QCOMPARE(FormFeld->MaxStateOverLayers(gx, gy), -1);
        int freeCells, freeAll, differing;
        // Value%9+1 always yields a different digit from 1 to 9, for example 9→1 and 4→5, so layer
        // 3 differs from layer 0 in exactly one cell.
        Form1->Boards[3][1][1].Value = Form1->Boards[0][1][1].Value % 9 + 1;
        FormFeld->CountLayer(3, freeCells, freeAll, differing);
        int open = 0;
        // Lower-case letters of the puzzle string are the open cells. Layer 3 has filled one of
        // them, so freeCells is open - 1. freeAll is 0 unless GhostMode is on, in which case it is
        // open - 1 as well.
        for (QChar c : QString::fromLatin1(kBuiltinPuzzles[0][0]))
            open += c.isLower();
        QCOMPARE(freeCells, open - 1);
        QCOMPARE(freeAll, 0);
        QCOMPARE(differing, 1);
        FormGhost->GhostMode = true;
        FormFeld->CountLayer(3, freeCells, freeAll, differing);
        QCOMPARE(freeAll, open - 1);
        FormGhost->GhostMode = false;
    }
};

// A subclass of TLabel with its own Q_OBJECT, and so with a class name of its own.
class TDerivedLabel : public TLabel {
    Q_OBJECT
public:
    using TLabel::TLabel;
};

void TstMainWindow::derivedLabelWithOtherNameIsNotALabel()
{
    fx->FreshStart(true);
    TDerivedLabel l;
    l.Tag = 12;
    l.setCursor(Qt::IBeamCursor);
    // Such a subclass is not taken for a label: its tag reads as -1, and the help cursor leaves
    // its I-beam cursor alone.
    QCOMPARE(GetControlTag(&l), -1);
    SetHelpCursor(&l, Qt::ControlModifier);
    QCOMPARE(l.cursor().shape(), Qt::IBeamCursor);
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"

// Challenges and tournaments: the window's state rule, the results list, the
// stage tree, stages played to the end with their results written, the
// tournament host writing every player's results, and files that must be
// refused.
#include "board/UQuadrivo.h"
#include "board/UQuadrivo_Builtin.h"
#include "board/USonstiges_Desktop.h"
#include "common/Fixture.h"
#include "common/GameEndChecks.h"
#include "common/RealMessageBoxes.h"
#include "common/TestFiles.h"
#include "competitions/UChallenge.h"
#include "files/UCompetitionFile.h"
#include "net/UNETZ.h"
#include "screens/UGameOptionen.h"
#include "screens/UInfo.h"
#include "screens/UOptionen.h"
#include "screens/USpielEnde.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {
// 10^8 ticks make 0.1 s. finishGame(55) therefore puts the counter 5.5 s after the game's start.
constexpr int64_t kTenth = 100000000LL; // counter ticks (ns) per tenth of a second

// Picks built-in table i % 4 and, inside it, entry i modulo that table's count, then appends the
// five option characters. The same i always gives the same code.
QString stageCode(int i, const QString &options = QStringLiteral("SS123"))
{
    return QString::fromLatin1(kBuiltinPuzzles[i % 4][i % kBuiltinCounts[i % 4]]) + options;
}

// Tests pass 10 for challenge files and 20 for tournament files, matching the PlayMode they set.
QString filePath(const QString &name, int mode = 10)
{
    return CompetitionFilePath(ProgramDir(), name, mode);
}

// Writes a file with its stages; edit adds players and results before the checksum.
void writeFile(const QString &name, const QString &password, int stages, int mode = 10,
               const std::function<void(TIniFile &)> &edit = nullptr)
{
    // Stages 1 to stages go into section Spiele. edit runs before the checksum is written, so its
    // entries belong to a genuine file. Changing bytes after WriteChecksum is how the tests make a
    // tampered one.
    TIniFile ini = NewCompetitionDocument(filePath(name, mode), password);
    for (int s = 1; s <= stages; ++s)
        QVERIFY(ini.WriteString("Spiele", StageNumberText(s), stageCode(s)));
    if (edit)
        edit(ini);
    QVERIFY(WriteChecksum(ini, "Spiele"));
    QVERIFY(ini.Save());
}

TIniFile readFile(const QString &name, int mode = 10)
{
    return loadedIni(filePath(name, mode));
}

QStringList rowTexts(const QTreeWidgetItem *row)
{
    QStringList out;
    for (int c = 0; c < 6; ++c)
        out << row->text(c);
    return out;
}

// Column 0's background as a BGR integer, comparable with the TFormCha colour constants.
int32_t backgroundOf(const QTreeWidgetItem *row)
{
    return ColorToBGR(row->background(0).color());
}

// Runs fn while no file may grow beyond the given size, so every save fails.
void withFileSizeLimit(rlim_t bytes, const std::function<void()> &fn)
{
    // Only the soft limit is lowered. SIGXFSZ is ignored so that a write past the limit fails with
    // an error instead of ending the test process. Both the limit and the handler are restored
    // after fn.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    fn();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
}
} // namespace

class TstChallenge : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

    // The nickname goes into the options before SetupChallenge. The password is typed before the
    // name, so the caption computed when the name changes already sees the password.
    void openChallenge(const QString &name, const QString &password = QString(), const QString &nick = "Anna")
    {
        FormStart->PlayMode = 10;
        FormStart->GameKind = 3;
        FormOpt->NickName->setText(nick);
        FormCha->SetupChallenge();
        FormCha->Passwort->setText(password);
        FormCha->ChallengeName->setText(name);
    }

    // PlayMode 20 and GameKind 5 select the tournament form of the same window. The password field
    // is emptied explicitly.
    void openTournament(const QString &name)
    {
        FormStart->PlayMode = 20;
        FormStart->GameKind = 5;
        FormCha->SetupTournament();
        FormCha->Passwort->setText("");
        FormCha->ChallengeName->setText(name);
    }

    // The first name is this machine, the host; the others are its clients.
    void goOnline(const QStringList &names)
    {
        // Slot 1 stays with this machine as host. Client i takes slot i+1, address 127.0.0.(i+1)
        // and PlayerNo i+1. For example, {"Anna","Bert"} puts Bert in slot 2 at 127.0.0.2.
        Form1->ResetPlayers();
        FormOpt->NickName->setText(names.value(0));
        NETZ->BecomeHost();
        for (int i = 1; i < names.size(); ++i) {
            TPlayerRecord &p = Form1->Players[i + 1];
            p.Name = names[i];
            p.Address = QString("127.0.0.%1").arg(i + 1);
            p.Active = true;
            p.PlayerNo = i + 1;
        }
    }

    void runStart()
    {
        // The start timer's handler is called by hand, at most six times, stopping as soon as the
        // game runs. The test fails if it never starts.
        for (int i = 0; i < 6 && !Form1->GameRunning; ++i)
            NETZ->StartTimerTimer();
        QVERIFY(Form1->GameRunning);
    }

    // Every free cell entered right, the clock at the given time.
    void finishGame(int tenths)
    {
        // Setting the counter tenths*kTenth past GameStartCount makes the game read that elapsed
        // time. Cells are filled from the solution layer Boards[0]. The loop stops entering as
        // soon as the last entry ends the game.
        TTestFixture::Now = Form1->GameStartCount + tenths * kTenth;
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                if (Form1->GameRunning && IsCellFreeOnAllLayers(Form1->Boards, x, y))
                    NETZ->EnterNumber(x, y, Form1->Boards[0][x][y].Value);
        QVERIFY(!Form1->GameRunning);
        if (FormSpielEnde)
            FormSpielEnde->hide();
    }

private slots:
    // One program instance serves every test function; the start screen is hidden so the windows
    // under test are not covered.
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
        FormStart->hide();
    }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->BeginTest(); }
    // Stops any running game, restores the name field, closes the set-up windows, halts the start
    // timer, and resets the players and MyPlayerNo. It then deletes every .challenge and .turnier
    // file, so each test starts without files.
    void cleanup()
    {
        if (Form1->GameRunning)
            Form1->StopGameLocal();
        FormCha->ChallengeName->setEnabled(true);
        FormCha->close_cClick();
        FormGO->close();
        FormStart->hide();
        NETZ->StartTimer->SetEnabled(false);
        Form1->GameStarting = false;
        Form1->ResetPlayers();
        NETZ->MyPlayerNo = 0;
        for (const QString &f : QDir(ProgramDir()).entryList({"*.challenge", "*.turnier"}))
            QFile::remove(ProgramDir() + "/" + f);
    }

    // ---- the state rule --------------------------------------------------------------

    void stateRule_data()
    {
        QTest::addColumn<QString>("name");
        // 0 none, 1 played, 2 tampered, 3 bad stage code, 4 player beyond the stages;
        // 5, 6, 7: the stage written without leading zeros: 9, 10, 11
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("stages");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("neu");
        QTest::addColumn<bool>("clear");
        // A row gives the name typed, which file is written, its stage count, the typed password
        // and nickname, then the expected start caption and the enabled state of the start, new
        // and clear buttons.
        QTest::newRow("no name") << "" << 0 << 0 << ""
                                 << "Anna"
                                 << "Challengename\r\neingeben." << false << false << false;
        QTest::newRow("unknown") << "nix" << 0 << 0 << ""
                                 << "Anna"
                                 << "Challengename\r\nunbekannt." << false << true << false;
        // Names that reach outside the folder, contain a backslash or are blank read as unknown.
        // Unlike the plain name "nix", they also keep the new-file button disabled.
        QTest::newRow("leaves the folder") << "../nix" << 0 << 0 << ""
                                           << "Anna"
                                           << "Challengename\r\nunbekannt." << false << false << false;
        QTest::newRow("backslash") << "a\\b" << 0 << 0 << ""
                                   << "Anna"
                                   << "Challengename\r\nunbekannt." << false << false << false;
        QTest::newRow("blank") << "  " << 0 << 0 << ""
                               << "Anna"
                               << "Challengename\r\nunbekannt." << false << false << false;
        QTest::newRow("tampered") << "c" << 2 << 2 << "pw"
                                  << "Anna"
                                  << "Challengedatei\r\nungültig." << false << true << false;
        QTest::newRow("bad stage code") << "c" << 3 << 2 << "pw"
                                        << "Anna"
                                        << "Challengedatei\r\nungültig." << false << true << false;
        QTest::newRow("player beyond the stages") << "c" << 4 << 2 << "pw"
                                                  << "Anna"
                                                  << "Challengedatei\r\nungültig." << false << true << false;
        // Rows 5, 6 and 7 write Anna's stage as 9, 10 and 11. At 9 of 10 a stage is left to play.
        // At 10 the last stage is reached, and the file can be extended because "pw" is typed. 11
        // is past the end, so the file is refused.
        QTest::newRow("stage 9 of 10, no leading zeros") << "c" << 5 << 10 << ""
                                                         << "Anna"
                                                         << "Challengespiel\r\nstarten" << true << false << false;
        QTest::newRow("stage 10 of 10, no leading zeros")
            << "c" << 6 << 10 << "pw"
            << "Anna"
            << "Challenge erweitern\r\nSpiel starten." << true << true << true;
        QTest::newRow("stage 11 of 10, no leading zeros") << "c" << 7 << 10 << "pw"
                                                          << "Anna"
                                                          << "Challengedatei\r\nungültig." << false << true << false;
        // Rows with stages 0 hold no stage and no player entries, because the edit writes Anna
        // only when stages > 0.
        QTest::newRow("new file, password") << "c" << 1 << 0 << "pw"
                                            << "Anna"
                                            << "Challenge erweitern\r\nSpiel starten." << true << true << true;
        QTest::newRow("new file, no password") << "c" << 1 << 0 << ""
                                               << "Anna"
                                               << "Challenge erweitern\r\nnur mit Passwort!" << false << false << false;
        QTest::newRow("stage left, no password") << "c" << 1 << 2 << ""
                                                 << "Anna"
                                                 << "Challengespiel\r\nstarten" << true << false << false;
        QTest::newRow("stage left, password") << "c" << 1 << 2 << "pw"
                                              << "Anna"
                                              << "Challengespiel\r\nstarten" << true << true << true;
        // Anna has played the only stage. Without the password nothing can be started; the
        // nickname Bert, who has not played, may start.
        QTest::newRow("last stage reached") << "c" << 1 << 1 << ""
                                            << "Anna"
                                            << "Challenge erweitern\r\nnur mit Passwort!" << false << false << false;
        QTest::newRow("second nickname") << "c" << 1 << 1 << ""
                                         << "Bert"
                                         << "Challengespiel\r\nstarten" << true << false << false;
        // An empty nickname, or one containing '=', disables starting even when the file and
        // password are good.
        QTest::newRow("no nickname") << "c" << 1 << 2 << "pw"
                                     << ""
                                     << "Spielername\r\neingeben." << false << true << true;
        QTest::newRow("nickname no key") << "c" << 1 << 2 << "pw"
                                         << "a=b"
                                         << "Spielername\r\nungültig." << false << true << true;
    }
    void stateRule()
    {
        QFETCH(QString, name);
        QFETCH(int, file);
        QFETCH(int, stages);
        QFETCH(QString, password);
        QFETCH(QString, nick);
        // Every file is written with the password "pw". The password column is only what the user
        // types.
        if (file != 0)
            writeFile("c", "pw", stages, 10, [file, stages](TIniFile &ini) {
                // Anna has played stage 1.
                if (stages > 0) {
                    ini.WriteString("Etappe", "Anna", "0001");
                    ini.WriteString("0001", "Anna", "30*1234*1");
                }
                // The truncated code goes in before the checksum. The checksum matches, yet stage
                // 2 has no valid code.
                if (file == 3)
                    ini.WriteString("Spiele", "0002", stageCode(2).left(80));
                // Anna is registered at stage 9 of a two-stage file.
                if (file == 4)
                    ini.WriteString("Etappe", "Anna", "0009");
                if (file >= 5)
                    ini.WriteString("Etappe", "Anna", QString::number(file + 4));
            });
        // Changing Anna's result after the checksum was written turns row 2 into a tampered file.
        if (file == 2) {
            QByteArray bytes = fileBytes(filePath("c"));
            bytes.replace("30*1234*1", "90*1234*1");
            QFile f(filePath("c"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        openChallenge(name, password);
        FormCha->Nickname->setText(nick);
        QTEST(FormCha->bt_start->text(), "caption");
        QTEST(FormCha->bt_start->isEnabled(), "start");
        QTEST(FormCha->bt_neues->isEnabled(), "neu");
        QTEST(FormCha->bt_clear->isEnabled(), "clear");
        // A name that could leave the folder must never become the current file name.
        if (!IsSafeCompetitionName(name))
            QVERIFY(ChallengeFileName.isEmpty());
    }

    void tournamentCaptions()
    {
        FormStart->PlayMode = 20;
        FormCha->SetupTournament();
        QCOMPARE(FormCha->windowTitle(), QString("Turnier"));
        QCOMPARE(FormCha->TitelLabel->text(), QString("Turnier :"));
        QCOMPARE(FormCha->ChallengeName->EditLabel->text(), QString("Turniername :"));
        QCOMPARE(FormCha->bt_ende->text(), QString("Turnier beenden"));
        QCOMPARE(FormCha->bt_neues->text(), QString("Neues Turnier"));
        QVERIFY(FormCha->SpielernameLabel->isHidden());
        QVERIFY(!FormCha->rb_panel_t->isHidden());
        FormCha->ChallengeName->setText("");
        QCOMPARE(FormCha->bt_start->text(), QString("Turniername\r\neingeben."));
        FormCha->ChallengeName->setText("t");
        QCOMPARE(FormCha->bt_start->text(), QString("Turniername\r\nunbekannt."));
        // A challenge file is not a tournament file.
        writeFile("t", "", 0, 10);
        FormCha->ChallengeName->setText("");
        FormCha->ChallengeName->setText("t");
        QCOMPARE(FormCha->bt_start->text(), QString("Turniername\r\nunbekannt."));
        FormCha->SetupChallenge();
        QCOMPARE(FormCha->windowTitle(), QString("Challenge"));
        QCOMPARE(FormCha->bt_start->text(), QString("Challenge starten"));
        QVERIFY(FormCha->rb_panel_t->isHidden());
    }

    // ---- creating -----------------------------------------------------------------------

    void createAndOverwrite()
    {
        openChallenge("neu", "pw");
        QVERIFY(FormCha->bt_neues->isEnabled());
        FormCha->neu_CClick();
        // The new file holds exactly the stage and registration sections, carries the checksum and
        // the password, and appears at once in the tree.
        TIniFile ini = readFile("neu");
        QVERIFY(VerifyChecksum(ini, "Spiele"));
        QVERIFY(PasswordMatches(ini, "pw"));
        QCOMPARE(ini.ReadSections(), (QStringList{"Spiele", "Etappe"}));
        QCOMPARE(FormCha->bt_start->text(), QString("Challenge erweitern\r\nSpiel starten."));
        QCOMPARE(FormCha->Tree->topLevelItemCount(), 1);
        QCOMPARE(FormCha->Tree->topLevelItem(0)->text(0), QString("neu"));
        // No keeps the old file byte for byte; Yes replaces it.
        const QByteArray before = fileBytes(filePath("neu"));
        fx->Dialogs.Answers = {mrNo};
        FormCha->neu_CClick();
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Datei schon vorhanden.\r\nDatei überschreiben ?"});
        QCOMPARE(fileBytes(filePath("neu")), before);
        // The queued Yes would confirm the overwrite. Without the password CreateChallengeFile
        // fails anyway, and the file stays byte for byte the same.
        fx->Dialogs.Answers = {mrYes};
        FormCha->Passwort->setText("");
        // A valid file is overwritten only with its password.
        QVERIFY(!FormCha->CreateChallengeFile());
        QCOMPARE(fileBytes(filePath("neu")), before);
        FormCha->Passwort->setText("pw");
        QVERIFY(FormCha->CreateChallengeFile());
        QVERIFY(VerifyChecksum(readFile("neu"), "Spiele"));
    }

    void creationRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::newRow("parent folder") << "../raus" << 10;
        QTest::newRow("slash") << "a/b" << 10;
        QTest::newRow("backslash") << "a\\b" << 10;
        QTest::newRow("control character") << "a\tb" << 10;
        QTest::newRow("blank") << "   " << 10;
        QTest::newRow("other play mode") << "gut" << 1;
    }
    void creationRefused()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        openChallenge(name, "pw");
        FormStart->PlayMode = mode;
        // Refresh applies the changed PlayMode before the button state is read.
        FormCha->Refresh();
        QVERIFY(!FormCha->bt_neues->isEnabled());
        QVERIFY(!FormCha->CreateChallengeFile());
        // Checks both the program folder and its parent, so a name such as "../raus" cannot have
        // written next to the program folder. No dialog may have been shown.
        QDir parent(ProgramDir());
        parent.cdUp();
        QCOMPARE(QDir(ProgramDir()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter("challenge"), QStringList());
        QVERIFY(!QFileInfo::exists(parent.filePath("raus.challenge")));
        QVERIFY(fx->Dialogs.Shown.empty());
    }

    // ---- playing a challenge -------------------------------------------------------

    void challengeOverSeveralStages()
    {
        // The game options are fixed so that the puzzle made for stage 1 does not depend on what
        // an earlier test left.
        FormGO->SetGameType(1);
        FormGO->SetEvaluation(1);
        FormGO->SetLevel(0);
        FormGO->SetRating(2);
        writeFile("serie", "pw", 0);
        openChallenge("serie", "pw");
        QCOMPARE(FormCha->bt_start->text(), QString("Challenge erweitern\r\nSpiel starten."));

        // Stage 1 has no puzzle yet: the game options make one.
        FormCha->start_CClick();
        QVERIFY(FormCha->ChallengeActive);
        QVERIFY(!FormCha->isVisible());
        QVERIFY(FormCha->NeedNewGame);
        QCOMPARE(FormCha->StageNr, QString("0001"));
        QVERIFY(FormGO->isVisible());
        QCOMPARE(FormGO->BTC_Starten->text(), QString("Erweitern"));
        QVERIFY(!FormGO->BTC_Bingo->isEnabled());
        QVERIFY(!FormGO->BTC36->isEnabled());
        // Starting from the game options makes the puzzle and writes its code as stage 0001. That
        // stored code must equal StageGameCode.
        FormGO->BTC_StartenClick();
        runStart();
        TIniFile ini = readFile("serie");
        QVERIFY(VerifyChecksum(ini, "Spiele"));
        const QString code1 = ini.ReadString("Spiele", "0001", "");
        QVERIFY(IsValidStageCode(code1));
        QCOMPARE(code1, FormCha->StageGameCode);
        // Registered at the start: a started stage counts as played.
        QCOMPARE(ini.ReadString("Etappe", "Anna", ""), QString("0001"));
        QCOMPARE(ini.ReadString("0001", "Anna", ""), QString("0*0*0"));

        // The result is written as points, elapsed tenths and errors, built by ResultText from
        // player 1's values after 5.5 s.
        finishGame(55);
        ini = readFile("serie");
        QVERIFY(VerifyChecksum(ini, "Spiele"));
        const QString result1 = ini.ReadString("0001", "Anna", "");
        QCOMPARE(result1, ResultText(Form1->Players[1].Points, Form1->ElapsedTenths, Form1->Players[1].Errors));
        QVERIFY(Form1->Players[1].Points > 0);

        // Back through the menu: the last stage is reached, extending takes the password.
        Form1->BTC_MenueClick();
        QVERIFY(FormCha->isVisible());
        QCOMPARE(FormCha->bt_start->text(), QString("Challenge erweitern\r\nSpiel starten."));
        // One stage child in the tree. The list has two rows: Anna's total and her single stage
        // row.
        QCOMPARE(FormCha->Tree->topLevelItem(0)->childCount(), 1);
        QCOMPARE(FormCha->GamerView->topLevelItemCount(), 2);
        // The password is still typed, so the start button extends the file with stage 0002.
        FormCha->start_CClick();
        QCOMPARE(FormCha->StageNr, QString("0002"));
        FormGO->BTC_StartenClick();
        runStart();
        finishGame(31);
        ini = readFile("serie");
        QCOMPARE(StageKeys(ini), (QStringList{"0001", "0002"}));
        QCOMPARE(ini.ReadString("Etappe", "Anna", ""), QString("0002"));

        // A second nickname plays the stored stages from the first on.
        Form1->BTC_MenueClick();
        // Without the password only stored stages can be played. Bert starts from the first stage,
        // with its code reused, and the game options stay hidden.
        FormCha->Passwort->setText("");
        FormCha->Nickname->setText("Bert");
        QCOMPARE(FormCha->bt_start->text(), QString("Challengespiel\r\nstarten"));
        fx->Dialogs.Shown.clear();
        FormCha->start_CClick();
        QVERIFY(!FormCha->NeedNewGame);
        QVERIFY(!FormGO->isVisible());
        QCOMPARE(FormCha->StageNr, QString("0001"));
        QCOMPARE(FormCha->StageGameCode, code1);
        QCOMPARE(Form1->Players[1].Name, QString("Bert"));
        runStart();
        finishGame(99);
        ini = readFile("serie");
        QVERIFY(VerifyChecksum(ini, "Spiele"));
        QCOMPARE(ini.ReadString("Etappe", "Bert", ""), QString("0001"));
        QCOMPARE(ini.ReadString("0001", "Anna", ""), result1);
        // Only Bert's time and errors are checked here. His points depend on the game.
        QVERIFY(ini.ReadString("0001", "Bert", "").endsWith("*" + QString::number(Form1->ElapsedTenths) + "*0"));

        // The list: totals of Anna and Bert, then the stage rows by stage.
        Form1->BTC_MenueClick();
        // Totals come first, Anna with 2 stages and Bert with 1, followed by the stage rows in
        // stage order. Bert is the current nickname, so his total and his stage row take the
        // own-row colours, while Anna's 0002 row takes the even-stage colour.
        FormCha->Nickname->setText("Bert");
        QStringList names, counts, stages;
        for (int i = 0; i < FormCha->GamerView->topLevelItemCount(); ++i) {
            names << FormCha->GamerView->topLevelItem(i)->text(0);
            counts << FormCha->GamerView->topLevelItem(i)->text(1);
            stages << FormCha->GamerView->topLevelItem(i)->text(2);
        }
        QCOMPARE(names, (QStringList{"Anna", "Bert", "Anna", "Bert", "Anna"}));
        QCOMPARE(counts, (QStringList{"2", "1", "", "", ""}));
        QCOMPARE(stages, (QStringList{"", "", "0001", "0001", "0002"}));
        QCOMPARE(backgroundOf(FormCha->GamerView->topLevelItem(1)), int(TFormCha::kOwnTotalColour));
        QCOMPARE(backgroundOf(FormCha->GamerView->topLevelItem(3)), int(TFormCha::kOwnStageColour));
        QCOMPARE(backgroundOf(FormCha->GamerView->topLevelItem(4)), int(TFormCha::kEvenStageColour));

        // The end button leaves the mode and unlocks the game options.
        FormCha->close_cClick();
        QVERIFY(!FormCha->ChallengeActive);
        QVERIFY(FormGO->BTC_Bingo->isEnabled());
        QVERIFY(FormStart->isVisible());
    }

    // ---- the tournament ----------------------------------------------------------------

    void tournamentChecks_data()
    {
        QTest::addColumn<QStringList>("online");
        QTest::addColumn<QStringList>("etappe"); // nickname=stage
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("start");
        const QStringList three{"Anna", "Bert", "Cleo"};
        QTest::newRow("too many online") << three << QStringList{"Anna=1", "Bert=1"}
                                         << "Zuviele Spieler\r\nfür dieses Turnier." << false;
        QTest::newRow("too few online") << three << QStringList{"Anna=1", "Bert=1", "Cleo=1", "Dora=1"}
                                        << "Zuwenig Spieler\r\nfür dieses Turnier." << false;
        QTest::newRow("wrong players") << three << QStringList{"Anna=1", "Bert=1", "Dora=1"}
                                       << "Falsche Spieler\r\nfür dieses Turnier." << false;
        QTest::newRow("uneven stages") << three << QStringList{"Anna=2", "Bert=2", "Cleo=1"}
                                       << "Falsche Spieleanzahl der\r\neinzelnen Spieler." << false;
        QTest::newRow("alone") << QStringList{"Anna"} << QStringList{} << "Zuwenig Spieler\r\nfür ein Turnier."
                               << false;
        QTest::newRow("all present") << three << QStringList{"Anna=1", "Bert=1", "Cleo=1"} << "Turnierspiel\r\nstarten"
                                     << true;
        QTest::newRow("new players") << QStringList{"Anna", "Bert"} << QStringList{} << "Turnierspiel\r\nstarten"
                                     << true;
    }
    void tournamentChecks()
    {
        QFETCH(QStringList, online);
        QFETCH(QStringList, etappe);
        // A two-stage tournament file without a password. Each "nick=stage" entry registers that
        // player at the padded stage number.
        writeFile("cup", "", 2, 20, [&](TIniFile &ini) {
            for (const QString &e : etappe) {
                const QStringList kv = e.split('=');
                ini.WriteString("Etappe", kv[0], StageNumberText(kv[1].toInt()));
            }
        });
        goOnline(online);
        openTournament("cup");
        QTEST(FormCha->bt_start->text(), "caption");
        QTEST(FormCha->bt_start->isEnabled(), "start");
        // The results list is shown in every case.
        QCOMPARE(FormCha->GamerView->topLevelItemCount(), etappe.size());
    }

    void tournamentHostWritesEveryPlayer()
    {
        writeFile("cup", "pw", 2, 20, [](TIniFile &ini) {
            for (const char *nick : {"Anna", "Bert"}) {
                ini.WriteString("Etappe", nick, "0001");
                ini.WriteString("0001", nick, "10*100*1");
            }
        });
        goOnline({"Anna", "Bert"});
        openTournament("cup");
        QCOMPARE(FormCha->bt_start->text(), QString("Turnierspiel\r\nstarten"));
        // Starting registers every online player at the next stage with the start placeholder.
        // This machine acts as host, player 1.
        FormCha->start_CClick();
        QVERIFY(FormCha->TournamentActive);
        QVERIFY(!FormCha->isVisible());
        QCOMPARE(FormCha->StageNr, QString("0002"));
        QCOMPARE(NETZ->MyPlayerNo, 1);
        TIniFile ini = readFile("cup", 20);
        QVERIFY(VerifyChecksum(ini, "Spiele"));
        for (const char *nick : {"Anna", "Bert"}) {
            QCOMPARE(ini.ReadString("Etappe", nick, ""), QString("0002"));
            QCOMPARE(ini.ReadString("0002", nick, ""), QString("0*0*0"));
        }

        // The end of the game: every player's points, last sample time and errors.
        Form1->ElapsedTenths = 900;
        TPlayerRecord &anna = Form1->Players[1];
        anna.Points = 40;
        anna.Errors = 1;
        anna.SampleCount = 2;
        anna.Samples[1].Time = 321;
        TPlayerRecord &bert = Form1->Players[2];
        bert.Points = 25;
        bert.Errors = 3;
        bert.SampleCount = 0; // no progress: the elapsed time
        FormCha->SaveStageResultsAll();
        ini = readFile("cup", 20);
        QVERIFY(VerifyChecksum(ini, "Spiele"));
        QCOMPARE(ini.ReadString("0002", "Anna", ""), QString("40*321*1"));
        QCOMPARE(ini.ReadString("0002", "Bert", ""), QString("25*900*3"));
        QCOMPARE(ini.ReadString("0001", "Bert", ""), QString("10*100*1"));

        // A client holds no tournament file: it writes nothing.
        const QByteArray before = fileBytes(filePath("cup", 20));
        NETZ->MyPlayerNo = 2;
        bert.Points = 99;
        FormCha->SaveStageResultsAll();
        // On a client both calls still report success while writing nothing.
        QVERIFY(FormCha->RegisterStageAll());
        QCOMPARE(fileBytes(filePath("cup", 20)), before);
        NETZ->MyPlayerNo = 1;

        // A tampered file is not made valid by the host either.
        QByteArray forged = before;
        forged.replace("40*321*1", "90*321*1");
        QVERIFY(writeFileBytes(filePath("cup", 20), forged));
        // Both calls fail on the forged file and leave its bytes as they are.
        QVERIFY(!FormCha->SaveStageResultsAll());
        QVERIFY(!FormCha->RegisterStageAll());
        QCOMPARE(fileBytes(filePath("cup", 20)), forged);
    }

    void endRule()
    {
        writeFile("cup", "", 0, 20);
        goOnline({"Anna", "Bert"});
        openTournament("cup");
        // Each radio button stores its number under TurnierEndeArt in the settings.
        FormCha->RB1->click();
        QCOMPARE(RegReadInteger("TurnierEndeArt", 0), 1);
        FormCha->RB3->click();
        QCOMPARE(RegReadInteger("TurnierEndeArt", 0), 3);
        FormCha->SetTurnierEndeArt(2);
        QVERIFY(FormCha->RB2->isChecked());
        // A value outside the buttons leaves RB2 checked, the one set just before.
        FormCha->SetTurnierEndeArt(7);
        QVERIFY(FormCha->RB2->isChecked());
    }

    // ---- files that must be refused --------------------------------------------------

    void fileChangedBeforeTheStart()
    {
        writeFile("c", "pw", 1);
        openChallenge("c", "");
        QVERIFY(FormCha->bt_start->isEnabled());
        QByteArray bytes = fileBytes(filePath("c"));
        // A registration line added after the checksum makes the file invalid between showing the
        // window and pressing start.
        QVERIFY(writeFileBytes(filePath("c"), bytes.replace("[Etappe]", "[Etappe]\r\nAnna=0000")));
        FormCha->start_CClick();
        // The start is refused with one message. The window stays open, no game runs, and the
        // caption now reports the invalid file.
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Datei ungültig.\r\nDaten werden nicht gespeichert!"});
        QVERIFY(!FormCha->ChallengeActive);
        QVERIFY(FormCha->isVisible());
        QVERIFY(!Form1->GameRunning);
        QCOMPARE(FormCha->bt_start->text(), QString("Challengedatei\r\nungültig."));
    }

    void fileChangedBeforeTheNewStage()
    {
        writeFile("c", "pw", 0);
        openChallenge("c", "pw");
        FormCha->start_CClick();
        QVERIFY(FormCha->NeedNewGame);
        // The stage section is appended after the puzzle was requested but before the game options
        // start it.
        const QByteArray forged = fileBytes(filePath("c")) + "[0001]\r\nAnna=999*1*0\r\n";
        QVERIFY(writeFileBytes(filePath("c"), forged));
        FormGO->BTC_StartenClick();
        // No stage code, no registration, no game.
        QVERIFY(fx->Dialogs.Texts().contains("Datei ungültig.\r\nDaten werden nicht gespeichert!"));
        QCOMPARE(fileBytes(filePath("c")), forged);
        // The start timer is driven six times, as runStart would, yet no game starts.
        for (int i = 0; i < 6; ++i)
            NETZ->StartTimerTimer();
        QVERIFY(!Form1->GameRunning);
    }

    void fileChangedDuringTheGame()
    {
        writeFile("c", "pw", 1);
        openChallenge("c", "");
        FormCha->start_CClick();
        runStart();
        QByteArray forged = fileBytes(filePath("c"));
        // Anna's start placeholder is replaced while the game runs.
        forged.replace("Anna=0*0*0", "Anna=500*1*0");
        QVERIFY(writeFileBytes(filePath("c"), forged));
        fx->Dialogs.Shown.clear();
        finishGame(40);
        // The result is dropped without a word.
        QCOMPARE(fileBytes(filePath("c")), forged);
        // Unlike the forgeries before the start, this one raises no message at the game's end;
        // only the write is skipped.
        QVERIFY(!fx->Dialogs.Texts().contains("Datei ungültig.\r\nDaten werden nicht gespeichert!"));
    }

    void writeFailureIsReported()
    {
        writeFile("c", "pw", 1);
        openChallenge("c", "pw");
        const QByteArray before = fileBytes(filePath("c"));
        bool saved = true;
        // A 16-byte limit makes any save of the file fail.
        withFileSizeLimit(16, [&] { saved = FormCha->SaveStageResult("0001", 1, 2, 3); });
        QVERIFY(!saved);
        QCOMPARE(fileBytes(filePath("c")), before);
        // Exactly one error dialog reports the failed save, and the file keeps its earlier bytes.
        QCOMPARE(fx->Dialogs.Shown.size(), size_t(1));
        QVERIFY(fx->Dialogs.Shown[0].Text.startsWith("Die Datei \""));
        QVERIFY(fx->Dialogs.Shown[0].Text.contains("konnte nicht gespeichert werden."));
        QCOMPARE(fx->Dialogs.Shown[0].Type, TMsgDlgType::Error);
        // Creation fails the same way and leaves no file behind.
        openChallenge("neu", "pw");
        withFileSizeLimit(16, [&] { saved = FormCha->CreateChallengeFile(); });
        QVERIFY(!saved);
        QVERIFY(!QFileInfo::exists(filePath("neu")));
        // No "neu" file and no other file starting with "neu" remains after the failed creation.
        QCOMPARE(QDir(ProgramDir()).entryList({"neu*"}), QStringList());
    }

    void clearingPlayers()
    {
        writeFile("c", "pw", 2, 10, [](TIniFile &ini) {
            ini.WriteString("Etappe", "Anna", "0002");
            ini.WriteString("0001", "Anna", "1*2*3");
            ini.WriteString("0002", "Anna", "4*5*6");
        });
        // A wrong password keeps the clear button disabled. Even a click answered Yes by default
        // changes nothing.
        openChallenge("c", "falsch");
        QVERIFY(!FormCha->bt_clear->isEnabled());
        const QByteArray before = fileBytes(filePath("c"));
        fx->Dialogs.DefaultAnswer = mrYes;
        FormCha->ClearClick();
        QCOMPARE(fileBytes(filePath("c")), before);

        // With the password it is enabled; a file changed since then is left alone.
        FormCha->Passwort->setText("pw");
        QVERIFY(FormCha->bt_clear->isEnabled());
        QByteArray forged = before;
        forged.replace("4*5*6", "9*5*6");
        QVERIFY(writeFileBytes(filePath("c"), forged));
        // The forged file is left alone, and the button is disabled from then on.
        FormCha->ClearClick();
        QCOMPARE(fileBytes(filePath("c")), forged);
        QVERIFY(!FormCha->bt_clear->isEnabled());

        // On the intact file No keeps everything and Yes keeps only the stages.
        QVERIFY(writeFileBytes(filePath("c"), before));
        FormCha->Refresh();
        QVERIFY(FormCha->bt_clear->isEnabled());
        fx->Dialogs.Shown.clear();
        fx->Dialogs.Answers = {mrNo};
        // The queued No keeps the file. The next click finds the queue empty and gets the
        // DefaultAnswer Yes set above.
        FormCha->ClearClick();
        QCOMPARE(fx->Dialogs.Texts(), QStringList{"Alle Spieler aus Datei löschen?"});
        QCOMPARE(fileBytes(filePath("c")), before);
        FormCha->ClearClick();
        TIniFile ini = readFile("c");
        QVERIFY(VerifyChecksum(ini, "Spiele"));
        // Only the stage section remains, still valid and still holding the password. Anna starts
        // again from stage 0001.
        QCOMPARE(ini.ReadSections(), QStringList{"Spiele"});
        QCOMPARE(StageKeys(ini), (QStringList{"0001", "0002"}));
        QVERIFY(PasswordMatches(ini, "pw"));
        QCOMPARE(FormCha->bt_start->text(), QString("Challengespiel\r\nstarten"));
        QCOMPARE(FormCha->NextStageNumber("Anna"), QString("0001"));
    }

    // ---- the tree ------------------------------------------------------------------------

    void stageLines_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("line");
        // The five option characters after the puzzle code pick the words in the stage line. For
        // bingo the line has no game name and no space after the colon.
        QTest::newRow("sudoku") << "SS013"
                                << "0001: Sudoku; Auswertung sofort; Vorgabe: Leicht; Bewertung: Leicht; Merker: 3";
        QTest::newRow("letters A-I")
            << "ID324"
            << "0001: Mojidoku(A-I); Auswertung am Ende; Vorgabe: Profi; Bewertung: Mittel; Merker: 4";
        QTest::newRow("letters A-Z")
            << "ZS249"
            << "0001: Mojidoku(A-Z); Auswertung sofort; Vorgabe: Schwer; Bewertung: Profi; Merker: 9";
        QTest::newRow("bingo") << "BS110"
                               << "0001:Auswertung sofort; Vorgabe: Mittel; Bewertung: Leicht; Merker: 0";
    }
    void stageLines()
    {
        QFETCH(QString, options);
        // stageCode(1, …) takes the puzzle from table 1 and attaches these options.
        QTEST(TFormCha::StageLineText("0001", stageCode(1, options)), "line");
    }

    void treeOfFiles()
    {
        writeFile("b-serie", "", 2);
        writeFile("a-kaputt", "", 1);
        QByteArray bytes = fileBytes(filePath("a-kaputt"));
        // Appending a line break to a valid file is enough for it to be listed as invalid.
        QVERIFY(writeFileBytes(filePath("a-kaputt"), bytes + "\r\n"));
        writeFile("turnier", "", 1, 20);
        openChallenge("");
        // The tournament file (mode 20) is not listed in challenge mode. The broken file sorts
        // first by name, with its single error line already expanded.
        QCOMPARE(FormCha->Tree->topLevelItemCount(), 2);
        const QTreeWidgetItem *broken = FormCha->Tree->topLevelItem(0);
        const QTreeWidgetItem *good = FormCha->Tree->topLevelItem(1);
        QCOMPARE(broken->text(0), QString("a-kaputt"));
        QCOMPARE(broken->childCount(), 1);
        QCOMPARE(broken->child(0)->text(0), QString("Datei ungültig !"));
        QVERIFY(broken->isExpanded());
        QCOMPARE(good->text(0), QString("b-serie"));
        QCOMPARE(good->childCount(), 2);
        QCOMPARE(good->child(1)->text(0), TFormCha::StageLineText("0002", stageCode(2)));
        // A double click on any line of a file takes its name.
        FormCha->Tree->setCurrentItem(good->child(1));
        FormCha->TreeDblClick();
        QCOMPARE(FormCha->ChallengeName->text(), QString("b-serie"));
        QCOMPARE(FormCha->bt_start->text(), QString("Challengespiel\r\nstarten"));
    }

    void helpModeShowsTheModesTopic_data()
    {
        QTest::addColumn<bool>("tournament");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        // Eight rows: each of the four buttons in challenge mode and in tournament mode. The help
        // title depends only on the mode.
        for (bool tournament : {false, true})
            for (const char *button : {"start", "neues", "clear", "ende"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(tournament ? "tournament" : "challenge", button)))
                    << tournament << QString(button) << (tournament ? "  Mehrspieler :" : "  Einzelspieler :");
    }
    void helpModeShowsTheModesTopic()
    {
        QFETCH(bool, tournament);
        QFETCH(QString, button);
        QFETCH(QString, title);
        // The owner at a file with a stage left: every button is enabled.
        const int mode = tournament ? 20 : 10;
        // With the password typed and one stage left, all four buttons are enabled, so the test
        // shows that a click is intercepted rather than that the button was disabled.
        writeFile("c", "pw", 1, mode);
        if (tournament) {
            goOnline({"Anna", "Bert"});
            openTournament("c");
            FormCha->Passwort->setText("pw");
        } else {
            openChallenge("c", "pw");
        }
        const QMap<QString, TLabel *> buttons{{"start", FormCha->bt_start},
                                              {"neues", FormCha->bt_neues},
                                              {"clear", FormCha->bt_clear},
                                              {"ende", FormCha->bt_ende}};
        TLabel *label = buttons.value(button);
        QVERIFY(label->isEnabled());
        const QByteArray before = fileBytes(filePath("c", mode));
        FormInfo->hide();
        // While HelpCursor is -20 the click must open the help window. It is set back to 0
        // straight after the click, before any check can fail.
        Form1->HelpCursor = -20;
        QTest::mouseClick(label, Qt::LeftButton);
        Form1->HelpCursor = 0;
        QVERIFY(FormInfo->isVisible());
        QCOMPARE(FormInfo->Kopf->text(), title);
        // The button itself did nothing.
        QVERIFY(FormCha->isVisible());
        QVERIFY(!FormCha->ChallengeActive);
        QVERIFY(!FormCha->TournamentActive);
        QVERIFY(!Form1->GameStarting);
        QCOMPARE(FormCha->ChallengeName->text(), QString("c"));
        // On failure, prints every text that was shown.
        QVERIFY2(fx->Dialogs.Shown.empty(), qPrintable(fx->Dialogs.Texts().join('|')));
        QCOMPARE(fileBytes(filePath("c", mode)), before);
        FormInfo->hide();
    }

    // "Challenge noch gestartet." in the program's own message box, with the
    // program's timers running beneath it: the clock stands. "Nein" plays on
    // from where it stood; "Ja" leaves the game for the challenge window
    // alone, and the next stage ends in a dialog as high as its one row.
    void theRealQuestionHoldsTheGame_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Nein") << "&Nein";
        QTest::newRow("Ja") << "&Ja";
    }
    void theRealQuestionHoldsTheGame()
    {
        QFETCH(QString, answer);
        writeFile("serie", "", 1);
        openChallenge("serie");
        FormCha->start_CClick();
        runStart();
        const int64_t start = Form1->GameStartCount;
        // Two seconds into the game, then one tick of the message timer, which must still be
        // running when the question comes.
        TTestFixture::Now = start + 20 * kTenth;
        Form1->MsgTimerTimer();
        QVERIFY(Form1->MsgTimer->isActive());

        const TRealQuestion q = AbandonInTheRealBox(&fx->Dialogs, start, answer);
        QCOMPARE(q.Asked, QString("Challenge noch gestartet.\r\nSpiel abbrechen?"));
        QVERIFY(q.Held);
        QVERIFY(!GameQuestionOpen());

        if (answer == QLatin1String("&Nein")) {
            QVERIFY(Form1->GameRunning);
            QVERIFY(!Form1->Paused);
            QCOMPARE(ShownSetUpWindows(), QStringList());
            // After "Nein" another tick still reads the 20 tenths set before the question.
            Form1->MsgTimerTimer();
            QCOMPARE(Form1->ElapsedTenths, int64_t(20));
            return;
        }
        QVERIFY(!Form1->GameRunning);
        QVERIFY(FormCha->ChallengeActive);
        QCOMPARE(ShownSetUpWindows(), QStringList{"FormCha"});

        // The next stage: made by the game options, played to its end.
        QCOMPARE(FormCha->bt_start->text(), QString("Challenge erweitern\r\nSpiel starten."));
        FormCha->start_CClick();
        FormGO->BTC_StartenClick();
        runStart();
        // The same filling as finishGame, but the end dialog stays open so its table and size can
        // be checked.
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                if (Form1->GameRunning && IsCellFreeOnAllLayers(Form1->Boards, x, y))
                    NETZ->EnterNumber(x, y, Form1->Boards[0][x][y].Value);
        QVERIFY(FormSpielEnde->isVisible());
        QCOMPARE(EndTableNames(), QStringList{"Anna"});
        QVERIFY(EndDialogFits(1));
        FormSpielEnde->BTC_closeClick();
        QCOMPARE(ShownSetUpWindows(), QStringList{"FormCha"});
    }

    void closingOtherwiseEndsTheMode()
    {
        writeFile("c", "", 1);
        openChallenge("c");
        FormCha->ChallengeActive = true;
        // Closing the window without the end button also leaves challenge mode.
        FormCha->close();
        QVERIFY(!FormCha->ChallengeActive);
    }

    // What was typed for a challenge is gone when the window opens for a
    // tournament, however the challenge window was left.
    void tournamentOpensEmptyAfterAChallenge_data()
    {
        QTest::addColumn<bool>("endButton");
        QTest::newRow("end button") << true;
        QTest::newRow("closed otherwise") << false;
    }
    void tournamentOpensEmptyAfterAChallenge()
    {
        QFETCH(bool, endButton);
        writeFile("c", "geheim", 1);
        openChallenge("c", "geheim");
        QCOMPARE(FormCha->Passwort->text(), QString("geheim"));
        // Either way of leaving must clear what was typed before the tournament set-up runs.
        if (endButton)
            FormCha->close_cClick();
        else
            FormCha->close();
        FormStart->PlayMode = 20;
        FormStart->GameKind = 5;
        FormCha->SetupTournament();
        QCOMPARE(FormCha->ChallengeName->text(), QString());
        QCOMPARE(FormCha->Passwort->text(), QString());
    }

    // ---- the results list ------------------------------------------------------------

    void gamerRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("colour");
        // Anna is the current nickname. Her rows take the own colours; other players' totals take
        // the plain total colour. Other players' stage rows alternate by stage number, so 0011
        // counts as odd like 0001.
        QTest::newRow("own total") << "Anna"
                                   << "3"
                                   << "" << int(TFormCha::kOwnTotalColour);
        QTest::newRow("other total") << "Bert"
                                     << "3"
                                     << "" << int(TFormCha::kTotalColour);
        QTest::newRow("own stage") << "Anna"
                                   << ""
                                   << "0002" << int(TFormCha::kOwnStageColour);
        QTest::newRow("odd stage") << "Bert"
                                   << ""
                                   << "0001" << int(TFormCha::kOddStageColour);
        QTest::newRow("even stage") << "Bert"
                                    << ""
                                    << "0002" << int(TFormCha::kEvenStageColour);
        QTest::newRow("stage 11") << "Bert"
                                  << ""
                                  << "0011" << int(TFormCha::kOddStageColour);
    }
    void gamerRows()
    {
        QFETCH(QString, name);
        QFETCH(QString, count);
        QFETCH(QString, stage);
        QFETCH(int, colour);
        FormCha->Nickname->setText("Anna");
        // Empties the list so the row just added is the only one.
        FormCha->ClearTournamentLists();
        FormCha->AddGamerRow(name, count, stage, 17, 6543, 2);
        QCOMPARE(FormCha->GamerView->topLevelItemCount(), 1);
        const QTreeWidgetItem *row = FormCha->GamerView->topLevelItem(0);
        // The points and errors columns show the numbers as given. The time column shows 6543
        // tenths as FormatTenths formats it.
        QCOMPARE(rowTexts(row), (QStringList{name, count, stage, "17", FormatTenths(6543), "2"}));
        QCOMPARE(backgroundOf(row), colour);
        QCOMPARE(row->foreground(5).color(), QColor(Qt::black));
        QCOMPARE(row->textAlignment(3), int(Qt::AlignCenter));
    }

    // What the list paints: every row in its colour on the screen, for the
    // own rows, the other players' totals and odd and even stages.
    void rowColoursArePainted()
    {
        // Two players with two stages each give six rows: two totals, then four stage rows, with
        // Anna (the default nickname) before Bert in each stage.
        writeFile("c", "", 2, 10, [](TIniFile &ini) {
            for (const char *nick : {"Anna", "Bert"}) {
                ini.WriteString("Etappe", nick, "0002");
                ini.WriteString("0001", nick, "10*100*1");
                ini.WriteString("0002", nick, "20*200*2");
            }
        });
        openChallenge("c");
        // No selection or current row, so no highlight is painted over the colours being sampled.
        FormCha->GamerView->clearSelection();
        FormCha->GamerView->setCurrentItem(nullptr);
        const int32_t expected[] = {TFormCha::kOwnTotalColour, TFormCha::kTotalColour,    TFormCha::kOwnStageColour,
                                    TFormCha::kOddStageColour, TFormCha::kOwnStageColour, TFormCha::kEvenStageColour};
        QCOMPARE(FormCha->GamerView->topLevelItemCount(), 6);
        for (int r = 0; r < 6; ++r) {
            const QTreeWidgetItem *row = FormCha->GamerView->topLevelItem(r);
            // A cell without text: "Spielnr." of a total, "Anz." of a stage row.
            const int blankColumn = row->text(1).isEmpty() ? 1 : 2;
            QVERIFY(row->text(blankColumn).isEmpty());
            // Compares what is on screen, not the item's stored brush, so a delegate or style that
            // ignores the background would fail here.
            QCOMPARE(ColorToBGR(PaintedCellColour(FormCha->GamerView, r, blankColumn)), expected[r]);
        }
    }

    // Totals are kept and shown in 64 bits.
    void totalsBeyond32Bits()
    {
        writeFile("c", "", 2, 10, [](TIniFile &ini) {
            ini.WriteString("Etappe", "Anna", "0002");
            // Each sum, 4000000000 and more, lies beyond the 32-bit maximum of 2147483647. A
            // 32-bit total would wrap.
            ini.WriteString("0001", "Anna", "2000000000*2000000000*2000000000");
            ini.WriteString("0002", "Anna", "2000000000*2000000001*2000000002");
        });
        openChallenge("c");
        QCOMPARE(rowTexts(FormCha->GamerView->topLevelItem(0)),
                 (QStringList{"Anna", "2", "", "4000000000", FormatTenths(4000000001LL), "4000000002"}));
    }

    void captionButtonsHaveFaces()
    {
        // All four caption buttons use the same pixmap as the options window's unpressed face,
        // compared by cache key.
        const qint64 face = FormOpt->pic_no_press->Picture().cacheKey();
        for (TImage *im : {FormCha->pic_start, FormCha->pic_neue, FormCha->Pic_Clear, FormCha->pic_ende})
            QCOMPARE(im->Picture().cacheKey(), face);
        // The captions lie over their faces and let them show through.
        for (TLabel *l : {FormCha->bt_start, FormCha->bt_neues, FormCha->bt_clear, FormCha->bt_ende})
            QVERIFY(!l->autoFillBackground());
    }

    // The list holds only the files the window can open: the extension as
    // the mask spells it.
    void fileListIsCaseExact()
    {
        writeFile("klein", "", 1, 10);
        writeFile("Gross", "", 1, 10);
        // Only the lowercase extension is listed; Gross.CHALLENGE and Mix.Challenge are skipped
        // although their contents are valid.
        QVERIFY(QFile::rename(filePath("Gross"), ProgramDir() + "/Gross.CHALLENGE"));
        QVERIFY(writeFileBytes(ProgramDir() + "/Mix.Challenge", fileBytes(filePath("klein"))));
        openChallenge("");
        QCOMPARE(FormCha->Tree->topLevelItemCount(), 1);
        QCOMPARE(FormCha->Tree->topLevelItem(0)->text(0), QString("klein"));
        QCOMPARE(FormCha->Tree->topLevelItem(0)->child(0)->text(0).left(5), QString("0001:"));
    }

    void columns()
    {
        QStringList heads;
        for (int c = 0; c < FormCha->GamerView->columnCount(); ++c)
            heads << FormCha->GamerView->headerItem()->text(c);
        QCOMPARE(heads, (QStringList{"Name", "Anz.", "Spielnr.", "Punkte", "Zeit", "Fehler"}));
    }

    // One list row and one tree row are added by hand, and clearing must remove both.
    void clearTournamentLists()
    {
        FormCha->AddGamerRow("x", "1", "", 1, 1, 1);
        new QTreeWidgetItem(FormCha->Tree, {"t"});
        FormCha->ClearTournamentLists();
        QCOMPARE(FormCha->GamerView->topLevelItemCount(), 0);
        QCOMPARE(FormCha->Tree->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TstChallenge)
#include "tst_challenge.moc"

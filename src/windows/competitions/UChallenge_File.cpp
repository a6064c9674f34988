// The challenge window's file, its stage results, and the tree of its stages.
#include "competitions/UChallenge.h"

#include "board/ULog.h"
#include "board/UQuadrivo.h"
#include "competitions/UChallenge_Context.h"
#include "files/UCompetitionFile.h"
#include "files/UIniFile.h"
#include "screens/UGameOptionen.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"
#include "ui/DialogService.h"

#include <QFileInfo>

using namespace ChallengeContext;

namespace {
// The time a stage result records for a player: the last progress sample's,
// never beyond the game's elapsed time; the elapsed time without a sample.
int32_t resultTenths(const TPlayerRecord &p, int64_t elapsed)
{
    // Starts from the game's elapsed time, which is the cap for any sample time.
    int64_t t = elapsed;
    // The sample count is clamped to the buffer's capacity, so a count that ran past it still
    // reads the last stored slot; a count of zero or less keeps the elapsed time.
    const int n = std::min<int>(p.SampleCount, kSampleCapacity);
    if (n > 0)
        t = Min64(elapsed, p.Samples[n - 1].Time);
    // Narrowed to 32 bits for the result text. For example, a sample at 1234 tenths with 1500
    // elapsed records 1234, and with 1000 elapsed it records 1000.
    return static_cast<int32_t>(t);
}
} // namespace

// ---- the file ------------------------------------------------------------------

bool TFormCha::loadCheckedFile(TIniFile &ini) const
{
    // An empty name means no usable path was found; this method only opens an existing file and
    // never creates one.
    if (ChallengeFileName.isEmpty() || !QFileInfo(ChallengeFileName).isFile())
        return false;
    ini = TIniFile(ChallengeFileName);
    // The caller's document is replaced, and it counts as loaded only if it parses and passes the
    // full playability check; on false the caller must not save it.
    return ini.Load() && documentIsPlayable(ini);
}

bool TFormCha::saveFile(TIniFile &ini)
{
    // The checksum is recomputed before saving, so the written file verifies on its next load; if
    // this fails, nothing reaches the disk.
    if (!WriteChecksum(ini, kSpiele))
        return false;
    QString error;
    // A failed save is both logged and shown to the user, and the false result is passed on by
    // every write method that ends here.
    if (!ini.Save(&error)) {
        TraceCat(5, QStringLiteral("Challenge / Turnier: Datei nicht gespeichert: ") + error);
        ReportSaveFailure(ini.FileName(), error);
        return false;
    }
    return true;
}

QString TFormCha::NextStageNumber(const QString &nickname)
{
    TIniFile ini(ChallengeFileName);
    ini.Load();
    // Delegates to the free function of the same name, which works on the file as loaded here.
    return ::NextStageNumber(ini, nickname);
}

bool TFormCha::CreateChallengeFile()
{
    // An empty path means the name is not allowed for the current play mode, so no file is
    // created.
    const QString path = CompetitionFilePath(ProgramDir(), ChallengeName->text(), playMode());
    if (path.isEmpty())
        return false;
    // The path is stored before any check, so later writes in this window target it even if
    // creation is then declined.
    ChallengeFileName = path;
    if (QFileInfo::exists(path)) {
        // A valid file is overwritten only by its owner.
        TIniFile old(path);
        // Only a file that loads and verifies is guarded by its password; an unreadable or
        // unverifiable file can be replaced by anyone after confirming.
        if (old.Load() && VerifyChecksum(old, kSpiele) && !PasswordMatches(old, Passwort->text()))
            return false;
        // Even the owner must confirm before the file is overwritten.
        if (MessageDlg(QStringLiteral("Datei schon vorhanden.\r\nDatei überschreiben ?"), TMsgDlgType::Confirmation,
                       TMsgDlgButtons::YesNo) != mrYes)
            return false;
    }
    // The new file replaces the old one in one step, so a failed write keeps it.
    TIniFile ini = NewCompetitionDocument(path, Passwort->text());
    QString error;
    if (!ini.Save(&error)) {
        ReportSaveFailure(path, error);
        return false;
    }
    return true;
}

// Records one player's stage in two places: the Etappe section maps the nickname to the latest
// stage, and the stage's own section holds the result text. Both writes stay in memory until
// saveFile.
bool TFormCha::SaveStageResult(const QString &stage, int32_t points, int32_t tenths, int32_t errors)
{
    TIniFile ini;
    if (!loadCheckedFile(ini))
        return false;
    const QString nick = Nickname->text();
    // A nickname that cannot be an ini key, or a stage the file does not list, is refused before
    // any write, so nothing changes.
    if (!TIniFile::IsWritableKey(nick) || !StageKeys(ini).contains(stage))
        return false;
    if (!ini.WriteString(kEtappe, nick, stage) || !ini.WriteString(stage, nick, ResultText(points, tenths, errors)))
        return false;
    return saveFile(ini);
}

// Shared by the register and result methods: the callback supplies each player's text, while this
// method chooses the players and the stage and does the save.
bool TFormCha::writeStageOfAllPlayers(const std::function<QString(const TPlayerRecord &)> &result)
{
    // The host owns the tournament file.
    if (isClient())
        return true;
    TIniFile ini;
    if (!loadCheckedFile(ini) || !StageKeys(ini).contains(StageNr) || !Form1)
        return false;
    // Player slots 1 to 8 are scanned; an empty name marks an unused slot, so each named player
    // gets exactly one stage write.
    for (int p = 1; p <= 8; ++p) {
        const TPlayerRecord &r = Form1->Players[p];
        if (r.Name.isEmpty())
            continue;
        // A failed write stops at once, before saving, so the file on disk never holds a partial
        // stage.
        if (!ini.WriteString(kEtappe, r.Name, StageNr) || !ini.WriteString(StageNr, r.Name, result(r)))
            return false;
    }
    return saveFile(ini);
}

bool TFormCha::RegisterStageAll()
{
    // Registering writes a zero result, so each player is listed under the stage before it is
    // played.
    return writeStageOfAllPlayers([](const TPlayerRecord &) { return QStringLiteral("0*0*0"); });
}

bool TFormCha::SaveStageResultsAll()
{
    // writeStageOfAllPlayers has already checked Form1 before this callback runs.
    return writeStageOfAllPlayers(
        [](const TPlayerRecord &r) { return ResultText(r.Points, resultTenths(r, Form1->ElapsedTenths), r.Errors); });
}

bool TFormCha::StoreStageGameCode(const QString &code)
{
    TIniFile ini;
    // The code and the stage number are checked first, so an invalid value never opens the file.
    if (!IsValidStageCode(code) || !IsValidStageNumber(StageNr) || !loadCheckedFile(ini))
        return false;
    // Stages are added in order: the new one follows the last.
    if (StageNr != StageNumberText(StageKeys(ini).size() + 1))
        return false;
    // The code goes into the Spiele section under the stage key, and from then on StageKeys counts
    // this stage.
    if (!ini.WriteString(kSpiele, StageNr, code))
        return false;
    return saveFile(ini);
}

// ---- the tree ------------------------------------------------------------------

QString TFormCha::StageLineText(const QString &key, const QString &code)
{
    // Reading past the end of a short code gives a null character, so a truncated code still
    // produces a line made of the fallback texts.
    auto at = [&code](int i) { return i < code.size() ? code[i] : QChar(); };
    QString line = key + QLatin1Char(':');
    // The character at position 81 selects the game type; any other value adds no type text.
    const QChar type = at(81);
    if (type == QLatin1Char('S'))
        line += QStringLiteral(" Sudoku; ");
    else if (type == QLatin1Char('I'))
        line += QStringLiteral(" Mojidoku(A-I); ");
    else if (type == QLatin1Char('Z'))
        line += QStringLiteral(" Mojidoku(A-Z); ");
    // Only an 'S' at position 82 means immediate evaluation; anything else, a missing character
    // included, reads as evaluation at the end.
    line += at(82) == QLatin1Char('S') ? QStringLiteral("Auswertung sofort;") : QStringLiteral("Auswertung am Ende;");
    // Positions 83 and 84 are digits, turned into numbers by subtracting '0': '3' gives 3, and a
    // missing character gives −48, which is passed on to LevelName.
    line += QStringLiteral(" Vorgabe: ") + TFormGO::LevelName(at(83).unicode() - '0') + QLatin1Char(';');
    line += QStringLiteral(" Bewertung: ") + TFormGO::RatingName(at(84).unicode() - '0') + QLatin1Char(';');
    // A missing character at position 85 leaves the field empty instead of adding a null
    // character.
    line += QStringLiteral(" Merker: ") + (at(85).isNull() ? QString() : QString(at(85)));
    return line;
}

void TFormCha::FormShow()
{
    // A disabled name box marks a tournament client, whose lists come from the host, so the local
    // file tree is not built.
    if (!ChallengeName->isEnabled())
        return;
    NeedNewGame = false;
    TraceCat(5, QStringLiteral("Challenge / Turnier anzeigen"));
    // Refreshes the buttons and the results list for the name that is currently entered.
    UpdateState(nullptr);
    // The tree lists this machine's files now, not the host's tournament.
    Tree->clear();
    HostTournament.Clear();
    const QString mask = FileMask();
    FileListBox1->Mask = mask;
    FileListBox1->SetDirectory(ProgramDir());
    FileListBox1->Update();
    const QString ext = CompetitionExtension(playMode());
    for (int i = 0; i < FileListBox1->Count(); ++i) {
        const QString file = FileListBox1->Item(i);
        // Strips the suffix the mask matched, which is the mask's length minus its leading
        // wildcard; with a six-character mask, five characters are cut.
        const QString name = file.left(file.size() - (mask.size() - 1));
        auto *node = new QTreeWidgetItem(Tree, {name});
        // Without an extension for this play mode, the file names are listed without any stage
        // lines.
        if (ext.isEmpty())
            continue;
        TIniFile ini(ProgramDir() + QLatin1Char('/') + name + ext);
        // Only playable files show their stages; any other file gets one marker line, expanded so
        // that it can be seen.
        if (ini.Load() && documentIsPlayable(ini)) {
            for (const QString &key : StageKeys(ini))
                new QTreeWidgetItem(node, {StageLineText(key, ini.ReadString(kSpiele, key, QStringLiteral("0")))});
        } else {
            new QTreeWidgetItem(node, {QStringLiteral("Datei ungültig !")});
            node->setExpanded(true);
        }
    }
}

void TFormCha::TreeChanging(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Any clicked line, a stage line included, selects its file by climbing up to the top-level
    // item.
    while (node->parent())
        node = node->parent();
    SelectedName = node->text(0);
}

void TFormCha::TreeDblClick()
{
    // Copies the selected file name into the name box; on a tournament client the box is disabled,
    // so the name stays as it is.
    if (ChallengeName->isEnabled() && !SelectedName.isEmpty())
        ChallengeName->setText(SelectedName);
}

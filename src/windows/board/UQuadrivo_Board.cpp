// Board layers, puzzle codes and the choice of a new game's puzzle.
#include "board/UQuadrivo.h"

#include "board/ULog.h"
#include "board/UQuadrivo_Builtin.h"
#include "board/UQuadrivo_Input.h"
#include "codes/UQuadrivo_Codes.h"
#include "competitions/Ughost.h"
#include "screens/UGameOptionen.h"
#include "screens/UVorgabe.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"
#include "ui/DialogService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TForm1::LoadPuzzleString(const QString &s)
{
    LoadPuzzleStringInto(Boards[0], s);
}

void TForm1::LoadPuzzleLines(const QStringList &lines, QString &text)
{
    text = LoadPuzzleLinesInto(Boards[0], lines);
}

// Reads a two-character code: the first character counts from 'G' as the position in a list and
// the second from 'L' as the level 0..3, choosing L_Spiele, M_Spiele, S_Spiele or P_Spiele. For
// example, "HM" gives index 1 and level 1, which is item 1 of M_Spiele. Text is cleared first, so
// every failure returns an empty text.
bool TForm1::LoadBuiltinPuzzle(const QString &code, QString &text)
{
    text.clear();
    if (code.size() < 2)
        return false;
    const int index = code[0].unicode() - 'G';
    const int level = code[1].unicode() - 'L';
    const TListBox *lists[] = {L_Spiele, M_Spiele, S_Spiele, P_Spiele};
    // The level is checked before lists[level] is read, so a bad second character never indexes
    // past the four lists.
    if (level < 0 || level > 3 || index < 0 || index >= lists[level]->Count())
        return false;
    text = lists[level]->Item(index);
    LoadPuzzleString(text);
    return true;
}

int TForm1::BuiltinPuzzleCount() const
{
    // With no FormGO the level is 0. A level outside 0..3 gives 0 puzzles.
    const int level = FormGO ? FormGO->GetLevel() : 0;
    const TListBox *lists[] = {L_Spiele, M_Spiele, S_Spiele, P_Spiele};
    return level >= 0 && level <= 3 ? lists[level]->Count() : 0;
}

void TForm1::BuildPuzzleString(QString &s) const
{
    s = BuildPuzzleStringFrom(Boards[0]);
}

QString TForm1::BuildPuzzleString() const
{
    return BuildPuzzleStringFrom(Boards[0]);
}

void TForm1::BuildOptionsCode(QString &s) const
{
    // FormGO is used here without a check, so it must exist before this is called.
    s = MakeOptionsCode(FormGO->GetGameType(), FormGO->IsEvaluationImmediate(), FormGO->GetLevel(), FormGO->GetRating(),
                        FormGO->Values().MaxMarks);
}

QString TForm1::BuildOptionsCode() const
{
    QString s;
    BuildOptionsCode(s);
    return s;
}

void TForm1::InitSymbolSet()
{
    // A symbol set chosen earlier, such as one from a typed game code, is kept.
    if (SymbolSet.isEmpty())
        SymbolSet = SymbolSetForType(FormGO->Values().SymbolKind);
}

void TForm1::RandomRotationCode(QString &s) const
{
    s = MakeRandomRotationCode();
}

void TForm1::RandomDigitMap(QString &s) const
{
    s = MakeRandomDigitMap();
}

void TForm1::ApplyRotationCode(const QString &code)
{
    ApplyRotationCodeTo(Boards[0], code);
}

void TForm1::ApplyDigitMap(const QString &map)
{
    ApplyDigitMapTo(Boards[0], map);
}

void TForm1::PermuteColumns(int a, int b, int c)
{
    PermuteColumnsOf(Boards[0], a, b, c);
}

void TForm1::PermuteRows(int a, int b, int c)
{
    PermuteRowsOf(Boards[0], a, b, c);
}

// Takes the puzzle from one of three sources in turn: a typed code, the built-in lists, or a
// random file from the import folder. It returns false, with a message or trace, when that source
// fails. Each source loads into board layer 0 and sets FormGhost->GhostFeld.
bool TForm1::PrepareNewGame()
{
    // A typed code applies to single games only.
    if (!SinglePlayerGame)
        Vorgabe->SpielVorgabe->clear();

    const QString typed = Vorgabe->SpielVorgabe->text();
    if (!typed.isEmpty()) {
        TGameCodeParts code;
        QString error;
        if (!ParseGameCode(typed, code, error)) {
            MessageDlg(error, TMsgDlgType::Error, TMsgDlgButtons::OK);
            return false;
        }
        // SymbolSet is filled here, so the InitSymbolSet call at the end keeps it.
        SymbolSet = code.Symbols;
        FormGhost->GhostFeld = code.Puzzle;
        LoadPuzzleString(code.Puzzle);
    } else if (const TGameOptionValues options = FormGO->Values(); !options.Import) {
        const QString rotation = MakeRandomRotationCode();
        const QString map = MakeRandomDigitMap();
        int level = FormGO->GetLevel();
        // An out-of-range level falls back to the first list instead of failing.
        if (level < 0 || level > 3)
            level = 0;
        const TListBox *lists[] = {L_Spiele, M_Spiele, S_Spiele, P_Spiele};
        const int index = Random(lists[level]->Count());
        QString text;
        // The chosen position goes through LoadBuiltinPuzzle, whose own range check ends the
        // preparation with false.
        if (!LoadBuiltinPuzzle(BuiltinCodeOf(level, index), text))
            return false;
        // GhostFeld takes the text before the rotation and digit map are applied to the board.
        FormGhost->GhostFeld = text;
        ApplyRotationCode(rotation);
        ApplyDigitMap(map);
    } else {
        if (FileBox->Count() == 0) {
            MessageDlg(QStringLiteral("Keine Datei für diese Schwierigkeit gefunden."), TMsgDlgType::Error,
                       TMsgDlgButtons::OK);
            return false;
        }
        // With Rotation or Mix off, fixed codes are applied in place of random ones.
        const QString rotation = options.Rotation ? MakeRandomRotationCode() : QStringLiteral("00000000");
        const QString map = options.Mix ? MakeRandomDigitMap() : QStringLiteral("123456789");
        const QString name = FileBox->Item(Random(FileBox->Count()));
        // This backslash form of the path is used only in the trace messages. The file itself is
        // opened through localPath.
        const QString path = options.ImportDir + QLatin1Char('\\') + name;
        // The folder text may use either separator; the file is looked up with the local one.
        const QString localPath = QDir(QDir::fromNativeSeparators(options.ImportDir)).filePath(name);
        QFile f(localPath);
        // A missing or unreadable file is only traced; no dialog is shown.
        if (!QFileInfo::exists(localPath) || !f.open(QIODevice::ReadOnly)) {
            TraceCat(9, QStringLiteral("Datei nicht gefunden: ") + path);
            return false;
        }
        QStringList lines = DecodeCp1252(ReadPuzzleFileHead(f)).split(QLatin1Char('\n'));
        // Trimming drops the carriage returns that remain after splitting lines on '\n', before
        // CheckPuzzleLines sees them.
        for (QString &l : lines)
            l = l.trimmed();
        QString error;
        if (!CheckPuzzleLines(lines, error)) {
            TraceCat(9, QStringLiteral("Ungültige Datei: ") + path + QStringLiteral(" (") + error + QLatin1Char(')'));
            MessageDlg(QStringLiteral("Die Datei \"%1\" ist keine gültige Sudoku-Datei (%2).").arg(name, error),
                       TMsgDlgType::Error, TMsgDlgButtons::OK);
            return false;
        }
        QString text;
        LoadPuzzleLines(lines, text);
        FormGhost->GhostFeld = text;
        ApplyRotationCode(rotation);
        ApplyDigitMap(map);
    }
    InitSymbolSet();
    return true;
}

// The host's judging: every entry of every player is checked on the host
// (player 1), which keeps one board layer per player, hands out the time
// penalties of the rating, tells every machine the results, decides when the
// game is over and scores it. The result handlers that run on every machine
// are in UNETZ_Results.cpp.
#include "net/UNETZ.h"

#include "board/UFeld.h"
#include "board/ULog.h"
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/UQuadrivo_GameRules.h"
#include "board/Usounds.h"
#include "competitions/UChallenge.h"
#include "competitions/Ughost.h"
#include "net/UNETZ_Judge.h"
#include "net/UNETZ_JudgingSteps.h"
#include "net/UNETZ_Rules.h"
#include "screens/UGameOptionen.h"
#include "screens/UOptionen.h"
#include "screens/USpielEnde.h"
#include "settings/USonstiges.h"
#include "settings/USystem.h"
#include "solver/UBingo.h"
#include "solver/USolver.h"

#include <algorithm>

using namespace NetJudging;

// ---- senders ---------------------------------------------------------------------

void TNETZ::EnterNumber(int x, int y, int digit)
{
    // The entry is not judged here. It goes to the server, and only the host's EvaluateEntry
    // judges entries and sends the results back.
    Tel = cellTelegram(akEntry, x, y, digit, MyPlayerNo);
    TraceCat(1, QStringLiteral("Habe Zahl (%1,%2):%3 eingegeben.").arg(x).arg(y).arg(digit));
    SendToServer();
}

void TNETZ::EnterGhostNumber(int x, int y, int player, int digit)
{
    // The ghost replay plays on the host itself: judged at once.
    Tel = cellTelegram(akEntry, x, y, digit, player);
    // EvaluateEntry reads the cell, digit and player from Tel, so Tel must be filled just before
    // this call. The entry is judged only while the game runs on player 1.
    EvaluateEntry();
}

void TNETZ::SendCellResult(int x, int y, int p, int a)
{
    // The boards are indexed directly, so a coordinate or player outside range drops the result
    // without sending anything.
    if (!Form1 || !IsBoardIndex(x) || !IsBoardIndex(y) || p < 0 || p > 8)
        return;
    Tel = TTelegram();
    Tel.Aktion = akCellResult;
    Tel.x = x;
    Tel.y = y;
    Tel.a = a;
    // A player above 0 gets only its own layer's digit, sent to that player alone. Player 0 sends
    // the reference layer to everyone.
    if (p > 0) {
        Tel.z = Form1->Boards[p][x][y].Value;
        Tel.Gid = p;
        SendToPlayer(p);
    } else {
        Tel.z = Form1->Boards[0][x][y].Value;
        // Gid carries the reference cell's State, which EvaluateEntry sets to the claiming player
        // on a shared claim, so every machine learns who owns the cell.
        Tel.Gid = Form1->Boards[0][x][y].State;
        SendToAll();
    }
}

void TNETZ::SendBlink(int x, int y, int z, int p)
{
    Tel = cellTelegram(akBlink, x, y, z, p);
    SendToAll();
}

void TNETZ::SendStats(int p)
{
    TPlayerRecord *table = PlayerSlots();
    if (!table || !isSlot(p))
        return;
    const TPlayerRecord &r = table[p];
    Tel = TTelegram();
    Tel.Aktion = akStats;
    Tel.Gid = p;
    Tel.x = r.Points;
    Tel.y = r.Found;
    Tel.z = r.Errors;
    Tel.a = r.Bonus;
    SendToAll();
}

void TNETZ::SendPenalty(int p)
{
    TPlayerRecord *table = PlayerSlots();
    if (!table || !isSlot(p))
        return;
    Tel = TTelegram();
    Tel.Aktion = akPenalty;
    Tel.Gid = p;
    Tel.x = table[p].Penalty;
    Tel.y = table[p].Errors;
    SendToAll();
}

// Both outputs are zeroed first. A caller such as StartTimerTimer therefore reads 0 open and 0
// wrong when there is no main form or the player is out of range.
void TNETZ::SendCounts(int p, int &open, int &wrong)
{
    open = 0;
    wrong = 0;
    if (!Form1 || p < 0 || p > 8)
        return;
    // The layer counted is the one countedLayer picks for p. Its Free and Differing counts go back
    // to the caller, and all three counts go to every machine.
    const int g = countedLayer(p);
    const TLayerCount n = CountLayer(Form1->Boards, g, ghostGame());
    open = n.Free;
    wrong = n.Differing;
    SendLayerCount(g, n);
}

void TNETZ::SendLayerCount(int g, const TLayerCount &n)
{
    Tel = TTelegram();
    Tel.Aktion = akCounts;
    Tel.a = n.Free;
    Tel.b = n.Differing;
    Tel.z = n.FreeAll;
    Tel.Gid = g;
    SendToAll();
}

// Used where only the broadcast matters; the returned counts are dropped.
void TNETZ::SendCountsFor(int p)
{
    int open = 0;
    int wrong = 0;
    SendCounts(p, open, wrong);
}

void TNETZ::SendGameOver(int p)
{
    Tel = TTelegram();
    Tel.Aktion = akGameOver;
    Tel.Gid = p;
    SendToAll();
}

void TNETZ::SendWrongSolution(int p)
{
    Tel = TTelegram();
    Tel.Aktion = akWrongSolution;
    Tel.Gid = p;
    SendToPlayer(p);
}

void TNETZ::ClearCells(int x, int y)
{
    const int me = MyPlayerNo;
    // x or y may be 0 to mean the whole board. Any value outside 0..9 sends nothing.
    if (!Form1 || !isSlot(me) || x < 0 || x > 9 || y < 0 || y > 9)
        return;
    const bool all = x == 0 || y == 0;
    // A single cell whose State is -1 is left alone, and nothing goes to the server.
    if (!all && Form1->Boards[me][x][y].State == -1)
        return;
    for (int cy = 1; cy <= 9; ++cy)
        for (int cx = 1; cx <= 9; ++cx) {
            if (!all && (cx != x || cy != y))
                continue;
            // The view is reset only for cells that clearCell actually emptied. Cells it refuses
            // keep their marks and digit.
            if (!clearCell(Form1->Boards[me][cx][cy]))
                continue;
            TCellView &cv = Form1->Cells[cx][cy];
            for (int d = 1; d <= 9; ++d)
                cv.Mark(d).State = 0;
            cv.DigitLabel.SetCaption(QString());
            DrawCell(cx, cy, true);
            cv.ShowMarks = 1;
        }
    if (FormFeld)
        FormFeld->RefreshMarks();
    Tel = TTelegram();
    Tel.Aktion = akClearCells;
    // Any zero coordinate collapses to (0,0). For example, ClearCells(0,5) clears the whole board
    // and sends x=0, y=0, so the receiver sees only one form of "all".
    Tel.x = all ? 0 : x;
    Tel.y = all ? 0 : y;
    Tel.Gid = me;
    SendToServer();
}

void TNETZ::SendUsedMarks(int n)
{
    Tel = TTelegram();
    Tel.Aktion = akUsedMarks;
    Tel.x = n;
    Tel.Gid = MyPlayerNo;
    SendToServer();
}

void TNETZ::SendUsedMarks()
{
    // Resends the count stored for this machine's own player, if that player has a slot.
    TPlayerRecord *table = PlayerSlots();
    if (table && isSlot(MyPlayerNo))
        SendUsedMarks(table[MyPlayerNo].UsedMarks);
}

void TNETZ::SendBingo()
{
    if (!FormBingo)
        return;
    const TBingoList &list = FormBingo->BingoList;
    // The offered items lead the list.
    const int k = std::min(int(list.OfferValues.size()), kBingoSlots);
    QString values;
    QString columns;
    QString rows;
    for (int i = 0; i < k; ++i) {
        values += QString::number(list.Entries[i].value);
        columns += QString::number(list.Entries[i].x);
        rows += QString::number(list.Entries[i].y);
    }
    Tel = TTelegram();
    Tel.Aktion = akBingo;
    Tel.x = IsBingoNumbersNow() ? 1 : 0;
    Tel.Data = 1;
    // The text holds all values, then all columns, then all rows, with no separators. For example,
    // entries (5,3,7) and (9,1,2) as value,x,y give "59" + "31" + "72" = "593172".
    Tel.SetText(values + columns + rows);
    SendToAll();
}

void TNETZ::SendEndOfGame()
{
    Tel = TTelegram();
    Tel.Aktion = akEndOfGame;
    SendToAll();
    // Noted only after the telegram has gone out to all.
    NoteEndOfGameSent();
}

// ---- the host's judging -----------------------------------------------------------

TJudgeRules TNETZ::CurrentJudgeRules() const
{
    TJudgeRules rules;
    // Without the option window the rating falls back to 1.
    rules.Rating = FormGO ? FormGO->GetRating() : 1;
    rules.Immediate = immediateEvaluation();
    rules.OwnBoard = ownBoards();
    rules.Ghost = ghostGame();
    rules.Bingo = IsBingoActive();
    // The offer is only asked for when it filters: the draw's question costs.
    if (rules.Bingo && rules.Immediate && FormBingo) {
        const TBingoList &offer = FormBingo->BingoList;
        rules.Offer.Known = true;
        rules.Offer.Numbers = IsBingoNumbersNow();
        rules.Offer.Values = offer.OfferValues;
        rules.Offer.X = offer.OfferX;
        rules.Offer.Y = offer.OfferY;
    }
    rules.Tournament = FormCha && FormCha->TournamentActive;
    // The RB1 choice counts only while a tournament is active; otherwise TournamentToTheEnd stays
    // false.
    rules.TournamentToTheEnd = rules.Tournament && FormCha->RB1 && FormCha->RB1->isChecked();
    return rules;
}

namespace {
// Copies into slots 1..8 just the fields the judging reads. Slot 0 of the array stays default.
void judgeSlotsOf(const TPlayerRecord *table, TJudgeSlot players[9])
{
    for (int q = 1; q <= 8; ++q) {
        players[q].Active = table[q].Active;
        players[q].GameOver = table[q].GameOver;
        players[q].Errors = table[q].Errors;
        players[q].Penalty = table[q].Penalty;
    }
}
} // namespace

void TNETZ::EvaluateEntry()
{
    if (!Form1 || !Form1->GameRunning)
        return;
    // Every send overwrites Tel.
    const int x = Tel.x;
    const int y = Tel.y;
    const int z = Tel.z;
    const int p = Tel.Gid;
    TPlayerRecord *table = PlayerSlots();
    // Tel is copied first because every send below overwrites it. An entry with any value outside
    // range is logged and dropped before any board is touched.
    if (!table || !IsBoardIndex(x) || !IsBoardIndex(y) || !IsBoardIndex(z) || !isSlot(p)) {
        TraceCat(0, QStringLiteral("ERROR: Eingabe (%1,%2):%3 von Spieler %4 außerhalb der Wertebereiche")
                        .arg(x)
                        .arg(y)
                        .arg(z)
                        .arg(p));
        return;
    }
    // Only the host judges; a client that got an entry would send results to all.
    if (MyPlayerNo != 1) {
        TraceCat(0, QStringLiteral("ERROR: Eingabe von Spieler %1 erhalten, ohne Spieler 1 zu sein").arg(p));
        return;
    }
    const TJudgeRules rules = CurrentJudgeRules();
    TJudgeSlot players[9];
    judgeSlotsOf(table, players);
    // JudgeEntry decides from a snapshot of the boards, rules and players. This method then
    // applies its judgement: it writes the cell, sends counts, updates the record and may end the
    // game.
    const TJudgement j = JudgeEntry(Form1->Boards, {x, y, z, p}, rules, players);

    // An entry that misses the bingo offer is only traced. It changes no board and sends nothing.
    if (j.Verdict == TEntryVerdict::NotOffered) {
        if (rules.Offer.Numbers)
            TraceCat(
                4,
                QStringLiteral("Bingo ist an, gesucht wird(%1) eingegeben wurde(%2)").arg(rules.Offer.Values).arg(z));
        else
            TraceCat(4, QStringLiteral("Bingo ist an, gesucht wird x(%1) y(%2) eingegeben wurde(%3,%4)")
                            .arg(rules.Offer.X, rules.Offer.Y)
                            .arg(x)
                            .arg(y));
        return;
    }
    if (j.BingoTaken)
        FormBingo->BingoList.InputSinceDraw = QString::number(z);

    switch (j.Verdict) {
    case TEntryVerdict::Claimed:
        TraceCat(0, QStringLiteral("ERROR: Feld(%1,%2) konnte doppelt gedrückt werden.").arg(x).arg(y));
        // A cell already claimed on the shared board is resent from the reference layer to
        // everyone, so each machine shows it as taken.
        SendCellResult(x, y, 0, 0);
        return;
    case TEntryVerdict::Given:
        TraceCat(0, QStringLiteral("ERROR: Eingabe in vorgegebenes Feld(%1,%2) von Spieler %3 ignoriert.")
                        .arg(x)
                        .arg(y)
                        .arg(p));
        return;
    case TEntryVerdict::AlreadyFound:
        TraceCat(9, QStringLiteral("Feld(%1,%2) hat Spieler %3 schon gefunden.").arg(x).arg(y).arg(p));
        // The player already has this cell, so only its own layer is resent to it.
        SendCellResult(x, y, p, 0);
        return;
    case TEntryVerdict::OutOfRange:
    case TEntryVerdict::NotOffered:
        return;
    default:
        break;
    }

    TGridEntry &ref = Form1->Boards[0][x][y];
    TGridEntry &cell = Form1->Boards[p][x][y];
    cell.Value = j.Cell.Value;
    cell.State = j.Cell.State;
    const int g = countedLayer(p);
    // The counts after the entry go out before its consequences. Later sends (Reopened, Claim) can
    // follow with corrected counts.
    SendLayerCount(g, j.Entered);

    // With deferred evaluation each entry is only stored and echoed to its player. WrongSolution
    // tells just that player, and any other verdict ends and scores the game at once.
    if (!rules.Immediate) {
        SendCellResult(x, y, p, 0);
        if (j.Verdict == TEntryVerdict::Stored)
            return;
        if (j.Verdict == TEntryVerdict::WrongSolution) {
            SendWrongSolution(p);
            return;
        }
        // Cleared before scoring, so any entry that arrives afterwards is rejected by the running
        // check at the top.
        Form1->GameRunning = false;
        ScoreGame();
        SendEndOfGame();
        return;
    }

    TPlayerRecord &r = table[p];
    // A right digit feeds the solver grid. When a bingo draw is due, the entry is removed from the
    // list, the solver steps once and the next draw is sent if there is one.
    if (j.Verdict == TEntryVerdict::Right) {
        if (FormFeld)
            FormFeld->RefreshMarks();
        if (FormSolver) {
            FormSolver->PlaceDigit(FormSolver->GameGrid, x, z, y);
            if (j.DrawBingo) {
                TraceCat(4, QStringLiteral("Erzeuge Bingo nach Eingabe"));
                RemoveBingoEntry(x, y, z);
                FormSolver->SolveStep(FormSolver->GameGrid, false);
                if (NextBingoDraw(false))
                    SendBingo();
            }
        }
        // Records the first finder and the game time in tenths on the reference cell.
        if (j.StampFirstFinder) {
            ref.FirstFinder = p;
            ref.FoundTime = Form1->GameTimeTenths();
        }
    } else {
        TraceCat(9, QStringLiteral("Eingabe war falsch"));
        // A wrong entry sends the Reopened counts, which replace the counts sent just before.
        SendLayerCount(g, j.Reopened);
    }

    // A player who is out gets the cell back with kWrongDigitColor as its result code. A shared
    // claim gives the reference cell to p and tells everyone.
    if (j.Verdict == TEntryVerdict::Out) {
        r.GameOver = true;
        SendCellResult(x, y, p, kWrongDigitColor);
    } else if (j.ClaimShared) {
        ref.State = p;
        SendCellResult(x, y, 0, 0);
        SendLayerCount(g, j.Claim);
    } else if (j.Verdict == TEntryVerdict::Right) {
        SendCellResult(x, y, p, 0);
    }
    // The penalty is replaced by the judged value, while errors and found cells are added as
    // steps.
    r.Penalty = j.Penalty;
    r.Errors += j.ErrorStep;
    r.Found += j.FoundStep;
    if (r.Penalty > 0)
        SendBlink(x, y, z, p);
    // A negative penalty in a game with several players also announces that player's game over.
    if (j.Penalty != 0) {
        SendPenalty(p);
        if (j.Penalty < 0 && !Form1->SinglePlayerGame)
            SendGameOver(p);
    }
    SendStats(p);
    // TakeGameOverCheck has already stopped the game when it returns true; only then are the
    // scores sent and the end announced.
    if (TakeGameOverCheck(j.End)) {
        ScoreGame();
        SendEndOfGame();
    }
}

bool TNETZ::CheckGameOver(int p)
{
    TPlayerRecord *table = PlayerSlots();
    if (!Form1 || !table)
        return false;
    const TJudgeRules rules = CurrentJudgeRules();
    TJudgeSlot players[9];
    judgeSlotsOf(table, players);
    // The layer of the player the entry or logoff was about; without one
    // (a player number outside 1..8) only the players left decide.
    TLayerCount count;
    // With one shared board there is always a layer to count. With own boards, a player outside
    // 1..8 passes no count, and only the remaining players decide.
    const bool counted = isSlot(p) || !rules.OwnBoard;
    if (counted)
        count = CountLayer(Form1->Boards, CountedLayer(p, rules.OwnBoard), rules.Ghost);
    return TakeGameOverCheck(CheckGameOverRule(counted ? &count : nullptr, players, rules));
}

bool TNETZ::TakeGameOverCheck(const TGameOverCheck &c)
{
    // Traces the check. The free-cell line appears only when a layer was counted.
    if (c.Counted && traceOn(9))
        TraceCat(9, QStringLiteral("Es sind noch %1 Felder frei").arg(c.FreeLeft));
    if (traceOn(9))
        TraceCat(9, QStringLiteral("Es sind noch %1 Spieler dabei").arg(c.PlayersLeft));
    if (c.LastOfTournament) {
        TPlayerRecord *table = PlayerSlots();
        TraceCat(5, QStringLiteral("Es ist nurnoch ") + (table ? table[c.Last].Name : QString()) +
                        QStringLiteral(" über und ein Turnier ist gestartet."));
        if (c.EndedEarly)
            TraceCat(5, QStringLiteral("TURNIER : Vorzeitig beenden."));
    }
    // The running flag is cleared here, so every caller that gets true finds the game already
    // stopped.
    if (c.Over && Form1)
        Form1->GameRunning = false;
    return c.Over;
}

void TNETZ::ScoreGame()
{
    TPlayerRecord *table = PlayerSlots();
    if (!Form1 || !table)
        return;
    // Options are read once, so all three passes below score with the same settings.
    const bool immediate = immediateEvaluation();
    const bool own = ownBoards();
    const bool ghost = ghostGame();
    const int rating = FormGO ? FormGO->GetRating() : 1;
    const bool bonusOn = FormGO && FormGO->HasMarkBonus();
    const int maxMarks = FormGO ? FormGO->Values().MaxMarks : 0;

    auto traceSlot = [&](const TPlayerRecord &r, bool withMarks) {
        QString line = QStringLiteral("%1 : Pkt(%2) Found(%3) Error(%4) Bonus(%5) Frei(%6) Login(%7) %8(%9)")
                           .arg(r.Name)
                           .arg(r.Points)
                           .arg(r.Found)
                           .arg(r.Errors)
                           .arg(r.Bonus)
                           .arg(r.FreeCells)
                           .arg(BoolToTF(r.Active), withMarks ? QStringLiteral("GameOver") : QStringLiteral("Gameover"),
                                BoolToTF(r.GameOver));
        if (withMarks)
            line += QStringLiteral(" usedM(%1)").arg(r.UsedMarks);
        TraceLine(line);
    };

    TraceLine(QStringLiteral("Auswertung starten Eingangswerte"));
    for (int p = 1; p <= 8; ++p)
        if (table[p].Active)
            traceSlot(table[p], true);

    if (!immediate)
        TraceLine(QStringLiteral("Fehlerprüfung nach letztem Feld"));
    // Found and free cells are recounted from the boards for each active player, and points and
    // bonus are zeroed. Errors are recounted only in deferred mode, because immediate mode already
    // summed them entry by entry.
    for (int p = 1; p <= 8; ++p) {
        TPlayerRecord &r = table[p];
        if (!r.Active)
            continue;
        if (immediate)
            TraceLine(QStringLiteral("Fehlerprüfung sofort Quelle(%1)").arg(own ? p : 0));
        const TCellCount n = CountScoredCells(Form1->Boards, p, immediate, own, ghost);
        r.Points = 0;
        r.Bonus = 0;
        r.Found = n.Found;
        r.FreeCells = n.Free;
        // With evaluation at once the errors were counted entry by entry.
        if (!immediate)
            r.Errors = n.Errors;
    }

    TraceLine(QStringLiteral("Auswertung Teil 1"));
    for (int p = 1; p <= 8; ++p)
        if (table[p].Active)
            traceSlot(table[p], false);

    int winner = 0;
    // In the tournament variant chosen by RB2, if no player finished the board, the last remaining
    // player wins. The scan runs from 8 down, so the highest-numbered player still in the game is
    // chosen.
    if (FormCha && FormCha->TournamentActive && FormCha->RB2 && FormCha->RB2->isChecked()) {
        int complete = 0;
        for (int p = 1; p <= 8 && complete == 0; ++p)
            if (table[p].Active && table[p].FreeCells == 0)
                complete = p;
        if (complete != 0) {
            TraceCat(5, QStringLiteral("Turnier: Spieler(%1) hat alle Felder gefunden.").arg(complete));
        } else {
            TraceCat(5, QStringLiteral("Turnier: keiner hat alle Felder gefunden."));
            for (int p = 8; p >= 1 && winner == 0; --p)
                if (table[p].Active && !table[p].GameOver)
                    winner = p;
            if (winner != 0)
                TraceCat(5,
                         QStringLiteral("TURNIER : %1 ist der letzte verbleibende Spieler.").arg(table[winner].Name));
        }
    }

    TraceLine(QStringLiteral("Auswertung"));
    for (int p = 1; p <= 8; ++p) {
        TPlayerRecord &r = table[p];
        if (!r.Active)
            continue;
        r.Bonus = MarkBonusPoints(bonusOn, maxMarks, r.UsedMarks, r.Found);
        // The winner is also paid for the cells still free. For example, Found 40 with FreeCells 5
        // gives a base of 45; every other player's base is Found alone.
        const int base = r.Found + (p == winner ? r.FreeCells : 0);
        TraceLine(QStringLiteral("%1 : vorab(%2) Bonus(%3) ").arg(r.Name).arg(base).arg(r.Bonus));
        r.Points = PointsForGame(rating, base, r.Bonus, r.Errors);
        TraceLine(QStringLiteral("%1 : Pkt(%2) Found(%3) Error(%4) Bonus(%5) Frei(%6)")
                      .arg(r.Name)
                      .arg(r.Points)
                      .arg(r.Found)
                      .arg(r.Errors)
                      .arg(r.Bonus)
                      .arg(r.FreeCells));
        // Each active player's final score goes out to every machine.
        SendStats(p);
    }
}

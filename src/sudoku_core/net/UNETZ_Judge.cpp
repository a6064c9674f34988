#include "net/UNETZ_Judge.h"

#include "net/UNETZ_Rules.h"

namespace {
// The boards as they are.
struct TPlainBoards {
    const TBoards &Boards;
    const TGridEntry &at(int k, int x, int y) const { return Boards[k][x][y]; }
};

// The boards with the judged cell changed on the player's layer and on the
// reference layer, without copying them.
struct TJudgedBoards {
    const TBoards &Boards;
    int x;
    int y;
    int p;
    TGridEntry Cell;
    TGridEntry Ref;
    const TGridEntry &at(int k, int cx, int cy) const
    {
        if (cx == x && cy == y) {
            if (k == p)
                return Cell;
            if (k == 0)
                return Ref;
        }
        return Boards[k][cx][cy];
    }
};

template <class B> bool freeOnAllLayers(const B &b, int x, int y)
{
    for (int k = 0; k <= 8; ++k)
        if (b.at(k, x, y).State != 0)
            return false;
    return true;
}

// What cell (x, y) adds to the count of a layer.
template <class B> void countCell(const B &b, int layer, bool ghost, int x, int y, TLayerCount &n, int sign)
{
    const TGridEntry &c = b.at(layer, x, y);
    if (c.State == 0)
        n.Free += sign;
    if (ghost && freeOnAllLayers(b, x, y))
        n.FreeAll += sign;
    if (c.Value != b.at(0, x, y).Value)
        n.Differing += sign;
}

// The count of the judged boards from the count of the boards as they are:
// only the judged cell differs.
TLayerCount recount(const TLayerCount &plain, const TJudgedBoards &judged, int layer, bool ghost)
{
    TLayerCount n = plain;
    countCell(TPlainBoards{judged.Boards}, layer, ghost, judged.x, judged.y, n, -1);
    countCell(judged, layer, ghost, judged.x, judged.y, n, 1);
    return n;
}

bool isSlot(int p)
{
    return p >= 1 && p <= 8;
}

bool fitsOffer(const TBingoOffer &offer, int x, int y, int z)
{
    if (offer.Numbers)
        return offer.Values.contains(QString::number(z));
    for (int i = 0; i < offer.X.size() && i < offer.Y.size(); ++i)
        if (offer.X[i] == QChar(u'0' + x) && offer.Y[i] == QChar(u'0' + y))
            return true;
    return false;
}
} // namespace

TLayerCount CountLayer(const TBoards &boards, int layer, bool ghost)
{
    const TPlainBoards b{boards};
    TLayerCount n;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            countCell(b, layer, ghost, x, y, n, 1);
    return n;
}

TGameOverCheck CheckGameOverRule(const TLayerCount *count, const TJudgeSlot players[9], const TJudgeRules &rules)
{
    TGameOverCheck c;
    if (count) {
        c.Counted = true;
        c.FreeLeft = rules.Ghost ? count->FreeAll : count->Free;
        c.Over = c.FreeLeft == 0;
    }
    for (int q = 1; q <= 8; ++q)
        if (players[q].Active && !players[q].GameOver) {
            ++c.PlayersLeft;
            c.Last = q;
        }
    if (c.PlayersLeft == 0 || (rules.Ghost && players[1].GameOver))
        c.Over = true;
    if (rules.Tournament && c.PlayersLeft == 1) {
        c.LastOfTournament = true;
        if (!rules.TournamentToTheEnd) {
            c.EndedEarly = true;
            c.Over = true;
        }
    }
    return c;
}

TJudgement JudgeEntry(const TBoards &boards, const TJudgeEntry &entry, const TJudgeRules &rules,
                      const TJudgeSlot players[9])
{
    TJudgement j;
    const int x = entry.x;
    const int y = entry.y;
    const int z = entry.z;
    const int p = entry.p;
    if (!IsBoardIndex(x) || !IsBoardIndex(y) || !IsDigit(z) || !isSlot(p))
        return j;

    if (rules.Bingo && rules.Immediate && rules.Offer.Known) {
        if (!fitsOffer(rules.Offer, x, y, z)) {
            j.Verdict = TEntryVerdict::NotOffered;
            return j;
        }
        j.BingoTaken = true;
    }

    const TGridEntry &ref = boards[0][x][y];
    const TGridEntry &cell = boards[p][x][y];
    if (rules.Immediate && !rules.OwnBoard && ref.State != 0) {
        j.Verdict = TEntryVerdict::Claimed;
        return j;
    }
    // No input reaches a given: the entry is a stray or forged telegram.
    if (ref.State == -1 || cell.State == -1) {
        j.Verdict = TEntryVerdict::Given;
        return j;
    }
    // A cell judged right stays the player's: a repeat counts neither as
    // found nor as an error.
    if (rules.Immediate && rules.OwnBoard && cell.State == p) {
        j.Verdict = TEntryVerdict::AlreadyFound;
        return j;
    }

    const int g = CountedLayer(p, rules.OwnBoard);
    TJudgedBoards judged{boards, x, y, p, cell, ref};
    judged.Cell.Value = z;
    judged.Cell.State = p;
    const TLayerCount plain = CountLayer(boards, g, rules.Ghost);
    j.Entered = recount(plain, judged, g, rules.Ghost);

    if (!rules.Immediate) {
        j.Cell = judged.Cell;
        if (j.Entered.Free >= 1)
            j.Verdict = TEntryVerdict::Stored;
        else if (j.Entered.Differing >= 1)
            j.Verdict = TEntryVerdict::WrongSolution;
        else
            j.Verdict = TEntryVerdict::Solved;
        return j;
    }

    TJudgeSlot after[9];
    for (int q = 0; q <= 8; ++q)
        after[q] = players[q];
    if (z != ref.Value) {
        // The cell is open again for the next try.
        judged.Cell.Value = ref.Value;
        judged.Cell.State = 0;
        j.Reopened = recount(plain, judged, g, rules.Ghost);
        j.Penalty = PenaltyForError(rules.Rating, players[p].Errors, players[p].Penalty);
        j.ErrorStep = 1;
        if (j.Penalty < 0) {
            // The player's machine shows the wrong digit; the cell stays
            // open, so it counts as free and never as found.
            j.Verdict = TEntryVerdict::Out;
            judged.Cell.Value = z;
            after[p].GameOver = true;
        } else {
            j.Verdict = TEntryVerdict::Wrong;
        }
    } else {
        j.Verdict = TEntryVerdict::Right;
        j.FoundStep = 1;
        j.DrawBingo = rules.Bingo;
        j.StampFirstFinder = rules.Ghost && ref.FirstFinder != p;
        if (!rules.OwnBoard) {
            j.ClaimShared = true;
            judged.Ref.State = p;
            j.Claim = recount(plain, judged, g, rules.Ghost);
        }
    }
    j.Cell = judged.Cell;
    const TLayerCount left = recount(plain, judged, g, rules.Ghost);
    j.End = CheckGameOverRule(&left, after, rules);
    return j;
}

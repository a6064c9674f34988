#pragma once
// The host's judging of one entry and its test for the end of a game, as
// rules over plain values: the boards, the entry, the rules of the game and
// the players' standing go in, a judgement comes out (what the cells become,
// how the player's score moves, whether he is out, whether the game is
// over). The network module gathers the values from its windows and turns
// the judgement into telegrams and drawing.

#include "board/UQuadrivo_Types.h"

#include <QString>

// What a count of one layer finds: its open cells (State 0), in a ghost game
// the cells free on every layer (else 0), and the cells whose digit differs
// from the reference layer 0.
struct TLayerCount {
    int Free = 0;
    int FreeAll = 0;
    int Differing = 0;

    bool operator==(const TLayerCount &o) const = default;
};

TLayerCount CountLayer(const TBoards &boards, int layer, bool ghost);

// The layer a player's cells are counted on: the shared layer 0 unless every
// player has a board of his own.
inline int CountedLayer(int p, bool ownBoard)
{
    return ownBoard ? p : 0;
}

// The Bingo draw an entry must fit while Bingo runs with evaluation at once:
// the offered numbers, or the offered fields as one column and one row digit
// per item. Unknown without a Bingo window: then no entry is filtered.
struct TBingoOffer {
    bool Known = false;
    bool Numbers = false;
    QString Values;
    QString X;
    QString Y;
};

struct TJudgeRules {
    int Rating = 1;
    bool Immediate = true;
    bool OwnBoard = false;
    bool Ghost = false;
    // Bingo runs: with evaluation at once an entry must fit the offer, and a
    // right one draws again.
    bool Bingo = false;
    TBingoOffer Offer;
    // A tournament runs, and whether its game goes on to the end with a
    // single player left.
    bool Tournament = false;
    bool TournamentToTheEnd = false;
};

// What the judging needs of a player slot.
struct TJudgeSlot {
    bool Active = false;
    bool GameOver = false;
    int Errors = 0;
    int Penalty = 0; // the last one: 0 after a right entry
};

struct TJudgeEntry {
    int x = 0;
    int y = 0;
    int z = 0;
    int p = 0;
};

// The end-of-game test: the free cells left on the counted layer (when one
// was counted), the players still in, and the end it comes to.
struct TGameOverCheck {
    bool Counted = false;
    int FreeLeft = 0;
    int PlayersLeft = 0;
    int Last = 0;                  // the highest slot still in
    bool LastOfTournament = false; // one player left in a tournament
    bool EndedEarly = false;       // ... and the tournament does not play on
    bool Over = false;
};

// A game is over when the counted layer has no free cell (in a ghost game:
// none free on every layer), when no player is left (in a ghost game also
// when player 1 is out), or in a tournament that does not play on when one
// player is left. count is null when no layer was counted.
TGameOverCheck CheckGameOverRule(const TLayerCount *count, const TJudgeSlot players[9], const TJudgeRules &rules);

enum class TEntryVerdict {
    OutOfRange,    // no such cell, digit or player: nothing happens
    NotOffered,    // outside the Bingo offer: nothing happens
    Claimed,       // a shared board's cell already taken or given: all are told the reference cell
    Given,         // a given never takes an entry: nothing happens
    AlreadyFound,  // the player's own cell judged right before: he is told again
    Stored,        // judged at the end, the board not full yet
    WrongSolution, // judged at the end, full with a wrong digit
    Solved,        // judged at the end, full and right: the game ends
    Right,
    Wrong, // a time penalty
    Out,   // the wrong entry puts the player out
};

struct TJudgement {
    TEntryVerdict Verdict = TEntryVerdict::OutOfRange;
    // The entry passed the Bingo offer (it becomes the input since the draw).
    bool BingoTaken = false;
    // The player's cell at (x, y) after judging (Stored and after).
    TGridEntry Cell;
    // Counts of the counted layer right after the entry is stored, after a
    // wrong entry is opened again (Wrong, Out), and after a shared board's
    // cell is claimed (Right on a shared board).
    TLayerCount Entered;
    TLayerCount Reopened;
    TLayerCount Claim;
    // The shared board's reference cell becomes the player's.
    bool ClaimShared = false;
    // The new penalty of the player (-1 when out) and the steps of his counts.
    int Penalty = 0;
    int ErrorStep = 0;
    int FoundStep = 0;
    // A right entry while Bingo runs draws again.
    bool DrawBingo = false;
    // A ghost game credits the reference cell to this finder.
    bool StampFirstFinder = false;
    // Immediate evaluation only.
    TGameOverCheck End;
};

TJudgement JudgeEntry(const TBoards &boards, const TJudgeEntry &entry, const TJudgeRules &rules,
                      const TJudgeSlot players[9]);

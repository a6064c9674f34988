#pragma once
// The internet game's reply records applied to the game: the session fields
// of the client and the main window's game state change here, and what is
// left for the window to show (message boxes, the chat box, the board, the
// timers) comes back as one step.

#include "board/UQuadrivo_Types.h"
#include "net/UWeb_Records.h"

#include <QString>
#include <cstdint>

// The client's session fields a reply record changes, by reference.
struct TWebSession {
    int32_t &GameLoopId;
    int32_t &LastMessageId;
    int32_t &RequestCounter;
    bool &LoggedIn;
    bool &ResumedGame;
};

// The game of the main window a reply record changes, by reference. Players
// has nine slots; MyPlayerNo is null without a network module.
struct TWebGame {
    TPlayerRecord *Players;
    TBoards &Boards;
    QString &SymbolSet;
    bool &GameRunning;
    int64_t &GameStartCount;
    int64_t CountsPerTenth;
    int32_t *MyPlayerNo;
    // The user's name as the log-in panel holds it, and the players chosen
    // (penalty waits count with two or more).
    QString User;
    int ChosenPlayers;
};

// The session turns to game gameId, its messages read from the start.
void BeginWebGame(TWebSession &session, int gameId);

// What the window does after a record.
enum class TWebStep {
    None,
    Login,       // A: versions, the unfinished game, the lobby (the window asks)
    LoginFailed, // a: tells it, the lobby stops
    GameStarts,  // s: the poll runs, the window waits for the game
    GameFull,    // V: tells it
    Lobby,       // L: shows the lobby's rows
    OwnPlayer,   // I: the user's own slot: the colours are dealt again
    ResetBoard,  // R: the board's cells and the colours
    StartBoard,  // S: clears the marks, the chat and the notice, shows the board
    ShowCell,    // F: the found digit in its finder's colour
    BlinkCell,   // f
    HideBoard,   // D: the user's own penalty wait
    Chat,        // C
    ClearChat,   // r
    Notice,      // m (small) and M (large)
    Message,     // x
    GameEnds,    // E: the poll stops, back to the lobby, the end table
};

// Applies a record: without a main window (game null) only the session's
// records (A a s V L). A record about a slot carries 1..8, about a cell
// 1..9, as the decoding checks them.
TWebStep ApplyWebRecord(const TWebRecord &r, TWebSession &session, TWebGame *game);

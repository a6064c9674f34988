/*
 * Turns one decoded reply record of the internet game into changes of the session and, when a game
 * is given, of the window's game state, and returns the one step the window still has to take.
 * ApplyWebRecord handles the session's own letters itself and hands every other letter to
 * applyToGame, so without a game those records change nothing and give None. BeginWebGame is the
 * reset for a new game id, run by the 's' record.
 */
#include "net/UWeb_Game.h"

#include "settings/USystem.h"

namespace {
// Upper case of the letters a to z only, as the server compares names.
QString upperAscii(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return s;
}

TWebStep applyToGame(const TWebRecord &r, const TWebSession &session, TWebGame &g)
{
    switch (r.Letter) {
    case 'I': {
        TPlayerRecord &p = g.Players[r.Slot];
        p.Name = r.Text;
        p.Address = QStringLiteral("WEB");
        p.Active = true;
        p.PlayerNo = r.Slot;
        if (upperAscii(r.Text) != upperAscii(g.User))
            return TWebStep::None;
        if (g.MyPlayerNo)
            *g.MyPlayerNo = r.Slot;
        return TWebStep::OwnPlayer;
    }
    case 'X':
        if (r.Slot > 0)
            g.Players[r.Slot].Active = false;
        return TWebStep::None;
    case 'R':
        return TWebStep::ResetBoard;
    case 'S':
        g.SymbolSet = QStringLiteral("123456789");
        g.GameRunning = true;
        // The start count is the zero of the progress samples' times that D records take.
        g.GameStartCount = PerfCounter();
        return TWebStep::StartBoard;
    case 'F': {
        TGridEntry &e = g.Boards[1][r.X][r.Y];
        e.Value = r.Z;
        e.State = r.Owner;
        return TWebStep::ShowCell;
    }
    case 'f':
        return TWebStep::BlinkCell;
    case 'D': {
        const int64_t now = PerfCounter();
        TPlayerRecord &p = g.Players[r.Slot];
        p.Points = r.Points;
        p.Found = r.Found;
        p.Errors = r.Errors;
        if (r.WaitSeconds > 0 && g.ChosenPlayers > 1 && !session.ResumedGame)
            p.WaitSeconds = r.WaitSeconds;
        // A full record keeps its samples: the curve ends at its last point.
        if (p.SampleCount >= 0 && p.SampleCount < kSampleCapacity) {
            TProgressSample &s = p.Samples[p.SampleCount];
            // Elapsed counts in tenths: with 1,000,000 counts per tenth, 25,000,000 counts after
            // the start give 25; without a known rate the sample lies at 0.
            s.Time = g.CountsPerTenth > 0 ? (now - g.GameStartCount) / g.CountsPerTenth : 0;
            s.Found = p.Found;
            ++p.SampleCount;
        }
        // Tests the slot's stored wait, so a wait a record has set hides the own board again on
        // each later D record for that slot.
        if (p.WaitSeconds > 0 && g.ChosenPlayers > 1 && g.MyPlayerNo && r.Slot == *g.MyPlayerNo)
            return TWebStep::HideBoard;
        return TWebStep::None;
    }
    case 'c':
        // One free-cell count, written to all eight slots.
        for (int k = 1; k <= 8; ++k)
            g.Players[k].FreeCells = r.Number;
        return TWebStep::None;
    case 'C':
        return TWebStep::Chat;
    case 'r':
        return TWebStep::ClearChat;
    case 'm':
    case 'M':
        return TWebStep::Notice;
    case 'x':
        return TWebStep::Message;
    case 'E':
        g.GameRunning = false;
        return TWebStep::GameEnds;
    default:
        return TWebStep::None;
    }
}
} // namespace

void BeginWebGame(TWebSession &session, int gameId)
{
    session.GameLoopId = gameId;
    session.LastMessageId = 0;
    session.RequestCounter = 0;
}

TWebStep ApplyWebRecord(const TWebRecord &r, TWebSession &session, TWebGame *game)
{
    switch (r.Letter) {
    case 'A':
        return TWebStep::Login;
    case 'a':
        session.LoggedIn = false;
        return TWebStep::LoginFailed;
    case 's':
        // The message and request counters start again at 0 for the new game id.
        BeginWebGame(session, r.Number);
        // A new game of the session is no resumed one: its penalty waits count.
        session.ResumedGame = false;
        return TWebStep::GameStarts;
    case 'V':
        return TWebStep::GameFull;
    case 'L':
        return TWebStep::Lobby;
    default:
        return game ? applyToGame(r, session, *game) : TWebStep::None;
    }
}

// The tournament data of kind 123: the host sends its clients the header,
// the stages and the players' results of the tournament file; a client
// applies each part to its copy of the host's tournament, which its
// challenge window draws (filled and locked, or closed).
#include "net/UNETZ.h"

#include "board/ULog.h"
#include "board/UQuadrivo.h"
#include "board/UQuadrivo_Types.h"
#include "competitions/UChallenge.h"
#include "files/UTournamentData.h"
#include "screens/UGameOptionen.h"

namespace {
constexpr int kTraceTournament = 5;

// The client's trace of a part and what it did.
void traceReceived(const TTournamentPart &part, const TTournamentChange &change, const TTournamentModel &model)
{
    switch (change.Step) {
    case TTournamentStep::Rebuild:
        TraceCat(kTraceTournament, QStringLiteral("TURNIER: Listen löschen"));
        TraceCat(kTraceTournament, QStringLiteral("TURNIER: ") + part.Text);
        return;
    case TTournamentStep::Stage:
        TraceCat(kTraceTournament, QStringLiteral("TURNIER: ") + model.StageLines().last());
        return;
    case TTournamentStep::StageWithoutRoot:
        TraceCat(kTraceTournament, QStringLiteral("TURNIER: Etappe %1 ohne Turnier ignoriert").arg(part.x));
        return;
    case TTournamentStep::StageTooShort:
        TraceCat(kTraceTournament,
                 QStringLiteral("TURNIER: Etappe %1 ignoriert, Optionen zu kurz (%2)").arg(part.x).arg(part.Text));
        return;
    case TTournamentStep::Row:
        TraceCat(kTraceTournament, TournamentReceiveTrace(part));
        return;
    case TTournamentStep::Ignored:
    case TTournamentStep::Close:
    case TTournamentStep::Lock:
        return;
    }
}
} // namespace

// ---- host side ------------------------------------------------------------------

bool TNETZ::SendsTournamentData() const
{
    // Only the host holds the tournament file; a client's window may pass the
    // checks on a file of its own, which nobody else must be sent.
    if (MyPlayerNo == 1)
        return true;
    return MyPlayerNo == 0 && Form1 && Form1->HostsNetworkGame;
}

void TNETZ::SendTournamentData(int mode)
{
    TraceCat(kTraceTournament, QStringLiteral("Sende Turnierdaten"));
    if (!SendsTournamentData()) {
        TraceCat(kTraceTournament, QStringLiteral("Turnierdaten nicht gesendet: nur der Server sendet sie"));
        return;
    }
    const QString name = FormCha && FormCha->ChallengeName ? FormCha->ChallengeName->text() : QString();
    const int32_t endRule = FormCha ? FormCha->endRule() : 0;
    QList<TTournamentPart> parts{TournamentHeaderPart(name, endRule, mode)};
    if (mode != kTournamentLock && mode != kTournamentClose && WorkIni)
        parts += TournamentFileParts(*WorkIni);

    // A client gets the whole dump or nothing: half a tree would stand in its
    // window as if it were the tournament.
    TPlayerRecord *table = PlayerSlots();
    if (!table)
        return;
    QList<int> to;
    for (int p = 2; p <= 8; ++p) {
        if (!table[p].Active)
            continue;
        const int room = kTelegramRingSize - 1 - QueuedCount(p);
        if (room < parts.size()) {
            TraceCat(kTraceTournament,
                     QStringLiteral("Turnierdaten an %1(%2) nicht gesendet: Warteschlange hat Platz für %3 von %4")
                         .arg(table[p].Name, table[p].Address)
                         .arg(room)
                         .arg(parts.size()));
            continue;
        }
        to << p;
    }

    for (const TTournamentPart &part : parts) {
        for (int p : to) {
            Tel = TournamentTelegram(part);
            SendToPlayer(p);
        }
        TraceCat(kTraceTournament, TournamentSendTrace(part));
    }
}

// ---- client side ----------------------------------------------------------------

void TNETZ::OnTournamentData()
{
    const TTournamentPart part = TournamentPartOf(Tel);
    if (MyPlayerNo <= 1) {
        TraceCat(kTraceTournament,
                 QStringLiteral("TURNIER: Turnierdaten ignoriert, kein Mitspieler (%1)").arg(MyPlayerNo));
        return;
    }
    if (!FormCha)
        return;
    const TTournamentChange change = FormCha->HostTournament.Apply(part, &TFormGO::LevelName, &TFormGO::RatingName);
    traceReceived(part, change, FormCha->HostTournament);
    FormCha->DrawHostTournament(change);
}

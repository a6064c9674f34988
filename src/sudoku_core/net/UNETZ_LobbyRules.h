#pragma once
// The lobby rules, free of the network and of windows: player entries, the
// login slot and the search list's difficulty text.

#include <QString>

struct TPlayerRecord;

// A player entry's text "name~address": split at the last "~", since a
// nickname may hold one and an address never does. Without "~" the name is
// empty and the whole text is the address.
void SplitPlayerEntry(const QString &text, QString &name, QString &address);
// The slot a login from the address gets (0: none): slot 1 for the host's
// own login; for anybody else the slot 2 to 8 that already holds the
// address, else the first free one, failing that the first one whose player
// has left. So a repeated login never takes a second slot.
int ChooseLoginSlot(const TPlayerRecord *table, const QString &address, bool fromHost);
// The search list's "Schwierigkeit" of an offer from its packed options y
// (level, symbols, import) and a (Bingo).
QString OfferDifficultyText(int y, int a);

// What leaving a host's game takes on this machine. Leaving is final: the
// machine forgets that host, so whatever the host's game still sends it is
// neither acknowledged nor handled, and the host finds the slot silent even
// when the logoff was lost on the way.
struct TLeaveHost {
    bool Leave = false;      // a host's game (or a login to one) to forget
    bool SendLogoff = false; // the host is told, with the own number
};
// For a machine with the player number myPlayerNo, hosting a LAN game of its
// own or not, with a login on its way or not: a client of a host's game, or
// one that logged in to a host and waits for its number, leaves; a host,
// and a machine in no game, have nobody to leave. Only a numbered client
// can say who leaves.
TLeaveHost LeaveHostRule(int myPlayerNo, bool hostsNetworkGame, bool loginPending);
// Whether a login to target leaves the host's game this machine is in
// (host: the address of that host, empty when none): a login to another
// machine is a turn to another game; a login to the same host is a join
// again and keeps the slot.
bool LoginLeavesHost(const QString &host, const QString &target);

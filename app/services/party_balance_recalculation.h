// PartyBalanceRecalculation: the one recalculation of every party's stored balance, behind the
// party summary's "Recalculate All Balances" and the parties tab's sync of the balances.
//
//   read corrections (store reader) --> write a slice (UI thread, short) --> next slice after a
//   turn through the store reader --> ... --> read again for the parties moved meanwhile --> done
//
// (1) Every party's ledger is read on the store reader (getPartyBalanceCorrections: one read per
//     party, long on a large store); the event loop is never held by it.
// (2) The writer writes only the balances found wrong, kCorrectionsPerTurn in one short
//     transaction per turn of the event loop, each only where no save has moved it since the read
//     (a slice is then as sound as the whole). The turn between two slices passes through the
//     store reader (a read that reads nothing), so reads asked meanwhile keep their order.
// (3) A party whose balance a save moved since the read is read again, up to kRounds in all;
//     what still moves is left for the next run and logged.
// (4) The future settles on the UI thread with the number of balances written, or fails with
//     the first failure of a read or a write (slices already written stay written). Nothing is
//     called back once `guard` is gone: the future then fails as abandoned.
#pragma once

#include <QFuture>

class QObject;
struct AppScope;

namespace PartyBalanceRecalculation {

constexpr int kRounds = 3;
// Balances written in one turn of the event loop (one short transaction each).
constexpr int kCorrectionsPerTurn = 100;

QFuture<int> start(AppScope& scope, QObject* guard);

} // namespace PartyBalanceRecalculation

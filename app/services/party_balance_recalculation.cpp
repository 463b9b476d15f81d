// See party_balance_recalculation.h.
#include "party_balance_recalculation.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "core/app_scope.h"
#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "core/database/store_reader.h"

namespace {

using Corrections = QList<DatabaseHelper::PartyBalance>;
// This text is the prefix of the warning logged when balances are still moving after the last
// round.
constexpr const char* kWhat = "Recalculate party balances";

// One run: its state lives as long as the chain of callbacks that carries it.
struct Run : std::enable_shared_from_this<Run> {
    // The guard is kept as a QPointer and passed to every onSettled, so no callback of this run
    // runs once the guard object is gone.
    Run(AppScope& s, QObject* g) : scope(s), guard(g) {}

    // Each callback holds a shared_ptr to this Run, which keeps the run alive until the chain of
    // reads and writes ends. Every round reads the corrections afresh and starts writing at slice
    // 0 with an empty moved list.
    void round(int roundsLeft)
    {
        auto self = shared_from_this();
        onSettled(
            scope.storeReader().read<Corrections>([](DatabaseHelper& store) { return store.getPartyBalanceCorrections(); }),
            guard, [self, roundsLeft](const Corrections& corrections) { self->write(corrections, 0, {}, roundsLeft); },
            [self](const AppError& error) { self->answer.reject(error.toException()); });
    }

    void write(const Corrections& corrections, qsizetype from, QStringList moved, int roundsLeft)
    {
        try {
            // With 250 corrections, the slices are 0–99, 100–199 and 200–249, one per turn.
            const Corrections slice = corrections.mid(from, PartyBalanceRecalculation::kCorrectionsPerTurn);
            const QStringList movedHere = scope.db().applyPartyBalanceCorrections(slice); // (2)
            // Parties in movedHere were left unwritten, so only the rest of the slice are counted.
            // A slice of 100 with 3 moved adds 97. The count `written` keeps growing across
            // rounds.
            written += int(slice.size() - movedHere.size());
            moved += movedHere;
        } catch (...) {
            // A failed write ends the run; slices written before it stay written.
            answer.reject(std::current_exception());
            return;
        }
        from += PartyBalanceRecalculation::kCorrectionsPerTurn;
        auto self = shared_from_this();
        if (from < corrections.size()) {
            // The read that returns 0 only passes this turn through the store reader before the
            // next slice is written.
            onSettled(
                scope.storeReader().read<int>([](DatabaseHelper&) { return 0; }), guard,
                [self, corrections, from, moved, roundsLeft](int) { self->write(corrections, from, moved, roundsLeft); },
                [self](const AppError& error) { self->answer.reject(error.toException()); });
            return;
        }
        // The moved list only decides whether another round runs; that round reads every party's
        // corrections again. With kRounds at 3, there are at most three reads.
        if (!moved.isEmpty() && roundsLeft > 1) return round(roundsLeft - 1); // (3)
        if (!moved.isEmpty())
            qWarning().noquote() << QLatin1String(kWhat)
                    + QStringLiteral(": %1 balances kept moving, left for the next run").arg(moved.size());
        answer.resolve(written);
    }

    AppScope& scope;
    QPointer<QObject> guard;
    SettleOnce<int> answer;
    int written = 0;
};

} // namespace

QFuture<int> PartyBalanceRecalculation::start(AppScope& scope, QObject* guard)
{
    // The local shared_ptr ends with this function; from here on, the callbacks started by round()
    // keep the Run alive.
    auto run = std::make_shared<Run>(scope, guard);
    run->round(kRounds);
    return run->answer.future();
}

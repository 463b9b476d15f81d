// SyncService: the guard before the store is wiped or replaced (see sync_service.h): the push of
// everything pending on the device, the count of what is left, and the one wipe.
#include <QDebug>

#include "core/async/app_error.h"
#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "core/database/database_helper.h"
#include "core/utils/app_exception.h"
#include "services/auth_service.h"
#include "services/sync_service.h"

QString SyncService::unpushedRefusal(int pending)
{
    if (pending == 1) return QStringLiteral("1 change on this device is not in the cloud yet, so nothing was deleted.");
    return QStringLiteral("%1 changes on this device are not in the cloud yet, so nothing was deleted.").arg(pending);
}

void SyncService::wipeStore(DatabaseHelper& store, Loss loss)
{
    const int pending = store.pendingWorkTotal();
    if (pending > 0) {
        if (loss == Loss::Refused) throw AppException(unpushedRefusal(pending));
        qWarning().noquote() << QStringLiteral("Wiping the local store discards %1 changes that were never pushed").arg(pending);
        store.forgetAllDeletedBills();
    }
    store.clearAllData();
}

QFuture<int> SyncService::pushBeforeReplace()
{
    // The businesses with pending work whose owning account this sign-in may write; each push
    // writes into that account's tree. The others' work stays, and is counted below.
    QStringList targets;
    std::optional<QString> active;
    try {
        active = _db.getActiveBusinessId();
        for (const DatabaseHelper::PendingWork& work : _db.countPendingWork()) {
            if (work.businessId.isEmpty() || work.ownerId.isEmpty()) continue; // no business here to push it as
            if (mayPushTo(work.ownerId)) targets.append(work.businessId);
        }
    } catch (...) {
        return failedFuture<int>(std::current_exception());
    }
    SettleOnce<int> done;
    // Each step starts the next when its push has ended; only a pending push holds the chain.
    auto step = std::make_shared<std::function<void(qsizetype)>>();
    *step = [this, targets, active, done, weak = std::weak_ptr<std::function<void(qsizetype)>>(step)](qsizetype index) {
        const auto self = weak.lock();
        if (!self) return;
        if (index < targets.size()) {
            QFuture<void> push;
            try {
                _db.setActiveBusinessId(targets.at(index));
                push = syncAllUpImmediate();
            } catch (...) {
                qWarning().noquote() << QStringLiteral("Push before replace failed: ") + AppError::current().logText();
                return (*self)(index + 1);
            }
            onSettled(
                push, this, [self, index] { (*self)(index + 1); },
                [self, index](const AppError& error) {
                    qWarning().noquote() << QStringLiteral("Push before replace failed: ") + error.logText();
                    (*self)(index + 1);
                });
            return;
        }
        try {
            if (active) _db.setActiveBusinessId(*active);
            const int left = _db.pendingWorkTotal();
            if (left > 0) qDebug().noquote() << QStringLiteral("Push before replace: %1 changes are still not pushed").arg(left);
            done.resolve(left);
        } catch (...) {
            done.reject(std::current_exception());
        }
    };
    (*step)(0);
    return done.future();
}

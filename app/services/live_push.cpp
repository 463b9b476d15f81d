#include "live_push.h"

#include <QDebug>

#include "core/app_scope.h"
#include "core/async/app_error.h"
#include "core/async/guarded.h"
#include "services/sync_service.h"

void LivePush::start(AppScope& scope)
{
    try {
        SyncService& sync = scope.syncService();
        onSettled(
            sync.syncAllUpImmediate(), &sync, [] {},
            [](const AppError& error) { qWarning().noquote() << QStringLiteral("Live sync failed: ") + error.logText(); });
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Live sync trigger failed: ") + AppError::current().logText();
    }
}

void LivePush::startBillsPartiesItems(AppScope& scope)
{
    // The push of what changed covers the bills, parties and items the change marked, in one push
    // rather than three side by side.
    start(scope);
}

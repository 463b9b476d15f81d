#include "live_push.h"

#include <QDebug>

#include "core/app_scope.h"
#include "core/async/app_error.h"
#include "services/sync_service.h"

void LivePush::start(AppScope& scope)
{
    try {
        scope.syncService().syncAllUpImmediate();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Live sync trigger failed: ") + AppError::current().logText();
    }
}

void LivePush::startBillsPartiesItems(AppScope& scope)
{
    try {
        SyncService& sync = scope.syncService();
        sync.syncTransactions();
        sync.syncParties();
        sync.syncItems();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Live sync trigger failed: ") + AppError::current().logText();
    }
}

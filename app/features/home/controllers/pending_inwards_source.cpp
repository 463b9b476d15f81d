#include "pending_inwards_source.h"

#include "core/async/futures.h"

const QString PendingInwardsSource::kUnavailable = QStringLiteral("The companion client is not available in this build");

PendingInwardsSource::Fetch PendingInwardsSource::forScope(AppScope&)
{
    return [](const QString&) { return failedFuture<QList<QVariantMap>>(kUnavailable); };
}

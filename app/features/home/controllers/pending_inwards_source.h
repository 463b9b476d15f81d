// Where the home screen learns how many supplier bills wait on the companion server for a
// business: a fetch of the pending inward bills, of which the home screen uses only the count.
//
// The companion-server client is not part of the application's scope yet, so forScope() answers a
// fetch that fails with kUnavailable (the home screen logs it and keeps its count at 0). Once the
// client is in the scope, forScope() is the one place that changes to ask it.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

struct AppScope;

class PendingInwardsSource {
public:
    using Fetch = std::function<QFuture<QList<QVariantMap>>(const QString& businessId)>;

    static const QString kUnavailable; // "The companion client is not available in this build"

    static Fetch forScope(AppScope& scope);
};

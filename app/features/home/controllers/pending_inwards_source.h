// Where the home screen learns how many supplier bills wait on the companion server for a
// business: a fetch of the pending inward bills, of which the home screen uses only the count.
// The home controller asks the companion server through B2BService; tests may hand it another
// fetch.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class QObject;
struct AppScope;

class PendingInwardsSource {
public:
    using Fetch = std::function<QFuture<QList<QVariantMap>>(const QString& businessId)>;

    // The companion server's supplier-bill service, at the installation's companion address with the
    // platform's cloud account for the identity token. Its network client is a child of `owner`, so
    // the fetch may be called only while `owner` lives.
    static Fetch companionServer(AppScope& scope, QObject* owner);
};

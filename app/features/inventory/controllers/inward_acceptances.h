// InwardAcceptances: the acceptances of supplier bills, owned by the application rather than by the
// review that starts them, so that leaving the review (or the pending list) while the companion
// server takes its time never drops the server's answer.
//
// One acceptance: the bill is remembered in the store with the purchase it becomes ("sent"), the
// server is asked; when it accepts, the bill is marked "accepted" and the purchase booked, and the
// store forgets it; when it refuses, the store forgets it and nothing is booked. The answer goes to
// whoever still waits for it.
//
// (1) A bill the server accepted but the store could not book stays remembered as "accepted" and is
//     booked by bookAccepted(), which the program runs when it starts and the pending list when it
//     opens; the store books it once however often that runs (DatabaseHelper::bookRememberedInward).
// (2) A bill asked for whose answer never came (the program ended while waiting) stays "sent":
//     when the pending list next reads the server's list, a bill the server no longer lists was
//     accepted there and is booked; one it still lists was not, and is forgotten.
// (3) A bill being asked for in this run is never settled by (2): its own answer decides.
#pragma once

#include <QFuture>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/database/database_helper.h"
#include "services/b2b_service.h"

struct AppScope;

class InwardAcceptances : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        enum class Kind { Refused, Unbooked, Booked };
        Kind kind = Kind::Refused;
        QString error; // the server's or the store's reason, for Refused and Unbooked
    };

    explicit InwardAcceptances(AppScope& scope, QObject* parent = nullptr);

    QFuture<Outcome> accept(const QString& inwardId, const QMap<int, QString>& mapping, const QString& partyId,
                            const DatabaseHelper::RememberedInward& booking, B2BService::TimeLimits limits = {});
    // Books every accepted bill of the active business not yet booked (1); the number booked now.
    // A booking that fails is logged and stays remembered.
    int bookAccepted();
    // (2) with the ids the server lists as pending for the active business, then bookAccepted().
    int settle(const QStringList& pendingIds);
    bool isAsking(const QString& inwardId) const { return _asking.contains(inwardId); }

signals:
    // A bill was booked by bookAccepted() or settle(), after the screen that accepted it had gone.
    void booked(const QString& inwardId);

private:
    AppScope& _scope;
    QSet<QString> _asking;
};

// InwardAcceptances: the acceptances of supplier bills, owned by the application rather than by the
// review that starts them, so that leaving the review (or the pending list) while the companion
// server takes its time never drops the server's answer.
//
// One acceptance: the bill is remembered in the store with the purchase it becomes ("sent"), the
// server is asked; when it accepts, the bill is marked "accepted" and the purchase booked, and the
// store forgets it; when it refuses, the store forgets it and nothing is booked; when no answer
// comes although the request may have reached the server (its time limit passed, the connection
// broke), the outcome is unconfirmed and the bill stays "sent". The answer goes to whoever still
// waits for it.
//
// (1) A bill the server accepted but the store could not book stays remembered as "accepted" and is
//     booked by bookAccepted(), which the program runs when it starts and the pending list when it
//     opens; the store books it once however often that runs (DatabaseHelper::bookRememberedInward).
// (2) A "sent" bill whose answer never came (lost, or the program ended while waiting) is settled
//     by the server's pending list, the only thing the companion server tells about a bill once it
//     is asked for: a bill the list no longer holds was accepted there and is booked; one it still
//     holds was not, and is forgotten. The list is read when the pending list opens, when the
//     program starts (resolve()) and when the review checks again.
// (3) A bill being asked for in this run is never settled by (2): its own answer decides. Nor is a
//     bill whose answer was lost after the list was asked for: that list may be older than the
//     acceptance.
// (4) A bill remembered here is never asked for again: an unconfirmed one is settled by (2) first,
//     an accepted one is only booked. Asking again could be refused because the first request was
//     taken, and the refusal would then forget a bill the server holds as accepted.
// (5) An answer "already accepted" to a bill asked for (remembered here as "sent") means accepted:
//     the bill is marked accepted and booked, once, like any accepted one. The network layer never
//     sends the acceptance twice itself (CompanionClient rule 7), so such an answer comes only when
//     the request reached the server by some earlier way of its own.
#pragma once

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/async/app_error.h"
#include "core/database/database_helper.h"
#include "features/inventory/controllers/inward_exchange.h"
#include "services/b2b_service.h"

struct AppScope;

class InwardAcceptances : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        enum class Kind { Refused, Unconfirmed, Unbooked, Booked };
        Kind kind = Kind::Refused;
        AppError error; // the server's or the store's reason, or why no answer came
    };
    // What one reading of the server's pending list settled.
    struct Settled {
        QStringList booked;                                   // booked now (accepted there)
        QList<DatabaseHelper::RememberedInward> pendingAgain; // listed again: not accepted, forgotten
        QHash<QString, QString> unbooked;                     // accepted, the booking failed: the reason
    };

    explicit InwardAcceptances(AppScope& scope, QObject* parent = nullptr);

    QFuture<Outcome> accept(const QString& inwardId, const QMap<int, QString>& mapping, const QString& partyId,
                            const DatabaseHelper::RememberedInward& booking, B2BService::TimeLimits limits = {});
    // Books every accepted bill of the active business not yet booked (1); the number booked now.
    // A booking that fails is logged and stays remembered.
    int bookAccepted();

    // Taken before the pending list is asked for, and handed to settle() with the list.
    quint64 listAsked() { return ++_moment; }
    // (2) with the ids the server lists as pending for the business (when it is still the active
    // one), then bookAccepted().
    Settled settle(const QString& businessId, const QStringList& pendingIds, quint64 askedAt);
    // Reads the server's pending list of the active business and settles with it, when some bill's
    // outcome is unconfirmed (otherwise only books the accepted ones). Fails with the read's failure.
    QFuture<Settled> resolve();
    QFuture<Settled> resolve(const B2BService& service);

    bool isAsking(const QString& inwardId) const { return _asking.contains(inwardId); }
    // The bill as the store remembers it for the active business, none when it does not.
    std::optional<DatabaseHelper::RememberedInward> remembered(const QString& inwardId);
    // Bills of the active business asked for whose answer is not known.
    int unconfirmedCount();

    // "Bill <number> was not accepted by the server: it is pending again"
    static QString notAcceptedNotice(const DatabaseHelper::RememberedInward& inward);

signals:
    // A bill was booked by bookAccepted() or settle(), after the screen that accepted it had gone.
    void booked(const QString& inwardId);

private:
    QStringList _bookAccepted(QHash<QString, QString>* failures);

    AppScope& _scope;
    InwardExchange _exchange; // resolve()'s reading of the list
    QSet<QString> _asking;
    quint64 _moment = 0;
    QHash<QString, quint64> _lostAt; // (3) when the answer to each bill was lost in this run
};

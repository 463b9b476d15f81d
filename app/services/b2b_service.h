// B2BService: the exchange of supplier bills through the companion server. A supplier's bill sent
// to this business waits on the server as a "pending inward" until this business accepts it,
// mapping each of its lines to one of its own items. The documents are carried as maps; their
// fields are read by the supplier-bill screens.
//
// Every operation fails (an AppException in the future) on any failure: no connection, no reply
// within its time limit, a status other than 200 (the message is the server's "error" text, or a
// fixed text when it gives none; a body that is not a JSON object fails with the parse failure
// instead), or a reply of the wrong shape. Each failure is also logged as "<operation> failed: "
// followed by the failure. Requests carry "Content-Type: application/json" and, when someone is
// signed in, the identity token; when the cloud client is not initialised they fail unsent.
// A request that may have reached the server but got no answer (its time limit passed, or the
// connection broke once made) fails with B2BService::Unanswered: for an acceptance, whether the
// server took it is then not known. An acceptance the server refuses because the bill was already
// accepted (a 4xx status whose "error" text says "already accepted", in any case) fails with
// B2BService::AlreadyAccepted, so the caller can tell it from a refusal of the bill itself.
#pragma once

#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <chrono>

#include "core/utils/app_exception.h"

class CompanionClient;

class B2BService {
public:
    struct TimeLimits {
        std::chrono::milliseconds fetchPendingInwards{30000};
        std::chrono::milliseconds fetchInwardDetails{30000};
        std::chrono::milliseconds acceptInward{45000};
    };

    // The failure of a request that may have reached the server although no answer came.
    class Unanswered : public AppException {
    public:
        using AppException::AppException;
    };

    // An acceptance refused because the server holds the bill as accepted already.
    class AlreadyAccepted : public AppException {
    public:
        using AppException::AppException;
    };

    explicit B2BService(CompanionClient& client);
    B2BService(CompanionClient& client, TimeLimits limits);

    // GET /pending-inwards?business_id=<id>: the supplier bills waiting for the business.
    QFuture<QList<QVariantMap>> fetchPendingInwards(const QString& businessId) const;
    // GET /pending-inwards/<id>: one supplier bill.
    QFuture<QVariantMap> fetchInwardDetails(const QString& inwardId) const;
    // POST /pending-inwards/<id>/accept with {"party_id": partyId, "items_mapping": {...}}, the
    // mapping's keys being the 0-based positions of the bill's lines written as decimal text
    // (in rising order) and its values the ids of the local items the lines become.
    QFuture<void> acceptInward(const QString& inwardId, const QMap<int, QString>& itemsMapping,
                               const QString& partyId) const;

private:
    CompanionClient* _client;
    TimeLimits _limits;
};

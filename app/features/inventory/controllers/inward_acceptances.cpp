/*
 * Accepts supplier inward bills on the server and keeps a local record of each acceptance, so a
 * bill already remembered is not asked for again. accept first remembers the bill as Sent and then
 * asks the server. An answer of accepted books the bill, a refusal forgets it, and no answer
 * leaves it Sent and notes the moment the answer was lost. resolve later fetches the server's
 * pending list; settle then forgets each Sent bill that is still pending there and marks the
 * others accepted, and _bookAccepted books the accepted bills. accept, settle and _bookAccepted
 * share _asking, _lostAt and _moment, so a list cannot settle a bill whose request is still
 * running or whose answer was lost after the list was asked.
 */
#include "inward_acceptances.h"

#include <QDebug>
#include <QFutureWatcher>

#include "core/app_scope.h"
#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "features/inventory/controllers/inward_exchange.h"
#include "models/supplier_inward.h"
#include "services/live_push.h"

namespace {

// The error carried by the Unconfirmed outcome when a bill still remembered as Sent is accepted
// again.
const QString kNoAnswerYet = QStringLiteral("an earlier acceptance of this bill has had no answer yet");

using Remembered = DatabaseHelper::RememberedInward;

// The server's word on one acceptance, delivered on the event loop while `guard` lives: accepted
// (no failure, or B2BService::AlreadyAccepted: the bill asked for is remembered here, so the
// acceptance the server holds is this installation's), refused (the failure), or unanswered
// (B2BService::Unanswered). A request cut off because the program is ending delivers nothing.
template <typename OnAccepted, typename OnRefused, typename OnUnanswered>
void onAnswer(const QFuture<void>& future, QObject* guard, OnAccepted accepted, OnRefused refused, OnUnanswered unanswered)
{
    // The watcher is a child of guard, so deleting guard deletes the watcher, and its slot never
    // runs.
    auto* watcher = new QFutureWatcher<void>(guard);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, accepted, refused, unanswered] {
        // deleteLater frees the watcher after this slot returns, not while it is running.
        watcher->deleteLater();
        QFuture<void> f = watcher->future();
        try {
            f.waitForFinished(); // finished already; rethrows the failure
        } catch (const B2BService::Unanswered&) {
            // The two B2BService types are caught before catch (...), which would otherwise take
            // them as refusals.
            return unanswered(AppError::current());
        } catch (const B2BService::AlreadyAccepted& e) {
            qWarning().noquote() << QStringLiteral("The server holds the bill as accepted already (%1): booked as accepted").arg(e.message());
            return accepted();
        } catch (...) {
            return refused(AppError::current());
        }
        if (!f.isCanceled()) accepted();
    });
    watcher->setFuture(future);
}

} // namespace

InwardAcceptances::InwardAcceptances(AppScope& scope, QObject* parent)
    : QObject(parent), _scope(scope), _exchange(scope, this)
{
}

QFuture<InwardAcceptances::Outcome> InwardAcceptances::accept(const QString& inwardId, const QMap<int, QString>& mapping,
                                                              const QString& partyId, const Remembered& booking,
                                                              B2BService::TimeLimits limits)
{
    SettleOnce<Outcome> answer;
    // The kind reported if the block below throws: Refused while remembering, Unbooked once a
    // remembered bill's booking has been tried.
    Outcome::Kind failure = Outcome::Kind::Refused;
    try {
        // (4) A bill remembered already is not asked for again.
        if (const std::optional<Remembered> known = remembered(inwardId)) {
            // A Sent record means an earlier request has had no answer, so the server is not asked
            // again.
            if (known->state == Remembered::State::Sent) {
                answer.resolve(Outcome{Outcome::Kind::Unconfirmed, AppError(kNoAnswerYet)});
                return answer.future();
            }
            // The bill is remembered in another state, so it is booked locally without contacting
            // the server.
            failure = Outcome::Kind::Unbooked;
            _scope.db().bookRememberedInward(inwardId);
            LivePush::startBillsPartiesItems(_scope);
            answer.resolve(Outcome{Outcome::Kind::Booked, AppError()});
            return answer.future();
        }
        // Stored as Sent before the request, so a lost answer leaves a record that resolve can
        // settle.
        Remembered sent = booking;
        sent.inwardId = inwardId;
        sent.state = Remembered::State::Sent;
        _scope.db().rememberInward(sent);
    } catch (...) {
        // Not remembered: the server is not asked, so nothing is accepted there unseen.
        answer.resolve(Outcome{failure, AppError::current()});
        return answer.future();
    }
    // While the id is in _asking, settle and _bookAccepted skip this bill.
    _asking.insert(inwardId);
    // The request belongs to this acceptance: it outlives every screen and ends with the program.
    auto* job = new QObject(this);
    // job is the guard for onAnswer and is passed to the exchange. The accepted callback captures
    // the shared pointer, keeping the exchange alive until that callback has run.
    auto exchange = std::make_shared<InwardExchange>(_scope, job, limits);
    // Every answer path ends here: the asking mark is cleared and the job released before the
    // returned future is resolved.
    const auto done = [this, job, inwardId, answer](const Outcome& outcome) {
        _asking.remove(inwardId);
        job->deleteLater();
        answer.resolve(outcome);
    };
    onAnswer(
        exchange->service().acceptInward(inwardId, mapping, partyId), job,
        [this, inwardId, done, exchange] {
            try {
                // If either call throws, the outcome is Unbooked with that error, and no push
                // starts.
                _scope.db().markInwardAccepted(inwardId);
                _scope.db().bookRememberedInward(inwardId);
            } catch (...) {
                const AppError error = AppError::current();
                qWarning().noquote() << QStringLiteral("Book accepted inward bill %1: ").arg(inwardId) + error.logText();
                return done(Outcome{Outcome::Kind::Unbooked, error});
            }
            LivePush::startBillsPartiesItems(_scope);
            done(Outcome{Outcome::Kind::Booked, AppError()});
        },
        [this, inwardId, done](const AppError& error) {
            try {
                // A refused bill's record is dropped so it can be accepted again. A failure to
                // drop it is only logged, and the outcome stays Refused.
                _scope.db().forgetInward(inwardId);
            } catch (...) {
                qWarning().noquote() << QStringLiteral("Forget refused inward bill %1: ").arg(inwardId)
                        + AppError::current().logText();
            }
            done(Outcome{Outcome::Kind::Refused, error});
        },
        [this, inwardId, done](const AppError& error) {
            // (2) The bill stays "sent" until the server's list tells.
            _lostAt.insert(inwardId, ++_moment);
            qWarning().noquote() << QStringLiteral("No answer to the acceptance of inward bill %1, outcome unconfirmed: ").arg(inwardId)
                    + error.logText();
            done(Outcome{Outcome::Kind::Unconfirmed, error});
        });
    return answer.future();
}

int InwardAcceptances::bookAccepted()
{
    // Counts the bills booked in this pass; failures are not collected.
    return int(_bookAccepted(nullptr).size());
}

QStringList InwardAcceptances::_bookAccepted(QHash<QString, QString>* failures)
{
    QStringList bookedNow;
    QList<Remembered> all;
    try {
        // If the records cannot be read, nothing is booked and an empty list is returned.
        all = _scope.db().rememberedInwards();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Read accepted inward bills: ") + AppError::current().logText();
        return bookedNow;
    }
    for (const Remembered& inward : all) {
        if (inward.state != Remembered::State::Accepted || isAsking(inward.inwardId)) continue;
        try {
            // Only bills for which the booking call returns true are counted and signalled.
            if (_scope.db().bookRememberedInward(inward.inwardId)) {
                bookedNow << inward.inwardId;
                emit booked(inward.inwardId);
            }
        } catch (...) {
            const AppError error = AppError::current();
            qWarning().noquote() << QStringLiteral("Book accepted inward bill %1: ").arg(inward.inwardId) + error.logText();
            // When the caller asked for failures, each one is recorded as id to message.
            if (failures) failures->insert(inward.inwardId, error.message());
        }
    }
    // One push covers the whole pass, and only when something was booked.
    if (!bookedNow.isEmpty()) LivePush::startBillsPartiesItems(_scope);
    return bookedNow;
}

InwardAcceptances::Settled InwardAcceptances::settle(const QString& businessId, const QStringList& pendingIds, quint64 askedAt)
{
    Settled settled;
    try {
        // A list of another business (the active one changed while it was read) settles nothing.
        if (_scope.db().getActiveBusinessId() != businessId) return settled;
        for (const Remembered& inward : _scope.db().rememberedInwards()) {
            if (inward.state != Remembered::State::Sent || isAsking(inward.inwardId)) continue; // (3)
            if (_lostAt.value(inward.inwardId, 0) > askedAt) continue;                             // (3)
            // A bill the server still lists as pending was not accepted there: it is forgotten and
            // returned so the caller can show notAcceptedNotice. A bill no longer listed is marked
            // accepted.
            if (pendingIds.contains(inward.inwardId)) {
                _scope.db().forgetInward(inward.inwardId);
                settled.pendingAgain << inward;
            } else {
                _scope.db().markInwardAccepted(inward.inwardId);
            }
        }
    } catch (...) {
        // A throw stops the loop part way; bills settled before it stay settled, and booking below
        // still runs.
        qWarning().noquote() << QStringLiteral("Settle asked inward bills: ") + AppError::current().logText();
    }
    settled.booked = _bookAccepted(&settled.unbooked);
    return settled;
}

QFuture<InwardAcceptances::Settled> InwardAcceptances::resolve()
{
    return resolve(_exchange.service());
}

QFuture<InwardAcceptances::Settled> InwardAcceptances::resolve(const B2BService& service)
{
    SettleOnce<Settled> result;
    QString businessId;
    try {
        // With no Sent bill the server is not asked; only the local booking pass runs.
        if (unconfirmedCount() == 0) {
            Settled settled;
            settled.booked = _bookAccepted(&settled.unbooked);
            result.resolve(settled);
            return result.future();
        }
        const std::optional<QString> active = _scope.db().getActiveBusinessId();
        // With no active business the returned future is rejected.
        if (!active) throw AppException(DatabaseHelper::kNoActiveBusinessMessage);
        businessId = *active;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Settle unconfirmed inward bills: ") + AppError::current().logText();
        result.reject(std::current_exception());
        return result.future();
    }
    // Taken before the request, so answers lost after this moment are not judged by this list.
    const quint64 askedAt = listAsked();
    onSettled(
        service.fetchPendingInwards(businessId), this,
        [this, result, businessId, askedAt](const QList<QVariantMap>& rows) {
            QStringList pending;
            for (const QVariantMap& row : rows)
                pending << SupplierInward::idText(row.value(QStringLiteral("id"))).value_or(QString());
            result.resolve(settle(businessId, pending, askedAt));
        },
        [result](const AppError& error) {
            // A cancellation is not logged, but the future is still rejected.
            if (!error.isCancellation())
                qWarning().noquote() << QStringLiteral("Settle unconfirmed inward bills: ") + error.logText();
            result.reject(error.toException());
        });
    return result.future();
}

std::optional<DatabaseHelper::RememberedInward> InwardAcceptances::remembered(const QString& inwardId)
{
    // A linear scan of every remembered bill; the first matching id is returned.
    for (const Remembered& inward : _scope.db().rememberedInwards())
        if (inward.inwardId == inwardId) return inward;
    return std::nullopt;
}

int InwardAcceptances::unconfirmedCount()
{
    int count = 0;
    for (const Remembered& inward : _scope.db().rememberedInwards())
        if (inward.state == Remembered::State::Sent) ++count;
    return count;
}

QString InwardAcceptances::notAcceptedNotice(const Remembered& inward)
{
    // The bill number comes from the remembered bill's map; if the key is missing, the number in
    // the text is empty.
    return QStringLiteral("Bill %1 was not accepted by the server: it is pending again")
        .arg(inward.bill.value(QStringLiteral("bill_number")).toString());
}

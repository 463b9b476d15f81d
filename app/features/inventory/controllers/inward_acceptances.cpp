#include "inward_acceptances.h"

#include <QDebug>

#include "core/app_scope.h"
#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "features/inventory/controllers/inward_exchange.h"
#include "services/live_push.h"

InwardAcceptances::InwardAcceptances(AppScope& scope, QObject* parent) : QObject(parent), _scope(scope) {}

QFuture<InwardAcceptances::Outcome> InwardAcceptances::accept(const QString& inwardId, const QMap<int, QString>& mapping,
                                                              const QString& partyId,
                                                              const DatabaseHelper::RememberedInward& booking,
                                                              B2BService::TimeLimits limits)
{
    SettleOnce<Outcome> answer;
    DatabaseHelper::RememberedInward sent = booking;
    sent.inwardId = inwardId;
    sent.state = DatabaseHelper::RememberedInward::State::Sent;
    try {
        _scope.db().rememberInward(sent);
    } catch (...) {
        // Not remembered: the server is not asked, so nothing can be accepted there unseen.
        answer.resolve(Outcome{Outcome::Kind::Refused, AppError::current().message()});
        return answer.future();
    }
    _asking.insert(inwardId);
    // The request belongs to this acceptance: it outlives every screen and ends with the program.
    auto* job = new QObject(this);
    auto exchange = std::make_shared<InwardExchange>(_scope, job, limits);
    const auto done = [this, job, inwardId, answer](const Outcome& outcome) {
        _asking.remove(inwardId);
        job->deleteLater();
        answer.resolve(outcome);
    };
    onSettled(
        exchange->service().acceptInward(inwardId, mapping, partyId), job,
        [this, inwardId, done, exchange] {
            try {
                _scope.db().markInwardAccepted(inwardId);
                _scope.db().bookRememberedInward(inwardId);
            } catch (...) {
                const AppError error = AppError::current();
                qWarning().noquote() << QStringLiteral("Book accepted inward bill %1: ").arg(inwardId) + error.logText();
                return done(Outcome{Outcome::Kind::Unbooked, error.message()});
            }
            LivePush::startBillsPartiesItems(_scope);
            done(Outcome{Outcome::Kind::Booked, QString()});
        },
        [this, inwardId, done](const AppError& error) {
            if (error.isCancellation()) return; // the program is ending: the bill stays "sent" (2)
            try {
                _scope.db().forgetInward(inwardId);
            } catch (...) {
                qWarning().noquote() << QStringLiteral("Forget refused inward bill %1: ").arg(inwardId)
                        + AppError::current().logText();
            }
            done(Outcome{Outcome::Kind::Refused, error.message()});
        });
    return answer.future();
}

int InwardAcceptances::bookAccepted()
{
    int count = 0;
    QList<DatabaseHelper::RememberedInward> remembered;
    try {
        remembered = _scope.db().rememberedInwards();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Read accepted inward bills: ") + AppError::current().logText();
        return 0;
    }
    for (const DatabaseHelper::RememberedInward& inward : remembered) {
        if (inward.state != DatabaseHelper::RememberedInward::State::Accepted || isAsking(inward.inwardId)) continue;
        try {
            if (_scope.db().bookRememberedInward(inward.inwardId)) {
                ++count;
                emit booked(inward.inwardId);
            }
        } catch (...) {
            qWarning().noquote() << QStringLiteral("Book accepted inward bill %1: ").arg(inward.inwardId)
                    + AppError::current().logText();
        }
    }
    if (count > 0) LivePush::startBillsPartiesItems(_scope);
    return count;
}

int InwardAcceptances::settle(const QStringList& pendingIds)
{
    try {
        for (const DatabaseHelper::RememberedInward& inward : _scope.db().rememberedInwards()) {
            if (inward.state != DatabaseHelper::RememberedInward::State::Sent || isAsking(inward.inwardId)) continue; // (3)
            if (pendingIds.contains(inward.inwardId))
                _scope.db().forgetInward(inward.inwardId);
            else
                _scope.db().markInwardAccepted(inward.inwardId);
        }
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Settle asked inward bills: ") + AppError::current().logText();
    }
    return bookAccepted();
}

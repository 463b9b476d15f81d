// SyncService: what the cloud still lacks (see sync_service.h): the count of changes waiting on
// this device, since when they have been waiting, and the push tried again by itself after a push
// that left changes behind.
#include <QDebug>
#include <QFutureWatcher>
#include <QTimer>

#include "core/async/app_error.h"
#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/utils/date_codec.h"
#include "platform/platform_services.h"
#include "services/sync_service.h"

// Holds the encoded time at which changes were first seen waiting. When the key is missing or
// empty, nothing is recorded as waiting, which is what cloudKnownOut reads.
const QString SyncService::kWaitingSinceKey = QStringLiteral("cloud_waiting_since");

namespace {

QList<DatabaseHelper::PendingWork> pendingWork(DatabaseHelper& db)
{
    return db.countPendingWork();
}

// Sums the counts over every business. An empty list gives 0, which clears the waiting-since mark
// in _noteStanding.
int total(const QList<DatabaseHelper::PendingWork>& work)
{
    int n = 0;
    for (const DatabaseHelper::PendingWork& w : work) n += w.count;
    return n;
}

} // namespace

// Resetting _retryNext to zero makes the next scheduled retry start again at the new first delay
// instead of continuing the old doubling.
void SyncService::setRetryAfter(std::chrono::milliseconds first)
{
    _retryFirst = first;
    _retryNext = std::chrono::milliseconds(0);
}

// The count runs through _reader, and the watcher answers back on this object's thread. A throw
// from the count or from noting it rejects the future instead of escaping the slot.
QFuture<SyncService::Standing> SyncService::standing()
{
    SettleOnce<Standing> answer;
    auto* watcher = new QFutureWatcher<QList<DatabaseHelper::PendingWork>>(this);
    connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher, answer] {
        watcher->deleteLater();
        try {
            answer.resolve(_noteStanding(total(watcher->future().result())));
        } catch (...) {
            answer.reject(std::current_exception());
        }
    });
    watcher->setFuture(_reader.read<QList<DatabaseHelper::PendingWork>>(pendingWork));
    return answer.future();
}

// True while the last push left changes in the active business, or while a waiting-since time is
// stored. A preferences read that throws counts as not known.
bool SyncService::cloudKnownOut() const
{
    if (_lastPushLeftChanges) return true;
    try {
        return _platform.preferences && !_platform.preferences->getString(kWaitingSinceKey).isEmpty();
    } catch (...) {
        return false;
    }
}

// Keeps the first moment changes were seen waiting. For example, 3 waiting at 10:00 stores 10:00;
// 5 waiting later still returns 10:00; 0 removes the key, so the next nonzero count starts a new
// time. A stored value that does not decode is replaced by now.
SyncService::Standing SyncService::_noteStanding(int waiting)
{
    Standing standing;
    standing.waiting = waiting;
    Preferences* prefs = _platform.preferences;
    if (waiting <= 0) {
        if (prefs) prefs->remove(kWaitingSinceKey);
        return standing;
    }
    if (prefs) standing.since = DateCodec::decode(prefs->getString(kWaitingSinceKey));
    if (!standing.since) {
        standing.since = _platform.clock ? _platform.clock->now() : QDateTime::currentDateTime();
        if (prefs) prefs->setValue(kWaitingSinceKey, DateCodec::encode(*standing.since));
    }
    return standing;
}

void SyncService::_afterPush()
{
    // Counted off the UI thread, once the push has written its marks.
    auto* watcher = new QFutureWatcher<QList<DatabaseHelper::PendingWork>>(this);
    connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher] {
        watcher->deleteLater();
        QList<DatabaseHelper::PendingWork> work;
        try {
            work = watcher->future().result();
        } catch (...) {
            qWarning().noquote() << QStringLiteral("Counting the changes not pushed failed: ") + AppError::current().logText();
            return;
        }
        std::optional<QString> active;
        try {
            // If the active business cannot be read, active stays empty, so _lastPushLeftChanges
            // becomes false. The retry still looks at other businesses through _retryTargets.
            active = _db.getActiveBusinessId();
        } catch (...) {
        }
        bool left = false;
        for (const DatabaseHelper::PendingWork& w : work)
            if (active && w.businessId == *active) left = true;
        _lastPushLeftChanges = left;
        _noteStanding(total(work));
        // A retry is scheduled only if some waiting business is one this sign-in may push.
        // Otherwise any pending retry is stopped and the backoff resets.
        _retryLater(!_retryTargets(work).isEmpty());
        emit pushEnded();
    });
    watcher->setFuture(_reader.read<QList<DatabaseHelper::PendingWork>>(pendingWork));
}

void SyncService::_retryLater(bool leftChanges)
{
    if (!leftChanges || !_getEffectiveUid()) {
        _retryNext = std::chrono::milliseconds(0);
        if (_retry) _retry->stop();
        return;
    }
    if (!_retry) {
        _retry = new QTimer(this);
        _retry->setSingleShot(true);
        connect(_retry, &QTimer::timeout, this, [this] {
            // Every business whose changes wait, whichever is open: counted off the UI thread.
            auto* watcher = new QFutureWatcher<QList<DatabaseHelper::PendingWork>>(this);
            connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher] {
                watcher->deleteLater();
                QStringList targets;
                try {
                    targets = _retryTargets(watcher->future().result());
                } catch (...) {
                    qWarning().noquote() << QStringLiteral("Counting the changes not pushed failed: ") + AppError::current().logText();
                    return;
                }
                // The targets are counted again when the timer fires, since a push in between may
                // already have sent everything.
                if (targets.isEmpty()) return;
                qDebug().noquote() << "Cloud push: trying the changes left behind again";
                onSettled(
                    _askFor(targets), this, [] {},
                    [](const AppError& error) { qWarning().noquote() << QStringLiteral("Cloud push failed: ") + error.logText(); });
            });
            watcher->setFuture(_reader.read<QList<DatabaseHelper::PendingWork>>(pendingWork));
        });
    }
    // An active timer keeps its schedule, so repeated pushes that leave changes do not postpone or
    // double the retry.
    if (_retry->isActive()) return;
    // Doubles from the first delay up to kLongestRetry. With _retryFirst at 5 s, the waits go 5,
    // 10, 20, 40 s and so on until the cap. They go back to 5 s only after a push leaves nothing,
    // or there is no account.
    _retryNext = _retryNext.count() == 0 ? _retryFirst
                                          : std::min<std::chrono::milliseconds>(_retryNext * 2, kLongestRetry);
    _retry->start(_retryNext);
}

QStringList SyncService::_retryTargets(const QList<DatabaseHelper::PendingWork>& work) const
{
    // The businesses with changes waiting that this sign-in may push: of an account it may write
    // to, or the active one (whose owner the push takes as the effective account when none is known).
    std::optional<QString> active;
    try {
        active = _db.getActiveBusinessId();
    } catch (...) {
    }
    QStringList targets;
    for (const DatabaseHelper::PendingWork& w : work) {
        // Work with no business id is never a target.
        if (w.businessId.isEmpty()) continue;
        if ((active && w.businessId == *active) || (!w.ownerId.isEmpty() && mayPushTo(w.ownerId))) targets << w.businessId;
    }
    return targets;
}

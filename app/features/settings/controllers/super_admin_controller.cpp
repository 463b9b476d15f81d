/*
 * Backs the super administrator's screen: it searches the cloud's accounts, reads an account's
 * businesses, saves an account's name and role or a business's fields, and switches the device to
 * act as another account. Cloud calls go through the scope's CloudDocuments and answer by
 * callback; the search keeps its state here and emits changed, while reads and saves return
 * futures. Acting as another account runs in steps: push what the device holds, ask through
 * confirmLoss and answerLossQuestion if anything would be lost, wipe the store, set the
 * impersonated id, restore from the cloud within a time limit, then reload businesses and emit
 * actingDone or actingFailed.
 */
#include "super_admin_controller.h"

#include <QPointer>
#include <QTimer>

#include "core/async/futures.h"
#include "core/database/database_helper.h"
#include "core/utils/log_text.h"
#include "platform/platform_services.h"
#include "providers/business_provider.h"
#include "services/auth_service.h"
#include "services/sync_service.h"

namespace {

const QString kUsers = QStringLiteral("users");

// Ids come from the cloud's own listing; one that could name another path is refused.
bool plainId(const QString& id)
{
    // Each id is placed into a path as one segment; a slash would add segments, so "a/businesses"
    // is refused, as is an empty id.
    return !id.isEmpty() && !id.contains(QLatin1Char('/'));
}

CloudDocuments* documents(AppScope& scope)
{
    CloudDocuments* d = scope.services().cloudDocuments;
    // Thrown rather than returned as null, so each caller's catch turns a missing service into its
    // own message or failed future.
    if (!d) throw AppException(QStringLiteral("The cloud is not available"));
    return d;
}

QString textOf(const CloudError& e)
{
    // A cloud error without a message shows its code instead.
    return e.message.isEmpty() ? e.code : e.message;
}

} // namespace

const QStringList& SuperAdminController::businessFields()
{
    // These are the only fields saveBusiness writes; any other key in its input is dropped.
    static const QStringList fields{QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("email"),
                                    QStringLiteral("address"), QStringLiteral("gstin")};
    return fields;
}

AccountEntry SuperAdminController::entryOf(const QString& id, const QVariantMap& data)
{
    AccountEntry e;
    e.id = id;
    e.email = data.value(QStringLiteral("email")).toString();
    e.name = data.value(QStringLiteral("name")).toString();
    const QVariant role = data.value(QStringLiteral("role"));
    // A document without a role field reads as admin.
    e.role = role.isNull() ? QStringLiteral("admin") : role.toString();
    e.rawData = data;
    return e;
}

void SuperAdminController::search(const QString& fieldText)
{
    const QString query = fieldText.trimmed().toLower();
    // A query of only spaces starts nothing and keeps the previous results on screen.
    if (query.isEmpty()) return;
    _lastFieldText = fieldText;
    _searching = true;
    _message.clear();
    _results.clear();
    emit changed();
    // Each search takes a new serial; finish drops the answer of any older search, and of one
    // arriving after the controller is gone, through the QPointer.
    const int serial = ++_searchSerial;
    QPointer<SuperAdminController> self(this);
    auto finish = [self, serial](const QString& message, const QList<AccountEntry>& results) {
        if (!self || serial != self->_searchSerial) return; // closed, or a newer search runs
        self->_message = message;
        self->_results = results;
        self->_searching = false;
        emit self->changed();
    };
    try {
        documents(scope())->list(kUsers, [finish, query](CloudError error, QList<CloudDocument> docs) {
            if (error) {
                if (error.code == QLatin1String("permission-denied"))
                    return finish(QStringLiteral("Permission Denied: You do not have master access to view users."), {});
                return finish(QStringLiteral("Database error: ") + textOf(error), {});
            }
            QList<AccountEntry> kept;
            for (const CloudDocument& d : docs) {
                const AccountEntry e = entryOf(d.id(), d.data);
                // Matching is by substring of the lower-cased email or name against the
                // lower-cased query, so "ann" finds "Ann@example".
                if (e.email.toLower().contains(query) || e.name.toLower().contains(query)) kept << e;
            }
            // An empty message with results means matches were found; no matches gives a message
            // naming the query as lower-cased.
            finish(kept.isEmpty() ? QStringLiteral("No users found matching \"%1\".").arg(query) : QString(), kept);
        });
    } catch (...) {
        // Reached when list throws at once, such as when no cloud service exists; the serial still
        // matches, so the message shows.
        finish(QStringLiteral("An unexpected error occurred: ") + AppError::current().message(), {});
    }
}

QFuture<QList<QVariantMap>> SuperAdminController::businessesOf(const QString& accountId)
{
    // An id that fails plainId fails the future at once, without calling the cloud.
    if (!plainId(accountId)) return failedFuture<QList<QVariantMap>>(QStringLiteral("Not an account id"));
    SettleOnce<QList<QVariantMap>> answer;
    try {
        documents(scope())->list(QStringLiteral("users/%1/businesses").arg(accountId),
                                 [answer](CloudError error, QList<CloudDocument> docs) {
                                     if (error) return void(answer.reject(textOf(error)));
                                     QList<QVariantMap> businesses;
                                     for (const CloudDocument& d : docs) {
                                         QVariantMap fields = d.data;
                                         // A stored id field is kept; the document's own id is
                                         // added only when the data has none.
                                         if (!fields.contains(QStringLiteral("id"))) fields.insert(QStringLiteral("id"), d.id());
                                         businesses << fields;
                                     }
                                     answer.resolve(businesses);
                                 });
    } catch (...) {
        // A synchronous throw from list rejects the same future the callback would settle.
        answer.reject(std::current_exception());
    }
    return answer.future();
}

namespace {
QFuture<void> update(CloudDocuments* docs, const QString& path, const QVariantMap& fields)
{
    SettleOnce<void> answer;
    docs->update(path, fields, [answer](CloudError error) {
        if (error) answer.reject(textOf(error));
        else answer.resolve();
    });
    return answer.future();
}
} // namespace

QFuture<void> SuperAdminController::saveAccount(const QString& accountId, const QString& name, const QString& role)
{
    const QString r = role.trimmed();
    // The role is checked after trimming and stored trimmed: " team " saves as "team", while
    // "Team" is refused.
    if (r != QLatin1String("admin") && r != QLatin1String("team"))
        return failedFuture<void>(QStringLiteral("The role must be admin or team"));
    if (!plainId(accountId)) return failedFuture<void>(QStringLiteral("Not an account id"));
    try {
        return update(documents(scope()), QStringLiteral("users/%1").arg(accountId),
                      {{QStringLiteral("name"), name.trimmed()}, {QStringLiteral("role"), r}});
    } catch (...) {
        return failedFuture<void>(std::current_exception());
    }
}

QFuture<void> SuperAdminController::saveBusiness(const QString& accountId, const QString& businessId, const QVariantMap& fields)
{
    if (!plainId(accountId) || !plainId(businessId)) return failedFuture<void>(QStringLiteral("Not a business of an account"));
    QVariantMap values;
    // Every business field is written as trimmed text; one absent from `fields` is written as
    // empty, clearing its stored value.
    for (const QString& field : businessFields()) values.insert(field, fields.value(field).toString().trimmed());
    try {
        return update(documents(scope()), QStringLiteral("users/%1/businesses/%2").arg(accountId, businessId), values);
    } catch (...) {
        return failedFuture<void>(std::current_exception());
    }
}

void SuperAdminController::actAs(const QString& accountId)
{
    // A request made while one runs, or while the loss question waits, is ignored.
    if (_acting || _askingAboutLoss) return;
    _acting = true;
    emit actingStarted();
    qInfo().noquote() << QStringLiteral("ADMIN: Starting impersonation for ") + LogText::quoted(accountId, 12);
    try {
        if (!plainId(accountId)) throw AppException(QStringLiteral("Not an account id"));
        if (!scope().authService().isSuperAdministrator())
            throw AppException(QStringLiteral("Only the super administrator may act as another account"));
    } catch (...) {
        // Both checks throw so that one catch reports either through _actingFailed.
        return _actingFailed(AppError::current());
    }
    // What the device holds and the cloud does not goes up first (the super administrator's own
    // changes to the own account), or the user chooses before anything is wiped.
    onSettled(
        scope().syncService().pushBeforeReplace(), this,
        [this, accountId](int left) {
            // `left` counts what the push could not send; with none, nothing is lost, and
            // Loss::Refused is passed.
            if (left == 0) return _startActing(accountId, SyncService::Loss::Refused);
            // _acting drops while the question is open, and _askingAboutLoss keeps actAs from
            // starting a second attempt.
            _acting = false;
            _askingAboutLoss = true;
            _waitingAccount = accountId;
            emit confirmLoss(left);
        },
        [this](const AppError& error) { _actingFailed(error); });
}

void SuperAdminController::answerLossQuestion(bool discard)
{
    if (!_askingAboutLoss) return;
    _askingAboutLoss = false;
    // The waiting id is taken and cleared whatever the answer, so a repeated answer finds nothing
    // to act on.
    const QString accountId = std::exchange(_waitingAccount, QString());
    // Keeping the data ends the attempt without any further signal.
    if (!discard) return;
    _acting = true;
    emit actingStarted();
    _startActing(accountId, SyncService::Loss::Accepted);
}

void SuperAdminController::_startActing(const QString& accountId, SyncService::Loss loss)
{
    QFuture<void> restore;
    try {
        qInfo() << "ADMIN: Clearing local data...";
        // The wipe first: one that refuses leaves the device as the super administrator's own.
        SyncService::wipeStore(scope().db(), loss);
        if (!scope().authService().setImpersonatedUserId(accountId))
            throw AppException(QStringLiteral("Only the super administrator may act as another account"));
        qInfo() << "ADMIN: Loading businesses...";
        scope().businessProvider().loadBusinesses();
        qInfo() << "ADMIN: Restoring cloud data (no attachments)...";
        // The restore runs without attachments.
        restore = scope().syncService().restoreDataDown(false);
    } catch (...) {
        return _actingFailed(AppError::current());
    }
    // The restore against its time limit: whichever comes first settles the wait (the restore
    // itself is not stopped by the limit).
    SettleOnce<void> waited;
    onSettled(
        restore, this, [waited] { waited.resolve(); }, [waited](const AppError& e) { waited.reject(e.toException()); });
    // With a limit of 1500 ms the reason reads "longer than 1.5 s"; dividing by 1000.0 keeps the
    // fraction.
    QTimer::singleShot(_restoreLimitMs, this, [waited, ms = _restoreLimitMs] {
        waited.reject(QStringLiteral("The restore took longer than %1 s").arg(ms / 1000.0));
    });
    onSettled(
        waited.future(), this,
        [this] {
            // The list read before the restore came from the cleared store: read it again, so the
            // home screen opens on the restored businesses with an active one.
            scope().businessProvider().clear();
            scope().businessProvider().loadBusinesses();
            qInfo() << "ADMIN: Success! Navigating to Home...";
            // _acting is cleared before actingDone, so a handler of that signal finds the
            // controller idle.
            _acting = false;
            emit actingDone();
        },
        [this](const AppError& error) { _actingFailed(error); });
}

void SuperAdminController::_actingFailed(const AppError& error)
{
    // Every failure path ends here: _acting is cleared so actAs can run again, the log gets
    // logText() and the screen gets message().
    _acting = false;
    qWarning().noquote() << QStringLiteral("ADMIN ERROR: Impersonation failed: ") + error.logText();
    emit actingFailed(QStringLiteral("Impersonation failed: ") + error.message());
}

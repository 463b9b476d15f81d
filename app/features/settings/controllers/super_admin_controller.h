// The rules of the super administrator's dashboard. Every read and write goes to the cloud as the
// signed-in account, and the cloud backend decides what that account may see and change (only the
// installation's super administrator may list the accounts and touch other accounts' documents);
// nothing here widens that.
//
//   search: every account document is read, then kept when its e-mail or name contains the query
//           (trimmed, lower-cased); a refusal reads "Permission Denied: ...".
//   edits:  an account's name and role ("admin" or "team", nothing else), a business's name,
//           phone, e-mail, address and GSTIN; each an update of the existing cloud document.
//   acting as an account:
//       idle --actAs--> pushing (the guard: what the device holds and the cloud does not goes up)
//            --changes still pending--> asking (confirmLoss): "no" back to idle, nothing wiped;
//                                        "yes" (asked twice by the view) goes on
//            --> acting (local data cleared; override set; businesses loaded;
//            restore without attachments, at most 60 s) --> done (home replaces the stack)
//                                                       \-> failed ("Impersonation failed: ...";
//                                                           the override stays, as the More tab
//                                                           offers the way back)
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/screen_controller.h"
#include "services/sync_service.h"

struct AccountEntry {
    QString id;
    QString email;
    QString name;
    QString role;
    QVariantMap rawData;
};

class SuperAdminController : public ScreenController {
    Q_OBJECT
public:
    static constexpr int kRestoreLimitMs = 60000;

    using ScreenController::ScreenController;

    // Runs the search for the field's text; a text of spaces only does nothing.
    void search(const QString& fieldText);
    bool isSearching() const { return _searching; }
    const QString& message() const { return _message; }
    const QList<AccountEntry>& results() const { return _results; }
    const QString& lastFieldText() const { return _lastFieldText; }

    // The businesses of the account, each with "id" (a stored "id" field wins over the document's).
    QFuture<QList<QVariantMap>> businessesOf(const QString& accountId);
    // Fails with the reason when the role is neither "admin" nor "team" or the cloud refuses.
    QFuture<void> saveAccount(const QString& accountId, const QString& name, const QString& role);
    QFuture<void> saveBusiness(const QString& accountId, const QString& businessId, const QVariantMap& fields);

    void actAs(const QString& accountId);
    bool isActing() const { return _acting; }
    // The user's answer to confirmLoss: true discards those changes and acts as the account.
    void answerLossQuestion(bool discard);
    void setRestoreLimitMs(int ms) { _restoreLimitMs = ms; }

    static AccountEntry entryOf(const QString& id, const QVariantMap& data);
    static const QStringList& businessFields(); // name, phone, email, address, gstin

signals:
    void actingStarted();
    void actingDone();
    void actingFailed(const QString& message);
    // Changes on the device that are not in the cloud would be wiped: ask first.
    void confirmLoss(int changes);

private:
    void _actingFailed(const AppError& error);
    void _startActing(const QString& accountId, SyncService::Loss loss);

    bool _searching = false;
    QString _message;
    QList<AccountEntry> _results;
    QString _lastFieldText;
    int _searchSerial = 0;
    bool _acting = false;
    bool _askingAboutLoss = false;
    QString _waitingAccount;
    int _restoreLimitMs = kRestoreLimitMs;
};

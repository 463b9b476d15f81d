/*
 * Wraps the cloud account, document and file services for sign-in, sign-up, sign-out, team members
 * and account deletion. It keeps the signed-in account's role and admin id in the preferences and
 * the acted-as account in memory. Multi-step cloud work runs as a Steps chain whose finish answers
 * a once-only promise and undoes what it can on failure. The local store is wiped only after the
 * cloud side has succeeded. AuthAccountContext hands the store the current user and the stored
 * role through accountContext().
 */
#include "auth_service.h"

#include <QDebug>
#include <QPromise>

#include <deque>
#include <memory>

#include "cloud_layout.h"
#include "core/database/account_context.h"
#include "core/async/futures.h"
#include "core/database/database_helper.h"
#include "core/settings/installation_settings.h"
#include "core/utils/app_exception.h"
#include "core/utils/log_text.h"
#include "generated/app_localizations_own.h"
#include "platform/platform_services.h"

const QString AuthService::kUserRoleKey = QStringLiteral("user_role");
const QString AuthService::kAdminIdKey = QStringLiteral("admin_id");
const QString AuthService::kSalesmanModeKey = QStringLiteral("is_salesman_mode");
const QString AuthService::kBiometricEnabledKey = QStringLiteral("biometric_enabled");
const QString AuthService::kBiometricEmailKey = QStringLiteral("biometric_email");
const QString AuthService::kBiometricPasswordKey = QStringLiteral("biometric_password");
const QString AuthService::kSecondaryAppName = QStringLiteral("SecondaryApp");
// Always the English text, fixed once when the statics are initialised, whatever the interface
// language.
const QString AuthService::kDeleteWhileActingAsMessage = AppLocalizationsOwn::english().deleteAccountWhileActingAs();

namespace {

// A failure of the local store (the wipe) travels as this code; its text is the message alone.
const QString kLocalFailure = QStringLiteral("local-failure");

// Local-store failures show their message alone; every other error shows its full toString.
QString textOf(const CloudError& e) { return e.code == kLocalFailure ? e.message : e.toString(); }

CloudError notReady()
{
    return CloudError::app(QStringLiteral("no-app"), QStringLiteral("The cloud client is not initialised."));
}

// A run of asynchronous steps; each step calls next() with its error (empty: go on). The first
// error ends the run; a step may queue more steps to run right after itself.
class Steps : public std::enable_shared_from_this<Steps> {
public:
    using Next = std::function<void(CloudError)>;
    using Step = std::function<void(Next)>;

    explicit Steps(std::function<void(CloudError)> finish) : _finish(std::move(finish)) {}
    static std::shared_ptr<Steps> make(std::function<void(CloudError)> finish) { return std::make_shared<Steps>(std::move(finish)); }

    Steps& then(Step step)
    {
        _steps.push_back(std::move(step));
        return *this;
    }
    // Pushes from the back so the given steps keep their order ahead of what is queued: queue [C,
    // D] plus thenFirst([A, B]) gives [A, B, C, D].
    void thenFirst(QList<Step> steps)
    {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) _steps.push_front(std::move(*it));
    }
    // Each step must call its next for the run to go on; without that call neither the later steps
    // nor the finish run.
    void run()
    {
        if (_steps.empty()) return _finish({});
        Step step = std::move(_steps.front());
        _steps.pop_front();
        // The captured pointer keeps the run alive while a step waits on an asynchronous callback.
        auto self = shared_from_this();
        step([self](CloudError e) {
            if (e) self->_finish(e);
            else self->run();
        });
    }

private:
    std::deque<Step> _steps;
    std::function<void(CloudError)> _finish;
};

QVariantMap success(const QString& message)
{
    QVariantMap result{{QStringLiteral("success"), true}};
    // An empty message leaves the "message" key out of the map.
    if (!message.isEmpty()) result.insert(QStringLiteral("message"), message);
    return result;
}

QVariantMap failure(const QString& error) { return {{QStringLiteral("success"), false}, {QStringLiteral("error"), error}}; }

// Answers a result map once, however many callbacks race to answer it.
struct ResultPromise : SettleOnce<QVariantMap> {
    void answer(const QVariantMap& result) const { resolve(result); }
};

CloudError wipeLocalData(DatabaseHelper* store, SyncService::Loss loss)
{
    try {
        if (!store) throw AppException(QStringLiteral("No local store to wipe"));
        // Any exception from the wipe becomes a local-failure CloudError, so it travels through
        // Steps like a cloud error.
        SyncService::wipeStore(*store, loss);
    } catch (const AppException& e) {
        return CloudError(CloudError::Domain::App, kLocalFailure, e.toString());
    } catch (const std::exception& e) {
        return CloudError(CloudError::Domain::App, kLocalFailure, QString::fromUtf8(e.what()));
    }
    return {};
}

// Deletes every document of a collection, a commit per slice.
void deleteCollection(CloudDocuments* documents, const QString& collection, Steps::Next next)
{
    documents->list(collection, [documents, next](CloudError e, QList<CloudDocument> found) {
        if (e) return next(e);
        QList<QList<CloudWrite>> slices;
        for (const CloudDocument& d : found) {
            // A new slice starts whenever the last one holds kMaxWritesPerCommit removals; with
            // that limit N, 2N + 1 documents make three commits. An empty collection makes no
            // slices and finishes at once without error.
            if (slices.isEmpty() || slices.last().size() == CloudDocuments::kMaxWritesPerCommit) slices.append(QList<CloudWrite>());
            slices.last().append(CloudWrite::remove(d.path));
        }
        auto steps = Steps::make(next);
        for (const auto& slice : slices)
            steps->then([documents, slice](Steps::Next n) { documents->commit(slice, n); });
        steps->run();
    });
}

void deleteFiles(CloudFiles* files, const QString& folder, Steps::Next next)
{
    files->list(folder, [files, next](CloudError e, QStringList paths) {
        if (e) return next(e);
        auto steps = Steps::make(next);
        // Files are removed one at a time, in listing order, and the first failure stops the rest.
        for (const QString& path : paths) steps->then([files, path](Steps::Next n) { files->remove(path, n); });
        steps->run();
    });
}

// Deletes the account document of an account that is being undone; a failure is logged only,
// the undoing goes on.
void removeAccountDocument(CloudDocuments* documents, const QString& uid, std::function<void()> next)
{
    documents->remove(cloud_layout::accountDocument(uid), [next = std::move(next)](CloudError e) {
        if (e) qWarning().noquote() << "Could not delete the account document of an unfinished account:" << LogText::excerpt(e.toString());
        // next runs whether or not the removal worked.
        next();
    });
}

class AuthAccountContext final : public AccountContext {
public:
    AuthAccountContext(const AuthService& auth, const PlatformServices& platform) : _auth(auth), _platform(platform) {}

    std::optional<QString> currentUserId() const override { return _auth.getCurrentUserId(); }
    // The role as stored: the store's admin-only operations fail closed, so a signed-in account
    // whose role was never stored is not admin there (getUserRole's "admin" default is for
    // screens only).
    std::optional<QString> userRole() const override
    {
        // Without a current user, real or acted-as, there is no role.
        if (!_auth.getCurrentUserId()) return std::nullopt;
        Preferences* prefs = _platform.preferences;
        const QVariant role = prefs ? prefs->value(AuthService::kUserRoleKey) : QVariant();
        if (!role.isValid() || role.isNull()) return std::nullopt;
        return role.toString();
    }

private:
    const AuthService& _auth;
    const PlatformServices& _platform;
};

} // namespace

AuthService::AuthService(PlatformServices& platform, const InstallationSettings& settings, DatabaseHelper* localStore)
    : _platform(platform)
    , _settings(settings)
    , _localStore(localStore)
    , _accountContext(std::make_unique<AuthAccountContext>(*this, platform))
{
}

AuthService::~AuthService() = default;

// ---- identity ------------------------------------------------------------------------------

bool AuthService::_isFirebaseReady() const
{
    const PlatformServices& s = _platform;
    // Only the app, account and document services are required; files, preferences and the secure
    // store are checked where they are used.
    return s.cloudApp && s.cloudAccount && s.cloudDocuments && s.cloudApp->isInitialized();
}

QFuture<bool> AuthService::isLoggedIn() const
{
    return readyFuture(_isFirebaseReady() && _platform.cloudAccount->currentUser().has_value());
}

std::optional<QString> AuthService::getRealUserId() const
{
    if (!_isFirebaseReady()) return std::nullopt;
    const auto user = _platform.cloudAccount->currentUser();
    if (!user) return std::nullopt;
    return user->uid;
}

std::optional<QString> AuthService::getCurrentUserId() const
{
    if (!_isFirebaseReady()) return std::nullopt;
    // While acting as another account, that account's id is reported instead of the signed-in one.
    if (_impersonatedUserId) return _impersonatedUserId;
    return getRealUserId();
}

bool AuthService::setImpersonatedUserId(const std::optional<QString>& userId)
{
    if (!userId) {
        _impersonatedUserId.reset();
        return true;
    }
    const QString superAdmin = _settings.superAdminId;
    const std::optional<QString> real = getRealUserId();
    // With no super administrator id configured, acting as another account is always refused;
    // clearing it is always allowed.
    if (superAdmin.isEmpty() || !real || *real != superAdmin) {
        qWarning().noquote() << "Refused to act as another account: the signed-in account is not the super administrator";
        return false;
    }
    _impersonatedUserId = userId;
    return true;
}
std::optional<QString> AuthService::impersonatedUserId() const { return _impersonatedUserId; }

bool AuthService::isSuperAdministrator() const
{
    const std::optional<QString> real = getRealUserId();
    return !_settings.superAdminId.isEmpty() && real && *real == _settings.superAdminId;
}

std::optional<QString> AuthService::getAdminId() const
{
    const QVariant v = _platform.preferences ? _platform.preferences->value(kAdminIdKey) : QVariant();
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QFuture<std::optional<QString>> AuthService::getAuthToken() const
{
    // Without a real signed-in user the future is ready at once with no token. The token is the
    // signed-in account's, even while acting as another.
    if (!getRealUserId()) return readyFuture(std::optional<QString>());
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    _platform.cloudAccount->idToken(false, [promise](CloudError e, QString token) {
        if (e) qWarning().noquote() << "ID token unavailable:" << LogText::excerpt(e.toString());
        // A token error is logged, and the future then holds no token rather than failing.
        promise->addResult(e ? std::optional<QString>() : std::optional<QString>(token));
        promise->finish();
    });
    return promise->future();
}

// ---- accounts ------------------------------------------------------------------------------

QFuture<QVariantMap> AuthService::login(const QString& email, const QString& password)
{
    ResultPromise result;
    if (!_isFirebaseReady()) {
        result.answer(failure(notReady().toString()));
        return result.future();
    }
    _platform.cloudAccount->signIn(email, password, [this, result](CloudError e, std::optional<CloudUser> user) {
        if (e || !user) {
            // Account errors show the backend's message, or "Login failed" when it has none; other
            // errors show textOf's text.
            result.answer(failure(e.isAccountError() ? (e.message.isEmpty() ? QStringLiteral("Login failed") : e.message)
                                                     : textOf(e)));
            return;
        }
        // A new sign-in ends any acting as another account.
        _impersonatedUserId.reset();
        _platform.cloudDocuments->get(cloud_layout::accountDocument(user->uid), [this, result](CloudError e, CloudDocument doc) {
            if (e) {
                // No session may stay without its role: sign out again, then report.
                _platform.cloudAccount->signOut([result, e](CloudError) { result.answer(failure(textOf(e))); });
                return;
            }
            Preferences* prefs = _platform.preferences;
            const QString role = doc.data.value(QStringLiteral("role")).toString();
            // A document without a role stores "admin".
            prefs->setValue(kUserRoleKey, role.isEmpty() ? QStringLiteral("admin") : role);
            const QVariant adminId = doc.data.value(QStringLiteral("admin_id"));
            // A missing or null admin_id removes the stored one, so no value from an earlier
            // account stays behind.
            if (adminId.isValid() && !adminId.isNull()) prefs->setValue(kAdminIdKey, adminId.toString());
            else prefs->remove(kAdminIdKey);
            result.answer(success(QStringLiteral("Login successful")));
        });
    });
    return result.future();
}

QFuture<QVariantMap> AuthService::registerAccount(const QString& name, const QString& email, const QString& password,
                                                  SyncService::Loss loss)
{
    ResultPromise result;
    if (!_isFirebaseReady()) {
        result.answer(failure(notReady().toString()));
        return result.future();
    }
    _platform.cloudAccount->signUp(email, password, [this, result, name, email, loss](CloudError e, std::optional<CloudUser> user) {
        if (e || !user) {
            result.answer(failure(e.isAccountError() ? (e.message.isEmpty() ? QStringLiteral("Registration failed") : e.message)
                                                     : textOf(e)));
            return;
        }
        _impersonatedUserId.reset();
        const QString uid = user->uid;
        // The finish reports the first failure's text, not the undo's. A failed deleteUser signs
        // out instead, so no half-made account stays signed in.
        auto steps = Steps::make([this, result, uid](CloudError e) {
            if (!e) {
                result.answer(success(QStringLiteral("Registered successfully")));
                return;
            }
            // The account was made but the sign-up did not finish: delete it again, its account
            // document first, so the address is free for the next try, no half-made account stays
            // signed in and no document of an account that is gone stays behind.
            removeAccountDocument(_platform.cloudDocuments, uid, [this, result, e] {
                _platform.cloudAccount->deleteUser([this, result, e](CloudError undo) {
                    if (undo) _platform.cloudAccount->signOut([](CloudError) {});
                    result.answer(failure(textOf(e)));
                });
            });
        });
        steps->then([this, uid, name, email](Steps::Next next) {
            const QVariantMap document{{QStringLiteral("name"), name},
                                       {QStringLiteral("email"), email},
                                       {QStringLiteral("role"), QStringLiteral("admin")},
                                       {QStringLiteral("created_at"), CloudDocuments::serverTimestamp()},
                                       {QStringLiteral("business_name"), name + QStringLiteral("'s Business")}};
            _platform.cloudDocuments->set(cloud_layout::accountDocument(uid), document, false, next);
        });
        steps->then([this, loss](Steps::Next next) {
            // Local data goes only now that the account and its document exist.
            if (CloudError e = wipeLocalData(_localStore, loss)) return next(e);
            // The new account is the administrator of its own data, so it has no admin id.
            _platform.preferences->setValue(kUserRoleKey, QStringLiteral("admin"));
            _platform.preferences->remove(kAdminIdKey);
            next({});
        });
        steps->run();
    });
    return result.future();
}

QFuture<void> AuthService::logout()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    if (!_isFirebaseReady()) {
        promise->setException(std::make_exception_ptr(AppException(notReady().toString())));
        promise->finish();
        return promise->future();
    }
    _platform.cloudAccount->signOut([this, promise](CloudError e) {
        // On failure the future fails with an AppException, and the role, admin id and acted-as
        // account stay as they were.
        if (e) {
            promise->setException(std::make_exception_ptr(AppException(textOf(e))));
        } else {
            _impersonatedUserId.reset();
            _platform.preferences->remove(kUserRoleKey);
            _platform.preferences->remove(kAdminIdKey);
        }
        promise->finish();
    });
    return promise->future();
}

QFuture<QVariantMap> AuthService::createTeamMember(const QString& email, const QString& name, const QString& password)
{
    ResultPromise result;
    if (!_isFirebaseReady()) {
        result.answer(failure(notReady().toString()));
        return result.future();
    }
    const auto admin = _platform.cloudAccount->currentUser();
    if (!admin) {
        result.answer(failure(QStringLiteral("Not authenticated")));
        return result.future();
    }
    // (8) The member belongs to the account whose team is managed: the acted-as one while the
    // super administrator acts as another account.
    const QString adminId = getCurrentUserId().value_or(admin->uid);
    // Shared between steps and the finish, the member id is empty until sign-up succeeds, which
    // tells the finish whether an account exists to undo.
    auto memberId = std::make_shared<QString>();
    CloudApp* app = _platform.cloudApp;
    CloudAccount* account = _platform.cloudAccount;
    CloudDocuments* documents = _platform.cloudDocuments;

    auto steps = Steps::make([result, memberId, app, account, documents](CloudError e) {
        auto finish = [result, app, e] {
            // The secondary app is deleted before every answer, and the deletion's own error is
            // ignored.
            app->deleteApp(kSecondaryAppName, [result, e](CloudError) {
                result.answer(e ? failure(textOf(e)) : success(QStringLiteral("Team member created successfully")));
            });
        };
        if (e && !memberId->isEmpty()) {
            // The member's account exists without its document: delete it before reporting, and
            // whatever document the cloud made for it, so the owner's team shows no member that
            // cannot sign in.
            removeAccountDocument(documents, *memberId, [account, finish] {
                account->deleteUser([finish](CloudError undo) {
                    if (undo) qWarning().noquote() << "Could not delete the unfinished team member account:" << LogText::excerpt(undo.toString());
                    finish();
                }, kSecondaryAppName);
            });
            return;
        }
        finish();
    });
    // The steps run in order: confirm the admin's session can give a token, open the secondary app
    // with the primary's options, and sign the member up there. Signing up there leaves the admin
    // signed in on the primary one. Last, write the member's account document under the managed
    // account.
    steps->then([account](Steps::Next next) { account->idToken(false, [next](CloudError e, QString) { next(e); }); });
    steps->then([app](Steps::Next next) { app->initializeApp(kSecondaryAppName, app->options(), next); });
    steps->then([account, email, password, memberId](Steps::Next next) {
        account->signUp(email, password, [next, memberId](CloudError e, std::optional<CloudUser> user) {
            if (!e && user) *memberId = user->uid;
            next(e);
        }, kSecondaryAppName);
    });
    steps->then([this, memberId, name, email, adminId](Steps::Next next) {
        const QVariantMap document{{QStringLiteral("name"), name},
                                   {QStringLiteral("email"), email},
                                   {QStringLiteral("role"), QStringLiteral("team")},
                                   {QStringLiteral("created_at"), CloudDocuments::serverTimestamp()},
                                   {QStringLiteral("admin_id"), adminId}};
        _platform.cloudDocuments->set(cloud_layout::accountDocument(*memberId), document, false, next);
    });
    steps->run();
    return result.future();
}

namespace {

// What an account deletion has done so far, for when it stops half-way.
struct DeletionState {
    // Set before the first cloud deletion runs, so every later failure goes through
    // keepWhatIsLeft.
    bool cloudTouched = false;                // some cloud data may have been deleted
    // Filled only when the document existed, and then written back after a partial deletion.
    std::optional<QVariantMap> accountDocument; // as read before anything was deleted
};

// Appended to the failure text whenever some cloud data may already be gone.
const QString kKeptNote = QStringLiteral(
    " Part of your cloud copy was deleted; everything on this device is kept and will be uploaded again with the next sync.");

// A deletion that stopped after deleting some of the cloud copy: the account document goes back
// (when it was read) and every bill on the device is marked unpushed, so the next pushes rebuild
// the cloud copy from the device. Failures here are logged; `done` runs in every case.
void keepWhatIsLeft(CloudDocuments* documents, DatabaseHelper* store, const QString& uid, const DeletionState& state,
                    std::function<void()> done)
{
    try {
        // Marking the bills comes first and does not depend on the document write.
        if (store) store->markEveryBillUnsynced();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Could not mark the bills for the next push:" << LogText::excerpt(QString::fromUtf8(e.what()));
    }
    if (!state.accountDocument) return done();
    documents->set(cloud_layout::accountDocument(uid), *state.accountDocument, false,
        [done = std::move(done)](CloudError e) {
            if (e) qWarning().noquote() << "Could not write the account document back:" << LogText::excerpt(e.toString());
            done();
        });
}

} // namespace

QFuture<QVariantMap> AuthService::deleteAccount(SyncService::Loss loss)
{
    ResultPromise result;
    if (!_isFirebaseReady()) {
        result.answer(failure(notReady().toString()));
        return result.future();
    }
    const auto user = _platform.cloudAccount->currentUser();
    if (!user) {
        result.answer(failure(QStringLiteral("No user found")));
        return result.future();
    }
    // getUserRole defaults to "admin" when no role is stored, so only a stored non-admin role is
    // refused here.
    if (getUserRole() != QLatin1String("admin")) {
        result.answer(failure(QStringLiteral("Only admins can delete accounts")));
        return result.future();
    }
    if (impersonatedUserId()) {
        result.answer(failure(kDeleteWhileActingAsMessage));
        return result.future();
    }
    // Only a Refused loss with a local store checks pending work; an AppException from the count
    // is reported as the failure.
    if (loss == SyncService::Loss::Refused && _localStore) {
        // The wipe at the end would refuse: refuse now, before the cloud copy is touched.
        int pending = 0;
        try {
            pending = _localStore->pendingWorkTotal();
        } catch (const AppException& e) {
            result.answer(failure(e.message()));
            return result.future();
        }
        if (pending > 0) {
            result.answer(failure(SyncService::unpushedRefusal(pending)));
            return result.future();
        }
    }
    const QString uid = user->uid;
    auto state = std::make_shared<DeletionState>();
    auto steps = Steps::make([this, result, uid, state](CloudError e) {
        // Success carries no message key, because the message is empty.
        if (!e) return result.answer(success({}));
        QString text = textOf(e);
        // The recent-login error gets a fixed instruction; other account errors show the backend's
        // message or "Deletion failed".
        if (e.isAccountError() && e.code == QLatin1String("requires-recent-login"))
            text = QStringLiteral("This action requires recent login. Please logout and login again.");
        else if (e.isAccountError())
            text = e.message.isEmpty() ? QStringLiteral("Deletion failed") : e.message;
        if (!state->cloudTouched) return result.answer(failure(text));
        // Example: "Network down" becomes "Network down." followed by kKeptNote.
        const QString sentence = text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
        keepWhatIsLeft(_platform.cloudDocuments, _localStore, uid, *state, [result, sentence] { result.answer(failure(sentence + kKeptNote)); });
    });
    // A shared pointer captured in one of its own queued steps would keep the run alive through
    // its own queue; the raw pointer lets the listing step add steps without that.
    auto* stepsRaw = steps.get();
    // Nothing is deleted before the backend would take the last step, the login account's.
    steps->then([this](Steps::Next next) { _platform.cloudAccount->checkRecentSignIn(next); });
    steps->then([this, uid, state](Steps::Next next) {
        _platform.cloudDocuments->get(cloud_layout::accountDocument(uid), [state, next](CloudError e, CloudDocument d) {
            if (!e && d.exists) state->accountDocument = d.data;
            next(e);
        });
    });
    // The businesses with their records and files, each business document last.
    steps->then([this, uid, stepsRaw, state](Steps::Next next) {
        _platform.cloudDocuments->list(cloud_layout::businessesCollection(uid), [this, uid, stepsRaw, state, next](CloudError e,
                                                                                                    QList<CloudDocument> businesses) {
            if (e) return next(e);
            QList<Steps::Step> more;
            // For each business, every collection in kBusinessCollections is cleared, then its
            // attachment folder when a file service exists, then the business document. All of
            // these run before the account document is removed.
            for (const CloudDocument& business : businesses) {
                const QString id = business.id();
                for (const QString& collection : cloud_layout::kBusinessCollections) {
                    const QString path = cloud_layout::businessCollection(uid, id, collection);
                    more << [this, path](Steps::Next n) { deleteCollection(_platform.cloudDocuments, path, n); };
                }
                if (_platform.cloudFiles)
                    more << [this, uid, id](Steps::Next n) {
                        deleteFiles(_platform.cloudFiles, cloud_layout::attachmentsFolder(uid, id), n);
                    };
                more << [this, path = business.path](Steps::Next n) { _platform.cloudDocuments->remove(path, n); };
            }
            // Set even when there are no businesses, since the account document removal follows. A
            // failed listing leaves it false, and the failure is then reported plainly.
            state->cloudTouched = true;
            stepsRaw->thenFirst(more);
            next({});
        });
    });
    steps->then([this, uid](Steps::Next next) { _platform.cloudDocuments->remove(cloud_layout::accountDocument(uid), next); });
    // With no app name, the primary app's login account is deleted.
    steps->then([this](Steps::Next next) { _platform.cloudAccount->deleteUser(next); });
    steps->then([this, loss](Steps::Next next) {
        _platform.preferences->remove(kUserRoleKey);
        // A wipe failure reaches the finish with cloudTouched already set, like any other failure
        // after the listing.
        next(wipeLocalData(_localStore, loss));
    });
    steps->run();
    return result.future();
}

// ---- roles, salesman mode, admin PIN, biometric sign-in -------------------------------------

QString AuthService::getUserRole() const
{
    return _platform.preferences ? _platform.preferences->getString(kUserRoleKey, QStringLiteral("admin"))
                                  : QStringLiteral("admin");
}

bool AuthService::isSalesmanMode() const
{
    return _platform.preferences && _platform.preferences->getBool(kSalesmanModeKey, false);
}

void AuthService::setSalesmanMode(bool on) { _platform.preferences->setValue(kSalesmanModeKey, on); }

bool AuthService::verifyAdminPin(const QString& pin) const
{
    return verifyAdminPin(pin, _settings.adminPin);
}

bool AuthService::verifyAdminPin(const QString& pin, const QString& configuredPin)
{
    // A setting left empty must not turn an empty entry into the PIN.
    if (pin.isEmpty()) return false;
    const QByteArray given = pin.toUtf8();
    // An empty configured PIN falls back to the default-constructed InstallationSettings' PIN.
    const QByteArray expected = (configuredPin.isEmpty() ? InstallationSettings().adminPin : configuredPin).toUtf8();
    // Every byte position is looked at whatever the input, so timing tells nothing of the PIN.
    unsigned char diff = given.size() == expected.size() ? 0 : 1;
    const qsizetype n = std::max(given.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        const unsigned char b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0;
        diff |= a ^ b;
    }
    return diff == 0;
}

bool AuthService::isBiometricEnabled() const
{
    return _platform.preferences && _platform.preferences->getBool(kBiometricEnabledKey, false);
}

void AuthService::setBiometricEnabled(bool on) { _platform.preferences->setValue(kBiometricEnabledKey, on); }

QFuture<void> AuthService::saveBiometricCredentials(const QString& email, const QString& password)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto fail = [promise](const QString& error) {
        promise->setException(std::make_exception_ptr(AppException(error)));
        promise->finish();
    };
    SecureStore* store = _platform.secureStore;
    if (!store) {
        fail(QStringLiteral("No secure credential store is available on this device."));
        return promise->future();
    }
    // The e-mail is written first, then the password; the first failure fails the future with that
    // write's error.
    store->write(kBiometricEmailKey, email, [store, password, promise, fail](bool ok, QString error) {
        if (!ok) return fail(error);
        store->write(kBiometricPasswordKey, password, [store, promise, fail](bool ok, QString error) {
            if (ok) return promise->finish();
            // The e-mail alone is of no use: take it back so nothing half-stored stays.
            store->remove(kBiometricEmailKey, [fail, error](bool, QString) { fail(error); });
        });
    });
    return promise->future();
}

QFuture<QVariantMap> AuthService::getBiometricCredentials() const
{
    auto promise = std::make_shared<QPromise<QVariantMap>>();
    promise->start();
    SecureStore* store = _platform.secureStore;
    if (!store) {
        // Without a secure store the answer is a map with both values null, not an error.
        promise->addResult(QVariantMap{{QStringLiteral("email"), QVariant()}, {QStringLiteral("password"), QVariant()}});
        promise->finish();
        return promise->future();
    }
    auto fail = [promise](const QString& error) {
        promise->setException(std::make_exception_ptr(AppException(error)));
        promise->finish();
    };
    store->read(kBiometricEmailKey, [store, promise, fail](std::optional<QString> email, QString error) {
        if (!error.isEmpty()) return fail(error);
        store->read(kBiometricPasswordKey, [email, promise, fail](std::optional<QString> password, QString error) {
            if (!error.isEmpty()) return fail(error);
            // An entry that is not stored comes back as a null value; a read error at either step
            // fails the future instead.
            promise->addResult(QVariantMap{{QStringLiteral("email"), email ? QVariant(*email) : QVariant()},
                                           {QStringLiteral("password"), password ? QVariant(*password) : QVariant()}});
            promise->finish();
        });
    });
    return promise->future();
}

// ---- start-up ------------------------------------------------------------------------------

void AuthService::setLocalStore(DatabaseHelper* store)
{
    // The store serves the wipes and deletion's pending-work check. With null, wipes fail with "No
    // local store to wipe" and that check is skipped.
    _localStore = store;
}

DatabaseHelper* AuthService::localStore() const
{
    return _localStore;
}

const AccountContext& AuthService::accountContext() const
{
    // The context is owned by this service and lives as long as it does.
    return *_accountContext;
}

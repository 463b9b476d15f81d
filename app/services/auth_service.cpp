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
#include "platform/platform_services.h"

const QString AuthService::kUserRoleKey = QStringLiteral("user_role");
const QString AuthService::kAdminIdKey = QStringLiteral("admin_id");
const QString AuthService::kSalesmanModeKey = QStringLiteral("is_salesman_mode");
const QString AuthService::kBiometricEnabledKey = QStringLiteral("biometric_enabled");
const QString AuthService::kBiometricEmailKey = QStringLiteral("biometric_email");
const QString AuthService::kBiometricPasswordKey = QStringLiteral("biometric_password");
const QString AuthService::kSecondaryAppName = QStringLiteral("SecondaryApp");
const QString AuthService::kDeleteWhileActingAsMessage
    = QStringLiteral("Accounts cannot be deleted while acting as another account. End acting as that account first.");

namespace {

std::optional<QString> g_impersonatedUserId;

PlatformServices& services() { return PlatformServices::instance(); }

// A failure of the local store (the wipe) travels as this code; its text is the message alone.
const QString kLocalFailure = QStringLiteral("local-failure");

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
    void thenFirst(QList<Step> steps)
    {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) _steps.push_front(std::move(*it));
    }
    void run()
    {
        if (_steps.empty()) return _finish({});
        Step step = std::move(_steps.front());
        _steps.pop_front();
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
    if (!message.isEmpty()) result.insert(QStringLiteral("message"), message);
    return result;
}

QVariantMap failure(const QString& error) { return {{QStringLiteral("success"), false}, {QStringLiteral("error"), error}}; }

// Answers a result map once, however many callbacks race to answer it.
struct ResultPromise : SettleOnce<QVariantMap> {
    void answer(const QVariantMap& result) const { resolve(result); }
};

DatabaseHelper* gLocalStore = nullptr;

CloudError wipeLocalData()
{
    try {
        if (!gLocalStore) throw AppException(QStringLiteral("No local store to wipe"));
        gLocalStore->clearAllData();
    } catch (const AppException& e) {
        return CloudError(CloudError::Domain::App, kLocalFailure, e.toString());
    } catch (const std::exception& e) {
        return CloudError(CloudError::Domain::App, kLocalFailure, QString::fromUtf8(e.what()));
    }
    return {};
}

// Deletes every document of a collection, a commit per slice.
void deleteCollection(const QString& collection, Steps::Next next)
{
    services().cloudDocuments->list(collection, [next](CloudError e, QList<CloudDocument> documents) {
        if (e) return next(e);
        QList<QList<CloudWrite>> slices;
        for (const CloudDocument& d : documents) {
            if (slices.isEmpty() || slices.last().size() == CloudDocuments::kMaxWritesPerCommit) slices.append(QList<CloudWrite>());
            slices.last().append(CloudWrite::remove(d.path));
        }
        auto steps = Steps::make(next);
        for (const auto& slice : slices)
            steps->then([slice](Steps::Next n) { services().cloudDocuments->commit(slice, n); });
        steps->run();
    });
}

void deleteFiles(const QString& folder, Steps::Next next)
{
    services().cloudFiles->list(folder, [next](CloudError e, QStringList paths) {
        if (e) return next(e);
        auto steps = Steps::make(next);
        for (const QString& path : paths) steps->then([path](Steps::Next n) { services().cloudFiles->remove(path, n); });
        steps->run();
    });
}

// Deletes the account document of an account that is being undone; a failure is logged only,
// the undoing goes on.
void removeAccountDocument(const QString& uid, std::function<void()> next)
{
    services().cloudDocuments->remove(cloud_layout::accountDocument(uid), [next = std::move(next)](CloudError e) {
        if (e) qWarning().noquote() << "Could not delete the account document of an unfinished account:" << LogText::excerpt(e.toString());
        next();
    });
}

class AuthAccountContext final : public AccountContext {
public:
    std::optional<QString> currentUserId() const override { return AuthService::getCurrentUserId(); }
    // The role as stored: the store's admin-only operations fail closed, so a signed-in account
    // whose role was never stored is not admin there (getUserRole's "admin" default is for
    // screens only).
    std::optional<QString> userRole() const override
    {
        if (!AuthService::getCurrentUserId()) return std::nullopt;
        Preferences* prefs = services().preferences;
        const QVariant role = prefs ? prefs->value(AuthService::kUserRoleKey) : QVariant();
        if (!role.isValid() || role.isNull()) return std::nullopt;
        return role.toString();
    }
};

} // namespace

// ---- identity ------------------------------------------------------------------------------

bool AuthService::_isFirebaseReady()
{
    auto& s = services();
    return s.cloudApp && s.cloudAccount && s.cloudDocuments && s.cloudApp->isInitialized();
}

QFuture<bool> AuthService::isLoggedIn()
{
    return readyFuture(_isFirebaseReady() && services().cloudAccount->currentUser().has_value());
}

std::optional<QString> AuthService::getRealUserId()
{
    if (!_isFirebaseReady()) return std::nullopt;
    const auto user = services().cloudAccount->currentUser();
    if (!user) return std::nullopt;
    return user->uid;
}

std::optional<QString> AuthService::getCurrentUserId()
{
    if (!_isFirebaseReady()) return std::nullopt;
    if (g_impersonatedUserId) return g_impersonatedUserId;
    return getRealUserId();
}

bool AuthService::setImpersonatedUserId(const std::optional<QString>& userId)
{
    if (!userId) {
        g_impersonatedUserId.reset();
        return true;
    }
    const QString superAdmin = InstallationSettings::current().superAdminId;
    const std::optional<QString> real = getRealUserId();
    if (superAdmin.isEmpty() || !real || *real != superAdmin) {
        qWarning().noquote() << "Refused to act as another account: the signed-in account is not the super administrator";
        return false;
    }
    g_impersonatedUserId = userId;
    return true;
}
std::optional<QString> AuthService::impersonatedUserId() { return g_impersonatedUserId; }

std::optional<QString> AuthService::getAdminId()
{
    const QVariant v = services().preferences ? services().preferences->value(kAdminIdKey) : QVariant();
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QFuture<std::optional<QString>> AuthService::getAuthToken()
{
    if (!getRealUserId()) return readyFuture(std::optional<QString>());
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    services().cloudAccount->idToken(false, [promise](CloudError e, QString token) {
        if (e) qWarning().noquote() << "ID token unavailable:" << LogText::excerpt(e.toString());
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
    services().cloudAccount->signIn(email, password, [result](CloudError e, std::optional<CloudUser> user) {
        if (e || !user) {
            result.answer(failure(e.isAccountError() ? (e.message.isEmpty() ? QStringLiteral("Login failed") : e.message)
                                                     : textOf(e)));
            return;
        }
        g_impersonatedUserId.reset();
        services().cloudDocuments->get(cloud_layout::accountDocument(user->uid), [result](CloudError e, CloudDocument doc) {
            if (e) {
                // No session may stay without its role: sign out again, then report.
                services().cloudAccount->signOut([result, e](CloudError) { result.answer(failure(textOf(e))); });
                return;
            }
            Preferences* prefs = services().preferences;
            const QString role = doc.data.value(QStringLiteral("role")).toString();
            prefs->setValue(kUserRoleKey, role.isEmpty() ? QStringLiteral("admin") : role);
            const QVariant adminId = doc.data.value(QStringLiteral("admin_id"));
            if (adminId.isValid() && !adminId.isNull()) prefs->setValue(kAdminIdKey, adminId.toString());
            else prefs->remove(kAdminIdKey);
            result.answer(success(QStringLiteral("Login successful")));
        });
    });
    return result.future();
}

QFuture<QVariantMap> AuthService::registerAccount(const QString& name, const QString& email, const QString& password)
{
    ResultPromise result;
    if (!_isFirebaseReady()) {
        result.answer(failure(notReady().toString()));
        return result.future();
    }
    services().cloudAccount->signUp(email, password, [result, name, email](CloudError e, std::optional<CloudUser> user) {
        if (e || !user) {
            result.answer(failure(e.isAccountError() ? (e.message.isEmpty() ? QStringLiteral("Registration failed") : e.message)
                                                     : textOf(e)));
            return;
        }
        g_impersonatedUserId.reset();
        const QString uid = user->uid;
        auto steps = Steps::make([result, uid](CloudError e) {
            if (!e) {
                result.answer(success(QStringLiteral("Registered successfully")));
                return;
            }
            // The account was made but the sign-up did not finish: delete it again, its account
            // document first, so the address is free for the next try, no half-made account stays
            // signed in and no document of an account that is gone stays behind.
            removeAccountDocument(uid, [result, e] {
                services().cloudAccount->deleteUser([result, e](CloudError undo) {
                    if (undo) services().cloudAccount->signOut([](CloudError) {});
                    result.answer(failure(textOf(e)));
                });
            });
        });
        steps->then([uid, name, email](Steps::Next next) {
            const QVariantMap document{{QStringLiteral("name"), name},
                                       {QStringLiteral("email"), email},
                                       {QStringLiteral("role"), QStringLiteral("admin")},
                                       {QStringLiteral("created_at"), CloudDocuments::serverTimestamp()},
                                       {QStringLiteral("business_name"), name + QStringLiteral("'s Business")}};
            services().cloudDocuments->set(cloud_layout::accountDocument(uid), document, false, next);
        });
        steps->then([](Steps::Next next) {
            // Local data goes only now that the account and its document exist.
            if (CloudError e = wipeLocalData()) return next(e);
            services().preferences->setValue(kUserRoleKey, QStringLiteral("admin"));
            services().preferences->remove(kAdminIdKey);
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
    services().cloudAccount->signOut([promise](CloudError e) {
        if (e) {
            promise->setException(std::make_exception_ptr(AppException(textOf(e))));
        } else {
            g_impersonatedUserId.reset();
            services().preferences->remove(kUserRoleKey);
            services().preferences->remove(kAdminIdKey);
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
    const auto admin = services().cloudAccount->currentUser();
    if (!admin) {
        result.answer(failure(QStringLiteral("Not authenticated")));
        return result.future();
    }
    const QString adminId = admin->uid;
    auto memberId = std::make_shared<QString>();
    CloudApp* app = services().cloudApp;
    CloudAccount* account = services().cloudAccount;

    auto steps = Steps::make([result, memberId, app, account](CloudError e) {
        auto finish = [result, app, e] {
            app->deleteApp(kSecondaryAppName, [result, e](CloudError) {
                result.answer(e ? failure(textOf(e)) : success(QStringLiteral("Team member created successfully")));
            });
        };
        if (e && !memberId->isEmpty()) {
            // The member's account exists without its document: delete it before reporting, and
            // whatever document the cloud made for it, so the owner's team shows no member that
            // cannot sign in.
            removeAccountDocument(*memberId, [account, finish] {
                account->deleteUser([finish](CloudError undo) {
                    if (undo) qWarning().noquote() << "Could not delete the unfinished team member account:" << LogText::excerpt(undo.toString());
                    finish();
                }, kSecondaryAppName);
            });
            return;
        }
        finish();
    });
    steps->then([account](Steps::Next next) { account->idToken(false, [next](CloudError e, QString) { next(e); }); });
    steps->then([app](Steps::Next next) { app->initializeApp(kSecondaryAppName, app->options(), next); });
    steps->then([account, email, password, memberId](Steps::Next next) {
        account->signUp(email, password, [next, memberId](CloudError e, std::optional<CloudUser> user) {
            if (!e && user) *memberId = user->uid;
            next(e);
        }, kSecondaryAppName);
    });
    steps->then([memberId, name, email, adminId](Steps::Next next) {
        const QVariantMap document{{QStringLiteral("name"), name},
                                   {QStringLiteral("email"), email},
                                   {QStringLiteral("role"), QStringLiteral("team")},
                                   {QStringLiteral("created_at"), CloudDocuments::serverTimestamp()},
                                   {QStringLiteral("admin_id"), adminId}};
        services().cloudDocuments->set(cloud_layout::accountDocument(*memberId), document, false, next);
    });
    steps->run();
    return result.future();
}

namespace {

// What an account deletion has done so far, for when it stops half-way.
struct DeletionState {
    bool cloudTouched = false;                // some cloud data may have been deleted
    std::optional<QVariantMap> accountDocument; // as read before anything was deleted
};

const QString kKeptNote = QStringLiteral(
    " Part of your cloud copy was deleted; everything on this device is kept and will be uploaded again with the next sync.");

// A deletion that stopped after deleting some of the cloud copy: the account document goes back
// (when it was read) and every bill on the device is marked unpushed, so the next pushes rebuild
// the cloud copy from the device. Failures here are logged; `done` runs in every case.
void keepWhatIsLeft(const QString& uid, const DeletionState& state, std::function<void()> done)
{
    try {
        if (gLocalStore) gLocalStore->markEveryBillUnsynced();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Could not mark the bills for the next push:" << LogText::excerpt(QString::fromUtf8(e.what()));
    }
    if (!state.accountDocument) return done();
    services().cloudDocuments->set(cloud_layout::accountDocument(uid), *state.accountDocument, false,
        [done = std::move(done)](CloudError e) {
            if (e) qWarning().noquote() << "Could not write the account document back:" << LogText::excerpt(e.toString());
            done();
        });
}

} // namespace

QFuture<QVariantMap> AuthService::deleteAccount()
{
    ResultPromise result;
    if (!_isFirebaseReady()) {
        result.answer(failure(notReady().toString()));
        return result.future();
    }
    const auto user = services().cloudAccount->currentUser();
    if (!user) {
        result.answer(failure(QStringLiteral("No user found")));
        return result.future();
    }
    if (getUserRole() != QLatin1String("admin")) {
        result.answer(failure(QStringLiteral("Only admins can delete accounts")));
        return result.future();
    }
    if (impersonatedUserId()) {
        result.answer(failure(kDeleteWhileActingAsMessage));
        return result.future();
    }
    const QString uid = user->uid;
    auto state = std::make_shared<DeletionState>();
    auto steps = Steps::make([result, uid, state](CloudError e) {
        if (!e) return result.answer(success({}));
        QString text = textOf(e);
        if (e.isAccountError() && e.code == QLatin1String("requires-recent-login"))
            text = QStringLiteral("This action requires recent login. Please logout and login again.");
        else if (e.isAccountError())
            text = e.message.isEmpty() ? QStringLiteral("Deletion failed") : e.message;
        if (!state->cloudTouched) return result.answer(failure(text));
        const QString sentence = text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
        keepWhatIsLeft(uid, *state, [result, sentence] { result.answer(failure(sentence + kKeptNote)); });
    });
    auto* stepsRaw = steps.get();
    // Nothing is deleted before the backend would take the last step, the login account's.
    steps->then([](Steps::Next next) { services().cloudAccount->checkRecentSignIn(next); });
    steps->then([uid, state](Steps::Next next) {
        services().cloudDocuments->get(cloud_layout::accountDocument(uid), [state, next](CloudError e, CloudDocument d) {
            if (!e && d.exists) state->accountDocument = d.data;
            next(e);
        });
    });
    // The businesses with their records and files, each business document last.
    steps->then([uid, stepsRaw, state](Steps::Next next) {
        services().cloudDocuments->list(cloud_layout::businessesCollection(uid), [uid, stepsRaw, state, next](CloudError e,
                                                                                                    QList<CloudDocument> businesses) {
            if (e) return next(e);
            QList<Steps::Step> more;
            for (const CloudDocument& business : businesses) {
                const QString id = business.id();
                for (const QString& collection : cloud_layout::kBusinessCollections) {
                    const QString path = cloud_layout::businessCollection(uid, id, collection);
                    more << [path](Steps::Next n) { deleteCollection(path, n); };
                }
                if (services().cloudFiles)
                    more << [uid, id](Steps::Next n) { deleteFiles(cloud_layout::attachmentsFolder(uid, id), n); };
                more << [path = business.path](Steps::Next n) { services().cloudDocuments->remove(path, n); };
            }
            state->cloudTouched = true;
            stepsRaw->thenFirst(more);
            next({});
        });
    });
    steps->then([uid](Steps::Next next) { services().cloudDocuments->remove(cloud_layout::accountDocument(uid), next); });
    steps->then([](Steps::Next next) { services().cloudAccount->deleteUser(next); });
    steps->then([](Steps::Next next) {
        services().preferences->remove(kUserRoleKey);
        next(wipeLocalData());
    });
    steps->run();
    return result.future();
}

// ---- roles, salesman mode, admin PIN, biometric sign-in -------------------------------------

QString AuthService::getUserRole()
{
    return services().preferences ? services().preferences->getString(kUserRoleKey, QStringLiteral("admin"))
                                  : QStringLiteral("admin");
}

bool AuthService::isSalesmanMode()
{
    return services().preferences && services().preferences->getBool(kSalesmanModeKey, false);
}

void AuthService::setSalesmanMode(bool on) { services().preferences->setValue(kSalesmanModeKey, on); }

bool AuthService::verifyAdminPin(const QString& pin)
{
    return verifyAdminPin(pin, InstallationSettings::current().adminPin);
}

bool AuthService::verifyAdminPin(const QString& pin, const QString& configuredPin)
{
    // A setting left empty must not turn an empty entry into the PIN.
    if (pin.isEmpty()) return false;
    const QByteArray given = pin.toUtf8();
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

bool AuthService::isBiometricEnabled()
{
    return services().preferences && services().preferences->getBool(kBiometricEnabledKey, false);
}

void AuthService::setBiometricEnabled(bool on) { services().preferences->setValue(kBiometricEnabledKey, on); }

QFuture<void> AuthService::saveBiometricCredentials(const QString& email, const QString& password)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto fail = [promise](const QString& error) {
        promise->setException(std::make_exception_ptr(AppException(error)));
        promise->finish();
    };
    SecureStore* store = services().secureStore;
    if (!store) {
        fail(QStringLiteral("No secure credential store is available on this device."));
        return promise->future();
    }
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

QFuture<QVariantMap> AuthService::getBiometricCredentials()
{
    auto promise = std::make_shared<QPromise<QVariantMap>>();
    promise->start();
    SecureStore* store = services().secureStore;
    if (!store) {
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
    gLocalStore = store;
}

DatabaseHelper* AuthService::localStore()
{
    return gLocalStore;
}

const AccountContext& AuthService::accountContext()
{
    static AuthAccountContext context;
    return context;
}

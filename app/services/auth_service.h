// AuthService: the application's only gateway to user accounts, over the platform's cloud account,
// cloud documents and cloud files services. One instance, owned by the application's root and
// reached through the scope (tests make their own on fakes); it is given the platform services and
// the installation settings, which stay owned by whoever made it and are read at each call. It
// holds one piece of state of its own, the override of the current user id while the super
// administrator acts as another account (memory only); the signed-in user is the cloud account's,
// the role, owner id, salesman mode and biometric switch are preferences, the biometric
// credentials live in the secure store.
//
// Account operations (login, registerAccount, createTeamMember, deleteAccount) answer a result map
// {"success": bool, "message": text on success, "error": text on failure} and never throw; logout
// fails with the cloud's error. Their rules:
//   (1) sign-in, sign-up and sign-out end the acting-as override; sign-up also forgets "admin_id";
//   (2) a sign-in whose account document cannot be read signs out again before it reports, so no
//       session stays signed in with a default role;
//   (3) sign-up changes local data only once the account and its document exist, and a sign-up that
//       fails after the account was made deletes that account again, its account document first;
//   (4) a team member whose account document cannot be written is deleted again, with any account
//       document the cloud made for it;
//   (5) account deletion deletes in the cloud first (the businesses with their records and files,
//       then the account document, then the login account) and wipes the local data last; a failure
//       stops it before the wipe. It first asks the backend whether the sign-in is recent enough for
//       the last step and deletes nothing when it is not; a failure after some cloud data was
//       deleted writes the account document back, marks every bill on the device unpushed (the next
//       pushes rebuild the cloud copy) and says so in its error;
//   (6) no password, token or PIN is ever written to the log;
//   (7) no account is deleted while the super administrator acts as another account: the login
//       is the super administrator's own, the data on the device the other account's;
//   (8) while the super administrator acts as another account, everything written for an account
//       is written for the acted-as one (a team member created then has it as its owner); what can
//       only be the real sign-in's own (its login, its identity token) is never written as the
//       other account's.
// The local wipe is the guard's (SyncService::wipeStore), so pending changes are never wiped blind.
#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "services/sync_service.h"

class AccountContext;
class DatabaseHelper;
class InstallationSettings;
class PlatformServices;

class AuthService {
public:
    // localStore: the store that sign-up and account deletion wipe (see setLocalStore).
    AuthService(PlatformServices& platform, const InstallationSettings& settings, DatabaseHelper* localStore = nullptr);
    ~AuthService();
    AuthService(const AuthService&) = delete;
    AuthService& operator=(const AuthService&) = delete;

    // Preference keys and the name of the second cloud instance used for team members.
    static const QString kUserRoleKey;        // "user_role"
    static const QString kAdminIdKey;         // "admin_id"
    static const QString kSalesmanModeKey;    // "is_salesman_mode"
    static const QString kBiometricEnabledKey; // "biometric_enabled"
    static const QString kBiometricEmailKey;  // secure store "biometric_email"
    static const QString kBiometricPasswordKey; // secure store "biometric_password"
    static const QString kSecondaryAppName;   // "SecondaryApp"
    // Why deleteAccount refuses while the super administrator acts as another account.
    static const QString kDeleteWhileActingAsMessage;

    // --- accounts --------------------------------------------------------------------------
    QFuture<QVariantMap> login(const QString& email, const QString& password);
    // Sign-up ("register" is a reserved word in C++). The device's data is wiped through the guard
    // (SyncService::wipeStore) with the loss the user accepted, if any: refused while changes are
    // pending, the sign-up fails and is undone.
    QFuture<QVariantMap> registerAccount(const QString& name, const QString& email, const QString& password,
                                         SyncService::Loss loss = SyncService::Loss::Refused);
    // Fails (an AppException with the cloud's error text) when the sign-out fails; the preferences
    // then stay.
    QFuture<void> logout();
    QFuture<QVariantMap> createTeamMember(const QString& email, const QString& name, const QString& password);
    // Refused before anything is deleted while changes are pending on the device, unless the user
    // was told how many and accepted their loss.
    QFuture<QVariantMap> deleteAccount(SyncService::Loss loss = SyncService::Loss::Refused);

    // --- identity --------------------------------------------------------------------------
    QFuture<bool> isLoggedIn() const;
    std::optional<QString> getCurrentUserId() const;
    std::optional<QString> getRealUserId() const;
    // Acting as another account: allowed only while the real signed-in account is the super
    // administrator of the installation settings; answers false (and changes nothing) otherwise.
    // Ending it (nullopt) is always allowed.
    bool setImpersonatedUserId(const std::optional<QString>& userId);
    std::optional<QString> impersonatedUserId() const;
    // The real signed-in account is the installation's super administrator.
    bool isSuperAdministrator() const;
    std::optional<QString> getAdminId() const;
    QFuture<std::optional<QString>> getAuthToken() const;
    // True when the default cloud instance exists.
    bool _isFirebaseReady() const;

    // --- roles, salesman mode, admin PIN, biometric sign-in -------------------------------------
    QString getUserRole() const;
    bool isSalesmanMode() const;
    void setSalesmanMode(bool on);
    // True exactly when pin equals the installation's admin PIN, compared in constant time.
    bool verifyAdminPin(const QString& pin) const;
    // The same against the given setting. An empty setting stands for the default PIN (8251), and
    // an empty pin is never accepted.
    static bool verifyAdminPin(const QString& pin, const QString& configuredPin);
    bool isBiometricEnabled() const;
    void setBiometricEnabled(bool on);
    // Fails when there is no secure store or it refuses; nothing is left stored then.
    QFuture<void> saveBiometricCredentials(const QString& email, const QString& password);
    // {"email": text or invalid, "password": text or invalid}; both invalid without a secure store.
    QFuture<QVariantMap> getBiometricCredentials() const;

    // --- start-up ------------------------------------------------------------------------------
    // The account context that the local store asks for the current user id and role.
    const AccountContext& accountContext() const;
    // The local store that sign-up and account deletion wipe (the application's one store; a
    // test's own). Not owned; without one, those wipes fail with a clear error.
    void setLocalStore(DatabaseHelper* store);
    DatabaseHelper* localStore() const;

private:
    PlatformServices& _platform;
    const InstallationSettings& _settings;
    DatabaseHelper* _localStore;
    std::optional<QString> _impersonatedUserId;
    std::unique_ptr<AccountContext> _accountContext;
};

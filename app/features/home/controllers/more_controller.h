// The rules of the More tab: the device's preferences (theme, biometric sign-in, language), where
// each entry of the menu leads, sign-out, and the end of the super administrator's acting as
// another account.
//
// Biometric card: whether biometrics are available is asked anew at each reload; until the answer
// of the newest question arrives the card counts as unavailable, and an older answer arriving late
// is dropped. The switch stores only the flag; it never touches credentials.
//
// Ending the acting as another account:
//   idle -> pushing: the guard (SyncService::pushBeforeReplace) pushes everything pending on the
//                    device, the account acted as's to its cloud tree, while the cloud still follows
//                    that account
//   pushing -> asking (confirmLoss with the number of changes still not pushed): nothing is wiped;
//                    "no" goes back to idle, still acting as that account; "yes" (asked twice by
//                    the view) goes on
//   pushing (all pushed) / asking (yes) -> restoring: local store wiped, override cleared,
//                    business list read, account restored from the cloud without attachments,
//                    business list and active business read again -> restored (a fresh home
//                    screen becomes the only screen)
//                 \-> failed ("Failed to restore account: " and the error); the override stays
//                     cleared and the store stays as far as the steps got. A failure before the
//                     wipe (the changes cannot be counted) wipes nothing and keeps the override.
#pragma once

#include <QList>
#include <QString>

#include "core/screen_controller.h"
#include "destination.h"
#include "services/sync_service.h"

class MoreController : public ScreenController {
    Q_OBJECT
public:
    struct Language {
        QString code;
        QString name; // as shown, native script included
    };
    enum class Entry {
        TransactionHistory,
        CashbookAndLedger,
        ProfitAndLoss,
        ReportsHub,
        ManageTeam,
        MarketingCorner,
        SwitchBusinesses,
        Settings,
        WhatsAppSync,
        Support,
        About,
        DataImport,
        GlobalAdminDashboard,
    };

    static const QList<Language>& languages();

    explicit MoreController(AppScope& scope, QObject* parent = nullptr);

    // Asks the device facts again (biometric availability and flag).
    void reload();

    bool isDarkMode() const;
    void setDarkMode(bool dark);

    bool isBiometricAvailable() const { return _biometricAvailable; }
    bool isBiometricEnabled() const { return _biometricEnabled; }
    // Stores the flag when biometrics are available, then reloads.
    void setBiometricEnabled(bool on);

    QString languageCode() const;
    void chooseLanguage(const QString& code);

    bool isImpersonating() const;
    // The real signed-in account is the installation's super administrator.
    bool showsSuperAdminSection() const;
    static bool showsManageTeam(const QString& userRole) { return userRole == QLatin1String("admin"); }

    Destination destination(Entry entry) const;

    // Before signing out: counts the changes not in the cloud yet, which the question names;
    // logoutQuestion() follows with the count (a count that fails is reported and asks nothing).
    void askLogout();
    // Signs out; signedOut() follows only when it worked. A failure says "Error: " and why, and
    // the user stays signed in.
    void logout();
    void endImpersonation();
    // The user's answer to confirmLoss: true ends the acting as and loses those bills.
    void answerLossQuestion(bool endAnyway);
    bool isRestoring() const { return _restoring; }

signals:
    void logoutQuestion(int waitingChanges);
    void signedOut();
    void restoreStarted();
    void restored();
    void restoreFailed(const QString& message);
    // Changes on the device could not be pushed: ask before they are wiped.
    void confirmLoss(int changes);

private:
    void _failRestore(const AppError& error);
    void _wipeAndRestore(SyncService::Loss loss);

    bool _biometricAvailable = false;
    bool _biometricEnabled = false;
    quint64 _biometricQuestion = 0;
    bool _restoring = false;
    bool _askingAboutLoss = false;
};

// AdminPinGate: the admin PIN's guard against guessing, for every place that asks for the PIN
// (the approval of a large discount, leaving salesman mode). The PIN itself is the installation's
// setting (AuthService::verifyAdminPin); this adds only the count of wrong tries:
//   (1) after kMaxWrong wrong PINs in a row, every PIN (the right one too) is refused for
//       kLockSeconds, measured on the program's clock from the last wrong try;
//   (2) a right PIN outside a lock clears the count; the count and the lock's start are kept in
//       the device's preferences, so closing a dialog or restarting the program ends neither;
//   (3) a lock whose start lies in the clock's future (the clock was set back) counts as started
//       now, so setting the clock back never lengthens or shortens it beyond kLockSeconds.
#pragma once

#include <QString>

#include <optional>

class AppLocalizations;
class Clock;
class Preferences;

class AdminPinGate {
public:
    static constexpr int kMaxWrong = 5;
    static constexpr int kLockSeconds = 60;
    static const QString kWrongCountKey; // "admin_pin_wrong_count"
    static const QString kLockedAtKey;   // "admin_pin_locked_at": epoch milliseconds

    AdminPinGate(Preferences& prefs, const Clock& clock, const QString& configuredPin);

    // True when the PIN is right and no lock holds; counts a wrong PIN.
    bool check(const QString& pin);
    // While a lock holds, the message that says how long it lasts, in the catalogue's language;
    // none otherwise.
    std::optional<QString> lockMessage(const AppLocalizations& l10n);

private:
    // Seconds left of the lock, 0 when none holds.
    int _secondsLeft();

    Preferences& _prefs;
    const Clock& _clock;
    QString _configuredPin;
};

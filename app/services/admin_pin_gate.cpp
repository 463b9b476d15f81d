/*
 * Counts wrong admin PINs and records when a lock starts, both in the preferences, so they outlast
 * any one gate and a restart. check and lockMessage both read the time left through _secondsLeft.
 */
#include "admin_pin_gate.h"

#include "auth_service.h"
#include "platform/clock.h"
#include "generated/app_localizations_own.h"
#include "platform/preferences.h"

const QString AdminPinGate::kWrongCountKey = QStringLiteral("admin_pin_wrong_count");
const QString AdminPinGate::kLockedAtKey = QStringLiteral("admin_pin_locked_at");

AdminPinGate::AdminPinGate(Preferences& prefs, const Clock& clock, const QString& configuredPin)
    : _prefs(prefs), _clock(clock), _configuredPin(configuredPin)
{
}

int AdminPinGate::_secondsLeft()
{
    const QVariant stored = _prefs.value(kLockedAtKey);
    if (!stored.isValid()) return 0;
    const qint64 now = _clock.now().toMSecsSinceEpoch();
    qint64 lockedAt = stored.toLongLong();
    if (lockedAt > now) { // (3)
        lockedAt = now;
        _prefs.setValue(kLockedAtKey, now);
    }
    const qint64 left = lockedAt + qint64(kLockSeconds) * 1000 - now;
    // Rounds up to whole seconds: 500 ms left gives (500 + 999) / 1000 = 1, so a lock that still
    // holds never reads as 0 seconds.
    return left > 0 ? int((left + 999) / 1000) : 0;
}

bool AdminPinGate::check(const QString& pin)
{
    // A PIN entered during a lock is refused without being checked or counted.
    if (_secondsLeft() > 0) return false;
    if (AuthService::verifyAdminPin(pin, _configuredPin)) {
        _prefs.remove(kWrongCountKey);
        _prefs.remove(kLockedAtKey);
        return true;
    }
    const int wrong = _prefs.value(kWrongCountKey).toInt() + 1;
    // The try that reaches kMaxWrong starts the lock and resets the count, so after the lock a
    // fresh run of kMaxWrong wrong tries is needed to lock again.
    if (wrong >= kMaxWrong) {
        _prefs.remove(kWrongCountKey);
        _prefs.setValue(kLockedAtKey, _clock.now().toMSecsSinceEpoch());
    } else {
        _prefs.setValue(kWrongCountKey, wrong);
    }
    return false;
}

std::optional<QString> AdminPinGate::lockMessage(const AppLocalizations& l10n)
{
    const int left = _secondsLeft();
    if (left <= 0) return std::nullopt;
    return AppLocalizationsOwn(l10n).tooManyWrongPins(left);
}

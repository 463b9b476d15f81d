/*
 * Wraps the platform's callback-based biometric check and secure store in futures. Availability
 * asks the store first, then whether biometrics can be verified, and falls back to device support.
 * Authentication shows the prompt with kReason and yields whether it passed.
 */
#include "biometric_service.h"

#include "core/async/futures.h"
#include "platform/platform_services.h"

const QString BiometricService::kReason = QStringLiteral("Please authenticate to login to Quillora");

QFuture<bool> BiometricService::isBiometricAvailable(const PlatformServices& platform)
{
    SettleOnce<bool> promise;
    BiometricCheck* check = platform.biometric;
    SecureStore* store = platform.secureStore;
    // If either service is missing, the future settles at once with false and no callback chain is
    // started.
    if (!check || !store) {
        return readyFuture(false);
    }
    store->isAvailable([check, promise](bool storeAvailable) {
        // A store that cannot hold the credentials rules biometric sign-in out before the
        // biometric check is asked at all.
        if (!storeAvailable) return (void)promise.resolve(false);
        check->isAvailable([check, promise](bool canVerify) {
            if (canVerify) return (void)promise.resolve(true);
            check->isDeviceSupported([promise](bool supported) { promise.resolve(supported); });
        });
    });
    return promise.future();
}

QFuture<bool> BiometricService::authenticate(const PlatformServices& platform)
{
    SettleOnce<bool> promise;
    BiometricCheck* check = platform.biometric;
    if (!check) {
        return readyFuture(false);
    }
    // The prompt's second argument, a text, is dropped; only the pass/fail flag reaches the
    // future.
    check->authenticate(kReason, [promise](bool ok, QString) { promise.resolve(ok); });
    return promise.future();
}

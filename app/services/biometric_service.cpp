#include "biometric_service.h"

#include <QPromise>

#include <memory>

#include "platform/platform_services.h"

const QString BiometricService::kReason = QStringLiteral("Please authenticate to login to Quillora");

namespace {
std::shared_ptr<QPromise<bool>> startedPromise()
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    return promise;
}
void answer(const std::shared_ptr<QPromise<bool>>& promise, bool value)
{
    promise->addResult(value);
    promise->finish();
}
} // namespace

QFuture<bool> BiometricService::isBiometricAvailable()
{
    auto promise = startedPromise();
    BiometricCheck* check = PlatformServices::instance().biometric;
    SecureStore* store = PlatformServices::instance().secureStore;
    if (!check || !store) {
        answer(promise, false);
        return promise->future();
    }
    store->isAvailable([check, promise](bool storeAvailable) {
        if (!storeAvailable) return answer(promise, false);
        check->isAvailable([check, promise](bool canVerify) {
            if (canVerify) return answer(promise, true);
            check->isDeviceSupported([promise](bool supported) { answer(promise, supported); });
        });
    });
    return promise->future();
}

QFuture<bool> BiometricService::authenticate()
{
    auto promise = startedPromise();
    BiometricCheck* check = PlatformServices::instance().biometric;
    if (!check) {
        answer(promise, false);
        return promise->future();
    }
    check->authenticate(kReason, [promise](bool ok, QString) { answer(promise, ok); });
    return promise->future();
}

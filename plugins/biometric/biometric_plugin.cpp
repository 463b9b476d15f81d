// Biometric check. This desktop has no biometric prompt that the program can use, so the check
// reports itself unavailable and never passes.
#include "platform/biometric_check.h"
#include "plugin_registrations.h"
#include "plugin_support.h"

namespace {
class UnavailableBiometricCheck final : public BiometricCheck {
public:
    void isAvailable(std::function<void(bool)> done) override { done(false); }
    void authenticate(const QString&, std::function<void(bool, QString)> done) override
    {
        done(false, QStringLiteral("Biometric authentication is not available on this device."));
    }
};
} // namespace

void BiometricPluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<BiometricCheck>(registrar, new UnavailableBiometricCheck);
}

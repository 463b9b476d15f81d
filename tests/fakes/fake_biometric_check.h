// A biometric prompt for tests: what the platform answers is set by the test, and the prompt's
// reason text is kept for checking.
#pragma once

#include <QString>

#include "platform/biometric_check.h"

class FakeBiometricCheck final : public BiometricCheck {
public:
    void isAvailable(std::function<void(bool)> done) override
    {
        ++availabilityQuestions;
        done(canVerify);
    }
    void isDeviceSupported(std::function<void(bool)> done) override
    {
        ++supportQuestions;
        done(deviceSupported);
    }
    void authenticate(const QString& reason, std::function<void(bool, QString)> done) override
    {
        lastReason = reason;
        done(userPasses, userPasses ? QString() : QStringLiteral("Not recognised"));
    }

    bool canVerify = false;
    bool deviceSupported = false;
    bool userPasses = false;
    int availabilityQuestions = 0;
    int supportQuestions = 0;
    QString lastReason;
};

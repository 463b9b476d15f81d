// The operating system's biometric check (a face or fingerprint prompt).
#pragma once

#include <QString>
#include <functional>

#include "service_keys.h"

class BiometricCheck {
public:
    static constexpr const char* kServiceKey = platform_keys::kBiometric;
    virtual ~BiometricCheck() = default;
    // Whether the platform can verify biometrics.
    virtual void isAvailable(std::function<void(bool available)> done) = 0;
    // Whether the device supports local authentication at all (asked when isAvailable says no).
    virtual void isDeviceSupported(std::function<void(bool supported)> done) { done(false); }
    // ok is true only when the user passed the check; error is empty when the user cancelled.
    virtual void authenticate(const QString& reason, std::function<void(bool ok, QString error)> done) = 0;
};

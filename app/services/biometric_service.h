// BiometricService: the platform's biometric prompt for signing in with the credentials saved at
// the last password sign-in. Biometric sign-in is offered only where the prompt works and the
// operating system's secure store can hold those credentials.
#pragma once

#include <QFuture>
#include <QString>

class PlatformServices;

class BiometricService {
public:
    BiometricService() = delete;

    static const QString kReason; // "Please authenticate to login to Quillora"

    // The platform can verify biometrics, or else the device supports local authentication; and a
    // secure store is there for the credentials.
    static QFuture<bool> isBiometricAvailable(const PlatformServices& platform);
    // True only when the user passed the prompt.
    static QFuture<bool> authenticate(const PlatformServices& platform);
};

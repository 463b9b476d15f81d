// The secure store over the operating system's credential store (qtkeychain: the D-Bus secret
// service or KWallet on Linux, the credential manager on Windows). No plain-file fall-back: where
// no such service runs, every call fails at once instead of waiting for D-Bus to time out, and
// nothing is stored.
#pragma once

#include <QObject>

#include "platform/secure_store.h"

class KeychainSecureStore final : public QObject, public SecureStore {
    Q_OBJECT
public:
    // Entries are kept under this service name, keyed by the keys the application gives.
    explicit KeychainSecureStore(QString serviceName, QObject* parent = nullptr);

    void read(const QString& key, ReadCallback done) override;
    void write(const QString& key, const QString& value, DoneCallback done) override;
    void remove(const QString& key, DoneCallback done) override;
    void isAvailable(std::function<void(bool)> done) override;

    // Whether a credential service answers on this machine (asked of the session bus once).
    static bool serviceRuns();

private:
    QString _serviceName;
};

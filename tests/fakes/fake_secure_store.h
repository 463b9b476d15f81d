// A secure store in memory for tests: answers on the event loop like the real one, can play a
// machine without a store (available = false: every call fails) and can refuse writes of one key.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "platform/secure_store.h"

class FakeSecureStore final : public QObject, public SecureStore {
public:
    void read(const QString& key, ReadCallback done) override;
    void write(const QString& key, const QString& value, DoneCallback done) override;
    void remove(const QString& key, DoneCallback done) override;
    void isAvailable(std::function<void(bool)> done) override;

    QHash<QString, QString> values;
    bool available = true;
    QString refuseWritesOf; // a key whose writes fail
};

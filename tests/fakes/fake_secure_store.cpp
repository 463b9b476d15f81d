/*
 * Each secure-store call answers from a zero-delay timer, so its callback never runs inside the
 * call itself and sees values as they are when the event loop gets to it.
 */
#include "fake_secure_store.h"

#include <QTimer>

namespace {
const QString kNoStore = QStringLiteral("No secure credential store is available.");
}

void FakeSecureStore::read(const QString& key, ReadCallback done)
{
    QTimer::singleShot(0, this, [this, key, done] {
        if (!available) return done(std::nullopt, kNoStore);
        done(values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt, {});
    });
}

void FakeSecureStore::write(const QString& key, const QString& value, DoneCallback done)
{
    QTimer::singleShot(0, this, [this, key, value, done] {
        if (!available) return done(false, kNoStore);
        // refuseWritesOf is only checked once the store is available, and a refused write leaves
        // values unchanged.
        if (key == refuseWritesOf) return done(false, QStringLiteral("The store refused the write."));
        values.insert(key, value);
        done(true, {});
    });
}

void FakeSecureStore::remove(const QString& key, DoneCallback done)
{
    QTimer::singleShot(0, this, [this, key, done] {
        if (!available) return done(false, kNoStore);
        // Removing a key that is absent still reports success.
        values.remove(key);
        done(true, {});
    });
}

void FakeSecureStore::isAvailable(std::function<void(bool)> done)
{
    QTimer::singleShot(0, this, [this, done] { done(available); });
}

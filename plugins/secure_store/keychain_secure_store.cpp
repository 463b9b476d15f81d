/*
 * Implements the secure store on qtkeychain jobs, one job per call. Each job is a child of this
 * object and deletes itself after finishing. Every call first asks serviceRuns. When no credential
 * service is found, no job starts, and the callback is posted to the event loop with a fixed
 * message. Even a refusal therefore reaches the caller later, never inside the call.
 */
#include "keychain_secure_store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {
const QString kNoService = QStringLiteral("No secure credential store is available on this system.");
}

KeychainSecureStore::KeychainSecureStore(QString serviceName, QObject* parent)
    : QObject(parent), _serviceName(std::move(serviceName))
{
}

bool KeychainSecureStore::serviceRuns()
{
#if defined(Q_OS_LINUX)
    // This is computed once per process by the static initialiser, so a credential service that
    // starts or stops afterwards is not noticed.
    static const bool runs = [] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()) return false;
        const QStringList names = {QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd5"),
                                   QStringLiteral("org.kde.kwalletd6")};
        // A service that D-Bus can start on demand counts, as well as one already registered on
        // the bus.
        const QStringList activatable = bus.interface()->activatableServiceNames().value();
        for (const QString& name : names)
            if (bus.interface()->isServiceRegistered(name).value() || activatable.contains(name)) return true;
        return false;
    }();
    return runs;
#else
    // On other systems a credential store is assumed to be present.
    return true;
#endif
}

void KeychainSecureStore::isAvailable(std::function<void(bool)> done)
{
    const bool runs = serviceRuns();
    // Posting through singleShot keeps this answer on the event loop, like the answers of the
    // job-based calls.
    QTimer::singleShot(0, this, [done, runs] { done(runs); });
}

void KeychainSecureStore::read(const QString& key, ReadCallback done)
{
    if (!serviceRuns()) {
        QTimer::singleShot(0, this, [done] { done(std::nullopt, kNoService); });
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(_serviceName, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* finished) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        // A missing entry is not an error: it gives nullopt with an empty message, so callers can
        // tell absence apart from failure.
        if (read->error() == QKeychain::EntryNotFound) return done(std::nullopt, {});
        if (read->error() != QKeychain::NoError) return done(std::nullopt, read->errorString());
        done(read->textData(), {});
    });
    job->start();
}

void KeychainSecureStore::write(const QString& key, const QString& value, DoneCallback done)
{
    if (!serviceRuns()) {
        QTimer::singleShot(0, this, [done] { done(false, kNoService); });
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(_serviceName, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* finished) {
        if (finished->error() != QKeychain::NoError) return done(false, finished->errorString());
        done(true, {});
    });
    job->start();
}

void KeychainSecureStore::remove(const QString& key, DoneCallback done)
{
    if (!serviceRuns()) {
        QTimer::singleShot(0, this, [done] { done(false, kNoService); });
        return;
    }
    auto* job = new QKeychain::DeletePasswordJob(_serviceName, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* finished) {
        // Removing a key that has no entry counts as success.
        if (finished->error() != QKeychain::NoError && finished->error() != QKeychain::EntryNotFound)
            return done(false, finished->errorString());
        done(true, {});
    });
    job->start();
}

#include "wal_checkpointer.h"

#include <QDebug>

#include <sqlite3.h>

WalCheckpointer::WalCheckpointer(const QString& path, int pages) : _path(path), _pages(pages) {}

WalCheckpointer::~WalCheckpointer()
{
    uninstall();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wanted.notify_all();
    if (_thread.joinable()) _thread.join();
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

void WalCheckpointer::install(sqlite3* writer)
{
    _writer = writer;
    sqlite3_wal_hook(writer, &WalCheckpointer::onCommit, this);
}

void WalCheckpointer::uninstall()
{
    if (!_writer) return;
    sqlite3_wal_hook(_writer, nullptr, nullptr);
    _writer = nullptr;
}

int WalCheckpointer::onCommit(void* self, sqlite3* db, const char* name, int pages)
{
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    if (pages >= 8 * checkpointer->_pages) {
        // The thread has not got the log to empty: copy it here, before the next write.
        const int rc = sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            qWarning().noquote() << QStringLiteral("Checkpoint of the store failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    } else if (pages >= checkpointer->_pages) {
        checkpointer->wake();
    }
    return SQLITE_OK;
}

void WalCheckpointer::wake()
{
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _asked = true;
        if (!_thread.joinable()) _thread = std::thread([this] { run(); });
    }
    _wanted.notify_one();
}

void WalCheckpointer::run()
{
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _wanted.wait(lock, [this] { return _asked || _stopping; });
            if (_stopping) return;
            _asked = false;
        }
        checkpoint();
    }
}

void WalCheckpointer::checkpoint()
{
    if (!_db) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            qWarning().noquote() << QStringLiteral("Could not open the store for its checkpoint: %1")
                                        .arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
            sqlite3_close(db);
            return;
        }
        _db = db;
    }
    // Passive: copies what no reader still needs and takes no lock that a writer or a reader
    // waits for. Busy only means another checkpoint was under way; what it left is copied next time.
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        qWarning().noquote() << QStringLiteral("Checkpoint of the store failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(_db)));
}

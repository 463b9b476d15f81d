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

int WalCheckpointer::onCommit(void* self, sqlite3*, const char*, int pages)
{
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    if (pages >= checkpointer->_pages) checkpointer->wake();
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
        // A connection finds the file's log only when it first reads: until then a checkpoint
        // on it copies nothing and says so only by answering -1 for the log's size.
        if (sqlite3_exec(db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
            qWarning().noquote() << QStringLiteral("Could not read the store for its checkpoint: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_close(db);
            return;
        }
        _db = db;
    }
    int logged = 0, copied = 0;
    if (!copy(logged, copied)) return;
    // Not a log at all, or a reader still needs older pages: nothing more can be copied until it ends, and holding the
    // writer off would gain nothing. The next commit asks again.
    if (logged < 0 || copied < logged) return;
    // Everything logged when the copy began is in the file; what the saves made meanwhile logged
    // is copied now, with no transaction of the writer under way, so that the next save finds the
    // log copied in full and starts it again. When nothing was logged meanwhile this costs nothing.
    std::lock_guard turn(_turn);
    copy(logged, copied);
}

bool WalCheckpointer::copy(int& logged, int& copied)
{
    // Passive: copies what no reader still needs and takes no lock that a writer or a reader
    // waits for. Busy only means another checkpoint was under way; what it left is copied next time.
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    if (rc == SQLITE_OK) return true;
    if (rc != SQLITE_BUSY)
        qWarning().noquote() << QStringLiteral("Checkpoint of the store failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(_db)));
    return false;
}

// WalCheckpointer: copies the write-ahead log of a store back into its file on a thread of its
// own, so that no save waits for it.
//
// SQLite's automatic checkpoint runs inside the commit that takes the log past its size, which
// made about one save in fifteen several times slower than the others. A writing connection that
// has a checkpointer installed (SqliteConnection::checkpointInBackground) no longer checkpoints in
// its commits; each commit that leaves the log at `pages` pages or more wakes this thread instead,
// which runs a passive checkpoint on its own connection: it copies what no reader still needs and
// never holds up a writer or a reader. Once everything is copied, the next save starts the log
// again from its beginning, so the log stays near `pages` pages while saves leave a moment between
// them. Two things keep it from growing on: a long read that holds an older snapshot (nothing
// after it can be copied until it ends), and an unbroken run of writes (an import), where each
// copy ends with newer pages already logged, so the log never empties. Should the log reach
// eight times `pages`, the writing connection copies it itself at the end of that commit, as
// SQLite would have, and the next write starts it again. A crash at any moment loses nothing: the
// log and the file are synced as in SQLite's own checkpoint.
//
// The thread and its connection are made at the first checkpoint asked for.
#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

class WalCheckpointer {
public:
    WalCheckpointer(const QString& path, int pages);
    ~WalCheckpointer(); // lets a checkpoint under way finish, then stops
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Installs the commit hook on the writing connection (it replaces SQLite's automatic
    // checkpoint). The connection must outlive this object or uninstall() must be called first.
    void install(sqlite3* writer);
    void uninstall();

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int pages);
    void wake();
    void run();
    void checkpoint(); // on the thread

    const QString _path;
    const int _pages;
    sqlite3* _writer = nullptr;

    std::mutex _mutex; // guards the fields below
    std::condition_variable _wanted;
    bool _asked = false, _stopping = false;
    std::thread _thread;

    sqlite3* _db = nullptr; // the thread's own connection
};

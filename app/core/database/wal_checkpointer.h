// WalCheckpointer: copies the write-ahead log of a store back into its file on a thread of its
// own, so that no save waits for it.
//
// SQLite's automatic checkpoint runs inside the commit that takes the log past its size, which
// made about one save in fifteen several times slower than the others. A writing connection that
// has a checkpointer installed (SqliteConnection::checkpointInBackground) never checkpoints in
// its commits; each commit that leaves the log at `pages` pages or more wakes this thread instead,
// which runs a passive checkpoint on its own connection: it copies what no reader still needs and
// holds up neither a writer nor a reader. Once everything is copied, the next save starts the log
// again from its beginning.
//
// Saves that follow each other with no pause (an import, a busy counter) would keep the log from
// ever emptying: each copy ends with newer pages already logged, and the log grew to eight times
// its size before a save had to copy it itself. So once a copy has caught up with everything
// logged when it began, the thread copies the few pages logged meanwhile in a second pass during
// which no transaction of the writing connection begins: it waits for the writer's turn
// (writerBegins/writerEnds, taken by SqliteConnection around each transaction). That pass is
// short (the pages of the saves made during the first one and two syncs); a save that wants to
// begin meanwhile waits for it, then starts the log again. A long read that holds an older
// snapshot still keeps the log growing (nothing after it can be copied until it ends); no second
// pass is made then. A crash at any moment loses nothing: the log and the file are synced as in
// SQLite's own checkpoint.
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

    // The writing connection's turn: held from the beginning of each of its transactions to the
    // end, on the writing thread. The checkpoint's short second pass holds it too.
    void writerBegins() { _turn.lock(); }
    bool writerBeginsIfFree() { return _turn.try_lock(); } // false while the second pass holds it
    void writerEnds() { _turn.unlock(); }

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int pages);
    void wake();
    void run();
    void checkpoint(); // on the thread
    // One passive checkpoint on the thread's connection: false when it failed; `logged` and
    // `copied` are the log's frames when it began and how many of them are in the file now.
    bool copy(int& logged, int& copied);

    const QString _path;
    const int _pages;
    sqlite3* _writer = nullptr;

    std::mutex _mutex; // guards the fields below
    std::condition_variable _wanted;
    bool _asked = false, _stopping = false;
    std::thread _thread;
    std::mutex _turn; // the writer's turn, see writerBegins()

    sqlite3* _db = nullptr; // the thread's own connection
};

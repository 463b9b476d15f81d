// StoreReader: reads of the local store that can take longer than a frame (lists and reports on a
// store of 200k bills) run here, on one thread of their own with a read-only connection to the same
// file, and their results come back as futures. The writing helper stays on the UI thread; the
// file is in write-ahead-log mode, so a read sees one committed snapshot while saves go on.
//
// Each read is scoped like the writer at the moment it is asked for: the active business and the
// acting account are copied from the writing helper then, so a read asked before a switch of
// business never answers for the new one. Reads run one at a time in the order asked. The
// callback runs on the reader's thread and must only call the helper it is given; consume the
// future on the UI thread with onSettled / onResultReady (core/async/guarded.h).
//
// The reader counts the reads asked for and not yet answered: a read stops counting only once the
// callbacks its future had queued on the UI thread by the time it ended have run, so a count of
// none means every read has come back and been handed to whoever waited for it.
#pragma once

#include <QFuture>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

#include "core/async/futures.h"
#include "database_helper.h"

class StoreReader : public QObject {
    Q_OBJECT
public:
    explicit StoreReader(DatabaseHelper& writer, QObject* parent = nullptr);
    ~StoreReader() override; // waits for the read under way, drops those not begun

    template <typename T>
    QFuture<T> read(std::function<T(DatabaseHelper&)> query)
    {
        SettleOnce<T> promise;
        _post([promise, query = std::move(query)](DatabaseHelper& reader) {
            try {
                if constexpr (std::is_void_v<T>) {
                    query(reader);
                    promise.resolve();
                } else {
                    promise.resolve(query(reader));
                }
            } catch (...) {
                promise.reject(std::current_exception());
            }
        });
        return promise.future();
    }

    // Reads asked for whose answers have not yet been handed back on the UI thread.
    int readsUnanswered() const { return _unanswered; }

private:
    void _post(std::function<void(DatabaseHelper&)> job);
    void _answered();

    DatabaseHelper& _writer;
    QThread _thread;
    QObject* _worker = nullptr;                 // lives on _thread
    std::shared_ptr<DatabaseHelper> _reader;    // used on _thread only
    int _unanswered = 0;                        // used on the UI thread only
};

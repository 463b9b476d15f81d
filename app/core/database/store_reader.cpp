#include "store_reader.h"

#include <QMetaObject>

StoreReader::StoreReader(DatabaseHelper& writer, QObject* parent) : QObject(parent), _writer(writer)
{
    _thread.setObjectName(QStringLiteral("store-reader"));
    _worker = new QObject;
    _worker->moveToThread(&_thread);
    connect(&_thread, &QThread::finished, _worker, &QObject::deleteLater);
    _reader = DatabaseHelper::openReader(writer.databasePath(), writer.clock());
    _thread.start();
}

StoreReader::~StoreReader()
{
    _thread.quit();
    _thread.wait();
    // Reads posted but never run are dropped with the worker's queue; their futures fail as
    // abandoned (SettleOnce). Nothing counts them any more.
}

void StoreReader::_post(std::function<void(DatabaseHelper&)> job)
{
    // The writer is opened here, on the UI thread, before the first read: it creates or upgrades
    // the file, which the reader never does.
    _writer.database();
    const std::optional<QString> business = _writer.getActiveBusinessId();
    const AccountContext* account = _writer.accountContext();
    std::optional<QString> userId = account ? account->currentUserId() : std::nullopt;
    std::optional<QString> role = account ? account->userRole() : std::nullopt;
    std::shared_ptr<DatabaseHelper> reader = _reader;
    ++_unanswered;
    QMetaObject::invokeMethod(
        _worker,
        [this, reader, job = std::move(job), business, userId, role]() {
            reader->pinForReading(business, userId, role);
            job(*reader);
            // Settling the future has already queued its callbacks on the UI thread; this comes
            // after them, so the read counts as answered once they have run. A reader being
            // destroyed drops it with its other posted events.
            QMetaObject::invokeMethod(this, &StoreReader::_answered, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StoreReader::_answered()
{
    --_unanswered;
}

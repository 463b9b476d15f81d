// See store_changes.h.
#include "store_changes.h"

#include <QMetaObject>
#include <QMutexLocker>

#include <utility>

StoreChanges::StoreChanges(QObject* parent) : QObject(parent) {}

SqliteConnection::ChangeHooks StoreChanges::hooks()
{
    SqliteConnection::ChangeHooks h;
    h.row = [this](const char* table) { _row(table); };
    h.commit = [this] { _committed(); };
    h.rollback = [this] { _rolledBack(); };
    return h;
}

void StoreChanges::_row(const char* table)
{
    QMutexLocker lock(&_mutex);
    // A run of rows of one table matches the saved pointer and skips the set insert; a new pointer
    // with the same text only re-inserts it.
    if (_quiet > 0 || table == _lastTable) return;
    _lastTable = table;
    _open.insert(QString::fromUtf8(table));
}

void StoreChanges::_committed()
{
    QMutexLocker lock(&_mutex);
    _lastTable = nullptr;
    if (_open.isEmpty()) return;
    _committedTables.unite(_open);
    _open.clear();
    // Only the first commit since the last _tell posts; later ones add to _committedTables, which
    // that pending _tell takes whole.
    if (std::exchange(_posted, true)) return;
    // (2) Told on the event loop, after the write that committed has returned.
    QMetaObject::invokeMethod(this, &StoreChanges::_tell, Qt::QueuedConnection);
}

void StoreChanges::_rolledBack()
{
    QMutexLocker lock(&_mutex);
    // Cleared here and at commit so the next transaction records its first row even when SQLite
    // hands the same name pointer.
    _lastTable = nullptr;
    _open.clear();
}

void StoreChanges::_tell()
{
    QSet<QString> tables;
    {
        QMutexLocker lock(&_mutex);
        // Cleared with the swap under one lock, so a commit after this posts a new _tell instead
        // of being missed.
        _posted = false;
        tables.swap(_committedTables);
    }
    if (!tables.isEmpty()) emit changed(tables);
}

StoreChanges::Quiet::Quiet(StoreChanges* changes) : _changes(changes)
{
    if (!_changes) return;
    QMutexLocker lock(&_changes->_mutex);
    ++_changes->_quiet;
}

StoreChanges::Quiet::~Quiet()
{
    if (!_changes) return;
    QMutexLocker lock(&_changes->_mutex);
    --_changes->_quiet;
}

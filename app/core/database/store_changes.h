// StoreChanges: what the store tells the screens after a write. The writing connection's own hooks
// feed it (SqliteConnection::ChangeHooks), so every committed write reaches it whichever screen,
// dialog or service made it, and a screen that shows some records reads them again when any path
// changes them, not only when the screen it opened returns.
//
// (1) changed() names the tables whose rows the transactions committed since the last signal
//     inserted, updated or deleted; a rolled-back transaction names nothing.
// (2) It is emitted once per turn of the event loop, after the write that caused it has returned,
//     however many commits that turn made; never inside a write.
// (3) Writes made while a Quiet guard lives (bookkeeping that no screen shows, such as marking
//     bills as pushed) are not told.
#pragma once

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include "sqlite_connection.h"

class StoreChanges : public QObject {
    Q_OBJECT
public:
    explicit StoreChanges(QObject* parent = nullptr);

    // The hooks for the writing connection; they may be called on any thread.
    SqliteConnection::ChangeHooks hooks();

    // (3) While it lives, the rows written are not told.
    class Quiet {
    public:
        explicit Quiet(StoreChanges* changes);
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        StoreChanges* _changes;
    };

signals:
    void changed(const QSet<QString>& tables);

private:
    void _row(const char* table);
    void _committed();
    void _rolledBack();
    void _tell();

    QMutex _mutex;
    QSet<QString> _open;      // rows of the transaction under way, by table
    const char* _lastTable = nullptr; // SQLite hands the same name text for every row of a table
    QSet<QString> _committedTables;  // committed and not yet told
    bool _posted = false;
    int _quiet = 0;
};

// BillUnits: what the cloud push reads of the local store to send a bill together with what it
// moved (implemented with the rest of the push's bookkeeping in database_helper_sync.cpp).
//
// A pending bill (never pushed or changed since it was, or deleted on this device and not yet in
// the cloud) moves records: the items of its lines, its party, its payments and their parties,
// and the bill a return settles; as it stands now, and as it stood before each change since its
// last push (the item of a line taken out, the party it was moved from), which triggers note in
// "sync_bill_effects" in the change's own transaction. Such a record is held: it goes up only in a
// commit with every pending bill that moved it, and DatabaseHelper::getRowsToPush leaves it out. A
// unit is a set of pending bills that share held records, closed under that sharing, with those
// records and their change marks as read.
//
// A unit larger than one commit goes in several, each with the records its bills moved as they
// stand without the effect of the unit's bills still to come ("sync_bill_moves" keeps what each
// bill's writes since its last push moved each party's balance and each item's stock).
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "database_helper.h"

class BillUnits {
public:
    struct HeldRecord {
        QString table; // "items", "parties" or "payments"
        DatabaseHelper::PushedRow mark;
    };
    struct Unit {
        QStringList bills;                          // unsynced, in id order
        QList<DatabaseHelper::DeletedBill> deleted; // deleted here, oldest first
        QList<HeldRecord> records;                  // by table, in id order
        QHash<QString, QList<int>> moves;           // bill id -> places in records of what it moved
        QList<QPair<QString, QString>> together;    // a return and the bill it settles: one commit
        // bill id -> how much it moved the figure (balance, stock) of records, by their places:
        // noted since its last push, or when nothing is noted, all it moves now.
        QHash<QString, QList<QPair<int, double>>> effects;
        int writes() const;                         // documents a commit of the whole unit writes
    };
    // Every pending bill of the active business in units, in the order of their first bill, read
    // as one snapshot of the store.
    static QList<Unit> pending(DatabaseHelper& db);

    // What a commit needs of (part of) a unit: the unsynced bills with their lines (a bill no
    // longer unsynced left out) and the held records as they are now (a record no longer here
    // left out), read after the bills, each party's balance and item's stock less the figure of
    // `less` at the record's place (what the unit's bills of its later commits moved of it, as
    // planned). A unit whose records' change marks are no longer those of the plan is stale: a
    // bill saved or changed since moved one of them (and so what it moved may differ).
    struct Asked {
        QStringList bills;
        QList<HeldRecord> records;
        QList<double> less;
    };
    struct Part {
        QList<DatabaseHelper::UnsyncedBill> bills;
        QList<QPair<QString, DatabaseHelper::RowToPush>> records; // table and row
        bool stale = false;
    };
    // Each part asked for, all read as one snapshot.
    static QList<Part> read(DatabaseHelper& db, const QList<Asked>& asked);
};

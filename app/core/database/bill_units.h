// BillUnits: what the cloud push reads of the local store to send a bill, or a payment on account,
// together with what it moved (implemented with the rest of the push's bookkeeping in
// database_helper_sync.cpp).
//
// A mover is what moves records' figures: a pending bill (never pushed or changed since it was,
// or deleted on this device and not yet in the cloud; a bill deleted and saved again under its id
// is one mover), or a payment on account (no bill) not yet in the cloud. A bill moves the items
// of its lines, its party, its payments and their parties, and the bill a return settles; as it
// stands now, and as it stood before each change since its last push (the item of a line taken
// out, the party it was moved from), which triggers note in "sync_bill_effects" in the change's
// own transaction. "sync_bill_moves" keeps how much each bill's writes since its last push moved
// each party's balance and each item's stock: what the bill moves now less what the cloud holds of
// it. A payment on account moves its party by its amount (it is never edited).
//
// A record a pending mover moved is held: it goes up only in a commit with a mover that moved it,
// and DatabaseHelper::getRowsToPush leaves it out. In every commit each record stands as the
// device holds it less what the movers still pending after that commit moved of it, so after any
// commit the cloud holds each figure as the movers it holds leave it, however often a push was
// cut and whatever changed between the cuts; a mover the cloud confirmed is settled (marked,
// its moves dropped) before the next commit is read.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

#include "database_helper.h"

class BillUnits {
public:
    // What a mover moved of a record's figure (a party's balance, an item's stock), as read.
    struct Move {
        QString table; // "items" or "parties"
        QString record;
        double moved = 0;
    };
    struct Mover {
        QString id;            // the bill's, or the payment's on account
        bool payment = false;  // a payment on account
        bool unsynced = false; // a bill: unsynced here (written)
        bool deleted = false;  // a bill: deleted here (its documents deleted first)
        QList<Move> moves;
    };
    // Where the walk of the pending movers of a push stands: the unsynced bills in id order, then
    // the deleted ones not saved again in the order of their deletion, then the payments on
    // account in id order. Movers refused in a commit of several are read again one a commit.
    struct Cursor {
        int phase = 0;
        QString after;
        qint64 afterRow = 0;
        QStringList alone; // "b:" bill id or "p:" payment id, to go one a commit, first
        bool begun = false;
        QStringList first;  // the movers of a commit the last push sent unanswered: one commit, first
    };
    // What the pending movers move of each record ("table\nid"), as the store held them when the
    // change sequence stood at `seen`; the push lessens it by what each confirmed commit moved.
    struct Totals {
        qint64 seen = -1;
        QHash<QString, double> pending;
    };
    struct Commit {
        QList<Mover> movers;
        QList<DatabaseHelper::UnsyncedBill> bills;
        QList<DatabaseHelper::DeletedBill> deleted;
        // Items, parties and payments, each once, each figure less what the movers left pending
        // after this commit moved of it.
        QList<QPair<QString, DatabaseHelper::RowToPush>> records;
        QStringList groups; // the movers (as in Cursor::alone) that lead each group of the commit
        bool end = false;   // no mover left
    };
    // The next commit of at most maxWrites documents, read as one snapshot of the store; totals
    // are read again when the store's change sequence moved since they were.
    static Commit next(DatabaseHelper& db, Cursor& cursor, Totals& totals, int maxWrites);

    // A mover the cloud confirmed: a bill is marked synced (unless it changed since it was read,
    // when only what was read of its moves is taken off them), its deletion forgotten, its notes
    // dropped. None settled and none answered while the store's checkpoint holds the writer off.
    struct Settled {
        QString businessId;
        Mover mover;
        bool markSynced = false; // its attachment went up too
        std::optional<QString> attachmentUrl;
        qint64 readMark = 0;
    };
    static bool settleUnlessHeldOff(DatabaseHelper& db, const QList<Settled>& settled);

    // The movers of the commit under way (empty: none), noted before it is sent: a push ended
    // before the cloud's answer (the program killed) may have left them in the cloud unmarked, and
    // the next push sends them first, before any commit that holds a record they moved.
    static void noteSending(DatabaseHelper& db, const QString& businessId, const QStringList& groups);

    // Every pending bill of the store that has no moves noted (never written since its tree last
    // changed) gets its whole effect noted, so the cloud is taken not to hold any of it.
    static void noteWholeMoves(SqliteConnection& db);
};

// PartyLedgerReader: one party's ledger (DatabaseHelper::getPartyLedger's entries, in its order)
// read a batch at a time, for a statement of any length. It belongs to the data layer: it reads through
// a reading helper (DatabaseHelper::openReader), scoped as that helper is pinned, with values bound.
//
// (1) On making, the reader holds one snapshot of the store (a read transaction, released when
//     it goes), so every batch and every walk over them shows one state of the books while saves
//     go on.
// (2) The entries' places are read at once, in getPartyLedger's order: oldest first by date-time;
//     at the same moment the bills before the payments, each in the order they were written. A
//     date that does not read fails the making as it fails getPartyLedger.
// (3) entries() gives a run of those entries in that order, each with "ledger_type" and the
//     columns a statement prints ("date", "transaction_type", "bill_number", "total_amount" of a
//     bill; "date", "amount", "payment_type", "payment_mode" of a payment), values as stored.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "sqlite_transaction.h"

class DatabaseHelper;

class PartyLedgerReader {
public:
    PartyLedgerReader(DatabaseHelper& reader, const QString& partyId);
    PartyLedgerReader(const PartyLedgerReader&) = delete;
    PartyLedgerReader& operator=(const PartyLedgerReader&) = delete;

    qsizetype size() const { return _places.size(); }
    QList<QVariantMap> entries(qsizetype from, qsizetype count) const;

private:
    struct Place {
        qint64 rowId = 0;
        bool payment = false;
    };

    DatabaseHelper& _reader;
    const SqliteReadSnapshot _snapshot; // (1)
    QList<Place> _places;
};

// LedgerRows: the rows of a party's statement (the opening-balance row when there is one, then
// the party's bills and payments, oldest first: ReportService::getPartyStatement's rows), handed
// to a writer a batch at a time, so that a ledger of any length is never held whole. A writer may
// walk them more than once (the PDF statement does: once for its closing balance and column
// widths, once to lay its pages out, once to paint them); every walk gives the same rows.
//
// (1) rewind() starts a walk from the first row; next() gives the walk's next rows, an empty
//     list after the last. A row is a ledger row map as the store gives it ("ledger_type",
//     "date", the amounts), so the writers read them as they read a list.
// (2) size() is the number of rows of a walk, known before it starts (for a writer's progress).
// (3) A failure to read (the store, a date that does not read) is thrown from next() as
//     AppException and ends the writer's document.
#pragma once

#include <QList>
#include <QVariantMap>

#include <memory>

class DatabaseHelper;
class Party;

class LedgerRows {
public:
    static constexpr qsizetype kBatch = 500;

    virtual ~LedgerRows() = default;
    virtual qsizetype size() const = 0;
    virtual void rewind() = 0;
    virtual QList<QVariantMap> next() = 0;

    // Rows already in hand, walked as they stand.
    static std::unique_ptr<LedgerRows> inHand(const QList<QVariantMap>& rows);
    // The party's statement read from the store a batch at a time (PartyLedgerReader) through
    // `reader`, a reading helper that outlives the rows and is used on the calling thread only;
    // every walk sees the snapshot of the store taken when the rows were made.
    static std::unique_ptr<LedgerRows> fromStore(DatabaseHelper& reader, const Party& party);
};

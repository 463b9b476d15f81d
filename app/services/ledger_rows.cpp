// See ledger_rows.h.
#include "ledger_rows.h"

#include <optional>

#include "core/database/party_ledger_reader.h"
#include "models/party.h"
#include "services/report_service.h"

namespace {

// RowsInHand walks a list held whole, kBatch rows per next(); once _at reaches the end, mid()
// gives an empty list, which ends the walk. For example, 1,200 rows give batches of 500, 500 and
// 200, then an empty one.
class RowsInHand final : public LedgerRows {
public:
    explicit RowsInHand(const QList<QVariantMap>& rows) : _rows(rows) {}
    qsizetype size() const override { return _rows.size(); }
    void rewind() override { _at = 0; }
    QList<QVariantMap> next() override
    {
        const QList<QVariantMap> batch = _rows.mid(_at, kBatch);
        _at += batch.size();
        return batch;
    }

private:
    const QList<QVariantMap> _rows;
    qsizetype _at = 0;
};

// RowsFromStore gives the opening row (when ReportService::openingRow returns one), then the
// party's ledger entries, read from PartyLedgerReader in windows of kBatch.
class RowsFromStore final : public LedgerRows {
public:
    RowsFromStore(DatabaseHelper& reader, const Party& party) : _opening(ReportService::openingRow(party)), _ledger(reader, party.id) {}

    // The opening row is not one of the reader's entries, so it is counted here as one extra row.
    qsizetype size() const override { return _ledger.size() + (_opening ? 1 : 0); }
    void rewind() override
    {
        _at = 0;
        // Clearing _openingGiven makes the next walk start with the opening row again, so every
        // walk gives the same rows.
        _openingGiven = false;
    }
    QList<QVariantMap> next() override
    {
        QList<QVariantMap> batch;
        // A batch holding the opening row is not empty, so the loop below does not run: the first
        // next() returns the opening row alone, and the entries start with the second call.
        if (_opening && !_openingGiven) {
            batch.append(*_opening);
            _openingGiven = true;
        }
        // A batch whose entries are all gone is passed over, so that only the end is empty.
        while (batch.isEmpty() && _at < _ledger.size()) {
            batch += _ledger.entries(_at, kBatch);
            // _at moves by a whole window even when entries() returns fewer rows, so the next read
            // starts where this window ended.
            _at += kBatch;
        }
        return batch;
    }

private:
    const std::optional<QVariantMap> _opening;
    const PartyLedgerReader _ledger;
    qsizetype _at = 0;
    bool _openingGiven = false;
};

} // namespace

std::unique_ptr<LedgerRows> LedgerRows::inHand(const QList<QVariantMap>& rows)
{
    return std::make_unique<RowsInHand>(rows);
}

std::unique_ptr<LedgerRows> LedgerRows::fromStore(DatabaseHelper& reader, const Party& party)
{
    return std::make_unique<RowsFromStore>(reader, party);
}

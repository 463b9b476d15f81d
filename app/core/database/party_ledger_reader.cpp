// See party_ledger_reader.h.
#include "party_ledger_reader.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <optional>

#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/log_text.h"
#include "database_helper.h"

namespace {

QVariant businessOf(DatabaseHelper& reader)
{
    const std::optional<QString> id = reader.getActiveBusinessId();
    return id ? QVariant(*id) : QVariant();
}

} // namespace

PartyLedgerReader::PartyLedgerReader(DatabaseHelper& reader, const QString& partyId)
    : _reader(reader), _snapshot(reader.database()) // (1) the first read below fixes the snapshot
{
    SqliteConnection& db = _reader.database();
    const QVariant business = businessOf(_reader);
    struct Entry {
        QDateTime at;
        Place place;
    };
    QList<Entry> entries;
    for (const bool payment : {false, true}) {
        // The party's index holds its entries by kind and amount, not in the table's order: the
        // rowids are taken from it alone and the dates read in rowid order (the list's own order,
        // so no sort), each page of the table once; looked up in the index's order, a long ledger
        // read a page per entry.
        const QString sql = QStringLiteral("SELECT rowid, date FROM %1 WHERE rowid IN "
                                           "(SELECT rowid FROM %1 WHERE party_id = ? AND business_id = ?) ORDER BY rowid")
                                .arg(payment ? QStringLiteral("payments") : QStringLiteral("transactions"));
        db.forEachRow(sql, {partyId, business}, [&](const SqliteRow& row) {
            const QString date = row.string(1);
            const std::optional<QDateTime> at = row.isNull(1) ? std::nullopt : DateCodec::decode(date);
            if (!at) throw AppException(QStringLiteral("Invalid date in the ledger: %1").arg(LogText::excerpt(date, 32)));
            entries.append({*at, {qint64(row.real(0)), payment}});
        });
    }
    // (2) As getPartyLedger sorts: stable, so the bills stay before the payments of their moment.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
    _places.reserve(entries.size());
    for (const Entry& e : std::as_const(entries)) _places.append(e.place);
}

QList<QVariantMap> PartyLedgerReader::entries(qsizetype from, qsizetype count) const
{
    const QList<Place> places = _places.mid(from, count);
    const QVariant business = businessOf(_reader);
    QHash<qint64, QVariantMap> found[2];
    // Looked up by rowid: "+business_id" keeps the planner off the business index, which would
    // scan every entry of the business for each batch.
    for (const bool payment : {false, true}) {
        QVariantList args{business};
        for (const Place& p : places)
            if (p.payment == payment) args << p.rowId;
        if (args.size() == 1) continue;
        const QString marks = QStringLiteral("?,").repeated(args.size() - 1).chopped(1);
        const QString sql = payment
            ? QStringLiteral("SELECT rowid AS place, date, amount, payment_type, payment_mode FROM payments"
                             " WHERE +business_id = ? AND rowid IN (%1)")
            : QStringLiteral("SELECT rowid AS place, date, transaction_type, bill_number, total_amount FROM transactions"
                             " WHERE +business_id = ? AND rowid IN (%1)");
        const QString ledgerType = payment ? QStringLiteral("payment") : QStringLiteral("transaction");
        for (QVariantMap row : _reader.database().query(sql.arg(marks), args)) {
            const qint64 place = row.take(QStringLiteral("place")).toLongLong();
            row.insert(QStringLiteral("ledger_type"), ledgerType);
            found[payment].insert(place, std::move(row));
        }
    }
    QList<QVariantMap> out;
    out.reserve(places.size());
    for (const Place& p : places)
        if (auto it = found[p.payment].constFind(p.rowId); it != found[p.payment].constEnd()) out.append(*it);
    return out;
}

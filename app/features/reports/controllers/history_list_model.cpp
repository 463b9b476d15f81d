/*
 * Turns lean transaction rows into HistoryRow values and serves them to a list view page by page.
 * reset() replaces all rows and append() adds a page; both store the next cursor and clear the
 * fetching flag. fetchMore() sets that flag before emitting moreWanted, so the view asks once per
 * page. Texts that repeat are routed through _shared, so equal strings share one buffer. Rows that
 * are dropped are handed to releaseRows.
 */
#include "history_list_model.h"

#include <utility>

#include "core/utils/date_codec.h"
#include "core/widgets/row_list_model.h"

namespace {

QString textOf(const QVariantMap& row, const char* key)
{
    const QVariant v = row.value(QLatin1String(key));
    // A null column stays a null QString.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

HistoryRow HistoryRow::fromMap(const QVariantMap& row)
{
    HistoryRow r;
    r.id = textOf(row, "id");
    r.transactionType = textOf(row, "transaction_type");
    r.partyId = textOf(row, "party_id");
    const QVariant name = row.value(QStringLiteral("party_name"));
    // With a null name, partyName stays unset and data() shows "Unknown" for the row.
    if (!name.isNull()) r.partyName = name.toString();
    r.billNumber = textOf(row, "bill_number");
    r.date = DateCodec::decode(row.value(QStringLiteral("date")));
    r.dueDate = DateCodec::decode(row.value(QStringLiteral("due_date")));
    r.paymentStatus = textOf(row, "payment_status");
    r.totalAmount = row.value(QStringLiteral("total_amount")).toDouble();
    r.attachmentPath = textOf(row, "attachment_path");
    r.attachmentUrl = textOf(row, "attachment_url");
    return r;
}

bool HistoryRow::isReturn() const
{
    return transactionType == QLatin1String("saleReturn") || transactionType == QLatin1String("purchaseReturn");
}

HistoryListModel::HistoryListModel(QObject* parent) : QAbstractListModel(parent) {}

// Every page scrolled through is held until the list is read again (after any save) or closed: up
// to every bill of the business, which would take the UI thread tens of milliseconds to free. The
// shared texts go first, while the old rows still hold them, so that here only their counts drop.
HistoryListModel::~HistoryListModel()
{
    _shared.clear();
    releaseRows(std::move(_rows));
}

void HistoryListModel::reset(QList<HistoryRow> rows, const std::optional<HistoryCursor>& next)
{
    beginResetModel();
    // Cleared so that the table no longer keeps texts of the replaced rows alive.
    _shared.clear();
    _share(rows);
    rows.squeeze();
    // After the swap, `rows` holds the old list; it is released only after endResetModel, once the
    // view has moved to the new rows.
    std::swap(_rows, rows);
    _next = next;
    _fetching = false;
    endResetModel();
    releaseRows(std::move(rows));
}

void HistoryListModel::append(QList<HistoryRow> rows, const std::optional<HistoryCursor>& next)
{
    _next = next;
    _fetching = false;
    // An empty page still records the cursor and clears the flag, so a last empty page ends the
    // fetching.
    if (rows.isEmpty()) return;
    _share(rows);
    // For example, with 50 rows held, a page of 20 inserts rows 50 to 69.
    beginInsertRows({}, int(_rows.size()), int(_rows.size() + rows.size() - 1));
    _rows.append(std::move(rows));
    endInsertRows();
}

void HistoryListModel::_share(QList<HistoryRow>& rows)
{
    auto share = [this](QString& text) {
        if (text.isEmpty()) return;
        auto it = _shared.constFind(text);
        // The first occurrence of a text becomes the stored copy; later equal texts are assigned
        // from it and share its data.
        if (it == _shared.constEnd()) it = _shared.insert(text, text);
        text = it.value();
    };
    for (HistoryRow& r : rows) {
        share(r.transactionType);
        share(r.paymentStatus);
        share(r.partyId);
        if (r.partyName) share(*r.partyName);
    }
}

int HistoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    // This also guards against an index that is out of range for the current rows.
    if (!index.isValid() || index.row() >= _rows.size()) return {};
    const HistoryRow& row = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.partyName.value_or(QStringLiteral("Unknown"));
    case RowRole:
        return QVariant::fromValue(row);
    case IdRole:
        return row.id;
    default:
        return {};
    }
}

bool HistoryListModel::canFetchMore(const QModelIndex& parent) const
{
    // Only the top level can fetch, only while a next page exists, and only while no page is being
    // fetched.
    return !parent.isValid() && _next.has_value() && !_fetching;
}

void HistoryListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    // The flag is set before emitting, so a repeated fetchMore is refused until append, reset or
    // pageFailed clears it.
    _fetching = true;
    emit moreWanted();
}

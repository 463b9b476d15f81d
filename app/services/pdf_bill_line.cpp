// See pdf_bill_line.h.
#include "pdf_bill_line.h"

#include <QHash>

#include "core/utils/money.h"
#include "models/row_reader.h"

QList<PdfBillLine> PdfBillLine::read(const QList<Item>& items, const QList<QVariantMap>& rows, double exchangeRate)
{
    // Bill rows are matched to items by item_id through this index of pointers into `items`, so
    // `items` must outlive the loop below.
    QHash<QString, const Item*> byId;
    byId.reserve(items.size());
    for (const Item& item : items) {
        if (!byId.contains(item.id)) byId.insert(item.id, &item); // the first match wins
    }
    QList<PdfBillLine> result;
    result.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        const RowReader reader(row, "bill line");
        PdfBillLine line;
        line.quantity = reader.requiredNumber(QStringLiteral("quantity"));
        const double rate = reader.requiredNumber(QStringLiteral("rate_applied"));
        const double discount = reader.number(QStringLiteral("discount_amount"), 0);
        // The discount is taken off the rate before converting. For example, rate 150, discount 10
        // and exchange rate 2 give a netRate of 70. The amount is computed in Money from the
        // unconverted values and is divided by the exchange rate only afterwards.
        line.netRate = (rate - discount) / exchangeRate;
        line.amount = Money::lineAmount(Quantity::of(line.quantity), Money::of(rate) - Money::of(discount)).rupees() / exchangeRate;
        const Item* item = byId.value(row.value(QStringLiteral("item_id")).toString(), nullptr);
        // A row whose item_id matches no item is still printed, with the name "Unknown", no HSN
        // code and the unit "pcs".
        line.name = item ? item->name : QStringLiteral("Unknown");
        line.hsnCode = item ? item->hsnCode : std::nullopt;
        line.unit = item ? item->unit : QStringLiteral("pcs");
        result << line;
    }
    return result;
}

double PdfBillLine::exchangeRateOf(const TransactionRecord& bill)
{
    // A rate of zero or below becomes 1.0, so read() never divides by zero or by a negative rate.
    return bill.exchangeRate > 0 ? bill.exchangeRate : 1.0; // NaN is not above 0 either
}

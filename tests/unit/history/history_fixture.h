// A small shop for the history tests, in a screen harness (signed-in admin "uid-1", business
// "biz-1", the clock at 15 March 2026, 10:30): a customer and a supplier, two items and bills of
// every kind. Newest first the list reads:
//   s-today   sale      INV/2526/3  15 Mar 09:00   500.00  paid
//   r-1       saleRet.  CN/2526/1   12 Mar         236.00  paid
//   p-1       purchase  PUR-77      05 Mar         800.00  pending, due 20 Mar (not yet overdue)
//   s-1       sale      INV/2526/1  01 Mar        1180.00  pending, due 10 Mar (overdue), tax 180
#pragma once

#include <QDateTime>

#include "core/database/database_helper.h"
#include "core/utils/date_codec.h"
#include "models/item.h"
#include "models/party.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "shop_fixture.h"

namespace HistoryShop {

inline QVariantMap bill(const QString& id, TransactionType type, const QString& party, const QString& number,
                        const QString& date, double total, double pending = 0, const QString& due = QString())
{
    QVariantMap b = ShopFixture::bill(id, type, party, total, date, number);
    b.insert("pending_amount", pending);
    b.insert("payment_status", pending <= 0 ? "paid" : pending < total ? "partial" : "pending");
    if (!due.isEmpty()) b.insert("due_date", due);
    return b;
}

inline void seed(ScreenHarness& h)
{
    DatabaseHelper& db = h.db();
    db.insertParty(Records::party("cust", "Ravi Traders"));
    db.insertParty(Records::party("supp", "Mehta Supplies", PartyType::supplier));
    db.insertItem(Records::item("soap", "Soap", 100, 250));
    db.insertItem(Records::item("rice", "Rice", 50, 125));

    QVariantMap s1 = bill("s-1", TransactionType::sale, "cust", "INV/2526/1", "2026-03-01T10:00:00.000", 1180, 1180,
                          "2026-03-10T00:00:00.000");
    s1.insert("tax_amount", 180.0);
    s1.insert("cgst", 90.0);
    s1.insert("sgst", 90.0);
    s1.insert("discount_amount", 20.0);
    db.saveTransaction(s1, {Records::line("s-1-a", "s-1", "soap", 2, 250), Records::line("s-1-b", "s-1", "rice", 4, 130)});
    db.saveTransaction(bill("p-1", TransactionType::purchase, "supp", "PUR-77", "2026-03-05T12:00:00.000", 800, 800,
                            "2026-03-20T00:00:00.000"),
                       {Records::line("p-1-a", "p-1", "rice", 8, 100)});
    db.saveTransaction(bill("r-1", TransactionType::saleReturn, "cust", "CN/2526/1", "2026-03-12T16:45:00.000", 236),
                       {Records::line("r-1-a", "r-1", "soap", 1, 236)});
    db.saveTransaction(bill("s-today", TransactionType::sale, "cust", "INV/2526/3", "2026-03-15T09:00:00.000", 500),
                       {Records::line("s-today-a", "s-today", "soap", 2, 250)});
}

inline double balance(ScreenHarness& h, const QString& party)
{
    return h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {party}).toDouble();
}

inline double stock(ScreenHarness& h, const QString& item)
{
    return h.db().database().scalar("SELECT current_stock FROM items WHERE id = ?", {item}).toDouble();
}

} // namespace HistoryShop

// A small shop in the active business of a store, for the home screen's tests and screenshots, at
// the fixed clock's 15 March 2026: two customers and a supplier, two items, sales and returns this
// month and earlier, a purchase and an old purchase return, payments of today and yesterday, and a
// cashbook expense and income. What the dashboard should show of it is listed in kExpected.
#pragma once

#include <QString>
#include <QVariantMap>

#include "core/database/database_helper.h"
#include "core/utils/date_codec.h"
#include "models/expense_record.h"
#include "record_builder.h"

namespace ShopFixture {

inline QVariantMap bill(const QString& id, TransactionType type, const QString& party, double total,
    const QString& date, const QString& billNumber)
{
    TransactionRecord r;
    r.id = id;
    r.transactionType = type;
    r.partyId = party;
    r.billNumber = billNumber;
    r.date = *DateCodec::decode(date);
    r.totalAmount = total;
    r.pendingAmount = 0;
    r.paymentStatus = PaymentStatus::paid;
    return r.toMap();
}

inline QVariantMap payment(
    const QString& id, const QString& party, double amount, const QString& type, const QString& date)
{
    return {{"id", id}, {"party_id", party}, {"amount", amount}, {"payment_type", type}, {"payment_mode", "Cash"},
        {"date", date}};
}

inline QVariantMap expense(const QString& id, const QString& category, double amount, const QString& date)
{
    return {{"id", id}, {"description", category}, {"amount", amount}, {"category", category}, {"date", date}};
}

// The figures the dashboard shows for the shop.
struct Expected {
    double monthlySales = 1787.65; // 1000 + 987.65 − 200
    double monthlyPurchases = 700;
    double totalSales = 2187.65; // and 400 of February
    double totalPurchases = 600; // 700 − 100 of December
    double todayIn = 500;
    double todayOut = 250;
};
inline const Expected kExpected;

inline void seed(DatabaseHelper& db)
{
    db.insertParty(Records::party("cust-ravi", "Ravi Traders"));
    db.insertParty(Records::party("cust-asha", "Asha Stores"));
    db.insertParty(Records::party("supp-mehta", "Mehta Wholesale", PartyType::supplier));
    db.insertItem(Records::item("soap", "Neem Soap", 100, 40, 18));
    db.insertItem(Records::item("rice", "Basmati Rice 5 kg", 50, 450, 5));

    db.saveTransaction(bill("s1", TransactionType::sale, "cust-ravi", 1000, "2026-03-02T10:00:00.000", "SH/2526/1"),
        {Records::line("s1-1", "s1", "soap", 25, 40)});
    QVariantMap today = bill("s2", TransactionType::sale, "cust-asha", 987.65, "2026-03-15T09:15:00.000", "SH/2526/2");
    today.insert("attachment_path", "/nowhere/bill-s2.jpg");
    db.saveTransaction(
        today, {Records::line("s2-1", "s2", "rice", 2, 450), Records::line("s2-2", "s2", "soap", 5, 17.53)});
    db.saveTransaction(
        bill("sr1", TransactionType::saleReturn, "cust-ravi", 200, "2026-03-12T16:45:00.000", "SH/2526/1"),
        {Records::line("sr1-1", "sr1", "soap", 5, 40)});
    db.saveTransaction(
        bill("s-old", TransactionType::sale, "cust-ravi", 400, "2026-02-20T11:00:00.000", "SH/2526/0"), {});
    db.saveTransaction(bill("p1", TransactionType::purchase, "supp-mehta", 700, "2026-03-01T12:00:00.000", "MW-881"),
        {Records::line("p1-1", "p1", "rice", 2, 350)});
    db.saveTransaction(
        bill("pr-old", TransactionType::purchaseReturn, "supp-mehta", 100, "2025-12-01T10:00:00.000", "MW-702"), {});

    db.insertPayment(payment("pay-today", "cust-ravi", 500, "in", "2026-03-15T08:00:00.000"));
    db.insertPayment(payment("pay-yesterday", "cust-asha", 70, "in", "2026-03-14T18:30:00.000"));
    db.insertPayment(payment("paid-today", "supp-mehta", 250, "out", "2026-03-15T09:45:00.000"));
    db.insertExpense(expense("rent", "Shop Rent", 1500, "2026-03-10T09:00:00.000"));
    db.insertExpense(expense("interest", "Bank Interest", -500, "2026-03-11T09:00:00.000"));
}

} // namespace ShopFixture

// Rows of stock, parties and money for the tests and screenshots of the items, parties and
// cashbook screens: bills, payments, expenses, categories and items filed under a category, and a
// small shop with all of them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "core/database/database_helper.h"
#include "core/utils/date_codec.h"
#include "models/category.h"
#include "models/expense_record.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "record_builder.h"

namespace StockRecords {

// Builds a transaction row through TransactionRecord. An empty `number` falls back to the id, so
// bill("b3", ...) with no number is filed as "b3". `pending` and `status` default to a fully paid
// bill, so only the unpaid bills in seedShop pass them.
inline QVariantMap bill(const QString& id, TransactionType type, const QString& party, double total,
    const QString& date = QStringLiteral("2026-03-01T10:00:00.000"), const QString& number = {}, double pending = 0,
    PaymentStatus status = PaymentStatus::paid)
{
    TransactionRecord r;
    r.id = id;
    r.transactionType = type;
    r.partyId = party;
    r.billNumber = number.isEmpty() ? id : number;
    // The date is dereferenced straight from DateCodec::decode, so callers pass text in the form
    // of the default, "2026-03-01T10:00:00.000".
    r.date = *DateCodec::decode(date);
    r.totalAmount = total;
    r.pendingAmount = pending;
    r.paymentStatus = status;
    return r.toMap();
}

// A payment row as a plain map keyed by column names rather than through a record type. Because
// `mode` is a QVariant, any value can be stored as payment_mode, not only text.
inline QVariantMap payment(const QString& id, const QString& party, double amount, const QString& type,
    const QString& date = QStringLiteral("2026-03-01T10:00:00.000"), const QVariant& mode = QStringLiteral("Cash"))
{
    return {{"id", id}, {"party_id", party}, {"amount", amount}, {"payment_type", type}, {"payment_mode", mode},
        {"date", date}};
}

// Built through ExpenseRecord. Amounts may be negative, as with e2's -650 in seedShop. A missing
// category stays std::nullopt rather than becoming empty text.
inline QVariantMap expense(const QString& id, const QString& description, double amount, const QString& date,
    const std::optional<QString>& category = std::nullopt)
{
    ExpenseRecord e;
    e.id = id;
    e.description = description;
    e.amount = amount;
    e.date = *DateCodec::decode(date);
    e.category = category;
    return e.toMap();
}

// With no `parent` the category is top-level; seedShop passes "cat-grocery" to file Oil and Pulses
// under Grocery.
inline QVariantMap category(const QString& id, const QString& name, const std::optional<QString>& parent = std::nullopt)
{
    Category c;
    c.id = id;
    c.name = name;
    c.parentId = parent;
    return c.toMap();
}

// The category's name and its id are passed separately and copied unchanged, so the caller keeps
// them consistent. Defaults: unit NOS, rate 10, minimum stock 5.
inline QVariantMap item(const QString& id, const QString& name, const QString& categoryName,
    const std::optional<QString>& categoryId, double stock, const QString& unit = QStringLiteral("NOS"),
    double rate = 10, double minStock = 5)
{
    Item i;
    i.id = id;
    i.name = name;
    i.category = categoryName;
    i.categoryId = categoryId;
    i.currentStock = stock;
    i.unit = unit;
    i.defaultRate = rate;
    i.minStock = minStock;
    return i.toMap();
}

// Records::party takes only the id, name, type and opening balance, so its map is read back into a
// Party to set the WhatsApp and mobile numbers before it is written out again.
inline QVariantMap party(const QString& id, const QString& name, PartyType type, double opening,
    const std::optional<QString>& whatsapp = std::nullopt, const std::optional<QString>& mobile = std::nullopt)
{
    Party p = Party::fromMap(Records::party(id, name, type, opening));
    p.whatsappNumber = whatsapp;
    p.mobile = mobile;
    return p.toMap();
}

// A grocery shop: categories Grocery > Oil and Stationery, items (two of them low on stock),
// customers and suppliers with bills and payments in March 2026, and a few cashbook rows.
inline void seedShop(DatabaseHelper& db)
{
    // Categories go in first, then the items that name their ids.
    db.insertCategory(category("cat-grocery", "Grocery"));
    db.insertCategory(category("cat-oil", "Oil", QStringLiteral("cat-grocery")));
    db.insertCategory(category("cat-pulses", "Pulses", QStringLiteral("cat-grocery")));
    db.insertCategory(category("cat-stationery", "Stationery"));
    db.insertItem(item("sugar", "Sugar", "Grocery", QStringLiteral("cat-grocery"), 42.5, "KGS", 44));
    db.insertItem(item("rice", "Basmati Rice", "Grocery", QStringLiteral("cat-grocery"), 120, "KGS", 95));
    // With the default minimum of 5, mustard at 3 and notebook at 0 are the two items low on
    // stock; every other item here holds 18 or more.
    db.insertItem(item("mustard", "Mustard Oil 1L", "Oil", QStringLiteral("cat-oil"), 3, "NOS", 180));
    db.insertItem(item("toor", "Toor Dal", "Pulses", QStringLiteral("cat-pulses"), 18, "KGS", 140));
    db.insertItem(item("notebook", "Notebook A5", "Stationery", QStringLiteral("cat-stationery"), 0, "NOS", 35));
    db.insertItem(item("pen", "Ball Pen Blue", "Stationery", QStringLiteral("cat-stationery"), 240, "NOS", 10));
    // Opening balances differ by sign across parties (1500, -300, -2500), so screens meet both
    // positive and negative openings.
    db.insertParty(party("c-anita", "Anita Desai", PartyType::customer, 0, QStringLiteral("9876501234")));
    db.insertParty(party("c-ravi", "Ravi Kumar Traders", PartyType::customer, 1500, QStringLiteral("9812345678")));
    db.insertParty(party("c-meena", "Meena Stores", PartyType::customer, -300));
    db.insertParty(party("s-agro", "Agro Wholesale Pvt Ltd", PartyType::supplier, 0, QStringLiteral("9900011122")));
    db.insertParty(party("s-paper", "Paper House", PartyType::supplier, -2500, QStringLiteral("9123456780")));
    // 10 × 44 + 8 × 92.5 = 440 + 740 = 1180, the bill's total, all of it still pending.
    db.saveTransaction(bill("b1", TransactionType::sale, "c-anita", 1180, "2026-03-02T11:15:00.000", "QU/2526/1", 1180,
                           PaymentStatus::pending),
        {Records::line("l1", "b1", "sugar", 10, 44), Records::line("l2", "b1", "rice", 8, 92.5)});
    // 100 × 95 = 9500, left fully pending, so s-agro's later payment of 4000 covers it only in
    // part.
    db.saveTransaction(bill("b2", TransactionType::purchase, "s-agro", 9500, "2026-03-03T09:40:00.000", "AGW-881", 9500,
                           PaymentStatus::pending),
        {Records::line("l3", "b2", "rice", 100, 95)});
    // 2 × 44 = 88; as a return it takes the defaults, paid with nothing pending.
    db.saveTransaction(bill("b3", TransactionType::saleReturn, "c-anita", 88, "2026-03-05T16:05:00.000", "SR/2526/1"),
        {Records::line("l4", "b3", "sugar", 2, 44)});
    // 20 × 180 = 3600, all pending.
    db.saveTransaction(bill("b4", TransactionType::sale, "c-ravi", 3600, "2026-03-06T12:30:00.000", "QU/2526/2", 3600,
                           PaymentStatus::pending),
        {Records::line("l5", "b4", "mustard", 20, 180)});
    // 10 × 95 = 950, paid.
    db.saveTransaction(
        bill("b5", TransactionType::purchaseReturn, "s-agro", 950, "2026-03-07T10:00:00.000", "PR/2526/1"),
        {Records::line("l6", "b5", "rice", 10, 95)});
    // Modes other than the default Cash are used here, one for each payment.
    db.insertPayment(payment("p1", "c-anita", 500, "in", "2026-03-08T17:20:00.000", "Online/UPI"));
    db.insertPayment(payment("p2", "s-agro", 4000, "out", "2026-03-09T13:00:00.000", "Bank Transfer"));
    db.insertExpense(expense("e1", "Tea & Snacks", 120, "2026-03-10T16:45:00.000", QStringLiteral("Tea & Snacks")));
    db.insertExpense(expense("e2", "Scrap Sales", -650, "2026-03-11T12:00:00.000", QStringLiteral("Scrap Sales")));
    // Dated 1 March, earlier than e1 and e2, so rows are inserted out of date order.
    db.insertExpense(expense("e3", "Shop rent for March", 8000, "2026-03-01T09:00:00.000", QStringLiteral("Rent")));
}

} // namespace StockRecords

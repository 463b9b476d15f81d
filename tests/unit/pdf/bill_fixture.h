// A small, realistic bill to build documents from: a shop in Maharashtra, three items, a customer
// in the same state, and helpers to make lines and vary the bill.
#pragma once

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <optional>

#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"

struct BillFixture {
    QList<Item> items;
    std::optional<BusinessProfile> profile;
    QList<QVariantMap> lines;
    Party party;
    TransactionRecord bill;

    BillFixture()
    {
        items << item("i1", "Basmati Rice 5kg", "1006", "bag") << item("i2", "Sunflower Oil", "1512", "ltr")
              << item("i3", "Tea Dust", std::nullopt, "pcs");

        BusinessProfile p;
        p.id = "b1";
        p.name = "Shree Traders";
        p.address = "12 Market Road, Pune";
        p.phone = "9822012345";
        p.email = "shop@example.com";
        p.gstin = "27AAACR4837R1ZP";
        p.state = QStringLiteral("Maharashtra");
        p.bankName = QStringLiteral("State Bank");
        p.accountNo = QStringLiteral("001122334455");
        p.ifsc = QStringLiteral("SBIN0000123");
        profile = p;

        party.id = "c1";
        party.name = "Anand Stores";
        party.address = QStringLiteral("4 Station Lane, Nashik");
        party.gstin = QStringLiteral("27ABCDE1234F1Z5");
        party.state = QStringLiteral("Maharashtra");
        party.whatsappNumber = QStringLiteral("9811122233");

        bill.id = "t1";
        bill.transactionType = TransactionType::sale;
        bill.partyId = party.id;
        bill.billNumber = "QU/2526/7";
        bill.date = QDateTime(QDate(2025, 4, 5), QTime(10, 30));
        // 2 x (100 - 5) + 1 x 810 = 1000 taxable, 18 % GST within the state.
        lines << line("i1", 2, 100, 5) << line("i2", 1, 810);
        bill.discountAmount = 50;
        bill.totalAmount = 1180;
        bill.taxAmount = 180;
        bill.cgst = 90;
        bill.sgst = 90;
        bill.igst = 0;
        bill.pendingAmount = 180;
        bill.paymentStatus = PaymentStatus::partial;
    }

    // The bill as the checkout stores 10 % off 1.5 x 99.99 and 0.125 x 46.85 with 18 % GST: lines of
    // 149.99 and 5.86 (exact products rounded once), 155.85 less 15.59, 25.24 of GST, 165.50.
    void useExactProducts()
    {
        lines = {line("i1", 1.5, 99.99), line("i2", 0.125, 46.85)};
        bill.discountAmount = 15.59;
        bill.totalAmount = 165.50;
        bill.taxAmount = 25.24;
        bill.cgst = 12.62;
        bill.sgst = 12.62;
    }

    static Item item(const QString& id, const QString& name, const std::optional<QString>& hsn, const QString& unit)
    {
        Item i;
        i.id = id;
        i.name = name;
        i.hsnCode = hsn;
        i.unit = unit;
        return i;
    }

    static QVariantMap line(const QString& itemId, double quantity, double rate, std::optional<double> discount = {})
    {
        QVariantMap m{{"id", "l-" + itemId}, {"transaction_id", "t1"}, {"item_id", itemId},
                      {"quantity", quantity}, {"rate_applied", rate}};
        if (discount) m.insert("discount_amount", *discount);
        return m;
    }

    // n lines cycling through the items, one unit at 10 each.
    void setLineCount(int n)
    {
        lines.clear();
        for (int i = 0; i < n; ++i) lines << line(items[i % items.size()].id, 1, 10);
        bill.totalAmount = 10.0 * n;
        bill.taxAmount = bill.cgst = bill.sgst = bill.igst = 0;
        bill.discountAmount = 0;
    }
};

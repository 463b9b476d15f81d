// The report screens' world: a screen harness (a signed-in admin, the active business "biz-1",
// a fixed clock at 15 March 2026, 10:30) and builders that put parties, items, bills with lines,
// payments and expenses into its store the way the application's own saves do. Shared by the
// controller tests and the screen tests.
#pragma once

#include <QDateTime>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/utils/date_codec.h"
#include "record_builder.h"
#include "screen_harness.h"

class ReportWorld {
public:
    explicit ReportWorld(ScreenHarness& h) : _h(h) {}

    void party(const QString& id, const QString& name, PartyType type = PartyType::customer, double opening = 0)
    {
        _h.db().insertParty(Records::party(id, name, type, opening));
    }

    void item(const QString& id, const QString& name, double stock, const QString& unit = QStringLiteral("pcs"),
              const QString& category = QStringLiteral("General"), const std::optional<QString>& hsn = std::nullopt)
    {
        QVariantMap row = Records::item(id, name, stock);
        row.insert(QStringLiteral("unit"), unit);
        row.insert(QStringLiteral("category"), category);
        if (hsn) row.insert(QStringLiteral("hsn_code"), *hsn);
        _h.db().insertItem(row);
    }

    struct Bill {
        QString id{};
        TransactionType type = TransactionType::sale;
        QString party{};
        double total = 0;
        QString date = QStringLiteral("2026-03-01T10:00:00.000");
        double pending = 0;
        std::optional<QString> due{};
        double tax = 0, cgst = 0, sgst = 0, igst = 0;
        QList<std::pair<QString, double>> lines{}; // item, quantity
    };

    // Saves the bill with its lines through the bill save (stock and balances follow).
    void bill(const Bill& b)
    {
        TransactionRecord r;
        r.id = b.id;
        r.transactionType = b.type;
        if (!b.party.isEmpty()) r.partyId = b.party;
        r.billNumber = b.id;
        r.date = *DateCodec::decode(b.date);
        if (b.due) r.dueDate = DateCodec::decode(*b.due);
        r.totalAmount = b.total;
        r.pendingAmount = b.pending;
        r.paymentStatus = b.pending > 0 ? PaymentStatus::pending : PaymentStatus::paid;
        r.taxAmount = b.tax;
        r.cgst = b.cgst;
        r.sgst = b.sgst;
        r.igst = b.igst;
        QList<QVariantMap> lines;
        int n = 0;
        for (const auto& [itemId, quantity] : b.lines)
            lines.append(Records::line(b.id + QStringLiteral("-l") + QString::number(++n), b.id, itemId, quantity, 10));
        _h.db().saveTransaction(r.toMap(), lines);
    }

    void payment(const QString& id, const QString& party, double amount, const QString& type,
                 const QString& mode = QStringLiteral("Cash"), const QString& date = QStringLiteral("2026-03-15T09:00:00.000"))
    {
        _h.db().insertPayment({{QStringLiteral("id"), id},
                               {QStringLiteral("party_id"), party},
                               {QStringLiteral("amount"), amount},
                               {QStringLiteral("payment_type"), type},
                               {QStringLiteral("payment_mode"), mode},
                               {QStringLiteral("date"), date}});
    }

    void expense(const QString& id, double amount, const QString& category, const QString& date = QStringLiteral("2026-03-10T10:00:00.000"))
    {
        _h.db().insertExpense({{QStringLiteral("id"), id},
                               {QStringLiteral("description"), id},
                               {QStringLiteral("amount"), amount},
                               {QStringLiteral("category"), category},
                               {QStringLiteral("date"), date}});
    }

    // Breaks the store under the readers: every read that touches the table fails from now on.
    void breakTable(const QString& table)
    {
        _h.db().database().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(table));
    }

    // Runs the event loop until the condition holds (fails the test when it does not in time).
    static void until(const std::function<bool()>& condition)
    {
        ASSERT_TRUE(TestEnv::waitUntil(condition));
    }

private:
    ScreenHarness& _h;
};

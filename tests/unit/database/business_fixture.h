// A small business for the tests of bills, payments and queries: one signed-in admin, the active
// business "biz-1" with a customer, a supplier and two items, and a second business "biz-2" with
// a party and an item of its own. Runs on a new file or, with upgraded() true, on a file upgraded
// from version 12, whose payments keep no foreign key to their bill.
#pragma once

#include "bill_rows.h"
#include "core/utils/date_codec.h"
#include "legacy_files.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"

class BusinessTest : public StoreTest {
protected:
    virtual bool upgraded() const { return false; }

    void SetUp() override
    {
        StoreTest::SetUp();
        if (upgraded()) {
            db.reset();
            Legacy::build(path(), 12);
            reopen();
        }
        account.userId = QStringLiteral("uid-1");
        account.role = QStringLiteral("admin");
        for (const char* id : {"biz-2", "biz-1"}) {
            db->saveBusinessProfile({{"id", id}, {"name", id}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}});
            db->setActiveBusinessId(id);
            if (QString(id) == "biz-2") {
                addParty("other-party", PartyType::customer);
                addItem("other-item", 10);
            }
        }
        addParty("cust", PartyType::customer);
        addParty("supp", PartyType::supplier);
        addItem("soap", 100);
        addItem("rice", 50);
    }

    void addParty(const QString& id, PartyType type, double opening = 0)
    {
        db->insertParty(Records::party(id, id, type, opening));
    }

    void addItem(const QString& id, double stock, double minStock = 5.0)
    {
        Item i;
        i.id = id;
        i.name = id;
        i.currentStock = stock;
        i.minStock = minStock;
        i.defaultRate = 10;
        db->insertItem(i.toMap());
    }

    static QVariantMap bill(const QString& id, TransactionType type, const QString& party, double total,
                            const QString& date = "2026-03-01T10:00:00.000", double pending = 0,
                            PaymentStatus status = PaymentStatus::paid)
    {
        TransactionRecord r;
        r.id = id;
        r.transactionType = type;
        r.partyId = party;
        r.billNumber = "B/" + id;
        r.date = *DateCodec::decode(date);
        r.totalAmount = total;
        r.pendingAmount = pending;
        r.paymentStatus = status;
        return r.toMap();
    }

    static QVariantMap payment(const QString& id, const QString& party, double amount, const QString& type,
                               const QString& date = "2026-03-01T10:00:00.000")
    {
        return {{"id", id}, {"party_id", party}, {"amount", amount}, {"payment_type", type}, {"payment_mode", "Cash"}, {"date", date}};
    }

    double stock(const QString& item)
    {
        return db->database().scalar("SELECT current_stock FROM items WHERE id = ?", {item}).toDouble();
    }
    double storedBalance(const QString& party)
    {
        return db->database().scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {party}).toDouble();
    }
    double computedBalance(const QString& party)
    {
        for (const QVariantMap& row : db->queryAllParties())
            if (row.value("id") == party) return row.value("outstanding_balance").toDouble();
        ADD_FAILURE() << "party not listed: " << party.toStdString();
        return 0;
    }
    int count(const QString& sql, const QVariantList& args = {})
    {
        return db->database().scalar(sql, args).toInt();
    }
    // Everything a bill operation may touch, to show that a refused one touched nothing.
    QString snapshot()
    {
        QStringList out;
        for (const char* table : {"transactions", "transaction_items", "payments", "parties", "items"})
            for (const QVariantMap& row : db->database().query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)))
                for (auto it = row.begin(); it != row.end(); ++it) out << it.key() + "=" + it.value().toString();
        return out.join(';');
    }
};

// The same tests on a new file and on an upgraded one.
class BusinessFileTest : public BusinessTest, public ::testing::WithParamInterface<bool> {
protected:
    bool upgraded() const override { return GetParam(); }
};

#define INSTANTIATE_ON_NEW_AND_UPGRADED_FILES(suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Files, suite, ::testing::Values(false, true),                                     \
                             [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Upgraded" : "New"; })

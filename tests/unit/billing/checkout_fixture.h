// The checkout's rules on a real store: a screen harness (a signed-in admin with the active
// business "Sharma General Store" in Karnataka, a fixed clock at 15 March 2026 10:30), parties and
// items written through the store, and a checkout controller opened on them with a fake delivery.
#pragma once

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/database/database_helper.h"
#include "fake_bill_delivery.h"
#include "features/billing/controllers/checkout_controller.h"
#include "record_builder.h"
#include "screen_harness.h"

class CheckoutFixture : public ::testing::Test {
protected:
    using Draft = CheckoutController::PaymentDraft;

    void addParty(const QString& id, const QString& name, PartyType type = PartyType::customer,
        std::optional<QString> state = std::nullopt, qint64 creditDays = 0, double opening = 0)
    {
        QVariantMap row = Records::party(id, name, type, opening);
        row.insert(QStringLiteral("state"), state ? QVariant(*state) : QVariant());
        row.insert(QStringLiteral("credit_days"), creditDays);
        h.db().insertParty(row);
    }

    void addItem(const QString& id, const QString& name, double rate, double taxRate = 18, double stock = 100,
        double lastPurchaseRate = 0)
    {
        QVariantMap row = Records::item(id, name, stock, rate, taxRate);
        row.insert(QStringLiteral("last_purchase_rate"), lastPurchaseRate);
        h.db().insertItem(row);
    }

    void changeProfile(const std::function<void(BusinessProfile&)>& change)
    {
        BusinessProfile profile = BusinessProfile::fromMap(*h.db().getBusinessProfile());
        change(profile);
        h.db().saveBusinessProfile(profile.toMap());
    }

    // A controller on the arguments, loaded.
    CheckoutController& open(const CheckoutArgs& args = {})
    {
        c = std::make_unique<CheckoutController>(h.scope(), args, delivery);
        c->load();
        settle();
        return *c;
    }
    CheckoutController& openKind(TransactionType type, std::optional<QString> id = std::nullopt)
    {
        CheckoutArgs args;
        args.isPurchase = type == TransactionType::purchase || type == TransactionType::purchaseReturn;
        args.transactionType = type;
        args.transactionId = id;
        return open(args);
    }
    CheckoutController& openEdit(const QString& id, bool isPurchase = false)
    {
        CheckoutArgs args;
        args.isPurchase = isPurchase;
        args.transactionId = id;
        return open(args);
    }
    // Waits until no load is under way.
    void settle()
    {
        EXPECT_TRUE(TestEnv::waitUntil([&] {
            return c->loadState() != CheckoutController::LoadState::loading && !c->isRefreshing() && !c->isBusy();
        }));
        h.settle();
    }

    Item itemOf(const QString& id) const
    {
        for (const Item& item : c->items())
            if (item.id == id) return item;
        ADD_FAILURE() << "no item " << id.toStdString();
        return {};
    }
    // Adds the item as the add-to-cart dialog would; fails the test when refused.
    void add(const QString& itemId, const QString& quantity, const QString& rate = QString(),
        const QString& discount = QString(), DiscountType kind = DiscountType::flat)
    {
        const Item item = itemOf(itemId);
        CheckoutController::CartEntry entry = c->startCartEntry(item);
        entry.quantityText = quantity;
        if (!rate.isNull()) entry.rateText = rate;
        entry.discountText = discount;
        entry.discountType = kind;
        EXPECT_EQ(c->addToCart(item, entry), QString());
    }
    Draft draft()
    {
        const std::optional<Draft> d = c->startPayment();
        EXPECT_TRUE(d.has_value());
        return d.value_or(Draft{});
    }
    // Saves with the draft as the payment dialog would confirm it; true when saved.
    bool save(const Draft& d, std::optional<QString> pin = std::nullopt) { return c->saveBill(d, pin); }

    // --- What the store holds ---
    QVariantMap bill(const QString& id) { return h.db().getTransactionById(id).value_or(QVariantMap{}); }
    QList<QVariantMap> bills(const QString& type)
    {
        return h.db().database().query(
            QStringLiteral("SELECT * FROM transactions WHERE transaction_type = ? ORDER BY rowid"), {type});
    }
    QList<QVariantMap> payments()
    {
        return h.db().database().query(QStringLiteral("SELECT * FROM payments ORDER BY rowid"));
    }
    double stock(const QString& itemId)
    {
        return h.db()
            .database()
            .scalar(QStringLiteral("SELECT current_stock FROM items WHERE id = ?"), {itemId})
            .toDouble();
    }
    // Invariant (1) of the store: the stored balance is what the bills and payments make of it.
    double balance(const QString& partyId)
    {
        const double stored
            = h.db()
                  .database()
                  .scalar(QStringLiteral("SELECT outstanding_balance FROM parties WHERE id = ?"), {partyId})
                  .toDouble();
        EXPECT_NEAR(stored, h.db().getAccuratePartyBalance(partyId), 1e-9)
            << "stored balance of " << partyId.toStdString();
        return stored;
    }

    ScreenHarness h;
    std::shared_ptr<FakeBillDelivery> delivery = std::make_shared<FakeBillDelivery>();
    std::unique_ptr<CheckoutController> c;
};

// A bill saved in the checkout goes up to the cloud through the live push, unwaited: on a signed-in
// account with the embedded cloud the sale reaches the business's bills in the cloud, and a push
// that fails on its way is logged while the saved bill stands.
#include <gtest/gtest.h>

#include "cloud_world.h"
#include "features/billing/controllers/checkout_controller.h"
#include "log_capture.h"
#include "services/cloud_layout.h"

namespace {

class CheckoutLivePush : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = w.signUpOwner(QStringLiteral("Asha"), QStringLiteral("asha@example.com"));
        ASSERT_FALSE(owner.isEmpty());
        w.addLocalBusiness(QStringLiteral("biz-1"), QStringLiteral("Asha Stores"));
    }

    // A cash sale of one soap to the business's customer, saved through the checkout.
    QString sellOneSoap()
    {
        CheckoutController c(w.h.scope(), CheckoutArgs{});
        c.load();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return c.loadState() == CheckoutController::LoadState::ready; }));
        const auto soap = std::find_if(
            c.items().cbegin(), c.items().cend(), [](const Item& i) { return i.id == QLatin1String("biz-1-soap"); });
        if (soap == c.items().cend()) return {};
        EXPECT_EQ(c.addToCart(*soap, c.startCartEntry(*soap)), QString());
        const std::optional<CheckoutController::PaymentDraft> draft = c.startPayment();
        if (!draft || !c.saveBill(*draft)) return {};
        return c.savedBill()->bill.id;
    }

    bool inCloud(const QString& billId)
    {
        const QString path = cloud_layout::businessCollection(owner, QStringLiteral("biz-1"), QStringLiteral("transactions"))
            + QLatin1Char('/') + billId;
        return w.cloudDocument(path).exists;
    }

    CloudWorld w;
    QString owner;
};

} // namespace

TEST_F(CheckoutLivePush, ASavedSaleReachesTheCloudUnasked)
{
    const QString id = sellOneSoap();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(TestEnv::waitUntil([&] { return inCloud(id); }));
}

// The push fails at its last step (the cashbook cannot be read): the failure is logged, the bill
// stays saved.
TEST_F(CheckoutLivePush, APushThatFailsOnItsWayIsLoggedAndTheSaveStands)
{
    w.h.db().database().execute(QStringLiteral("ALTER TABLE expenses RENAME TO expenses_gone"));
    LogCapture log;
    const QString id = sellOneSoap();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(w.h.db().getTransactionById(id).has_value());
    EXPECT_TRUE(TestEnv::waitUntil([&] { return log.hasStarting(QStringLiteral("Live sync failed: ")); }));
}

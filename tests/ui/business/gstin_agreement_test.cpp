// One GSTIN, one answer: the business set-up, the business profile, the party dialog and the quick
// party form, each driven through its fields, refuse the same GSTINs with the same message under
// the field and store nothing of them; a GSTIN that passes is stored by each. A GSTIN is checked
// for its form, its state code, the state chosen on the form (where the form has one) and its
// check character.
#include <gtest/gtest.h>

#include <QComboBox>

#include "business_world.h"
#include "core/widgets/navigator.h"
#include "features/business/screens/business_profile_screen.h"
#include "features/business/screens/business_setup_screen.h"
#include "features/home/screens/home_screen.h"
#include "features/parties/screens/add_party_screen.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/screens/party_list_screen.h"

namespace {

// The shop is in Rajasthan (state code 08).
const QString kRajasthan = QStringLiteral("08AAACR4837R1ZP");
const QString kGujarat = QStringLiteral("24AAACR4837R1ZV");
const QString kTypo = QStringLiteral("08AAACR4837R1ZQ"); // the check character of kRajasthan, changed

const struct GstinCase {
    const char* what;
    QString gstin;
    QString error; // under the field of a form where Rajasthan is chosen
} kCases[] = {
    {"another state's GSTIN", kGujarat, QStringLiteral("GSTIN must start with 08 for Rajasthan")},
    {"a wrong check character", kTypo, QStringLiteral("Invalid Checksum (Typo detected)")},
    {"a GSTIN too short", QStringLiteral("08AAACR4837R1Z"), QStringLiteral("Invalid GSTIN format (e.g. 27AAACR4837R1Z1)")},
    {"an unknown state code", QStringLiteral("25AAACR4837R1ZP"), QStringLiteral("Unknown State Code (25)")},
};

class GstinAgreementTest : public ::testing::Test {
protected:
    void chooseStateIn(const char* field, const QString& state)
    {
        auto* box = w.h.find<FormField>(QLatin1String(field))->findChild<QComboBox*>();
        box->setCurrentIndex(box->findText(state));
        w.h.settle();
    }
    int partyCount() { return w.h.db().database().scalar("SELECT COUNT(*) FROM parties").toInt(); }

    BusinessWorld w;
};

} // namespace

// The set-up of a first business in Rajasthan refuses each wrong GSTIN (no business is made), then
// makes the business with its own; the profile then refuses the same GSTINs and keeps the stored one.
TEST_F(GstinAgreementTest, SetUpAndProfileRefuseWhatTheOtherFormsRefuse)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.open<BusinessSetupScreen>("BusinessSetupScreen", {{"isAddingBusiness", false}});
    w.fillSetup("Ravi Hardware");
    w.chooseState("Rajasthan");
    for (const GstinCase& c : kCases) {
        SCOPED_TRACE(c.what);
        w.h.type("gstinField", c.gstin);
        w.h.click("finishSetupButton");
        EXPECT_EQ(w.error("gstinField"), c.error);
        EXPECT_TRUE(w.h.db().getAllBusinessProfiles().isEmpty());
    }
    // The state chosen after the GSTIN is typed is checked too, as soon as it changes.
    w.h.type("gstinField", kRajasthan);
    w.chooseState("Gujarat");
    w.h.click("finishSetupButton");
    EXPECT_EQ(w.error("gstinField"), "GSTIN must start with 24 for Gujarat");
    w.chooseState("Rajasthan");
    EXPECT_EQ(w.error("gstinField"), "");
    w.h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.h.scope().businessProvider().activeBusiness()->gstin, kRajasthan);

    w.pushed<BusinessProfileScreen>("BusinessProfileScreen");
    for (const GstinCase& c : kCases) {
        SCOPED_TRACE(c.what);
        w.h.type("gstinField", c.gstin);
        w.h.click("saveProfileButton");
        EXPECT_EQ(w.error("gstinField"), c.error);
        ASSERT_NE(qobject_cast<BusinessProfileScreen*>(w.h.top()), nullptr) << "the form stays";
    }
    chooseStateIn("stateField", "Gujarat");
    w.h.type("gstinField", kRajasthan);
    w.h.click("saveProfileButton");
    EXPECT_EQ(w.error("gstinField"), "GSTIN must start with 24 for Gujarat");
    const std::optional<QVariantMap> stored = w.h.db().getBusinessProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("gstin").toString(), kRajasthan);
    EXPECT_EQ(stored->value("state").toString(), "Rajasthan");
}

// The party dialog (with its state) and the quick form (which asks no state: the GSTIN's own is
// taken) refuse the same GSTINs with the same messages and store no party; each stores a good one.
TEST_F(GstinAgreementTest, BothPartyFormsRefuseWhatTheBusinessFormsRefuse)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.h.scope().businessProvider().init();
    w.h.show(new PartyListScreen(w.h.scope()));
    w.h.settle();
    const int before = partyCount();

    w.h.click("newPartyButton");
    ASSERT_NE(w.h.dialog<PartyDialog>(), nullptr);
    w.h.type("partyNameField", "Mehta Traders");
    chooseStateIn("stateField", "Rajasthan");
    for (const GstinCase& c : kCases) {
        SCOPED_TRACE(c.what);
        w.h.type("gstinField", c.gstin);
        w.h.click("savePartyButton");
        EXPECT_EQ(w.error("gstinField"), c.error);
        EXPECT_NE(w.h.dialog<PartyDialog>(), nullptr);
        EXPECT_EQ(partyCount(), before);
    }
    w.h.type("gstinField", kRajasthan);
    w.h.click("savePartyButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<PartyDialog>() == nullptr; }));
    EXPECT_EQ(w.h.db().database().scalar("SELECT gstin FROM parties WHERE name = 'Mehta Traders'").toString(), kRajasthan);

    w.h.navigator().pushNamed(QStringLiteral("AddPartyScreen"), {{"isSupplier", false}});
    w.h.settle();
    ASSERT_NE(qobject_cast<AddPartyScreen*>(w.h.top()), nullptr);
    w.h.type("partyNameField", "Shah Textiles");
    for (const GstinCase& c : kCases) {
        if (c.gstin == kGujarat) continue; // no state is chosen here: a Gujarat GSTIN names Gujarat
        SCOPED_TRACE(c.what);
        w.h.type("gstinField", c.gstin);
        w.h.click("savePartyButton");
        EXPECT_EQ(w.error("gstinField"), c.error);
        EXPECT_EQ(partyCount(), before + 1);
    }
    w.h.type("gstinField", kGujarat);
    w.h.click("savePartyButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<AddPartyScreen*>(w.h.top()) == nullptr; }));
    const std::optional<QVariantMap> shah
        = w.h.db().database().queryFirst("SELECT gstin, state FROM parties WHERE name = 'Shah Textiles'");
    ASSERT_TRUE(shah);
    EXPECT_EQ(shah->value("gstin").toString(), kGujarat);
    EXPECT_EQ(shah->value("state").toString(), "Gujarat");
}

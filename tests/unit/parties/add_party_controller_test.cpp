// The quick party form's rules: its checks with their exact messages (the name, and the GSTIN's
// format, state code and check character), the record a save builds from what was typed (signs,
// numbers that are not numbers, blanks, the side), the GSTIN left out while the business has GST
// switched off, the save with its balances, and a save that fails.
#include <QUuid>

#include <cmath>

#include "features/parties/controllers/add_party_controller.h"
#include "party_fixture.h"
#include "providers/business_provider.h"

namespace {

// Gives each test a way to flip the stored business's GST switch and a way to build form values
// that hold only a name, all other fields left at their defaults.
class AddPartyControllerTest : public PartyFixture {
protected:
    // Writes is_gst_enabled as 1 or 0 into the stored business profile, then reloads the business
    // provider. The GST-off test needs that reload: its counter of changed signals must rise once
    // this returns.
    void setGst(bool on)
    {
        // Dereferences the stored profile, so the fixture must already have saved a business
        // profile before this is called.
        QVariantMap profile = *h.db().getBusinessProfile();
        profile.insert("is_gst_enabled", on ? 1 : 0);
        h.db().saveBusinessProfile(profile);
        h.scope().businessProvider().loadBusinesses();
    }
    static AddPartyValues named(const QString& name)
    {
        AddPartyValues v;
        v.name = name;
        return v;
    }
};

} // namespace

// Each row gives the name and GSTIN typed and the exact messages the two checks must give; an
// empty message means the field passes.
TEST_F(AddPartyControllerTest, ChecksGiveTheirExactMessages)
{
    // The second argument picks the side: false builds customers, true suppliers, as the record
    // test shows.
    AddPartyController c(h.scope(), false);
    const QString format = "Invalid GSTIN format (e.g. 27AAACR4837R1Z1)";
    struct Case {
        QString name, gstin, nameError, gstinError;
    };
    const QList<Case> cases = {
        {"", "", "Name is required", ""},
        {"   ", "", "Name is required", ""}, // blanks only are no name
        {"Asha", "", "", ""}, // the GSTIN is optional
        {"Asha", "29ABCDE5678F1Z8", "", ""},
        {"Asha", "27AAACR4837R1ZP", "", ""},
        {"Asha", "97ABCDE5678F1Z5", "", ""},
        {"Asha", "29ABCDE5678F1Z", "", format}, // 14 characters
        {"Asha", "29ABCDE5678F1Z88", "", format}, // 16
        {"Asha", "29ABCDE5678F1Y8", "", format}, // the fourteenth is not Z
        {"Asha", "00ABCDE5678F1ZS", "", "Invalid State Code (00)"},
        {"Asha", "98ABCDE5678F1Z3", "", "Invalid State Code (98)"},
        {"Asha", "25ABCDE5678F1ZG", "", "Unknown State Code (25)"},
        {"Asha", "29ABCDE5678F1Z5", "", "Invalid Checksum (Typo detected)"},
        {"Asha", "27AAACR4837R1Z1", "", "Invalid Checksum (Typo detected)"}, // the format message's example
    };
    // Each field's check is run on its own, then isValid must agree with both: valid only when
    // both messages are empty.
    for (const Case& k : cases) {
        SCOPED_TRACE((k.name + " / " + k.gstin).toStdString());
        EXPECT_EQ(c.nameError(k.name), k.nameError);
        EXPECT_EQ(c.gstinError(k.gstin), k.gstinError);
        AddPartyValues v = named(k.name);
        v.gstin = k.gstin;
        EXPECT_EQ(c.isValid(v), k.nameError.isEmpty() && k.gstinError.isEmpty());
    }
}

// Only ASCII 0-9 and A-Z survive; lower-case letters are dropped rather than raised, so "abcde"
// disappears and "29 abcde-5678F1Z8" becomes "295678F1Z8".
TEST_F(AddPartyControllerTest, TheGstinFieldKeepsDigitsAndCapitalsOnly)
{
    EXPECT_EQ(AddPartyController::gstinCharacters("29 abcde-5678F1Z8"), "295678F1Z8");
    EXPECT_EQ(AddPartyController::gstinCharacters("27AAACR4837R1ZP"), "27AAACR4837R1ZP");
    EXPECT_EQ(AddPartyController::gstinCharacters("२७ÄÉ"), "") << "other digits and letters are not 0-9 A-Z";
}

// Opening balance and credit days are parsed from text. An opening balance that is not a finite
// number falls back to 0, as does a credit-days text that is not a whole number, while " 30 " is
// trimmed to 30 and "-3" is kept as -3.
TEST_F(AddPartyControllerTest, TheRecordTakesWhatWasTypedWithTheFallbacks)
{
    struct Case {
        QString opening, credit;
        double balance;
        qint64 creditDays;
    };
    const QList<Case> cases = {
        {"-250", "15", -250, 15},
        {"0.0", "0", 0, 0},
        {"1200.50", " 30 ", 1200.5, 30},
        {"NaN", "NaN", 0, 0},
        {"Infinity", "Infinity", 0, 0},
        {"-Infinity", "1e3", 0, 0},
        {"12abc", "12.5", 0, 0},
        {"", "", 0, 0},
        {"-0", "-3", 0, -3},
    };
    // One controller builds every case, so build must not carry anything over from an earlier
    // call.
    AddPartyController customer(h.scope(), false);
    for (const Case& k : cases) {
        SCOPED_TRACE((k.opening + " / " + k.credit).toStdString());
        AddPartyValues v = named("Asha");
        v.openingBalance = k.opening;
        v.creditDays = k.credit;
        const Party p = customer.build(v, "biz-1");
        EXPECT_EQ(p.openingBalance, k.balance);
        // A new party's outstanding balance starts equal to its opening balance.
        EXPECT_EQ(p.outstandingBalance, k.balance);
        // -0 compares equal to 0, so only signbit can tell the two apart.
        EXPECT_FALSE(std::signbit(p.openingBalance) && p.openingBalance == 0) << "never -0";
        EXPECT_EQ(p.creditDays, k.creditDays);
    }

    AddPartyValues v = named("  Asha Traders  ");
    v.whatsapp = "   ";
    v.gstin = " 29ABCDE5678F1Z8 ";
    Party p = customer.build(v, "biz-1");
    EXPECT_EQ(p.name, "Asha Traders");
    EXPECT_EQ(p.whatsappNumber, QString("")) << "empty text, not none";
    EXPECT_EQ(p.gstin, QStringLiteral("29ABCDE5678F1Z8"));
    EXPECT_EQ(p.partyType, PartyType::customer);
    EXPECT_EQ(p.businessId, "biz-1");
    // The id is a fresh random (version 4) UUID for every record built.
    EXPECT_EQ(QUuid::fromString(p.id).version(), QUuid::Random);
    // The quick form has no mobile, email or address fields, so these stay empty optionals.
    EXPECT_FALSE(p.mobile || p.email || p.address);
    EXPECT_EQ(p.state, QStringLiteral("Karnataka")) << "the form asks no state: the GSTIN's is taken";
    v.gstin = "  ";
    EXPECT_FALSE(customer.build(v, "biz-1").gstin) << "an empty GSTIN is none";
    EXPECT_FALSE(customer.build(v, "biz-1").state) << "and names no state";
    EXPECT_EQ(AddPartyController(h.scope(), true).build(v, "biz-1").partyType, PartyType::supplier);
}

TEST_F(AddPartyControllerTest, WithGstSwitchedOffTheGstinIsNeitherCheckedNorStored)
{
    AddPartyController c(h.scope(), false);
    int changes = 0;
    QObject::connect(&c, &ScreenController::changed, [&] { ++changes; });
    EXPECT_TRUE(c.showsGstin());
    AddPartyValues v = named("Asha");
    // While GST is on, this checksum fails, so the values are invalid.
    v.gstin = "29ABCDE5678F1Z5"; // typed before the switch changed, and wrong
    EXPECT_FALSE(c.isValid(v));

    setGst(false);
    EXPECT_FALSE(c.showsGstin());
    EXPECT_GT(changes, 0) << "the form hears the provider";
    // With GST off the GSTIN check gives no message at all, even for the same wrong text.
    EXPECT_EQ(c.gstinError(v.gstin), "");
    // The save succeeds although the typed GSTIN is still the wrong one.
    ASSERT_TRUE(c.save(v));
    const QList<QVariantMap> rows = h.db().queryAllParties();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].value("gstin").isNull());
}

TEST_F(AddPartyControllerTest, ASaveWritesTheBalancesAndAFailedSaveSaysWhyAndWritesNothing)
{
    AddPartyController c(h.scope(), true);
    QList<Party> saved;
    QStringList failures;
    QObject::connect(&c, &AddPartyController::saved, [&](const Party& p) { saved << p; });
    QObject::connect(&c, &ScreenController::failed, [&](const QString& text) { failures << text; });

    // Nothing is written and, as the final failures list shows, failed is not emitted; only the
    // write failure below is reported.
    EXPECT_FALSE(c.save(named("  "))) << "a failing check writes nothing";
    EXPECT_TRUE(h.db().queryAllParties().isEmpty());

    AddPartyValues v = named("Dev Wholesale");
    v.openingBalance = "-250";
    v.creditDays = "30";
    v.whatsapp = " 90000 ";
    ASSERT_TRUE(c.save(v));
    ASSERT_EQ(saved.size(), 1);
    // The local named stored hides the fixture's stored method, hence this-> on the next use.
    const Party stored = partyRecord(saved[0].id);
    EXPECT_EQ(stored.partyType, PartyType::supplier);
    EXPECT_EQ(stored.openingBalance, -250);
    EXPECT_DOUBLE_EQ(this->stored(saved[0].id), -250) << "the business owes it 250";
    EXPECT_EQ(stored.creditDays, 30);
    EXPECT_EQ(stored.whatsappNumber, QStringLiteral("90000"));
    EXPECT_EQ(stored.businessId, "biz-1");

    // A trigger that aborts every insert into parties makes the next save fail with the trigger's
    // text.
    h.db().database().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON parties BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    // A second supplier form whose failed signal goes into the same list, so failures must end
    // holding exactly one message.
    AddPartyController again(h.scope(), true);
    QObject::connect(&again, &ScreenController::failed, [&](const QString& text) { failures << text; });
    EXPECT_FALSE(again.save(named("Second")));
    // A failed write is reported as the database's text with "Error: " before it.
    EXPECT_EQ(failures, QStringList{"Error: disk is full"});
    EXPECT_FALSE(again.isSaving()) << "the form is back for another try";
    EXPECT_EQ(h.db().queryAllParties().size(), 1);
}

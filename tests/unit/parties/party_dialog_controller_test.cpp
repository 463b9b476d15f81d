// The party dialog's rules: its checks with their messages, the values it opens with, the record a
// save builds from what was typed (numbers that are not numbers, blanks, the opening direction),
// the save with the store's recomputed balance, and a save that fails.
#include <QUuid>

#include "features/parties/controllers/party_dialog_controller.h"
#include "party_fixture.h"

namespace {

// Tests PartyDialogController against the fixture's real store: the static name and state checks
// and the GSTIN check, the form values it opens with, the Party that build makes from typed
// strings, and save. A controller made with std::nullopt adds a new party, one made with a Party
// record edits it, so that choice is fixed at construction. save runs the checks, writes through
// the store, and then emits saved or the base class's failed. Each case starts from valid() and
// changes only the fields under test.
class PartyDialogControllerTest : public PartyFixture {
protected:
    // A form every check accepts: a non-blank name and a state the state check knows, with each
    // other field left at its PartyFormValues default.
    PartyFormValues valid()
    {
        PartyFormValues v;
        v.name = "Kiran Agencies";
        v.state = QStringLiteral("Maharashtra");
        return v;
    }
};

} // namespace

TEST_F(PartyDialogControllerTest, ChecksGiveThePartsMessages)
{
    // gstinError needs an instance, while nameError and stateError are static, so one controller
    // for a new party serves every row.
    PartyDialogController c(h.scope(), std::nullopt);
    struct Case {
        QString name;
        std::optional<QString> state;
        QString gstin, nameError, stateError, gstinError;
    };
    // Going by the rows below, this number passes the format and checksum checks, is accepted with
    // Maharashtra and is refused for Gujarat, so its leading digits are checked against the state.
    const QString g27 = "27ABCDE1234F1Z0";
    const QList<Case> cases = {
        {"", QStringLiteral("Goa"), "", "Required", "", ""},
        {"   ", QStringLiteral("Goa"), "", "Required", "", ""}, // blanks only are no name
        {" A ", std::nullopt, "", "", "State is required", ""},
        {"A", QStringLiteral("Atlantis"), "", "", "State is required", ""},
        {"A", QStringLiteral("Gujarat"), "27ABCDE1234F1Z", "", "", "Invalid GSTIN format (e.g. 27AAACR4837R1Z1)"},
        {"A", QStringLiteral("Gujarat"), g27, "", "", "GSTIN must start with 24 for Gujarat"},
        {"A", QStringLiteral("Maharashtra"), g27, "", "", ""},
        {"A", QStringLiteral("Maharashtra"), "  " + g27 + "  ", "", "", ""}, // checked trimmed
        {"A", QStringLiteral("Maharashtra"), "27ABCDE1234F1Z5", "", "", "Invalid Checksum (Typo detected)"},
        {"A", std::nullopt, g27, "", "State is required", ""}, // no state: the GSTIN alone
        {"A", QStringLiteral("Other Territory"), "97AAAAA0000A1ZV", "", "", ""},
    };
    for (const Case& k : cases) {
        // A party with no state is shown as "-" so that a failing row can still be told apart in
        // the trace.
        SCOPED_TRACE((k.name + " / " + k.state.value_or("-") + " / " + k.gstin).toStdString());
        EXPECT_EQ(PartyDialogController::nameError(k.name), k.nameError);
        EXPECT_EQ(PartyDialogController::stateError(k.state), k.stateError);
        EXPECT_EQ(c.gstinError(k.gstin, k.state), k.gstinError);
    }
}

TEST_F(PartyDialogControllerTest, OpensWithTheEditedPartysValuesOrTheDefaults)
{
    // A new party opens as a customer with credit days "0", amount "0", to receive, and no state.
    const PartyFormValues fresh = PartyDialogController(h.scope(), std::nullopt).initialValues();
    EXPECT_EQ(fresh.type, PartyType::customer);
    EXPECT_EQ(fresh.creditDays, "0");
    EXPECT_EQ(fresh.openingAmount, "0");
    EXPECT_FALSE(fresh.openingToPay);
    EXPECT_FALSE(fresh.state);

    // An opening balance of -500 opens as the amount "500.0" with openingToPay set: the figure
    // shown is the magnitude, and the sign becomes the direction.
    Party p = Party::fromMap(party("x", "Xavier", PartyType::supplier, -500, QStringLiteral("98")));
    p.state = QStringLiteral("Kerala");
    p.creditDays = 30;
    p.gstin = QStringLiteral("32AAAAA0000A1Z5");
    const PartyFormValues edit = PartyDialogController(h.scope(), p).initialValues();
    EXPECT_EQ(edit.type, PartyType::supplier);
    EXPECT_EQ(edit.name, "Xavier");
    EXPECT_EQ(edit.whatsapp, "98");
    EXPECT_EQ(edit.state, QStringLiteral("Kerala"));
    EXPECT_EQ(edit.creditDays, "30");
    EXPECT_EQ(edit.openingAmount, "500.0");
    EXPECT_TRUE(edit.openingToPay);

    p.state = QStringLiteral("Karnatka"); // not a name of the table: opens with no state
    // A positive 12.75 opens as "12.75" to receive, with no trailing zero added.
    p.openingBalance = 12.75;
    const PartyFormValues odd = PartyDialogController(h.scope(), p).initialValues();
    EXPECT_FALSE(odd.state);
    EXPECT_EQ(odd.openingAmount, "12.75");
    EXPECT_FALSE(odd.openingToPay);
}

TEST_F(PartyDialogControllerTest, TheRecordTakesWhatWasTypedWithTheFallbacks)
{
    PartyDialogController c(h.scope(), std::nullopt);
    struct Case {
        QString credit, opening;
        bool toPay;
        qint64 creditDays;
        double openingBalance;
    };
    // The opening figure is negated when toPay is set, so "-20" to pay becomes 20. Text that is
    // not a whole number gives 0 credit days ("12.5", "abc", an overflowing twenty digits), but "
    // 7 " and "+4" are read. "NaN", "Infinity" and "1e5" give a balance of 0, while ".5" gives
    // 0.5.
    const QList<Case> cases = {
        {"15", "500", true, 15, -500},
        {"15", "500", false, 15, 500},
        {"abc", "x", false, 0, 0},
        {"12.5", "NaN", true, 0, 0},
        {" 7 ", "Infinity", false, 7, 0},
        {"-3", "-20", true, -3, 20},
        {"", "", false, 0, 0},
        {"99999999999999999999", "1e5", false, 0, 0},
        {"+4", ".5", false, 4, 0.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.credit + " / " + k.opening).toStdString());
        PartyFormValues v = valid();
        v.creditDays = k.credit;
        v.openingAmount = k.opening;
        v.openingToPay = k.toPay;
        const Party p = c.build(v, "biz-1");
        EXPECT_EQ(p.creditDays, k.creditDays);
        EXPECT_EQ(p.openingBalance, k.openingBalance);
        // Negating a fallback of 0 for "NaN" to pay would give -0, which EXPECT_EQ treats as equal
        // to 0, so the sign bit is checked on its own.
        EXPECT_FALSE(std::signbit(p.openingBalance) && p.openingBalance == 0) << "never -0";
        // build never sets the outstanding balance; the store computes it on save.
        EXPECT_EQ(p.outstandingBalance, 0);
    }
    PartyFormValues v = valid();
    v.name = "  Kiran  ";
    v.whatsapp = "   ";
    v.mobile = " 98765 ";
    v.email = "";
    v.address = "\n";
    // build trims the GSTIN without checking it, so a number with a bad checksum is kept as typed.
    v.gstin = " 27ABCDE1234F1Z5 ";
    const Party p = c.build(v, "biz-1");
    EXPECT_EQ(p.name, "Kiran");
    EXPECT_FALSE(p.whatsappNumber) << "blanks are stored as none";
    EXPECT_EQ(p.mobile, QStringLiteral("98765"));
    EXPECT_FALSE(p.email);
    EXPECT_FALSE(p.address);
    EXPECT_EQ(p.gstin, QStringLiteral("27ABCDE1234F1Z5"));
    // Each build gives a new party a random (version 4) UUID as its id.
    EXPECT_EQ(QUuid::fromString(p.id).version(), QUuid::Random);
    EXPECT_EQ(p.businessId, "biz-1");
}

TEST_F(PartyDialogControllerTest, AnEditReplacesTheRowAndTheStoreRecomputesTheBalance)
{
    h.db().insertParty(party("kiran", "Kiran", PartyType::customer, 0));
    // A sale of 1000 is already on the store, so the recomputed balance can be told apart from the
    // record's 0.
    h.db().saveTransaction(bill("s1", TransactionType::sale, "kiran", 1000, "2026-03-01T10:00:00.000"), {});
    PartyDialogController c(h.scope(), partyRecord("kiran"));
    QList<Party> saved;
    QObject::connect(&c, &PartyDialogController::saved, [&](const Party& p) { saved << p; });
    // Starting from initialValues keeps the edited party's id, which is what makes the save
    // replace the row.
    PartyFormValues v = c.initialValues();
    v.state = QStringLiteral("Goa");
    v.openingAmount = "500";
    v.openingToPay = true;
    v.email = "kiran@example.com";
    ASSERT_TRUE(c.save(v));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].id, "kiran");
    const Party stored = partyRecord("kiran");
    EXPECT_EQ(stored.openingBalance, -500);
    EXPECT_EQ(stored.state, QStringLiteral("Goa"));
    EXPECT_EQ(stored.email, QStringLiteral("kiran@example.com"));
    // -500 opening plus the 1000 sale gives 500.
    EXPECT_DOUBLE_EQ(this->stored("kiran"), 500) << "opening -500 plus the sale of 1000, not the 0 of the record";
    EXPECT_EQ(h.db().queryAllParties().size(), 1) << "replaced, not added";
}

TEST_F(PartyDialogControllerTest, ANewPartyIsAddedAndAFailedSaveSaysWhyAndWritesNothing)
{
    PartyDialogController c(h.scope(), std::nullopt);
    PartyFormValues v = valid();
    v.name = "   ";
    // The blank name fails nameError, so save returns false before the store is touched.
    EXPECT_FALSE(c.save(v)) << "a failing check writes nothing";
    EXPECT_TRUE(h.db().queryAllParties().isEmpty());

    ASSERT_TRUE(c.save(valid()));
    ASSERT_EQ(h.db().queryAllParties().size(), 1);
    EXPECT_EQ(h.db().queryAllParties()[0].value("name"), "Kiran Agencies");

    // A write the store refuses.
    h.db().database().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON parties BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    QStringList failures, saved;
    // failed is declared on ScreenController, the controller's base, and reports the store's
    // message with "Error: " in front.
    QObject::connect(&c, &ScreenController::failed, [&](const QString& text) { failures << text; });
    QObject::connect(&c, &PartyDialogController::saved, [&](const Party& p) { saved << p.name; });
    PartyFormValues other = valid();
    other.name = "Second";
    EXPECT_FALSE(c.save(other));
    EXPECT_EQ(failures, QStringList{"Error: disk is full"});
    EXPECT_TRUE(saved.isEmpty());
    // The refused insert leaves only the first party, and saved is never emitted for it.
    EXPECT_EQ(h.db().queryAllParties().size(), 1);
}

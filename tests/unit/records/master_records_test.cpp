// Business profile, party, item and category records: defaults, the reading rules of row values,
// the strict-field failures, toMap shapes and party equality.
#include <QVariantMap>

#include <gtest/gtest.h>

#include <concepts>

#include "core/utils/app_exception.h"
#include "models/business_profile.h"
#include "models/category.h"
#include "models/item.h"
#include "models/party.h"
#include "record_rows.h"

using RecordRows::sorted;
using RecordRows::with;

namespace {

// The row leaves out the flags, industry, credit days and state so that their defaults apply.
// gstin is present but empty, which reads without failing.
QVariantMap profileRow()
{
    return {{"id", "b1"}, {"name", "Shree Traders"}, {"address", "MG Road"}, {"phone", "98"},
            {"email", "a@b.in"}, {"gstin", ""}};
}

// These are the smallest rows each record accepts; the strict-field cases below break them one key
// at a time.
QVariantMap partyRow() { return {{"id", "p1"}, {"party_type", "customer"}, {"name", "Ravi"}}; }
QVariantMap itemRow() { return {{"id", "i1"}, {"name", "Soap"}}; }
QVariantMap categoryRow() { return {{"id", "c1"}, {"name", "Soaps"}}; }

} // namespace

TEST(BusinessProfileRecord, MissingFlagsMeanGstOnAndPricesExclusive)
{
    // With both flag columns absent, GST reads as on and tax-inclusive reads as off.
    const BusinessProfile p = BusinessProfile::fromMap(profileRow());
    EXPECT_TRUE(p.isGstEnabled);
    EXPECT_FALSE(p.isTaxInclusive);
    EXPECT_EQ(p.industry, "Other");
    EXPECT_EQ(p.defaultCreditDays, 0);
    EXPECT_FALSE(p.state.has_value());

    // An integer 0 turns GST off.
    EXPECT_FALSE(BusinessProfile::fromMap(with(profileRow(), "is_gst_enabled", 0)).isGstEnabled);
}

TEST(BusinessProfileRecord, FlagIsTrueOnlyForANumberEqualToOne)
{
    struct Case {
        const char* label;
        QVariant value;
        bool expected;
    };
    // Only a number equal to one counts as true, whether it is int, long long or real. The text
    // "1", the boolean true and 2 all read as false, and a null takes the field's default.
    const Case cases[] = {
        {"integer 1", QVariant(qlonglong(1)), true},
        {"real 1.0", QVariant(1.0), true},
        {"int 1", QVariant(int(1)), true},
        {"integer 0", QVariant(qlonglong(0)), false},
        {"integer 2", QVariant(qlonglong(2)), false},
        {"real 0.5", QVariant(0.5), false},
        {"text 1", QVariant(QStringLiteral("1")), false},
        {"boolean true", QVariant(true), false},
        {"null takes the default (false)", QVariant(), false},
    };
    for (const Case& c : cases) {
        // Each case replaces only is_tax_inclusive, so the other columns keep their valid values.
        const auto p = BusinessProfile::fromMap(with(profileRow(), "is_tax_inclusive", c.value));
        EXPECT_EQ(p.isTaxInclusive, c.expected) << c.label;
    }
    // A null is_gst_enabled takes its own default, true.
    EXPECT_TRUE(BusinessProfile::fromMap(with(profileRow(), "is_gst_enabled", QVariant())).isGstEnabled);
}

TEST(BusinessProfileRecord, ToMapWritesFlagsAndWholeNumbersAsIntegers)
{
    BusinessProfile p = BusinessProfile::fromMap(profileRow());
    p.isTaxInclusive = true;
    p.defaultCreditDays = 15;
    QVariantMap m = p.toMap();
    // Flags are written as long long 1 or 0, not as booleans.
    EXPECT_EQ(m.value("is_gst_enabled"), QVariant(qlonglong(1)));
    EXPECT_EQ(m.value("is_tax_inclusive"), QVariant(qlonglong(1)));
    // Whole-number fields are written as long long, not as int.
    EXPECT_EQ(m.value("default_credit_days").typeId(), QMetaType::LongLong);
    // An unset logo path is still written, as a null value, so the key set stays complete.
    EXPECT_TRUE(m.contains("logo_path"));
    EXPECT_TRUE(m.value("logo_path").isNull());
    // QVariantMap keys come out sorted, so keys() is sorted before comparing. This checks that
    // both hold the same set of columns, in whatever order keys() lists them.
    EXPECT_EQ(QStringList(m.keys()), sorted(BusinessProfile::keys()));
    // The profile has 21 columns.
    EXPECT_EQ(BusinessProfile::keys().size(), 21);

    p.isGstEnabled = false;
    p.isTaxInclusive = false;
    m = p.toMap();
    // Setting both flags to false writes 0 for each.
    EXPECT_EQ(m.value("is_gst_enabled"), QVariant(qlonglong(0)));
    EXPECT_EQ(m.value("is_tax_inclusive"), QVariant(qlonglong(0)));
}

TEST(ItemRecord, NullsTakeTheDefaults)
{
    // Explicit nulls behave like absent columns: each takes its default.
    const QVariantMap row = {{"id", "i1"}, {"name", "Soap"}, {"min_stock", QVariant()},
                             {"unit", QVariant()}, {"category", QVariant()}};
    const Item i = Item::fromMap(row);
    EXPECT_DOUBLE_EQ(i.minStock, 5.0);
    EXPECT_EQ(i.unit, "pcs");
    EXPECT_EQ(i.category, "Uncategorized");
    EXPECT_EQ(i.businessId, "");
    // An absent business_id reads as the empty text, not as a null QString.
    EXPECT_FALSE(i.businessId.isNull());
    EXPECT_DOUBLE_EQ(i.lastPurchaseRate, 0.0);
}

TEST(ItemRecord, IntegerNumbersReadAsRealsAndAreWrittenAsReals)
{
    // An integer in the row is accepted for a real field.
    const Item i = Item::fromMap(with(itemRow(), "default_rate", qlonglong(250)));
    EXPECT_DOUBLE_EQ(i.defaultRate, 250.0);
    const QVariantMap m = i.toMap();
    // Every real field is written as a double, whatever type it was read from.
    for (const char* key : {"default_rate", "current_stock", "min_stock", "tax_rate_percent",
                            "last_purchase_rate"})
        EXPECT_EQ(m.value(key).typeId(), QMetaType::Double) << key;
    // The item's written keys match Item::keys() exactly.
    EXPECT_EQ(QStringList(m.keys()), sorted(Item::keys()));
}

// Each row is valid but for the one value named; every one must fail the conversion with an
// AppException that names the offending key.
TEST(MasterRecords, StrictFieldsFailTheConversion)
{
    struct Case {
        const char* record;
        QVariantMap row;
        const char* key;
    };
    // An empty optional makes `with` remove the key, unlike QVariant(), which keeps the key with a
    // null value.
    const std::optional<QVariant> missing;
    // Each row breaks one rule. A required text is missing or null (a null gstin fails although an
    // empty one reads). A text field holds a number. A whole-number field holds the real 30.0.
    // party_type differs only in case or by a trailing space. A money field holds text or a
    // boolean. A category name is null.
    const Case cases[] = {
        {"profile", with(profileRow(), "name", missing), "name"},
        {"profile", with(profileRow(), "gstin", QVariant()), "gstin"},
        {"profile", with(profileRow(), "phone", qlonglong(98)), "phone"},
        {"profile", with(profileRow(), "industry", qlonglong(3)), "industry"},
        {"profile", with(profileRow(), "logo_path", 1.5), "logo_path"},
        {"profile", with(profileRow(), "default_credit_days", 30.0), "default_credit_days"},
        {"party", with(partyRow(), "party_type", "Customer"), "party_type"},
        {"party", with(partyRow(), "party_type", missing), "party_type"},
        {"party", with(partyRow(), "party_type", "customer "), "party_type"},
        {"party", with(partyRow(), "id", missing), "id"},
        {"party", with(partyRow(), "outstanding_balance", "12.5"), "outstanding_balance"},
        {"party", with(partyRow(), "opening_balance", true), "opening_balance"},
        {"party", with(partyRow(), "credit_days", 30.0), "credit_days"},
        {"item", with(itemRow(), "default_rate", "250"), "default_rate"},
        {"item", with(itemRow(), "name", missing), "name"},
        {"item", with(itemRow(), "unit", qlonglong(1)), "unit"},
        {"category", with(categoryRow(), "icon_code", 58000.0), "icon_code"},
        {"category", with(categoryRow(), "name", QVariant()), "name"},
    };
    for (const Case& c : cases) {
        // Copied into a std::string so the record label can be compared with ==.
        const std::string record = c.record;
        try {
            // Category is the fall-through for any label other than profile, party or item.
            if (record == "profile") BusinessProfile::fromMap(c.row);
            else if (record == "party") Party::fromMap(c.row);
            else if (record == "item") Item::fromMap(c.row);
            else Category::fromMap(c.row);
            // This line is reached only when the conversion returned normally.
            ADD_FAILURE() << c.record << " " << c.key << ": no failure";
        } catch (const AppException& e) {
            // Only AppException is caught; any other exception escapes and fails the test.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.key)))
                << c.record << ": " << e.message().toStdString();
        }
    }
}

TEST(MasterRecords, UnknownKeysAreIgnored)
{
    // Keys the record does not know are skipped, whatever their type. Category has no business_id
    // column but still accepts one in the row.
    EXPECT_NO_THROW(Party::fromMap(with(partyRow(), "colour", QVariant(1.5))));
    EXPECT_NO_THROW(Category::fromMap(with(categoryRow(), "business_id", "b1")));
}

TEST(PartyRecord, ReadsSupplierAndWritesTypeByNameWithStateBeforeGstin)
{
    QVariantMap row = with(partyRow(), "party_type", "supplier");
    row.insert("state", "Kerala");
    row.insert("gstin", "32AAAAA0000A1Z5");
    row.insert("credit_days", qlonglong(30));
    row.insert("outstanding_balance", qlonglong(-120));
    // credit_days read from a long long, and a negative integer balance read as a real.
    const Party p = Party::fromMap(row);
    EXPECT_EQ(p.partyType, PartyType::supplier);
    EXPECT_EQ(p.creditDays, 30);
    EXPECT_DOUBLE_EQ(p.outstandingBalance, -120.0);

    const QVariantMap m = p.toMap();
    // The type is written by its stored name.
    EXPECT_EQ(m.value("party_type"), QVariant("supplier"));
    EXPECT_EQ(m.value("credit_days").typeId(), QMetaType::LongLong);
    EXPECT_EQ(m.value("outstanding_balance").typeId(), QMetaType::Double);
    // The party's written keys match Party::keys() exactly.
    EXPECT_EQ(QStringList(m.keys()), sorted(Party::keys()));
    // state sits directly before gstin in the key list.
    EXPECT_EQ(Party::keys().indexOf("state") + 1, Party::keys().indexOf("gstin"));

    // A default-built party writes the type customer.
    Party made;
    made.id = "p2";
    EXPECT_EQ(made.toMap().value("party_type"), QVariant("customer"));
    // Empty, not null: a null text would be stored as NULL rather than as the empty text.
    EXPECT_FALSE(made.businessId.isNull());
    EXPECT_TRUE(made.businessId.isEmpty());
    // Item and BusinessProfile also start with empty, non-null texts.
    EXPECT_FALSE(Item().businessId.isNull());
    EXPECT_FALSE(BusinessProfile().gstin.isNull());
}

TEST(PartyRecord, EqualityAndHashFollowTheIdOnly)
{
    // b differs from a in name and balance but keeps the same id.
    Party a = Party::fromMap(partyRow());
    Party b = Party::fromMap(with(partyRow(), "name", "Ravi Kumar"));
    b.outstandingBalance = 99;
    EXPECT_TRUE(a == b);
    // Both qHash and std::hash must agree for equal parties.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(std::hash<Party>{}(a), std::hash<Party>{}(b));

    // Changing only the id makes the parties unequal.
    b.id = "p2";
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);

    // A party never compares with another record type, even one with the same id.
    static_assert(!std::equality_comparable_with<Party, Item>);
    // Party is final, so no derived type can widen its equality.
    static_assert(std::is_final_v<Party>);
}

TEST(CategoryRecord, IconCodeIsAnOptionalWholeNumberAndNoBusinessIdIsWritten)
{
    // With no parent_id and no icon_code, both optionals stay empty.
    const Category top = Category::fromMap(categoryRow());
    EXPECT_FALSE(top.parentId.has_value());
    EXPECT_FALSE(top.iconCode.has_value());

    // `with` is nested to set two keys; the icon code is given as a long long, which is the
    // accepted integer form.
    const Category child = Category::fromMap(
        with(with(categoryRow(), "parent_id", "c0"), "icon_code", qlonglong(0xe59c)));
    EXPECT_EQ(child.parentId, QString("c0"));
    EXPECT_EQ(child.iconCode, 0xe59c);

    const QVariantMap m = child.toMap();
    EXPECT_EQ(QStringList(m.keys()), sorted(Category::keys()));
    // business_id is never written for a category, even though reading one is allowed.
    EXPECT_FALSE(m.contains("business_id"));
    // The icon code is written back as a long long.
    EXPECT_EQ(m.value("icon_code"), QVariant(qlonglong(0xe59c)));
    // An absent icon code is written as null.
    EXPECT_TRUE(top.toMap().value("icon_code").isNull());
}

// The active business (memory, preference, fallback to a stored profile) and the business
// profiles scoped to the current user.
#include "core/database/business_owner.h"
#include "store_fixture.h"

namespace {

QVariantMap profile(const QString& id, const QString& name)
{
    return {{"id", id},           {"name", name},        {"address", "Main Road"},
            {"phone", "98450"},   {"email", "a@b.in"},   {"gstin", ""},
            {"industry", "Retail"}, {"is_gst_enabled", 1}, {"is_tax_inclusive", 0}};
}

} // namespace

class ActiveBusinessTest : public StoreTest {
protected:
    // Profiles written straight into the file, with the owner each test needs.
    void addProfile(const QString& id, const std::optional<QString>& owner)
    {
        db->database().execute("INSERT INTO business_profile (id, name, address, phone, email, gstin, user_id) "
                               "VALUES (?, ?, '', '', '', '', ?)",
                               {id, id, owner ? QVariant(*owner) : QVariant()});
    }
};

TEST_F(ActiveBusinessTest, AnEmptyStoreHasNoBusiness)
{
    account.userId = "uid-1";
    EXPECT_FALSE(db->getActiveBusinessId().has_value());
    EXPECT_FALSE(db->getBusinessProfile().has_value());
    EXPECT_FALSE(db->hasBusinessProfile());
    EXPECT_TRUE(db->getAllBusinessProfiles().isEmpty());
    EXPECT_FALSE(prefs.contains("active_business_id"));
}

TEST_F(ActiveBusinessTest, FallbackTakesOneOfTheSignedInAccountsProfilesAndStoresIt)
{
    addProfile("other-shop", "uid-other"); // first in the table, but another account's
    addProfile("my-shop", "uid-1");
    account.userId = "uid-1";

    EXPECT_EQ(db->getActiveBusinessId(), "my-shop");
    EXPECT_EQ(prefs.getString("active_business_id"), "my-shop");

    // Later calls answer from memory without reading the preference again.
    prefs.setValue("active_business_id", "changed-behind-its-back");
    EXPECT_EQ(db->getActiveBusinessId(), "my-shop");
}

TEST_F(ActiveBusinessTest, FallbackTakesAnyProfileOnlyWhenNobodyIsSignedIn)
{
    addProfile("other-shop", "uid-other");
    account.userId = "uid-1";
    EXPECT_FALSE(db->getActiveBusinessId().has_value()) << "another account's business never becomes active";

    account.userId.reset();
    EXPECT_EQ(db->getActiveBusinessId(), "other-shop");
}

TEST_F(ActiveBusinessTest, StoredIdSurvivesARestartEvenWhenItsRowIsGone)
{
    account.userId = "uid-1";
    addProfile("shop-a", "uid-1");
    db->setActiveBusinessId("shop-gone");
    reopen();
    EXPECT_EQ(db->getActiveBusinessId(), "shop-gone");
    EXPECT_FALSE(db->getBusinessProfile().has_value());
    EXPECT_FALSE(db->hasBusinessProfile());
}

TEST_F(ActiveBusinessTest, ProfilesAreScopedToTheCurrentUser)
{
    account.userId = "uid-1";
    db->saveBusinessProfile(profile("shop-a", "A"));
    account.userId = "uid-2";
    db->saveBusinessProfile(profile("shop-b", "B"));

    db->setActiveBusinessId("shop-a");
    EXPECT_FALSE(db->getBusinessProfile().has_value()) << "the active business belongs to another account";
    ASSERT_EQ(db->getAllBusinessProfiles().size(), 1);
    EXPECT_EQ(db->getAllBusinessProfiles().first().value("id"), "shop-b");

    account.userId = "uid-1";
    const auto mine = db->getBusinessProfile();
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(mine->value("name"), "A");
    EXPECT_EQ(mine->value("user_id"), "uid-1");
    EXPECT_EQ(mine->value("is_gst_enabled").typeId(), QMetaType::LongLong) << "integers stay integers";

    account.userId.reset();
    EXPECT_TRUE(db->getAllBusinessProfiles().isEmpty());
    EXPECT_FALSE(db->getBusinessProfile().has_value());
    db->saveBusinessProfile(profile("shop-c", "C"));
    EXPECT_EQ(RawDb(path()).value("SELECT IFNULL(user_id, 'null') FROM business_profile WHERE id = 'shop-c'"), "null");
}

TEST_F(ActiveBusinessTest, SavingAnExistingProfileReplacesEveryColumn)
{
    account.userId = "uid-1";
    QVariantMap first = profile("shop-a", "A");
    first.insert("state", "Kerala");
    first.insert("default_credit_days", 30);
    db->saveBusinessProfile(first);

    QVariantMap second = profile("shop-a", "A2");
    second.remove("industry");
    second.insert("logo_data_base64", "not a column"); // dropped, not an error
    db->saveBusinessProfile(second);

    db->setActiveBusinessId("shop-a");
    const auto row = db->getBusinessProfile();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value("name"), "A2");
    EXPECT_FALSE(row->value("state").isValid()) << "a column missing from the map becomes NULL";
    EXPECT_EQ(row->value("default_credit_days").toLongLong(), 0) << "or its default";
    EXPECT_EQ(row->value("industry"), "Other");
    EXPECT_FALSE(row->contains("logo_data_base64"));
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM business_profile").toInt(), 1);
}

// Each business records the account whose cloud tree holds it: set when it is made (the owner's
// account on a team member's device) or restored (the tree it came from), kept whoever saves it
// later, forgotten with the store. The pending work of a business is counted under that account,
// whatever user id its profile carries, and a profile's save is pending work like any record.
TEST_F(ActiveBusinessTest, EachBusinessKeepsTheAccountWhoseCloudTreeHoldsIt)
{
    const auto owners = [&] {
        QStringList out;
        for (const char* id : {"shop-a", "shop-b", "shop-c"})
            out << QString::fromLatin1(id) + "=" + BusinessOwner::of(*db, id).value_or("none");
        return out.join(' ');
    };
    const auto pending = [&] {
        QStringList out;
        for (const DatabaseHelper::PendingWork& w : db->countPendingWork())
            out << QStringLiteral("%1:%2:%3").arg(w.businessId, w.ownerId).arg(w.count);
        return out.join(' ');
    };
    account.userId = "owner-1";
    db->saveBusinessProfile(profile("shop-a", "A"));
    account.userId = "member-1"; // a team member of owner-1 makes a business
    prefs.setValue("admin_id", "owner-1");
    db->saveBusinessProfile(profile("shop-b", "B"));
    EXPECT_EQ(owners(), "shop-a=owner-1 shop-b=owner-1 shop-c=none");
    EXPECT_EQ(pending(), "shop-a:owner-1:1 shop-b:owner-1:1");

    // The super administrator signs in on the device and corrects the profile: the tree stays.
    account.userId = "root";
    prefs.remove("admin_id");
    db->saveBusinessProfile(profile("shop-b", "B2"));
    EXPECT_EQ(owners(), "shop-a=owner-1 shop-b=owner-1 shop-c=none");
    EXPECT_EQ(pending(), "shop-a:owner-1:1 shop-b:owner-1:1");
    EXPECT_EQ(RawDb(path()).value("SELECT user_id FROM business_profile WHERE id = 'shop-b'"), "root");

    // A restore: the businesses of the tree read, nothing pending; without a tree named, the one
    // the current sign-in pushes to.
    for (const std::optional<QString>& tree : {std::optional<QString>("owner-2"), std::optional<QString>()}) {
        SCOPED_TRACE(tree.value_or("no tree named").toStdString());
        account.userId = "member-2";
        prefs.setValue("admin_id", "owner-3");
        DatabaseHelper::CloudData data;
        data.businesses = {profile("shop-c", "C")};
        if (tree) data.businesses[0].insert(BusinessOwner::kRestoredFrom, *tree);
        ASSERT_TRUE(db->insertCloudData(data));
        EXPECT_EQ(owners(), "shop-a=none shop-b=none shop-c=" + tree.value_or("owner-3"));
        EXPECT_EQ(pending(), "");
        EXPECT_EQ(RawDb(path()).value("SELECT user_id FROM business_profile WHERE id = 'shop-c'"), "member-2");
    }
    db->clearAllData();
    EXPECT_EQ(owners(), "shop-a=none shop-b=none shop-c=none");
}

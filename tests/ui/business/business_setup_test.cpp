// The business set-up on the embedded cloud: a first business with a preset (its categories, the
// active business, the push, the home screen alone), the form's checks, GST billing off, the
// chips, the logo (a picture taken, a text file refused) and a save the store refuses.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "business_world.h"
#include "pointer_input.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/navigator.h"
#include "core/widgets/toggle_switch.h"
#include "features/business/screens/business_setup_screen.h"
#include "features/business/widgets/category_chips.h"
#include "features/business/widgets/picture_box.h"
#include "features/home/screens/home_screen.h"
#include "services/cloud_layout.h"

namespace {

// Each test gets a fresh BusinessWorld: the embedded cloud with no business yet. Every test signs
// up an owner before it opens a screen.
class BusinessSetupTest : public ::testing::Test {
protected:
    // Opens the set-up screen as a first business. The caller's arguments are merged over
    // isAddingBusiness, so a caller could pass its own value for that key and replace it.
    BusinessSetupScreen* openFirst(const QVariantMap& more = {})
    {
        QVariantMap arguments{{"isAddingBusiness", false}};
        arguments.insert(more);
        return w.open<BusinessSetupScreen>("BusinessSetupScreen", arguments);
    }
    // Lists the chips in the order shown, each as its text with a trailing "*" when it is checked.
    // A list such as {"General*", "Services*"} therefore checks both order and selection in one
    // comparison.
    QStringList chips()
    {
        QStringList shown;
        for (CategoryChip* chip : w.h.find<CategoryChips>("categoryChips")->chips())
            shown << chip->text() + (chip->isChecked() ? "*" : "");
        return shown;
    }

    BusinessWorld w;
};

} // namespace

// A first business that takes the "Other" preset is saved with its checked chips as categories.
// Only the home screen is left on the navigator, and the business is active in the provider, in
// the database and in the preferences. The profile and its categories reach the cloud later, so
// the test waits for them.
TEST_F(BusinessSetupTest, AFirstBusinessWithAPresetBecomesActiveWithItsCategoriesAndIsPushed)
{
    const QString uid = w.signUpOwner("Ravi", "ravi@shop.in");
    BusinessSetupScreen* s = openFirst();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->findChild<AppBar*>(), nullptr);
    EXPECT_EQ(s->findChild<AppBar*>()->title(), "Welcome to Quillora");
    // With isAddingBusiness false the screen offers no back button.
    EXPECT_FALSE(s->findChild<QToolButton*>("backButton")->isVisible()) << "a first business has no way back";
    EXPECT_EQ(w.h.find<QLabel>("setupHeading")->text(), "Let's set up your first business");
    // With no initialName argument, the name field starts empty.
    EXPECT_EQ(w.edit("businessNameField")->text(), "") << "the account has no display name";
    EXPECT_EQ(w.edit("emailField")->text(), "ravi@shop.in") << "the signed-in account's e-mail";

    w.fillSetup("Ravi Hardware");
    // The GSTIN is typed in lower case and the field shows it upper-cased.
    w.h.type("gstinField", "27aaacr4837r1zp");
    EXPECT_EQ(w.edit("gstinField")->text(), "27AAACR4837R1ZP");
    w.chooseIndustry("Other");
    // Choosing "Other" replaces the default chips with that preset's two, and both start checked.
    EXPECT_EQ(chips(), QStringList({"General*", "Services*"}));
    w.h.click("finishSetupButton");

    // Saving finishes asynchronously, so this polls until the home screen is on top.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.h.navigator().depth(), 1) << "the home screen alone";
    EXPECT_EQ(w.h.snack(), "Business Created Successfully!");
    const std::optional<BusinessProfile>& active = w.h.scope().businessProvider().activeBusiness();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->name, "Ravi Hardware");
    EXPECT_EQ(active->industry, "Other");
    EXPECT_EQ(active->gstin, "27AAACR4837R1ZP");
    // Maharashtra is the state that fillSetup chose.
    EXPECT_EQ(active->state, QString("Maharashtra"));
    EXPECT_EQ(active->userId, uid);
    EXPECT_FALSE(active->isTaxInclusive);
    EXPECT_EQ(w.activeId(), active->id);
    EXPECT_EQ(w.h.prefs.getString("active_business_id", ""), active->id);
    // categoryRows gives "name/icon_code" in insertion order, so this also checks the order of the
    // chips.
    EXPECT_EQ(w.categoryRows(active->id), QStringList({"General/57672", "Services/57672"}));
    EXPECT_EQ(w.h.find<QLabel>("homeTitle")->text(), "Ravi Hardware");

    // The profile document sits under the owner's businesses collection, keyed by the local
    // business id. The category document is keyed by the local row id of 'General', so the cloud
    // copies share the local ids.
    const QString profileDoc = cloud_layout::businessesCollection(uid) + "/" + active->id;
    EXPECT_TRUE(TestEnv::waitUntil([&] { return w.cloudDocument(profileDoc).exists; })) << "the push was started";
    EXPECT_TRUE(TestEnv::waitUntil([&] {
        return w.cloudDocument(cloud_layout::businessCollection(uid, active->id, "categories") + "/"
                   + w.h.db().database().scalar("SELECT id FROM categories WHERE name = 'General'").toString())
            .exists;
    }));
}

// Nothing is checked while typing. Each failing field shows its message only after the save click,
// nothing is stored, and the typed text stays. With GST billing off, the same form saves.
TEST_F(BusinessSetupTest, TheFormIsCheckedOnlyWhenSavingAndKeepsWhatWasTyped)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    openFirst({{"initialName", "Ravi Stores"}, {"initialEmail", "owner@ravi.in"}});
    EXPECT_EQ(w.edit("businessNameField")->text(), "Ravi Stores");
    EXPECT_EQ(w.edit("emailField")->text(), "owner@ravi.in");
    w.h.type("businessNameField", "");
    // This GSTIN fails only on its check character, so only a non-empty error is expected.
    w.h.type("gstinField", "27AAACR4837R1Z1");
    w.h.click("finishSetupButton");
    EXPECT_EQ(w.error("businessNameField"), "Required");
    EXPECT_EQ(w.error("addressField"), "Required");
    EXPECT_EQ(w.error("phoneField"), "Required");
    EXPECT_FALSE(w.error("gstinField").isEmpty()) << "a wrong check character";
    EXPECT_EQ(w.error("stateField"), "State is required for GST calculations");
    EXPECT_EQ(w.error("emailField"), "") << "the e-mail is optional";
    EXPECT_TRUE(w.h.db().getAllBusinessProfiles().isEmpty());
    // After a refused save the button stays enabled, so the click below can try again.
    EXPECT_TRUE(w.button("finishSetupButton")->isEnabled());
    EXPECT_EQ(w.edit("gstinField")->text(), "27AAACR4837R1Z1");

    // GST billing off hides and skips the GSTIN and the state, yet both are saved as they stand.
    w.chooseState("Goa");
    // Clicking the switch turns GST billing off; settle lets the form hide the GSTIN and state
    // fields.
    w.h.find<ToggleSwitch>("gstSwitch")->click();
    w.h.settle();
    EXPECT_FALSE(w.h.find<FormField>("gstinField")->isVisible());
    EXPECT_FALSE(w.h.find<FormField>("stateField")->isVisible());
    // A name of blanks passes the Required check and is stored as "", as the later comparison
    // shows.
    w.h.type("businessNameField", "   "); // blanks pass and are stored trimmed
    w.area("addressField")->setPlainText("Shop 2");
    // A five-digit phone is accepted as well, since the save below reaches the home screen.
    w.h.type("phoneField", "98220");
    w.h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    const BusinessProfile saved = *w.h.scope().businessProvider().activeBusiness();
    EXPECT_EQ(saved.name, "");
    EXPECT_FALSE(saved.isGstEnabled);
    EXPECT_EQ(saved.gstin, "27AAACR4837R1Z1");
    EXPECT_EQ(saved.state, QString("Goa"));
    // The e-mail stored is the initialEmail argument, which was never edited.
    EXPECT_EQ(saved.email, "owner@ravi.in");
}

// Opening with no industry shows the clothing preset's chips, all checked. Switching industries
// rebuilds the chips from the new preset. Unchecking every chip still saves the business, but with
// no categories.
TEST_F(BusinessSetupTest, ChipsFollowTheIndustryAndNoneSelectedMakesNoCategory)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    openFirst();
    EXPECT_EQ(chips(), QStringList({"Readymade*", "Kurta*", "Shirt*", "Pant*", "Undergarments*", "Saree*", "Suits*"}));
    w.h.click("categoryChip_Kurta");
    EXPECT_EQ(chips().at(1), "Kurta");
    // Switching away and back rebuilds the chips from the preset, so Kurta is checked again.
    w.chooseIndustry("Restaurant & Cafe");
    w.chooseIndustry("Clothing & Apparels");
    EXPECT_EQ(chips().at(1), "Kurta*") << "another industry drops the earlier changes";

    w.chooseIndustry("Electronics & Mobiles");
    const Industry electronics = *industryPreset("Electronics & Mobiles");
    // Clicking each of the preset's chips once unchecks all of them.
    for (const QString& name : electronics.categories) w.h.click("categoryChip_" + name);
    EXPECT_EQ(chips(), QStringList({"Mobiles", "Laptops", "Accessories", "Tablets", "Headphones", "Cameras"}));
    w.fillSetup("Volt Mobiles");
    w.h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.h.scope().businessProvider().activeBusiness()->industry, "Electronics & Mobiles");
    EXPECT_TRUE(w.categoryRows(*w.activeId()).isEmpty());
}

TEST_F(BusinessSetupTest, ALogoMustBeAPicture)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    openFirst();
    // picker.answer is what the fake picker returns on its next pick. This file is named .png, but
    // its content is text.
    w.picker.answer = w.textFile("logo.png");
    w.h.click("logoPicture");
    EXPECT_EQ(w.h.snack(), "This file is not an image. Please choose a PNG or JPEG picture.");
    EXPECT_FALSE(w.h.find<PictureBox>("logoPicture")->showsPicture());
    // The picker was asked for png among its extensions.
    EXPECT_TRUE(w.picker.lastExtensions.contains("png"));

    // A cancelled pick returns no path, and the click below must leave the box empty.
    w.picker.answer = std::nullopt; // cancelled: nothing changes
    w.h.click("logoPicture");
    const QString logo = w.pictureFile("logo-real.png");
    w.picker.answer = logo;
    w.h.click("logoPicture");
    EXPECT_TRUE(w.h.find<PictureBox>("logoPicture")->showsPicture());
    w.fillSetup("Ravi Stores");
    w.h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    // The business stores the path that was picked.
    EXPECT_EQ(w.h.scope().businessProvider().activeBusiness()->logoPath, logo) << "the path, the file not copied";
}

// A trigger aborts every insert into business_profile. The snack shows the database's message
// after "Error: ", and the form keeps its state. When only the categories fail, the profile
// already written stays.
TEST_F(BusinessSetupTest, ASaveTheStoreRefusesSaysWhyAndTheFormCanTryAgain)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    openFirst();
    w.fillSetup("Ravi Stores");
    // Creates trigger refuse_INSERT, which aborts each insert into business_profile with 'disk is
    // full'.
    w.refuseWrites("business_profile");
    w.h.click("finishSetupButton");
    EXPECT_EQ(w.h.snack(), "Error: disk is full");
    EXPECT_TRUE(w.button("finishSetupButton")->isEnabled()) << "no one is left on a disabled button";
    // In a button label "&&" shows a single ampersand, since one "&" marks a mnemonic.
    EXPECT_EQ(w.button("finishSetupButton")->text(), "Finish Setup && Dashboard") << "shown with one ampersand";
    EXPECT_FALSE(w.activeId());
    EXPECT_TRUE(qobject_cast<BusinessSetupScreen*>(w.h.top()));
    EXPECT_EQ(w.edit("businessNameField")->text(), "Ravi Stores");

    // The categories fail after the business was stored: the business stays, the form says why.
    w.h.db().database().execute("DROP TRIGGER refuse_INSERT");
    w.refuseWrites("categories");
    w.h.click("finishSetupButton");
    EXPECT_EQ(w.h.snack(), "Error: disk is full");
    EXPECT_TRUE(w.button("finishSetupButton")->isEnabled());
    // The profile written before the category failure was not removed.
    EXPECT_EQ(w.h.db().getAllBusinessProfiles().size(), 1);
    EXPECT_TRUE(qobject_cast<BusinessSetupScreen*>(w.h.top()));
}

// After the categories fail, a second click with nothing changed completes the business already
// stored. It does not insert another profile.
TEST_F(BusinessSetupTest, ATryAfterAFailedCategoryCompletesTheSameBusiness)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    openFirst();
    w.fillSetup("Ravi Stores");
    w.chooseIndustry("Other");
    w.refuseWrites("categories");
    w.h.click("finishSetupButton");
    EXPECT_EQ(w.h.snack(), "Error: disk is full");
    w.h.db().database().execute("DROP TRIGGER refuse_INSERT");
    w.h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    // The retry reuses the stored profile.
    EXPECT_EQ(w.h.db().getAllBusinessProfiles().size(), 1) << "not a second business";
    EXPECT_EQ(w.categoryRows(*w.activeId()), QStringList({"General/57672", "Services/57672"}));
}

// A category write that fails part-way: the retry writes only the categories still missing, so
// every chosen category is in the business once, in the order chosen.
TEST_F(BusinessSetupTest, ARetryAfterACategoryFailedPartWayWritesOnlyTheMissingOnes)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    openFirst();
    w.fillSetup("Ravi Stores");
    // Only the insert of 'Pant' aborts, so the three preset categories before it are written
    // first.
    w.h.db().database().execute("CREATE TRIGGER refuse_pant BEFORE INSERT ON categories WHEN NEW.name = 'Pant' "
                                "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    w.h.click("finishSetupButton");
    ASSERT_EQ(w.h.snack(), "Error: disk is full");
    // The three rows written before the failure stay in the table.
    ASSERT_EQ(w.categoryRows(*w.activeId()), QStringList({"Readymade/57693", "Kurta/57693", "Shirt/57693"}));

    w.h.db().database().execute("DROP TRIGGER refuse_pant");
    // The retry adds only the four missing categories after the three kept, giving seven rows,
    // each once, in chip order.
    w.h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.categoryRows(*w.activeId()),
              QStringList({"Readymade/57693", "Kurta/57693", "Shirt/57693", "Pant/57693", "Undergarments/57693",
                           "Saree/57693", "Suits/57693"}));
}

TEST_F(BusinessSetupTest, TheWheelOverTheStateListScrollsTheFormAndTheChosenStateIsSaved)
{
    w.signUpOwner("Ravi", "ravi@shop.in");
    // A phone-sized window makes the form taller than its scroll area, so the page can scroll.
    w.h.window().resize(ScreenHarness::kPhone);
    openFirst();
    w.fillSetup("Ravi Hardware");
    w.chooseState("Rajasthan");
    auto* state = w.h.find<FormField>("stateField")->findChild<QComboBox*>();
    QScrollArea* page = nullptr;
    // Walks up the parents from the state list to the nearest QScrollArea, which holds the form.
    for (QWidget* p = state; p && !page; p = p->parentWidget()) page = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(page, nullptr);
    // Starts from the top with focus on the name field, so neither list has focus when the wheel
    // turns over it.
    page->verticalScrollBar()->setValue(0);
    w.h.find<QLineEdit>("businessNameFieldInput")->setFocus(); // the owner last typed the name

    // The owner scrolls down the form with the pointer resting on the state list, then on the
    // industry list, and never clicks either.
    page->ensureWidgetVisible(state);
    // The position is read after the state list is brought into view, so any later rise comes from
    // the wheel.
    const int before = page->verticalScrollBar()->value();
    PointerInput::wheel(w.h, state);
    PointerInput::wheel(w.h, state);
    EXPECT_EQ(state->currentText(), "Rajasthan");
    EXPECT_FALSE(state->hasFocus()) << "a wheel turned over it is no click";
    EXPECT_GT(page->verticalScrollBar()->value(), before) << "the form scrolled instead";
    auto* industry = w.h.find<QComboBox>("industryBox");
    // The industry is remembered, to show the wheel did not change it.
    const QString chosenIndustry = industry->currentText();
    PointerInput::wheel(w.h, industry);
    EXPECT_EQ(industry->currentText(), chosenIndustry);

    w.h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    // The state saved is the one chosen last, not fillSetup's Maharashtra.
    EXPECT_EQ(w.h.scope().businessProvider().activeBusiness()->state, QString("Rajasthan"));
}

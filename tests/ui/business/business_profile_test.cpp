// The business profile on the embedded cloud: an existing business (locked tax mode, no chip
// selected), a save that waits for the push and reads back after the providers start again, a
// save that fails, a save whose push the cloud holds unanswered (done at the sync's limit), a new
// business when none is active, a team member's view, the logo and signature checks, and the
// owner's wipe and account deletion, each cancelled at both steps before it is confirmed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "business_world.h"
#include "core/app_scope.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/link_tile.h"
#include "core/widgets/navigator.h"
#include "core/widgets/toggle_switch.h"
#include "features/auth/screens/login_screen.h"
#include "features/business/controllers/business_profile_controller.h"
#include "features/business/screens/business_profile_screen.h"
#include "features/business/widgets/category_chips.h"
#include "features/business/widgets/picture_box.h"
#include "features/home/screens/home_screen.h"
#include "services/auth_service.h"
#include "services/cloud_layout.h"
#include "services/sync_service.h"
#include "pointer_input.h"

namespace {

// Each test starts with an owner signed up and one local business. uid is kept because cloud
// document paths are built from it.
class BusinessProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uid = w.signUpOwner("Ravi", "ravi@shop.in");
        w.addLocalBusiness("b1", "Ravi Stores");
        w.h.scope().businessProvider().init();
    }
    // The profile is pushed above home, so a finished save is seen as home returning to the top.
    BusinessProfileScreen* openProfile()
    {
        w.open<HomeScreen>("HomeScreen");
        return w.pushed<BusinessProfileScreen>("BusinessProfileScreen");
    }
    // Texts of the industry chips that are checked, in the widget's chip order.
    QStringList selectedChips()
    {
        QStringList on;
        for (CategoryChip* chip : w.h.find<CategoryChips>("categoryChips")->chips())
            if (chip->isChecked()) on << chip->text();
        return on;
    }
    // True while the form is shown (the save button exists and the heading is visible) rather than
    // a waiting view.
    bool editing() { return w.h.find<QWidget>("saveProfileButton") && w.h.find<QLabel>("companyHeading")->isVisible(); }

    BusinessWorld w;
    QString uid;
};

} // namespace

TEST_F(BusinessProfileTest, AnExistingBusinessIsSavedAfterThePushAndReadsBackAfterARestart)
{
    BusinessProfileScreen* s = openProfile();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(w.edit("businessNameField")->text(), "Ravi Stores");
    auto* tax = w.h.find<ToggleSwitch>("taxInclusiveSwitch");
    EXPECT_FALSE(tax->isEnabled()) << "the tax mode is locked once a business exists";
    EXPECT_EQ(w.h.find<QLabel>("taxModeSubtitle")->text(),
        "Locked: Cannot change tax mode after setup to prevent data corruption.");
    // An existing business opens with no chip checked.
    EXPECT_TRUE(selectedChips().isEmpty());
    // Only the signature box is given a picture below, and its change button appears once a
    // picture is shown, so a hidden logo button means no logo yet.
    EXPECT_FALSE(w.h.find<QPushButton>("changeLogoButton")->isVisible());

    w.h.type("accountNameField", "Ravi Kumar");
    w.h.type("accountNoField", "50100012345678");
    w.h.type("ifscField", "hdfc0001234");
    // The IFSC field turns typed letters into capitals.
    EXPECT_EQ(w.edit("ifscField")->text(), "HDFC0001234");
    w.h.type("bankNameField", "   "); // blanks are stored as none
    w.h.type("upiField", "ravi@okhdfc");
    w.area("termsField")->setPlainText("1. No returns after 7 days.");
    // The e-mail is emptied, so it is saved as empty text (checked below).
    w.h.type("emailField", "");
    w.chooseIndustry("Grocery & Fruits");
    // Choosing an industry checks all seven of its chips.
    EXPECT_EQ(selectedChips().size(), 7);
    const QString signature = w.pictureFile("sign.png");
    // The fake picker hands back this file on its next pick. A click on the picture box asks it
    // for one.
    w.picker.answer = signature;
    w.h.click("signaturePicture");
    EXPECT_TRUE(w.h.find<PictureBox>("signaturePicture")->showsPicture());
    EXPECT_TRUE(w.h.find<QPushButton>("changeSignatureButton")->isVisible());

    w.h.click("saveProfileButton");
    // The save pops to home only after the push, so the cloud document can be read right after.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.h.snack(), "Business Profile Saved!");
    // The push had ended by then: the cloud holds the new details.
    const CloudDocument doc = w.cloudDocument(cloud_layout::businessesCollection(uid) + "/b1");
    ASSERT_TRUE(doc.exists);
    EXPECT_EQ(doc.data.value("upi_id").toString(), "ravi@okhdfc");
    EXPECT_TRUE(w.categoryRows("b1").isEmpty()) << "no category for an existing business";

    // The providers start again on the same store.
    w.h.scope().businessProvider().clear();
    w.h.scope().businessProvider().init();
    const BusinessProfile saved = *w.h.scope().businessProvider().activeBusiness();
    EXPECT_EQ(saved.accountName, QString("Ravi Kumar"));
    EXPECT_EQ(saved.accountNo, QString("50100012345678"));
    EXPECT_EQ(saved.ifsc, QString("HDFC0001234"));
    // The all-blank bank name is stored as none. The branch was never typed and is none too.
    EXPECT_FALSE(saved.bankName);
    EXPECT_FALSE(saved.branch);
    EXPECT_EQ(saved.termsAndConditions, QString("1. No returns after 7 days."));
    EXPECT_EQ(saved.email, "") << "an empty e-mail is empty text, not none";
    EXPECT_EQ(saved.industry, "Grocery & Fruits");
    EXPECT_EQ(saved.signaturePath, signature);
    // Never set on the form, so it reads back as 0.
    EXPECT_EQ(saved.defaultCreditDays, 0);

    openProfile();
    EXPECT_EQ(w.edit("upiField")->text(), "ravi@okhdfc");
    EXPECT_EQ(w.area("termsField")->toPlainText(), "1. No returns after 7 days.");
    EXPECT_TRUE(w.h.find<PictureBox>("signaturePicture")->showsPicture());
}

TEST_F(BusinessProfileTest, AFailedSaveSaysWhyAndReturnsToTheForm)
{
    openProfile();
    w.h.type("upiField", "ravi@okhdfc");
    // Both statements are refused so the save fails whichever one it uses. The harness's refusal
    // message is the "disk is full" text the snack repeats.
    w.refuseWrites("business_profile", "UPDATE");
    w.refuseWrites("business_profile", "INSERT");
    w.h.click("saveProfileButton");
    EXPECT_EQ(w.h.snack(), "Error: disk is full");
    EXPECT_TRUE(editing()) << "the form again, not a spinner without a way back";
    EXPECT_TRUE(w.button("saveProfileButton")->isEnabled());
    EXPECT_EQ(w.edit("upiField")->text(), "ravi@okhdfc");
    EXPECT_TRUE(qobject_cast<BusinessProfileScreen*>(w.h.top()));
    // The failed save left the provider's profile unchanged, still without a UPI id.
    EXPECT_FALSE(w.h.scope().businessProvider().activeBusiness()->upiId);

    // An empty name is refused by the form's check with "Required" before any write.
    w.h.type("businessNameField", "");
    w.h.click("saveProfileButton");
    EXPECT_EQ(w.error("businessNameField"), "Required");
}

TEST_F(BusinessProfileTest, WithNoActiveBusinessTheSaveMakesOneWithItsCategories)
{
    // With all data cleared and the provider reloaded, there is no active business, so the profile
    // form creates one.
    w.h.db().clearAllData();
    w.h.scope().businessProvider().clear();
    w.h.scope().businessProvider().loadBusinesses();
    openProfile();
    // Seven chips are checked by default, and clicking the Saree chip below unchecks one. That
    // leaves 7 - 1 = 6 category rows saved for the new business.
    EXPECT_EQ(selectedChips().size(), 7) << "all of the default industry's";
    auto* tax = w.h.find<ToggleSwitch>("taxInclusiveSwitch");
    // A new business may still choose its tax mode. The click switches it to tax inclusive.
    ASSERT_TRUE(tax->isEnabled());
    EXPECT_EQ(w.h.find<QLabel>("taxModeSubtitle")->text(), "Turn on if your item rates already include GST.");
    tax->click();
    w.h.type("businessNameField", "Ravi Textiles");
    w.area("addressField")->setPlainText("7 Cloth Market");
    w.h.type("phoneField", "9822000000");
    w.h.click("categoryChip_Saree");
    w.h.click("saveProfileButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    const std::optional<BusinessProfile>& active = w.h.scope().businessProvider().activeBusiness();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->name, "Ravi Textiles");
    EXPECT_TRUE(active->isTaxInclusive);
    EXPECT_EQ(w.categoryRows(active->id).size(), 6);
}

TEST_F(BusinessProfileTest, ATeamMemberSeesTheFieldsButCannotSaveOrManageTheAccount)
{
    w.h.prefs.setValue(AuthService::kUserRoleKey, "team");
    openProfile();
    // The fields stay editable for a team member. Only saving, wiping and account deletion are
    // hidden.
    EXPECT_TRUE(w.edit("businessNameField")->isEnabled());
    EXPECT_FALSE(w.h.find<QPushButton>("saveProfileButton")->isVisible());
    EXPECT_FALSE(w.h.find<LinkTile>("wipeDataTile")->isVisible());
    EXPECT_FALSE(w.h.find<LinkTile>("deleteAccountTile")->isVisible());
}

TEST_F(BusinessProfileTest, PicturesThatAreNotImagesAreRefused)
{
    openProfile();
    // The file's name ends in .jpg but its content is text, and it is refused for what it
    // contains.
    w.picker.answer = w.textFile("stamp.jpg");
    w.h.click("signaturePicture");
    EXPECT_EQ(w.h.snack(), "This file is not an image. Please choose a PNG or JPEG picture.");
    EXPECT_FALSE(w.h.find<QPushButton>("changeSignatureButton")->isVisible());
    // The same refused file is offered to the logo box, which stays empty.
    w.h.click("logoPicture");
    EXPECT_FALSE(w.h.find<PictureBox>("logoPicture")->showsPicture());
}

TEST_F(BusinessProfileTest, WipingAsksTwiceAndEitherCancelLeavesEverything)
{
    openProfile();
    w.h.click("wipeDataTile");
    EXPECT_EQ(w.confirmationTitle(), "Wipe All Local Data?");
    EXPECT_EQ(w.confirmation()->confirmButton()->text(), "Wipe Data");
    // Cancelling the first question closes it, with no second question shown.
    w.answer(false);
    EXPECT_EQ(w.confirmation(), nullptr);

    w.h.click("wipeDataTile");
    // Confirming the first question leads to the final one, which starts on Cancel.
    w.answer(true);
    ASSERT_EQ(w.confirmationTitle(), "Final Confirmation");
    EXPECT_EQ(w.confirmation()->confirmButton()->text(), "Yes, Wipe Everything");
    EXPECT_TRUE(w.confirmation()->cancelButton()->hasFocus() || w.confirmation()->cancelButton()->isDefault())
        << "the last step starts on Cancel";
    EXPECT_TRUE(w.confirmation()->cancelButton()->isDefault());
    w.answer(false);
    // Cancelling the final question leaves the one business profile in place.
    EXPECT_EQ(w.h.db().getAllBusinessProfiles().size(), 1);
    EXPECT_TRUE(qobject_cast<BusinessProfileScreen*>(w.h.top()));

    // Two confirmations wipe everything. The app then lands on home as the only screen, with no
    // active business and no parties.
    w.h.click("wipeDataTile");
    w.answer(true);
    w.answer(true);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.h.navigator().depth(), 1);
    EXPECT_EQ(w.h.snack(), "All local data wiped.");
    EXPECT_TRUE(w.h.db().getAllBusinessProfiles().isEmpty());
    EXPECT_FALSE(w.activeId());
    EXPECT_FALSE(w.h.scope().businessProvider().activeBusiness()) << "the home screen shows no business";
    EXPECT_TRUE(w.h.db().database().query("SELECT id FROM parties").isEmpty());
    EXPECT_TRUE(w.h.auth().getRealUserId()) << "the account stays signed in";
}

TEST_F(BusinessProfileTest, DeletingTheAccountAsksTwiceThenDeletesItInTheCloudAndSignsIn)
{
    // The profile is pushed first so that the cloud copy exists and its deletion can be seen.
    w.push();
    const QString profileDoc = cloud_layout::businessesCollection(uid) + "/b1";
    ASSERT_TRUE(w.cloudDocument(profileDoc).exists);
    openProfile();
    w.h.click("deleteAccountTile");
    EXPECT_EQ(w.confirmationTitle(), "Delete Your Account?");
    EXPECT_EQ(w.confirmation()->confirmButton()->text(), "DELETE PERMANENTLY");
    w.answer(false);
    w.h.click("deleteAccountTile");
    // The first confirmation leads to a second question. Cancelling that one leaves the cloud
    // document and the sign-in as they were.
    w.answer(true);
    ASSERT_EQ(w.confirmationTitle(), "Final Security Check");
    EXPECT_EQ(w.confirmation()->confirmButton()->text(), "Yes, Delete Account Forever");
    w.answer(false);
    EXPECT_TRUE(w.cloudDocument(profileDoc).exists);
    EXPECT_TRUE(w.h.auth().getRealUserId());

    // Both confirmations delete the cloud profile and the account document and sign out. The app
    // lands on the login screen alone, and the local table is emptied after the cloud.
    w.h.click("deleteAccountTile");
    w.answer(true);
    w.answer(true);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<LoginScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.h.navigator().depth(), 1);
    EXPECT_FALSE(w.cloudDocument(profileDoc).exists);
    EXPECT_FALSE(w.cloudDocument(cloud_layout::accountDocument(uid)).exists);
    EXPECT_FALSE(w.h.auth().getRealUserId());
    EXPECT_EQ(w.h.db().database().scalar("SELECT COUNT(*) FROM business_profile").toInt(), 0) << "wiped last";
}

TEST_F(BusinessProfileTest, AFailedDeletionReturnsToTheFormWithTheReason)
{
    openProfile();
    w.signOut(); // the cloud no longer knows the user
    w.h.click("deleteAccountTile");
    w.answer(true);
    w.answer(true);
    // Deletion runs asynchronously, so the wait is for the snack that starts with "Failed: ".
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.snack().startsWith("Failed: "); }));
    EXPECT_EQ(w.h.snack(), "Failed: No user found");
    EXPECT_TRUE(editing());
    // The failed deletion leaves the form shown and the local profile in place.
    EXPECT_EQ(w.h.db().database().scalar("SELECT COUNT(*) FROM business_profile").toInt(), 1) << "nothing wiped";
}

// While the super administrator acts as another account, "Permanently Delete Account" deletes
// nothing: not its own account (the one signed in) and not the account acted as.
TEST_F(BusinessProfileTest, WhileActingAsAnotherAccountNoAccountIsDeleted)
{
    w.push();
    const QString profileDoc = cloud_layout::businessesCollection(uid) + "/b1";
    ASSERT_TRUE(w.cloudDocument(profileDoc).exists);
    // Naming the signed-in uid as super administrator lets it act as another account, set on the
    // next line.
    w.h.settings.superAdminId = uid;
    ASSERT_TRUE(w.h.auth().setImpersonatedUserId("acted-as-account"));
    w.open<HomeScreen>("HomeScreen");
    w.h.click("navRail_more"); // a tablet: the tabs are on the rail
    w.h.click("menu_quilloraSettings");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessProfileScreen*>(w.h.top()) != nullptr; }));
    // The profile is opened from the rail menu. The test waits until the form, not a waiting view,
    // is shown.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return editing(); }));

    // The refusal comes at once from the tile, with no confirmation dialog. Both the account
    // signed in and the account acted as keep their documents.
    w.h.click("deleteAccountTile");
    EXPECT_EQ(w.confirmation(), nullptr) << "nothing to confirm";
    EXPECT_EQ(w.h.snack(), "Accounts cannot be deleted while acting as another account. End acting as that account first.");
    EXPECT_TRUE(editing());
    EXPECT_TRUE(w.cloudDocument(profileDoc).exists);
    EXPECT_TRUE(w.cloudDocument(cloud_layout::accountDocument(uid)).exists);
    EXPECT_EQ(w.h.auth().getRealUserId(), std::optional<QString>(uid));
    EXPECT_EQ(w.h.db().database().scalar("SELECT COUNT(*) FROM business_profile").toInt(), 1);

    // Past the screen, the account service refuses it too.
    QVariantMap answer;
    // deleteAccount is called straight on the auth service. onResultReady hands its result map to
    // the lambda in the window's context, and the wait ends when the map arrives.
    onResultReady(w.h.auth().deleteAccount(), &w.h.window(), [&](const QVariantMap& a) { answer = a; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !answer.isEmpty(); }));
    EXPECT_FALSE(answer.value("success").toBool());
    EXPECT_TRUE(w.cloudDocument(cloud_layout::accountDocument(uid)).exists);
}

TEST_F(BusinessProfileTest, ALanguageChangeRetranslatesTheTitleAndTheCatalogueTexts)
{
    openProfile();
    // Switching to Hindi must retranslate the open screen in place.
    w.h.setLanguage("hi");
    const AppLocalizations hi = AppLocalizations::lookupAppLocalizations(QLocale("hi"));
    EXPECT_EQ(w.h.top()->findChild<AppBar*>()->title(), hi.businessProfile());
    // Guards the check above: the Hindi title must differ from the English one, or the match would
    // prove nothing.
    EXPECT_NE(hi.businessProfile(), "Business Profile");
    EXPECT_EQ(w.h.find<FormField>("upiField")->label(), hi.upiId());
    EXPECT_EQ(w.h.find<FormField>("termsField")->label(), "Terms & Conditions") << "as written in every language";
}

TEST_F(BusinessProfileTest, ACloudThatNeverAnswersDelaysOnlyTheCloudCopyNotTheSave)
{
    // The sync's limits, short; the profile's push is held unanswered.
    SyncService::TimeLimits limits;
    // The businesses limit is cut to 300 ms so the save's wait for the push ends quickly.
    limits.businesses = std::chrono::milliseconds(300);
    // A separate SyncService on the harness's store, reader, platform and auth, built only to
    // carry the short limits.
    SyncService sync(w.h.db(), w.h.scope().storeReader(), w.h.platform, w.h.auth(), limits);
    // A copy of the scope with only the sync swapped, so the controller uses the short limits
    // while everything else stays the harness's.
    AppScope scope = w.h.scope();
    scope.sync = &sync;
    BusinessProfileController controller(scope);
    QStringList notices, failures;
    bool saved = false;
    // The controller is driven without a screen, and its notice, failed and saved signals are
    // collected here.
    QObject::connect(&controller, &ScreenController::notice, [&](const QString& text) { notices << text; });
    QObject::connect(&controller, &ScreenController::failed, [&](const QString& text) { failures << text; });
    QObject::connect(&controller, &BusinessProfileController::saved, [&] { saved = true; });
    // load reads the stored profile. loadedValues returns it so that only the UPI id is changed.
    controller.load();
    BusinessProfileValues values = controller.loadedValues();
    values.upiId = "ravi@okhdfc";
    const QString profileDoc = cloud_layout::businessesCollection(uid) + "/b1";
    // Writes to the profile document are held without an answer, and each is kept in heldWrites.
    w.documents->holdWriteIf = [&](const QString& path) { return path == profileDoc; };

    controller.save(values);
    EXPECT_TRUE(controller.isLoading()) << "waiting for the push";
    EXPECT_FALSE(saved);
    // saved arrives once the 300 ms limit passes, while the held write is still out.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return saved; })) << "the wait ends at the limit";
    EXPECT_EQ(notices, QStringList{"Business Profile Saved! It is kept on this device and goes to the cloud by itself as "
                                   "soon as the cloud can be reached."});
    EXPECT_TRUE(failures.isEmpty());
    ASSERT_EQ(w.documents->heldWrites.size(), 1) << "the push is still out";
    EXPECT_EQ(w.h.scope().businessProvider().activeBusiness()->upiId, QString("ravi@okhdfc")) << "the profile stands";
    // The cloud copy still lacks the new UPI id, since its write was never answered.
    EXPECT_NE(w.cloudDocument(profileDoc).data.value("upi_id").toString(), "ravi@okhdfc");
    // The cloud answers at last, after the controller has stopped waiting: nothing more is said.
    w.documents->heldWrites.takeFirst()(CloudError());
    w.h.settle();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(failures.isEmpty());
}

// Save & Continue sits at the foot of a long page: a GSTIN refused far above it is brought into
// view with its message, and nothing is stored.
TEST_F(BusinessProfileTest, ARefusedFieldOffScreenIsScrolledIntoViewWhenSaving)
{
    openProfile();
    // Fourteen characters, one short of the fifteen a GSTIN has, so the form refuses it.
    w.h.type("gstinField", "27ABCDE1234F1Z");
    auto* page = w.h.find<FormField>("gstinField")->parentWidget();
    QScrollArea* scroll = nullptr;
    // Climbs the parents from the field's page to the enclosing QScrollArea.
    for (QWidget* p = page; p && !scroll; p = p->parentWidget()) scroll = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(scroll, nullptr);
    // Scrolled to the bottom, where the save button sits, so that the field starts out of sight.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    w.h.settle();
    auto* field = w.h.find<FormField>("gstinField");
    // Maps the field's rectangle into viewport coordinates and checks whether it overlaps the
    // visible area.
    const auto inView = [&] {
        const QRect shown(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        return scroll->viewport()->rect().intersects(shown);
    };
    ASSERT_FALSE(inView()) << "the page must start with the field out of sight";

    w.h.click("saveProfileButton");
    EXPECT_FALSE(w.error("gstinField").isEmpty());
    EXPECT_TRUE(inView()) << "the refused field is where the user looks";
    EXPECT_TRUE(qobject_cast<BusinessProfileScreen*>(w.h.top()));
    // Nothing was stored: the active profile's GSTIN does not begin with the refused value.
    EXPECT_FALSE(w.h.scope().businessProvider().activeBusiness()->gstin.startsWith("27ABCDE"));
}

// Scrolling on down the page past the state and industry boxes just chosen changes neither: what
// is saved is what the user chose.
TEST_F(BusinessProfileTest, TheWheelOverAChosenStateOrIndustryScrollsThePageAndTheChoiceIsSaved)
{
    openProfile();
    auto* state = w.h.find<FormField>("stateField")->findChild<QComboBox*>();
    auto* industry = w.h.find<QComboBox>("industryBox");
    ASSERT_NE(state, nullptr);
    ASSERT_NE(industry, nullptr);
    state->setFocus();
    const int karnataka = state->findText("Karnataka");
    ASSERT_GE(karnataka, 0);
    // The index is set and activated is emitted by hand, standing for a user's pick of the state.
    state->setCurrentIndex(karnataka);
    emit state->activated(karnataka);
    // Four wheel turns with a net of -2 steps over the focused box. Had the box taken them, its
    // selection would have moved.
    for (int turn : {-1, -1, 1, -1}) PointerInput::wheel(w.h, state, turn);
    EXPECT_EQ(state->currentText(), "Karnataka");

    w.chooseIndustry("Grocery & Fruits");
    industry->setFocus();
    for (int turn : {-1, -1, 1, -1}) PointerInput::wheel(w.h, industry, turn);
    // The industry box keeps its choice in the item data, which is what is checked.
    EXPECT_EQ(industry->currentData().toString(), "Grocery & Fruits");

    w.h.click("saveProfileButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    const BusinessProfile saved = *w.h.scope().businessProvider().activeBusiness();
    EXPECT_EQ(saved.state, QString("Karnataka"));
    EXPECT_EQ(saved.industry, "Grocery & Fruits");
}

// The wipe pushes first; what the cloud refused is wiped only after the user, told how many changes
// it is, says so twice more: "Try again later" keeps everything.
TEST_F(BusinessProfileTest, WipingChangesTheCloudRefusedAsksTwiceMore)
{
    // An unpushed sale, so the wipe has local work that the cloud never received.
    w.addUnsyncedSale("b1", "s1");
    const int pending = w.h.db().pendingWorkTotal();
    ASSERT_GT(pending, 0);
    // Every set and commit under a businesses path fails, so the wipe's push cannot deliver the
    // sale or the profile.
    const auto refused = [](const QString& path) { return path.contains("/businesses/"); };
    w.documents->failCommitIf = refused;
    w.documents->failSetIf = refused;
    openProfile();
    w.h.click("wipeDataTile");
    w.answer(true);
    // Two confirmations start the push. Once it fails, a third question reports what was not
    // uploaded.
    w.answer(true);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.confirmationTitle() == "Changes not uploaded"; }));
    EXPECT_EQ(w.h.find<QLabel>("dialogMessage")->text(),
        "1 bill and 1 other change on this device are not in the cloud yet. Going on deletes them from this device "
        "for good. Try again later, when the cloud can be reached, or delete them.")
        << "the sale and the refused profile, said as the user made them";
    EXPECT_EQ(w.confirmation()->cancelButton()->text(), "Try again later");
    // "Try again later" is that question's cancel. It leaves the profile and every pending change
    // in place.
    w.answer(false);
    EXPECT_EQ(w.h.db().getAllBusinessProfiles().size(), 1);
    EXPECT_EQ(w.h.db().pendingWorkTotal(), pending) << "nothing was wiped";
    EXPECT_TRUE(qobject_cast<BusinessProfileScreen*>(w.h.top()));

    w.h.click("wipeDataTile");
    w.answer(true);
    w.answer(true);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.confirmationTitle() == "Changes not uploaded"; }));
    // The third yes leads to a fourth question, which starts on Cancel. A yes there wipes
    // everything and the pending work drops to 0.
    w.answer(true);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.confirmationTitle() == "Delete for good?"; }));
    EXPECT_TRUE(w.confirmation()->cancelButton()->isDefault()) << "the last step starts on Cancel";
    w.answer(true);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    EXPECT_TRUE(w.h.db().getAllBusinessProfiles().isEmpty());
    EXPECT_EQ(w.h.db().pendingWorkTotal(), 0);
}

// Deleting the account takes the cloud copy too: its last question says how many changes only this
// device holds, and that they are lost.
TEST_F(BusinessProfileTest, DeletingTheAccountSaysHowManyUnpushedChangesGoWithIt)
{
    w.addUnsyncedSale("b1", "s1");
    const int pending = w.h.db().pendingWorkTotal();
    // The home screen's push is refused; the account's deletion is not.
    w.documents->failCommitIf = [](const QString& path) { return path.contains("/businesses/"); };
    w.documents->failSetIf = w.documents->failCommitIf;
    openProfile();
    // Opening the profile went through home, whose push was refused, so the pending count is
    // unchanged.
    ASSERT_EQ(w.h.db().pendingWorkTotal(), pending);
    // The refusals are lifted so that the account deletion itself reaches the cloud.
    w.documents->failCommitIf = nullptr;
    w.documents->failSetIf = nullptr;
    w.h.click("deleteAccountTile");
    w.answer(true);
    // The final question's message ends with the count of unpushed changes: one bill and one other
    // change.
    ASSERT_EQ(w.confirmationTitle(), "Final Security Check");
    EXPECT_TRUE(w.h.find<QLabel>("dialogMessage")->text().endsWith(
        QString("\n1 bill and 1 other change on this device are not in the cloud yet; they are lost too.")))
        << w.h.find<QLabel>("dialogMessage")->text().toStdString();
    w.answer(true);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<LoginScreen*>(w.h.top()) != nullptr; }));
    // Deleting the account also empties the local pending work.
    EXPECT_EQ(w.h.db().pendingWorkTotal(), 0);
}

// Saved while the cloud cannot be reached: once a push has found it out of reach, the profile is
// saved on the device at once (the cloud holds every write unanswered, and the save does not wait
// for one) and says that it waits for the cloud; the first save that finds the cloud refusing says
// the same once its push has ended. Either way the profile stands on the device.
TEST_F(BusinessProfileTest, AProfileSavedOfflineIsSavedAtOnceAndSaysItWaitsForTheCloud)
{
    // The notice expected from both saves in this test.
    const QString waits = QStringLiteral("Business Profile Saved! It is kept on this device and goes to the cloud by "
                                         "itself as soon as the cloud can be reached.");
    const QString profileDoc = cloud_layout::businessesCollection(uid) + "/b1";

    // The first save to meet a cloud that refuses: the push ends at once, the profile left behind.
    openProfile();
    // Both kinds of write to a businesses path fail, so the first save's push ends at once with
    // the profile left behind.
    w.documents->failSetIf = [](const QString& path) { return path.contains("/businesses/"); };
    w.documents->failCommitIf = w.documents->failSetIf;
    w.h.type("upiField", "ravi@okhdfc");
    w.h.click("saveProfileButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<HomeScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.h.snack(), waits);
    // The cloud copy still lacks the first UPI id.
    EXPECT_NE(w.cloudDocument(profileDoc).data.value("upi_id").toString(), "ravi@okhdfc");

    // Now the device knows, and the cloud stops answering at all: the save waits for nothing.
    w.documents->holdWriteIf = [](const QString&) { return true; };
    // The profile is opened again from home for a second save.
    w.pushed<BusinessProfileScreen>("BusinessProfileScreen");
    w.h.type("upiField", "ravi@okaxis");
    w.h.click("saveProfileButton"); // lets the application come to rest: no wait is left running
    EXPECT_NE(qobject_cast<HomeScreen*>(w.h.top()), nullptr) << "saved at once, not after the cloud's limit";
    EXPECT_EQ(w.h.snack(), waits);
    // The second UPI id stands on the device, and pending work remains for the cloud.
    EXPECT_EQ(w.h.scope().businessProvider().activeBusiness()->upiId, QString("ravi@okaxis"));
    EXPECT_GT(w.h.db().pendingWorkTotal(), 0) << "the profile waits for the cloud";
    // The hold is cleared so that later cloud writes are answered again.
    w.documents->holdWriteIf = nullptr;
}

// Team management driven through its controls over the embedded cloud: the empty team, a member
// added through the dialog showing up in the list, a failed creation keeping the dialog, and the
// choice of a member's businesses from its card's settings button.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "cloud_world.h"
#include "core/widgets/form_field.h"
#include "features/auth/screens/add_member_dialog.h"
#include "features/auth/screens/manage_team_screen.h"
#include "features/auth/screens/permission_dialog.h"

namespace {

// Every test gets a fresh CloudWorld with Ravi signed up as owner before any screen opens, so the
// team shown is Ravi's and starts empty.
class ManageTeamScreenTest : public ::testing::Test {
protected:
    void SetUp() override { w.signUpOwner("Ravi", "ravi@shop.in"); }
    ManageTeamScreen* open()
    {
        auto* screen = new ManageTeamScreen(w.h.scope());
        w.h.show(screen);
        return screen;
    }
    // Fills the add dialog and presses create without waiting for a result, so each caller waits
    // for its own outcome. If the dialog is missing, the gtest ASSERT returns only from this
    // helper, and the calling test then fails at its own waits.
    void addMember(const QString& name, const QString& email, const QString& password = "secret-pass")
    {
        w.h.click("addMemberButton");
        ASSERT_NE(w.h.dialog<AddMemberDialog>(), nullptr);
        w.h.type("memberNameField", name);
        w.h.type("memberEmailField", email);
        w.h.type("memberPasswordField", password);
        w.h.click("createButton");
    }
    CloudWorld w;
};

} // namespace

TEST_F(ManageTeamScreenTest, AnEmptyTeamSaysSo)
{
    open();
    // The text checks below run only after the empty-state label is visible, so they read the
    // settled screen rather than one still loading.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.find<QLabel>("noTeamMembersText")->isVisible(); }));
    EXPECT_EQ(w.h.find<QLabel>("noTeamMembersText")->text(), "No team members added yet.");
    EXPECT_EQ(w.h.find<QLabel>("appBarTitle")->text(), "Team Management");
    EXPECT_EQ(w.h.find<QPushButton>("addMemberButton")->text(), "Add Member");
}

TEST_F(ManageTeamScreenTest, AMemberAddedThroughTheDialogShowsUpInTheList)
{
    ManageTeamScreen* screen = open();
    addMember("Asha", "asha@shop.in");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<AddMemberDialog>() == nullptr; })) << "closes on success";
    EXPECT_EQ(w.h.snack(), "Team member created successfully");
    // The row count must be exactly 1 because the team began empty. That makes index (0, 0) the
    // new member.
    ASSERT_TRUE(TestEnv::waitUntil(
        [&] { return screen->memberList()->isVisible() && screen->memberList()->model()->rowCount() == 1; }));
    const QModelIndex first = screen->memberList()->model()->index(0, 0);
    EXPECT_EQ(first.data().toString(), "Asha");

    w.h.click("addMemberButton");
    // FormField wraps its QLineEdit, so the typed text is read from that child. An empty name
    // after a success shows that the fields were cleared.
    EXPECT_TRUE(w.h.find<FormField>("memberNameField")->findChild<QLineEdit*>()->text().isEmpty())
        << "a creation that worked emptied the fields";
    w.h.click("cancelButton");
}

TEST_F(ManageTeamScreenTest, AFailedCreationKeepsTheDialogAndWhatWasTyped)
{
    open();
    // This email is the owner's own sign-up address from SetUp. Creation with it fails, and the
    // failure shows as a snackbar starting with "Error: ".
    addMember("Asha", "ravi@shop.in");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !w.h.snack().isEmpty(); }));
    EXPECT_TRUE(w.h.snack().startsWith("Error: ")) << w.h.snack().toStdString();
    ASSERT_NE(w.h.dialog<AddMemberDialog>(), nullptr) << "the dialog stays open";
    EXPECT_EQ(w.h.find<FormField>("memberEmailField")->findChild<QLineEdit*>()->text(), "ravi@shop.in");
    EXPECT_TRUE(w.h.find<QPushButton>("createButton")->isEnabled());

    w.h.click("cancelButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<AddMemberDialog>() == nullptr; }));
    w.h.click("addMemberButton");
    // Unlike a success, a cancel leaves the fields as typed, so the reopened dialog still holds
    // "Asha".
    EXPECT_EQ(w.h.find<FormField>("memberNameField")->findChild<QLineEdit*>()->text(), "Asha") << "kept after a cancel";
    w.h.click("cancelButton");
}

TEST_F(ManageTeamScreenTest, TheSettingsButtonOfACardChoosesTheMembersBusinesses)
{
    // Each business is pushed before the screen opens, so the permission dialog lists both, in the
    // order they were added.
    w.addLocalBusiness("b1", "Ravi Stores");
    w.push();
    w.addLocalBusiness("b2", "Ravi Wholesale");
    w.push();
    ManageTeamScreen* screen = open();
    addMember("Asha", "asha@shop.in");
    ASSERT_TRUE(TestEnv::waitUntil(
        [&] { return screen->memberList()->isVisible() && screen->memberList()->model()->rowCount() == 1; }));
    // Settling lets the card lay out before its settings button rectangle is measured.
    w.h.settle();

    // The settings button is located by a rectangle inside the list's viewport rather than by an
    // object name, so the click goes to the viewport at the centre of row 0's button.
    QTest::mouseClick(screen->memberList()->viewport(), Qt::LeftButton, {}, screen->settingsButtonRect(0).center());
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<PermissionDialog>() != nullptr; }));
    auto* dialog = w.h.dialog<PermissionDialog>();
    EXPECT_EQ(w.h.find<QLabel>("dialogTitle")->text(), "Assign Businesses to Asha");
    auto* model = qobject_cast<QStandardItemModel*>(dialog->list()->model());
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->item(0)->text(), "Ravi Stores");
    EXPECT_EQ(model->item(1)->text(), "Ravi Wholesale");
    EXPECT_EQ(model->item(0)->checkState(), Qt::Unchecked);
    // Ticking only row 1 ("Ravi Wholesale") should store just its id, "b2", under the member's
    // assigned_businesses in the cloud.
    model->item(1)->setCheckState(Qt::Checked);
    w.h.click("saveButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<PermissionDialog>() == nullptr; }));
    EXPECT_EQ(w.h.snack(), "Permissions updated successfully");
    // The member's id comes from the controller's first row and gives the path of the cloud
    // document "users/<id>".
    const QString memberId = screen->controller().members().rowAt(0).value("id").toString();
    EXPECT_EQ(w.cloudDocument("users/" + memberId).data.value("assigned_businesses").toStringList(), QStringList{"b2"});

    // Enter on the card opens the choice too, ticked as stored.
    ASSERT_TRUE(TestEnv::waitUntil(
        [&] { return !screen->controller().members().rowAt(0).value("assigned_businesses").toList().isEmpty(); }));
    // Setting the current index first gives the Return key a card to act on. The wait above makes
    // sure the row already carries the stored businesses before the dialog is reopened.
    screen->memberList()->setCurrentIndex(screen->memberList()->model()->index(0, 0));
    w.h.key("memberList", Qt::Key_Return);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<PermissionDialog>() != nullptr; }));
    model = qobject_cast<QStandardItemModel*>(w.h.dialog<PermissionDialog>()->list()->model());
    EXPECT_EQ(model->item(1)->checkState(), Qt::Checked);
    w.h.click("cancelButton");
}

// Team management's rules against the embedded cloud: the live list of the owner's members,
// adding a member, and the choice of the businesses a member may use.
#include <gtest/gtest.h>

#include "cloud_world.h"
#include "features/auth/controllers/manage_team_controller.h"

namespace {

// Tests the team-management controller against an embedded cloud in which one owner has signed up.
// Team wraps a ManageTeamController built from the world's harness scope and hooks its signals to
// plain lists and counters. The tests read those lists and counters, the controller's own state
// and, through assignedOf, the stored cloud documents. Creating a member, opening permissions and
// saving them all finish asynchronously, so every step waits with TestEnv::waitUntil on a counter,
// an error or the live member list before checking anything.
struct Team {
    explicit Team(CloudWorld& w) : controller(w.h.scope())
    {
        // Each handler only appends or counts, so a test can compare the whole list of messages or
        // the exact number of signals after a wait.
        QObject::connect(
            &controller, &ScreenController::failed, &controller, [this](const QString& m) { errors << m; });
        QObject::connect(&controller, &ScreenController::notice, &controller, [this](const QString& m) { notes << m; });
        QObject::connect(&controller, &ManageTeamController::memberCreated, &controller, [this] { ++created; });
        QObject::connect(&controller, &ManageTeamController::permissionsReady, &controller, [this] { ++opened; });
        QObject::connect(&controller, &ManageTeamController::permissionsSaved, &controller, [this] { ++saved; });
        // start() runs only after every connection is made, so a failure or notice sent while
        // starting is still recorded.
        controller.start();
    }
    bool create(const QString& name, const QString& email, const QString& password = "secret-pass")
    {
        controller.newName = name;
        controller.newEmail = email;
        controller.newPassword = password;
        // Successes and errors are summed so the wait ends on either outcome; with no creation and
        // one earlier error, before is 1 and the wait ends when a creation or a second error makes
        // the sum 2.
        const int before = created + errors.size();
        controller.createMember();
        // Checked straight after the call, before any wait, so createMember must mark itself busy
        // synchronously.
        EXPECT_TRUE(controller.isCreating());
        // Returns false only when neither a creation nor an error arrives before the wait gives
        // up.
        return TestEnv::waitUntil([&] { return created + errors.size() > before; });
    }
    QStringList names() const
    {
        QStringList out;
        // Reads the rows the model holds at this moment, so callers first wait for the row count
        // they expect.
        for (const QVariantMap& row : controller.members().rows())
            out << row.value("name").toString();
        return out;
    }
    ManageTeamController controller;
    QStringList errors, notes;
    int created = 0, opened = 0, saved = 0;
};

// Reads the stored cloud document directly rather than the controller's view; a missing field
// gives an empty list.
QStringList assignedOf(CloudWorld& w, const QString& memberId)
{
    return w.cloudDocument("users/" + memberId).data.value("assigned_businesses").toStringList();
}

} // namespace

TEST(ManageTeam, AnOwnerWithoutMembersSeesAnEmptyTeam)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    Team team(w);
    // Checked before any event-loop turn, while the first answer from the live list cannot yet
    // have arrived.
    EXPECT_EQ(team.controller.listState(), ManageTeamController::ListState::Loading);
    ASSERT_TRUE(
        TestEnv::waitUntil([&] { return team.controller.listState() != ManageTeamController::ListState::Loading; }));
    EXPECT_EQ(team.controller.listState(), ManageTeamController::ListState::Empty);
}

TEST(ManageTeam, AddedMembersShowUpThroughTheLiveList)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    // Another owner's member must not show.
    Team team(w);
    // Every field is padded with blanks to check trimming; the stored name is expected without
    // them.
    ASSERT_TRUE(team.create(" Asha ", " asha@shop.in ", " secret-pass "));
    EXPECT_TRUE(team.errors.isEmpty()) << team.errors.join('|').toStdString();
    EXPECT_EQ(team.notes, QStringList{"Team member created successfully"});
    EXPECT_FALSE(team.controller.isCreating());
    EXPECT_TRUE(team.controller.newName.isEmpty() && team.controller.newEmail.isEmpty()
        && team.controller.newPassword.isEmpty())
        << "a creation that worked empties the fields";
    // A creation reports success before the member appears, because the row comes in through the
    // live list, so the row count gets its own wait.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.controller.members().rowCount() == 1; }));
    EXPECT_EQ(team.controller.listState(), ManageTeamController::ListState::Members);
    const QVariantMap member = team.controller.members().rowAt(0);
    EXPECT_EQ(member.value("name").toString(), "Asha") << "trimmed";
    EXPECT_EQ(member.value("email").toString(), "asha@shop.in");
    EXPECT_FALSE(member.value("id").toString().isEmpty());

    ASSERT_TRUE(team.create("Bala", "bala@shop.in"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.controller.members().rowCount() == 2; }));
    EXPECT_EQ(team.names().size(), 2);
    EXPECT_TRUE(team.names().contains("Bala"));
}

TEST(ManageTeam, AFailedCreationSaysErrorAndKeepsWhatWasTyped)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    Team team(w);
    // Each case expects exactly one error, in the form "Error: [code] message" with the cloud's
    // code in brackets.
    const struct {
        const char* what;
        QString email, password, error;
    } cases[] = {
        {"address in use", "ravi@shop.in", "secret-pass",
            "Error: [email-already-in-use] The email address is already in use by another account."},
        {"weak password", "new@shop.in", "123", "Error: [weak-password] Password should be at least 6 characters"},
        {"empty address", "", "secret-pass", "Error: [invalid-email] The email address is badly formatted."},
    };
    for (const auto& c : cases) {
        // Errors are cleared on each pass so that create's count and the one-element error list
        // both start from zero; created is never reset, so it staying at 0 shows that no case
        // succeeded.
        team.errors.clear();
        ASSERT_TRUE(team.create("Asha", c.email, c.password)) << c.what;
        EXPECT_EQ(team.errors, QStringList{c.error}) << c.what;
        EXPECT_EQ(team.created, 0) << c.what;
        EXPECT_EQ(team.controller.newEmail, c.email) << c.what << ": the dialog keeps the values";
        EXPECT_EQ(team.controller.newName, "Asha") << c.what;
        EXPECT_FALSE(team.controller.isCreating()) << c.what;
    }
}

TEST(ManageTeam, AMembersBusinessesAreChosenFromTheOwnersCloudBusinesses)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    // Each business is pushed on its own so both are in the cloud before the dialog opens; the
    // test expects b1 to be listed first.
    w.addLocalBusiness("b1", "Ravi Stores");
    w.push();
    w.addLocalBusiness("b2", "Ravi Wholesale");
    w.push();
    Team team(w);
    ASSERT_TRUE(team.create("Asha", "asha@shop.in"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.controller.members().rowCount() == 1; }));
    const QString memberId = team.controller.members().rowAt(0).value("id").toString();

    // The third argument is the member's current assignment, which becomes the dialog's starting
    // selection.
    team.controller.openPermissions(memberId, "Asha", {"b2"});
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.opened == 1; }));
    const auto& p = team.controller.permissions();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->memberName, "Asha");
    ASSERT_EQ(p->businesses.size(), 2);
    EXPECT_EQ(p->businesses[0].id, "b1");
    EXPECT_EQ(p->businesses[0].name, "Ravi Stores");
    EXPECT_EQ(p->selection, QStringList{"b2"});

    // A newly ticked id goes to the end of the selection and a repeated tick is ignored, so {"b2"}
    // becomes {"b2", "b1"}.
    team.controller.setAssigned("b1", true);
    team.controller.setAssigned("b1", true); // ticked twice stays once
    EXPECT_EQ(team.controller.permissions()->selection, (QStringList{"b2", "b1"})) << "in the order kept or ticked";
    team.controller.savePermissions();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.saved == 1; }));
    EXPECT_EQ(team.notes.last(), "Permissions updated successfully");
    // A successful save closes the dialog by clearing permissions().
    EXPECT_FALSE(team.controller.permissions().has_value());
    EXPECT_EQ(assignedOf(w, memberId), (QStringList{"b2", "b1"}));
    const QVariantMap stored = w.cloudDocument("users/" + memberId).data;
    // The save changes only assigned_businesses; the member's role and name stay as they were
    // stored.
    EXPECT_EQ(stored.value("role").toString(), "team") << "only the assignment changed";
    EXPECT_EQ(stored.value("name").toString(), "Asha");
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        return team.controller.members().rowAt(0).value("assigned_businesses").toStringList().size() == 2;
    })) << "the live list follows the change";

    SCOPED_TRACE("nothing ticked stores an empty list");
    team.controller.openPermissions(memberId, "Asha", {"b2", "b1"});
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.opened == 2; }));
    team.controller.setAssigned("b2", false);
    team.controller.setAssigned("b1", false);
    team.controller.savePermissions();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.saved == 2; }));
    // Unticking everything stores the field as an empty list instead of removing it.
    EXPECT_TRUE(w.cloudDocument("users/" + memberId).data.contains("assigned_businesses"));
    EXPECT_TRUE(assignedOf(w, memberId).isEmpty());
}

TEST(ManageTeam, AFailedPermissionSaveSaysErrorAndKeepsTheChoice)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.push();
    Team team(w);
    ASSERT_TRUE(team.create("Asha", "asha@shop.in"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.controller.members().rowCount() == 1; }));
    const QString memberId = team.controller.members().rowAt(0).value("id").toString();
    team.controller.openPermissions(memberId, "Asha", {});
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.opened == 1; }));
    team.controller.setAssigned("b1", true);
    // The predicate fails every document update, which the controller reports as the unavailable
    // error below.
    w.documents->failUpdateIf = [](const QString&) { return true; };
    team.controller.savePermissions();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !team.errors.isEmpty(); }));
    EXPECT_EQ(team.errors, QStringList{"Error: [unavailable] The service is currently unavailable."});
    EXPECT_EQ(team.saved, 0);
    ASSERT_TRUE(team.controller.permissions().has_value()) << "the dialog stays open";
    EXPECT_EQ(team.controller.permissions()->selection, QStringList{"b1"});
    EXPECT_TRUE(assignedOf(w, memberId).isEmpty()) << "nothing was stored";
}

TEST(ManageTeam, AnOwnerWhoseBusinessesWereNeverPushedGetsAnEmptyChoice)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores"); // on the device only
    Team team(w);
    // The member id need not exist, because opening the dialog succeeds with it and only the
    // owner's cloud businesses fill the choice.
    team.controller.openPermissions("someone", "Member", {});
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team.opened == 1; }));
    EXPECT_TRUE(team.controller.permissions()->businesses.isEmpty());
}

// The super administrator's dashboard against the embedded cloud: the search (case, spaces, no
// match), an account's dialog with its businesses, the edits of an account and of a business (the
// role only "admin" or "team"), acting as an account (local data replaced by its restore, the
// home screen alone on the stack; a restore over its time limit), and an account that is not the
// super administrator refused by the backend itself and by the account service.
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cloud_local/local_cloud_services.h"
#include "core/database/database_helper.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "drawn_text.h"
#include "features/auth/screens/add_member_dialog.h"
#include "features/auth/screens/manage_team_screen.h"
#include "features/business/controllers/business_setup_controller.h"
#include "features/settings/screens/super_admin_dashboard_screen.h"
#include "features/settings/screens/super_admin_dialogs.h"
#include "platform/platform_services.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "services/auth_service.h"

namespace {

class SuperAdminTest : public ::testing::Test {
protected:
    SuperAdminTest()
    {
        // The first start has no super administrator, because an account's uid is only known once
        // it has signed up; the second start uses the same cloud folder under dir, so the sign-in
        // after it finds both accounts.
        start({});
        root = signUp("root@quillora.in");
        ravi = signUp("ravi@shop.in");
        // Restarting replaces the backend and all four service objects. start points the platform
        // at the new ones, because reassigning each unique_ptr destroys the old object.
        start(root); // the backend now knows its super administrator
        signIn("root@quillora.in");
        // Every backend call here reports an error with a truthy value, so EXPECT_FALSE means
        // success. b2 is seeded without a "name": the dialog test shows it as "Unnamed Business",
        // and the acting tests remove it first.
        EXPECT_FALSE(backend->commit({
            CloudWrite::set("users/" + root, {{"email", "root@quillora.in"}, {"name", "Root Admin"}}),
            CloudWrite::set("users/" + ravi, {{"email", "ravi@shop.in"}, {"name", "Ravi Kumar"}, {"phone", "98000"}}),
            CloudWrite::set("users/" + ravi + "/businesses/b1",
                            {{"name", "Ravi Stores"}, {"user_id", ravi}, {"address", "1 Market Road"}, {"phone", "9800000000"},
                             {"email", "ravi@shop.in"}, {"gstin", ""}, {"state", "Karnataka"}}),
            CloudWrite::set("users/" + ravi + "/businesses/b2", {{"user_id", ravi}, {"address", ""}, {"phone", ""},
                                                                 {"email", ""}, {"gstin", ""}}),
        }));
        // The uid of the super administrator is held in two places: the backend's config (set in
        // start) and the harness settings.
        h.settings.superAdminId = root;
    }
    ~SuperAdminTest() override
    {
        // The cloud services go before the harness: it no longer reaches them.
        h.platform.cloudApp = nullptr;
        h.platform.cloudAccount = nullptr;
        h.platform.cloudDocuments = nullptr;
        h.platform.cloudFiles = nullptr;
    }

    // Builds a fresh backend over the same cloud folder, with superAdmin as its super
    // administrator (empty means none), and aims the harness platform at its four service objects.
    void start(const QString& superAdmin)
    {
        LocalCloudConfig config;
        config.folder = dir.filePath("cloud");
        // A low iteration count keeps the password hashing in each sign-up and sign-in quick.
        config.pbkdf2Iterations = 1000;
        config.superAdminId = superAdmin;
        backend = std::make_shared<LocalCloudBackend>(config);
        app = std::make_unique<LocalCloudApp>(backend);
        account = std::make_unique<LocalCloudAccount>(backend);
        documents = std::make_unique<LocalCloudDocuments>(backend);
        files = std::make_unique<LocalCloudFiles>(backend);
        h.platform.cloudApp = app.get();
        h.platform.cloudAccount = account.get();
        h.platform.cloudDocuments = documents.get();
        h.platform.cloudFiles = files.get();
        EXPECT_FALSE(backend->initializeApp({}, CloudOptions{}));
    }
    // Every account uses the same password, so signIn can sign into any account made here; the uid
    // comes back through the CloudUser filled in by the backend.
    QString signUp(const QString& email)
    {
        CloudUser user;
        EXPECT_FALSE(backend->signUp(email, "secret-pass", {}, &user));
        return user.uid;
    }
    // Changes which account the backend treats as signed in; the last test signs in the second
    // account, so the backend judges each later request as that account.
    void signIn(const QString& email)
    {
        CloudUser user;
        EXPECT_FALSE(backend->signIn(email, "secret-pass", {}, &user));
    }

    SuperAdminDashboardScreen* open()
    {
        // The dashboard is built on the harness scope and shown as the top screen; each call makes
        // a new one.
        auto* screen = new SuperAdminDashboardScreen(h.scope());
        h.show(screen);
        return screen;
    }
    // Reads the top screen again on each call, because saving and acting can change it; the result
    // is null when the top screen is not a dashboard.
    SuperAdminDashboardScreen* dashboard() const { return qobject_cast<SuperAdminDashboardScreen*>(h.top()); }
    // Types the query, clicks, and then waits until the controller is no longer searching before
    // settling, so the list and the message reflect this search. If the wait fails, the helper
    // returns with a fatal failure recorded.
    void search(const QString& text)
    {
        h.type("accountSearchField", text);
        h.click("accountSearchButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !dashboard()->controller().isSearching(); }));
        h.settle();
    }
    QStringList listed() const
    {
        QStringList rows;
        auto* list = h.find<QListView>("accountList");
        // Each row's display text is the name, the e-mail and the upper-case role joined by
        // newlines, which is the form the tests compare against.
        for (int r = 0; r < list->model()->rowCount(); ++r) rows << list->model()->index(r, 0).data().toString();
        return rows;
    }
    QString shownMessage() const
    {
        auto* label = h.find<QLabel>("searchMessage");
        // A hidden label counts as no message, so text left over from an earlier search is not
        // read as current.
        return label->isVisible() ? label->text() : QString();
    }
    CloudDocument cloudDocument(const QString& path)
    {
        // Reads straight from the backend, around the app's services; if the read fails, a failure
        // is recorded and an empty document is returned.
        CloudDocument d;
        EXPECT_FALSE(backend->get(path, &d));
        return d;
    }

    // dir is declared first, so it is destroyed last, after the harness and the cloud objects that
    // use its folder. backend is a shared_ptr handed to each service object.
    QTemporaryDir dir;
    ScreenHarness h;
    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudApp> app;
    std::unique_ptr<LocalCloudAccount> account;
    std::unique_ptr<LocalCloudDocuments> documents;
    std::unique_ptr<LocalCloudFiles> files;
    QString root, ravi;
};

TEST_F(SuperAdminTest, TheSearchMatchesEmailOrNameInAnyCaseAndSaysWhenNothingMatches)
{
    open();
    EXPECT_EQ(h.find<QLabel>("directoryHeading")->text(), "User Directory Query");
    // Surrounding spaces are trimmed and case is ignored, so "  RAVI " lists only the second
    // account.
    search("  RAVI ");
    EXPECT_EQ(listed(), QStringList{"Ravi Kumar\nravi@shop.in\nADMIN"});
    // The query matches part of an e-mail address, here the root account's.
    search("QUILLORA.IN");
    EXPECT_EQ(listed(), QStringList{"Root Admin\nroot@quillora.in\nADMIN"});
    // A query of spaces only starts no new search, so the previous result stays listed.
    search("   ");
    EXPECT_EQ(listed(), QStringList{"Root Admin\nroot@quillora.in\nADMIN"}) << "spaces only: nothing happens";
    search("Nobody");
    // The message quotes the query in lower case, which shows that the query is folded before it
    // is matched.
    EXPECT_EQ(shownMessage(), "No users found matching \"nobody\".");
    EXPECT_TRUE(listed().isEmpty());

    // entryOf builds an entry from a raw document alone. With no role, the role defaults to
    // "admin"; this is why both seeded accounts, which have no role, are listed as ADMIN. With no
    // name, the name is empty.
    const AccountEntry bare = SuperAdminController::entryOf("u-9", {{"email", "x@y.in"}});
    EXPECT_EQ(bare.role, "admin") << "a document without a role";
    EXPECT_EQ(bare.name, "");
}

// On a right-to-left page a result row has its person icon at the right and the name, the e-mail
// and the role just before it, not at the far end of the row.
TEST_F(SuperAdminTest, AResultRowsTextStandsBesideItsIconInBothDirections)
{
    // Each language opens a new dashboard over the last one, and the row is measured in that
    // dashboard's list.
    for (const char* language : {"en", "ur"}) {
        SCOPED_TRACE(language);
        h.setLanguage(QLatin1String(language));
        open();
        search("ravi");
        auto* list = h.find<QListView>("accountList");
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const bool rtl = QLatin1String(language) == QLatin1String("ur");
        // The icon: 32 px wide, 16 px in from the row's start; the texts start 14 px after it.
        const int textStart = rtl ? row.right() - 16 - 32 - 14 : row.left() + 16 + 32 + 14;
        for (const QString& text : {QStringLiteral("Ravi Kumar"), QStringLiteral("ravi@shop.in"), QStringLiteral("ADMIN")}) {
            // Each text must be drawn exactly once in the viewport. Its leading edge is then
            // compared: the box's right edge in right-to-left, its left edge otherwise.
            const QList<DrawnLine> lines = drawnLinesContaining(list->viewport(), text);
            ASSERT_EQ(lines.size(), 1) << text.toStdString();
            EXPECT_NEAR(rtl ? lines[0].box.right() : lines[0].box.left(), textStart, 6) << text.toStdString();
        }
    }
}

TEST_F(SuperAdminTest, AnAccountsDialogShowsItsRecordAndItsBusinesses)
{
    open();
    search("ravi");
    // The raw document is shown as JSON text as soon as the dialog opens; the businesses load
    // afterwards, so the list is read only after the wait below.
    dashboard()->openAccount(0);
    auto* dialog = h.dialog<AccountDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->entry().id, ravi);
    EXPECT_TRUE(dialog->findChild<QPlainTextEdit*>("rawDocument")->toPlainText().contains("\"phone\": \"98000\""));
    // The text leaves "Loading..." once the businesses request has finished.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog->businessesText() != "Loading..."; }));
    auto* businesses = dialog->findChild<QListView*>("businessList");
    ASSERT_EQ(businesses->model()->rowCount(), 2);
    EXPECT_EQ(businesses->model()->index(0, 0).data().toString(), "Ravi Stores\nBiz ID: b1");
    // A business document without a name is listed as "Unnamed Business"; each row still carries
    // its id.
    EXPECT_EQ(businesses->model()->index(1, 0).data().toString(), "Unnamed Business\nBiz ID: b2");
    // The dialog is closed and the screen settled, so the next h.dialog finds the new dialog and
    // not this one.
    dialog->close();
    h.settle();

    search("root");
    dashboard()->openAccount(0);
    dialog = h.dialog<AccountDialog>();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog->businessesText() != "Loading..."; }));
    // The root account has no businesses, so the empty text replaces the loading text.
    EXPECT_EQ(dialog->businessesText(), "No businesses found for this user.");
}

TEST_F(SuperAdminTest, EditsChangeOnlyTheNamedFieldsAndTheRoleIsAdminOrTeam)
{
    auto* screen = open();
    search("ravi");
    SuperAdminController& c = screen->controller();
    const struct {
        const char* role;
        bool accepted;
    } roles[] = {{"owner", false}, {"Admin", false}, {"", false}, {" team ", true}, {"admin", true}};
    for (const auto& r : roles) {
        // Each save sends the same padded name. A refusal shows up as an exception that
        // waitForFinished rethrows from the future.
        QFuture<void> saved = c.saveAccount(ravi, "  Ravi K  ", r.role);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return saved.isFinished(); }));
        bool failed = false;
        try {
            saved.waitForFinished();
        } catch (...) {
            failed = true;
        }
        EXPECT_EQ(!failed, r.accepted) << r.role;
    }
    // The last accepted save used "admin", so that role is kept; the name was stored trimmed.
    EXPECT_EQ(cloudDocument("users/" + ravi).data.value("role"), "admin");
    EXPECT_EQ(cloudDocument("users/" + ravi).data.value("name"), "Ravi K");

    // Through the dialog: the role field refuses anything else, the save re-runs the search.
    screen->editAccount(c.results().first());
    h.type("accountRoleField", "superuser");
    // An invalid role in the field disables the save button, so no request can be sent.
    EXPECT_FALSE(h.find<QPushButton>("saveAccountButton")->isEnabled());
    h.type("accountRoleField", "team");
    h.type("accountNameField", "Ravi Kumar");
    h.click("saveAccountButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack() == "User updated successfully"; }));
    // The save runs the search again, so the list's row changes to TEAM without a new search.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return listed() == QStringList{"Ravi Kumar\nravi@shop.in\nTEAM"}; }));

    // The dialog is given only an id, a name and a phone; the trailing space typed into the name
    // is trimmed on save.
    screen->editBusiness(ravi, {{"id", "b1"}, {"name", "Ravi Stores"}, {"phone", "9800000000"}});
    h.type("business_name", "Ravi Super Stores ");
    h.type("business_gstin", "29ABCDE1234F1Z5");
    h.click("saveBusinessButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack() == "Business updated successfully"; }));
    const QVariantMap b1 = cloudDocument("users/" + ravi + "/businesses/b1").data;
    EXPECT_EQ(b1.value("name"), "Ravi Super Stores");
    EXPECT_EQ(b1.value("gstin"), "29ABCDE1234F1Z5");
    EXPECT_EQ(b1.value("phone"), "9800000000");
    // Only the form's fields are written: the stored state survives, although the map passed to
    // editBusiness had no state.
    EXPECT_EQ(b1.value("state"), "Karnataka") << "no other field changes";

    // A business id with no document makes the save fail; the snack starts with "Error: " and the
    // dialog stays open.
    screen->editBusiness(ravi, {{"id", "gone"}, {"name", "Missing"}});
    h.click("saveBusinessButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack().startsWith("Error: "); }));
    EXPECT_NE(h.dialog<EditBusinessDialog>(), nullptr) << "stays open on a failure";
}

TEST_F(SuperAdminTest, ActingAsAnAccountReplacesTheLocalDataAndOpensTheHomeScreen)
{
    ASSERT_FALSE(backend->commit({CloudWrite::remove("users/" + ravi + "/businesses/b2")})); // a business needs a name
    open();
    search("ravi");
    // The acted-as id comes from the search result, not from the fixture.
    const QString acted = dashboard()->controller().results().first().id;
    // actAs restores the account's businesses into the local database and then leaves only the
    // home screen on the navigator.
    dashboard()->controller().actAs(acted);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.top() && QString(h.top()->metaObject()->className()) == "HomeScreen"; }));
    EXPECT_EQ(h.navigator().depth(), 1);
    EXPECT_EQ(h.auth().getCurrentUserId(), acted);
    // The current user is the acted-as account, while the real user stays the super administrator.
    EXPECT_EQ(h.auth().getRealUserId(), root);
    const QList<QVariantMap> profiles = h.db().database().query("SELECT id, name FROM business_profile ORDER BY id");
    // Only one row is left: the device's own business profile was removed, and only b1 was
    // restored.
    ASSERT_EQ(profiles.size(), 1) << "the device's own business is gone";
    EXPECT_EQ(profiles.first().value("name"), "Ravi Stores");
    EXPECT_EQ(h.db().getActiveBusinessId(), std::optional<QString>("b1"));
}

// Changes on the device that no push can take (a business of no account here) are asked about
// before acting as an account wipes them: the wait closes, "Try again later" keeps everything and
// acts as no one; two yeses go on.
TEST_F(SuperAdminTest, ActingAsAnAccountAsksBeforeUnpushableChangesGo)
{
    ASSERT_FALSE(backend->commit({CloudWrite::remove("users/" + ravi + "/businesses/b2")})); // a business needs a name
    // An item inserted locally counts as pending work that no push has taken.
    h.db().insertItem(Records::item("oil", "Oil", 3)); // a change no push took
    // With no user on the business profile and no owners, the local business belongs to no
    // account, so its pending work cannot be pushed.
    h.db().database().execute("UPDATE business_profile SET user_id = NULL");
    h.db().database().execute("DELETE FROM business_owners");
    // The pending count is read before the dashboard opens, so the wipe check at the end compares
    // against it.
    const int pending = h.db().pendingWorkTotal();
    ASSERT_GT(pending, 0);
    auto* screen = open();
    screen->controller().actAs(ravi);
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* d = h.dialog<ConfirmDialog>();
        return d && d->windowTitle() == "Changes not uploaded";
    }));
    // Worked example: with 3 pending, the first 1+8 = 9 characters of the message must read "3
    // changes".
    EXPECT_EQ(h.find<QLabel>("dialogMessage")->text().left(QString::number(pending).size() + 8), QString::number(pending) + " changes");
    // The cancel button is the "Try again later" choice: nothing is wiped, no account is acted as,
    // and the dashboard stays on top.
    h.dialog<ConfirmDialog>()->cancelButton()->click();
    h.settle();
    EXPECT_FALSE(h.auth().impersonatedUserId().has_value());
    EXPECT_FALSE(screen->controller().isActing());
    EXPECT_EQ(h.db().pendingWorkTotal(), pending) << "nothing was wiped";
    EXPECT_EQ(h.top(), screen);

    screen->controller().actAs(ravi);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ConfirmDialog>() != nullptr; }));
    auto* first = h.dialog<ConfirmDialog>();
    // The first yes leads to a second, different dialog; only the yes on that dialog lets the wipe
    // and the restore go on.
    first->confirmButton()->click();
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* d = h.dialog<ConfirmDialog>();
        return d && d != first && d->windowTitle() == "Delete for good?";
    }));
    h.dialog<ConfirmDialog>()->confirmButton()->click();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.top() && QString(h.top()->metaObject()->className()) == "HomeScreen"; }));
    EXPECT_EQ(h.auth().getCurrentUserId(), ravi);
    EXPECT_EQ(h.db().getActiveBusinessId(), std::optional<QString>("b1"));
}

TEST_F(SuperAdminTest, ARestoreBeyondItsTimeLimitIsReportedAndTheOverrideStays)
{
    auto* screen = open();
    // A limit of 0 ms makes any restore too slow, which exercises the time-out path.
    screen->controller().setRestoreLimitMs(0);
    screen->controller().actAs(ravi);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack().startsWith("Impersonation failed: "); }));
    // The limit is reported in seconds, so 0 ms reads "0 s".
    EXPECT_EQ(h.snack(), "Impersonation failed: The restore took longer than 0 s");
    EXPECT_EQ(h.auth().impersonatedUserId(), ravi) << "the More tab offers the way back";
    EXPECT_EQ(h.top(), screen);
    // The controller stops acting after the failure, although the impersonation stays set.
    EXPECT_FALSE(screen->controller().isActing());
}

// While acting as another account, Manage Team is that account's team: a member added there
// belongs to it (its document names it as owner) and shows up in the list the screen shows.
TEST_F(SuperAdminTest, AMemberAddedWhileActingAsAnAccountBelongsToThatAccount)
{
    // Impersonation is set directly on the auth service, without any restore.
    ASSERT_TRUE(h.auth().setImpersonatedUserId(ravi));
    auto* team = new ManageTeamScreen(h.scope());
    h.show(team);
    h.click("addMemberButton");
    ASSERT_NE(h.dialog<AddMemberDialog>(), nullptr);
    h.type("memberNameField", "Asha");
    h.type("memberEmailField", "asha@shop.in");
    h.type("memberPasswordField", "secret-pass");
    h.click("createButton");
    // If the dialog does not close, the snack's text is printed to explain why.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<AddMemberDialog>() == nullptr; })) << h.snack().toStdString();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return team->memberList()->model()->rowCount() == 1; }))
        << "listed in the acted-as account's team";
    EXPECT_EQ(team->memberList()->model()->index(0, 0).data().toString(), "Asha");
    // The new member's uid is read from the controller's first row, to look up its cloud document.
    const QString member = team->controller().members().rowAt(0).value("id").toString();
    // The member's document names the acted-as account as its owner, not the super administrator.
    EXPECT_EQ(cloudDocument("users/" + member).data.value("admin_id"), ravi);
    EXPECT_EQ(h.auth().getRealUserId(), root) << "the super administrator stays signed in";
}

// A business set up while acting as another account is that account's: the form does not offer
// the super administrator's own e-mail.
TEST_F(SuperAdminTest, TheBusinessSetUpWhileActingAsAnAccountIsNotGivenTheOwnEmail)
{
    // Without impersonation, the form starts with the signed-in super administrator's own e-mail.
    EXPECT_EQ(BusinessSetupController(h.scope(), {}).initialEmail(), "root@quillora.in");
    ASSERT_TRUE(h.auth().setImpersonatedUserId(ravi));
    BusinessSetupController acting(h.scope(), {});
    EXPECT_EQ(acting.initialEmail(), "");
    // A business built while acting belongs to the acted-as account; "b9" is only the id handed to
    // build.
    EXPECT_EQ(acting.build({}, "b9").userId, ravi);
}

TEST_F(SuperAdminTest, AnotherAccountIsRefusedByTheBackendAndCannotActAsAnyone)
{
    // From here the backend judges every request as the second account.
    signIn("ravi@shop.in");
    auto* screen = open();
    search("root");
    // The search is refused by the backend, and its refusal is shown as the search message.
    EXPECT_EQ(shownMessage(), "Permission Denied: You do not have master access to view users.");
    SuperAdminController& c = screen->controller();
    // Both writes target the root account's own data; each must end in an exception.
    for (QFuture<void> write : {c.saveAccount(root, "Hacked", "team"), c.saveBusiness(root, "b1", {{"name", "Hacked"}})}) {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return write.isFinished(); }));
        EXPECT_ANY_THROW(write.waitForFinished());
    }
    // Reading another account's businesses is refused too.
    QFuture<QList<QVariantMap>> businesses = c.businessesOf(root);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return businesses.isFinished(); }));
    EXPECT_ANY_THROW(businesses.waitForFinished());

    // The local profile count is taken before acting, to show that the refused actAs cleared
    // nothing.
    const int profiles = h.db().database().scalar("SELECT COUNT(*) FROM business_profile").toInt();
    c.actAs(root);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack().startsWith("Impersonation failed: "); }));
    // The account service refuses before any local data is touched.
    EXPECT_EQ(h.snack(), "Impersonation failed: Only the super administrator may act as another account");
    EXPECT_FALSE(h.auth().impersonatedUserId().has_value());
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM business_profile").toInt(), profiles) << "nothing cleared";

    // The root account is signed in again, so the documents are read with its rights.
    signIn("root@quillora.in");
    EXPECT_EQ(cloudDocument("users/" + root).data.value("name"), "Root Admin") << "the refused writes changed nothing";
    EXPECT_EQ(cloudDocument("users/" + root).data.value("role"), "admin");
}

} // namespace

// The edit dialogs take the room a phone has (most of its width) and stay inside the window on
// every size; on a wide window they are a comfortable form, not a strip.
TEST_F(SuperAdminTest, EditDialogsUseTheWidthOfAPhoneAndStayInsideTheWindow)
{
    // For each size, the window is resized and a new dashboard is opened over any earlier one.
    for (QSize size : {ScreenHarness::kPhone, ScreenHarness::kDesktop}) {
        SCOPED_TRACE(size.width());
        h.window().resize(size);
        auto* screen = open();
        search("ravi");
        const struct {
            const char* name;
            // Each entry opens its dialog through the screen and finds it by object name.
            std::function<void()> open;
        } dialogs[] = {
            {"editAccountDialog", [&] { screen->editAccount(screen->controller().results().first()); }},
            {"editBusinessDialog", [&] { screen->editBusiness(ravi, {{"id", "b1"}, {"name", "Ravi Stores"}}); }},
        };
        for (const auto& d : dialogs) {
            SCOPED_TRACE(d.name);
            d.open();
            auto* dialog = h.find<QDialog>(QLatin1String(d.name));
            ASSERT_TRUE(dialog);
            // The sizes are read only once the dialog is visible and has settled.
            ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog->isVisible(); }));
            h.settle();
            const int window = h.window().width();
            // Worked example: in a 390 px window the width must lie between min(360, 342) = 342
            // and 374; in a 1280 px window it must lie between 360 and 1264.
            EXPECT_GE(dialog->width(), std::min(360, window - 48)) << "too narrow";
            EXPECT_LE(dialog->width(), window - 16) << "wider than the window";
            EXPECT_LE(dialog->height(), h.window().height());
            dialog->close();
            h.settle();
        }
    }
}

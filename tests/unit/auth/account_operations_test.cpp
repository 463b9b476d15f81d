// Sign-in, sign-up, sign-out, team-member creation and account deletion of the account service,
// with their result maps and texts, over the embedded backend; the numbered rules are those of
// auth_service.h.
#include "auth_fixture.h"

#include "cloud_local/local_cloud_backend.h"
#include "core/database/account_context.h"
#include "core/utils/app_exception.h"

TEST_F(AuthTest, SignUpWritesTheAccountDocumentAndOwnerRole)
{
    // The stale owner id and the acting-as override are set before sign-up so the later checks on
    // admin_id and impersonatedUserId have something to see cleared; without them those checks
    // would pass however sign-up behaved.
    prefs->setValue("admin_id", "stale-owner");
    actAs("someone");
    const QVariantMap r = await(auth.registerAccount("Ravi", "ravi@shop.in", "secret-pass"));
    EXPECT_EQ(r, (QVariantMap{{"success", true}, {"message", "Registered successfully"}}));

    // The real user id is read rather than the current one, so the new account is named even if an
    // override were still set; value_or("") turns a missing id into the empty string the assertion
    // catches.
    const QString uid = auth.getRealUserId().value_or("");
    ASSERT_FALSE(uid.isEmpty());
    const CloudDocument d = read("users/" + uid);
    EXPECT_EQ(d.data.value("name").toString(), "Ravi");
    EXPECT_EQ(d.data.value("email").toString(), "ravi@shop.in");
    EXPECT_EQ(d.data.value("role").toString(), "admin");
    // The business name is derived from the given name: "Ravi" is expected to become "Ravi's
    // Business".
    EXPECT_EQ(d.data.value("business_name").toString(), "Ravi's Business");
    EXPECT_EQ(d.data.value("created_at").toDateTime(), now) << "the server's time of the write";
    EXPECT_EQ(prefs->getString("user_role"), "admin");
    EXPECT_FALSE(prefs->contains("admin_id")) << "rule 1: sign-up forgets a stored owner id";
    EXPECT_FALSE(auth.impersonatedUserId().has_value()) << "rule 1";
    EXPECT_FALSE(localDataPresent()) << "the sign-up wiped the earlier account's data";
}

TEST_F(AuthTest, FailedSignUpChangesNothingLocal)
{
    registerOwner("Ravi", "ravi@shop.in");
    // A second local business profile, added to the registered owner's data, makes
    // localDataPresent true before the refused sign-ups, so a wipe by any of them would show.
    store->saveBusinessProfile(localProfile("b-2", "Second Shop"));
    prefs->setValue("user_role", "team");
    prefs->setValue("admin_id", "owner-1");
    // The expected texts of these refusals carry no bracketed code, while the document-write
    // failure in the next test expects "[unavailable] ...": the two kinds of error are worded
    // differently.
    struct Case {
        const char* what;
        QString email, password, error;
    } cases[] = {
        {"address in use", "ravi@shop.in", "secret-pass", "The email address is already in use by another account."},
        {"weak password", "new@shop.in", "123", "Password should be at least 6 characters"},
        {"malformed address", "new-shop", "secret-pass", "The email address is badly formatted."},
    };
    // All three cases run against the same preferences and store, so the checks after the loop
    // show that none of the three refusals touched the role, the owner id or the local data.
    for (const Case& c : cases) {
        const QVariantMap r = await(auth.registerAccount("Ravi", c.email, c.password));
        EXPECT_EQ(r, (QVariantMap{{"success", false}, {"error", c.error}})) << c.what;
    }
    EXPECT_TRUE(localDataPresent()) << "rule 3: a refused sign-up wipes nothing";
    EXPECT_EQ(prefs->getString("user_role"), "team");
    EXPECT_EQ(prefs->getString("admin_id"), "owner-1");
}

TEST_F(AuthTest, SignUpWhoseDocumentCannotBeWrittenIsUndone)
{
    // Every write under users/ fails, so the login account gets created but its account document
    // does not; the service is then expected to undo the whole sign-up.
    documents->failSetIf = [](const QString& path) { return path.startsWith("users/"); };
    auto future = auth.registerAccount("Ravi", "ravi@shop.in", "secret-pass");
    const QVariantMap r = await(future);
    EXPECT_EQ(r, (QVariantMap{{"success", false}, {"error", "[unavailable] The service is currently unavailable."}}));
    EXPECT_TRUE(localDataPresent()) << "rule 3";
    EXPECT_FALSE(account->currentUser().has_value()) << "no half-made account stays signed in";
    // The hook must be cleared before the retry; with it still set, the retry would fail the same
    // way and say nothing about whether the address was released.
    documents->failSetIf = nullptr;
    // The retry with the same address succeeding shows that the half-made login account was
    // deleted, not merely signed out; otherwise the address would still be in use.
    EXPECT_TRUE(await(auth.registerAccount("Ravi", "ravi@shop.in", "secret-pass")).value("success").toBool())
        << "the address is free again";
}

TEST_F(AuthTest, SignInStoresTheRoleAndOwnerOfTheAccountDocument)
{
    const QString owner = registerOwner("Ravi", "ravi@shop.in");
    // The member is created while the owner is signed in, so its account document names the owner
    // as admin_id, which sign-in must then copy into the preferences.
    ASSERT_TRUE(await(auth.createTeamMember("asha@shop.in", "Asha", "secret-pass")).value("success").toBool());
    actAs("acted-as");

    // The leading space in the address is deliberate: sign-in is expected to succeed with it.
    EXPECT_EQ(login(" asha@shop.in"), (QVariantMap{{"success", true}, {"message", "Login successful"}}));
    EXPECT_EQ(prefs->getString("user_role"), "team");
    EXPECT_EQ(prefs->getString("admin_id"), owner);
    EXPECT_FALSE(auth.impersonatedUserId().has_value()) << "rule 1";

    // Signing in as the owner afterwards checks the reverse path: the role goes back to admin and
    // the member's admin_id is removed, not left over.
    EXPECT_TRUE(login("ravi@shop.in").value("success").toBool());
    EXPECT_EQ(prefs->getString("user_role"), "admin");
    EXPECT_FALSE(prefs->contains("admin_id"));
}

TEST_F(AuthTest, SignInWithoutAccountDocumentCountsAsOwner)
{
    const QString uid = registerOwner("Ravi", "ravi@shop.in");
    // Backend calls answer an error that is empty on success, which is why they are asserted false
    // throughout; this one removes the owner's account document so that sign-in finds none.
    ASSERT_FALSE(backend->commit({CloudWrite::remove("users/" + uid)}));
    // The left-over owner id and team role must both be replaced, showing that a missing document
    // is treated like an owner's document and does not leave the stored values in place.
    prefs->setValue("admin_id", "left-over");
    prefs->setValue("user_role", "team");
    EXPECT_TRUE(login("ravi@shop.in").value("success").toBool());
    EXPECT_EQ(prefs->getString("user_role"), "admin");
    EXPECT_FALSE(prefs->contains("admin_id"));
}

TEST_F(AuthTest, WrongPasswordAnswersTheAccountServiceMessage)
{
    registerOwner("Ravi", "ravi@shop.in");
    prefs->setValue("user_role", "team");
    // Only the password differs from the sign-ins that succeed elsewhere, so the refusal comes
    // from the credential check, and the role stored before must survive it.
    const QVariantMap r = login("ravi@shop.in", "wrong-pass");
    EXPECT_EQ(r, (QVariantMap{{"success", false}, {"error", "The e-mail address or the password is incorrect."}}));
    EXPECT_EQ(prefs->getString("user_role"), "team") << "a refused sign-in stores nothing";
}

TEST_F(AuthTest, SignInWhoseAccountDocumentCannotBeReadSignsOutAgain)
{
    const QString uid = registerOwner("Ravi", "ravi@shop.in");
    // logout's future carries no value; then() maps its completion to true so the await helper,
    // which returns a result, can wait on it.
    ASSERT_TRUE(await(auth.logout().then([] { return true; })));
    // failGet makes reading this one account document fail while the credential check itself
    // succeeds, so the service has to undo a sign-in that already happened.
    documents->failGet.insert("users/" + uid);
    const QVariantMap r = login("ravi@shop.in");
    EXPECT_EQ(r, (QVariantMap{{"success", false}, {"error", "[unavailable] The service is currently unavailable."}}));
    EXPECT_FALSE(await(auth.isLoggedIn())) << "rule 2";
    EXPECT_FALSE(prefs->contains("user_role"));
}

TEST_F(AuthTest, CloudClientNotReadyFailsEveryAccountOperationWithItsText)
{
    // With no cloud app, each account operation is expected to fail with the same "[no-app]" text,
    // and the queries answer empty or false instead of throwing.
    platform.cloudApp = nullptr;
    const QString text = "[no-app] The cloud client is not initialised.";
    EXPECT_EQ(login("a@shop.in"), (QVariantMap{{"success", false}, {"error", text}}));
    EXPECT_EQ(await(auth.registerAccount("A", "a@shop.in", "secret-pass")), (QVariantMap{{"success", false}, {"error", text}}));
    EXPECT_EQ(await(auth.createTeamMember("a@shop.in", "A", "secret-pass")), (QVariantMap{{"success", false}, {"error", text}}));
    EXPECT_EQ(await(auth.deleteAccount()), (QVariantMap{{"success", false}, {"error", text}}));
    EXPECT_FALSE(await(auth.isLoggedIn()));
    EXPECT_FALSE(auth.getCurrentUserId().has_value());
    EXPECT_FALSE(auth.getRealUserId().has_value());
    EXPECT_FALSE(await(auth.getAuthToken()).has_value());
    EXPECT_FALSE(auth._isFirebaseReady());
}

TEST_F(AuthTest, SignOutForgetsRoleAndOwnerButKeepsDeviceFacts)
{
    registerOwner("Ravi", "ravi@shop.in");
    store->saveBusinessProfile(localProfile("b-2", "Second Shop"));
    // The owner id, salesman mode, biometrics and override all get values here so the checks after
    // sign-out can tell which are cleared and which are kept.
    prefs->setValue("admin_id", "o");
    auth.setSalesmanMode(true);
    auth.setBiometricEnabled(true);
    actAs("acted-as");
    auto f = auth.logout();
    // waitForFinished, once the future is finished, rethrows an exception stored in it;
    // EXPECT_NO_THROW shows this sign-out finished without one.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return f.isFinished(); }));
    EXPECT_NO_THROW(f.waitForFinished());
    EXPECT_FALSE(prefs->contains("user_role"));
    EXPECT_FALSE(prefs->contains("admin_id"));
    EXPECT_FALSE(auth.impersonatedUserId().has_value()) << "rule 1";
    EXPECT_TRUE(auth.isSalesmanMode());
    EXPECT_TRUE(auth.isBiometricEnabled());
    EXPECT_FALSE(await(auth.isLoggedIn()));
    EXPECT_TRUE(localDataPresent()) << "sign-out leaves local data alone";

    prefs->setValue("user_role", "team");
    // Removing the cloud app makes the second sign-out fail; the failure reaches the caller as an
    // AppException inside the future, not as a result map.
    platform.cloudApp = nullptr;
    auto failed = auth.logout();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return failed.isFinished(); }));
    EXPECT_THROW(failed.waitForFinished(), AppException);
    EXPECT_EQ(prefs->getString("user_role"), "team") << "a failed sign-out keeps the preferences";
}

TEST_F(AuthTest, TeamMemberCreationKeepsTheOwnerSignedIn)
{
    const QString owner = registerOwner("Ravi", "ravi@shop.in");
    const QVariantMap r = await(auth.createTeamMember("asha@shop.in", "Asha", "secret-pass"));
    EXPECT_EQ(r, (QVariantMap{{"success", true}, {"message", "Team member created successfully"}}));
    // The owner is still the real user after the member's sign-up, so creating the member did not
    // replace the signed-in account.
    EXPECT_EQ(auth.getRealUserId(), owner);
    EXPECT_FALSE(app->isInitialized(AuthService::kSecondaryAppName)) << "the second instance is gone again";

    QList<CloudDocument> members;
    // query filters account documents by admin_id; exactly one hit shows that one member document
    // naming the owner was written.
    ASSERT_FALSE(backend->query("users", "admin_id", owner, &members));
    ASSERT_EQ(members.size(), 1);
    const QVariantMap d = members[0].data;
    EXPECT_EQ(d.value("name").toString(), "Asha");
    EXPECT_EQ(d.value("email").toString(), "asha@shop.in");
    EXPECT_EQ(d.value("role").toString(), "team");
    EXPECT_EQ(d.value("admin_id").toString(), owner);
    EXPECT_TRUE(d.value("created_at").toDateTime().isValid());
}

TEST_F(AuthTest, TeamMemberCreationFailures)
{
    // With no one signed in yet, the refusal is the plain "Not authenticated" text, before any
    // account is attempted.
    EXPECT_EQ(await(auth.createTeamMember("asha@shop.in", "Asha", "secret-pass")),
              (QVariantMap{{"success", false}, {"error", "Not authenticated"}}));
    registerOwner("Ravi", "ravi@shop.in");
    // The owner's own address makes the account service refuse the second account; here the text
    // keeps its bracketed code, unlike the sign-up refusals.
    EXPECT_EQ(await(auth.createTeamMember("ravi@shop.in", "Asha", "secret-pass")),
              (QVariantMap{{"success", false},
                           {"error", "[email-already-in-use] The email address is already in use by another account."}}))
        << "account errors get no special wording here";
    EXPECT_FALSE(app->isInitialized(AuthService::kSecondaryAppName));
}

TEST_F(AuthTest, TeamMemberWhoseDocumentCannotBeWrittenIsDeletedAgain)
{
    const QString owner = registerOwner("Ravi", "ravi@shop.in");
    // Every account document but the owner's own fails to be written.
    documents->failSetIf = [owner](const QString& path) { return path.startsWith("users/") && path != "users/" + owner; };
    auto future = auth.createTeamMember("asha@shop.in", "Asha", "secret-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return future.isFinished(); }));
    EXPECT_EQ(future.result(), (QVariantMap{{"success", false}, {"error", "[unavailable] The service is currently unavailable."}}));
    // Even after the failed member, the owner is still the real user: the undo of the member did
    // not sign the owner out.
    EXPECT_EQ(auth.getRealUserId(), owner);
    ASSERT_FALSE(app->isInitialized(AuthService::kSecondaryAppName));
    CloudUser user;
    // The "probe" instance checks the member's credentials without disturbing the owner's sign-in
    // on the default instance.
    ASSERT_FALSE(backend->initializeApp("probe", {}));
    // Signing in as the member fails with invalid-credential, the answer expected once its login
    // account has been deleted again.
    EXPECT_EQ(backend->signIn("asha@shop.in", "secret-pass", "probe", &user).code, "invalid-credential") << "rule 4";
}

namespace {
// Passes every call on and remembers the id of each account made.
class RecordingAccount final : public CloudAccount {
public:
    explicit RecordingAccount(CloudAccount* inner) : _inner(inner) {}
    // The uid of each account signUp created, in order, including accounts the service later
    // undid.
    QStringList made;
    std::optional<CloudUser> currentUser(const QString& app = {}) const override { return _inner->currentUser(app); }
    void signIn(const QString& e, const QString& p, UserCallback done, const QString& app = {}) override
    {
        _inner->signIn(e, p, std::move(done), app);
    }
    void signUp(const QString& e, const QString& p, UserCallback done, const QString& app = {}) override
    {
        // The lambda captures this, so the recorder must outlive any pending sign-up; it does here
        // because it lives for the whole test.
        _inner->signUp(e, p, [this, done](CloudError error, std::optional<CloudUser> user) {
            if (user) made << user->uid;
            done(error, user);
        }, app);
    }
    void signOut(DoneCallback done, const QString& app = {}) override { _inner->signOut(std::move(done), app); }
    void deleteUser(DoneCallback done, const QString& app = {}) override { _inner->deleteUser(std::move(done), app); }
    void idToken(bool force, TokenCallback done, const QString& app = {}) override { _inner->idToken(force, std::move(done), app); }

private:
    CloudAccount* _inner;
};
} // namespace

// An undone account leaves no account document behind: the owner's team list would show a
// member that cannot sign in, the account list an account that no longer exists.
TEST_F(AuthTest, UndoneAccountsLeaveNoAccountDocument)
{
    RecordingAccount recording(account.get());
    platform.cloudAccount = &recording;
    const QString owner = registerOwner("Ravi", "ravi@shop.in");
    documents->failSetIf = [owner](const QString& path) { return path.startsWith("users/") && path != "users/" + owner; };
    EXPECT_FALSE(await(auth.createTeamMember("asha@shop.in", "Asha", "secret-pass")).value("success").toBool());
    // Two accounts were made: the owner by registerOwner and the undone member, so made[1] is the
    // member.
    ASSERT_EQ(recording.made.size(), 2);
    QList<CloudDocument> members;
    ASSERT_FALSE(backend->query("users", "admin_id", owner, &members));
    EXPECT_TRUE(members.isEmpty()) << "no member document names the owner";

    // This hook also fails a fresh owner's document, so Mala's sign-up is undone too and adds
    // made[2].
    documents->failSetIf = [](const QString& path) { return path.startsWith("users/"); };
    EXPECT_FALSE(await(auth.registerAccount("Mala", "mala@shop.in", "secret-pass")).value("success").toBool());
    ASSERT_EQ(recording.made.size(), 3);
    // Each undone account's document, looked at through a super administrator's eyes.
    LocalCloudConfig config = backend->config();
    config.superAdminId = owner;
    backend.reset();
    platform = PlatformServices();
    LocalCloudBackend root(config);
    ASSERT_FALSE(root.initializeApp({}, {}));
    CloudUser user;
    // Signed in as Ravi, now the super administrator, the new backend lets get read other users'
    // account documents.
    ASSERT_FALSE(root.signIn("ravi@shop.in", "secret-pass", {}, &user));
    for (const QString& uid : {recording.made[1], recording.made[2]}) {
        CloudDocument d;
        // get succeeds with an empty error, while exists is false: the document is absent, not
        // unreadable.
        ASSERT_FALSE(root.get("users/" + uid, &d));
        EXPECT_FALSE(d.exists) << uid.toStdString();
    }
}

// The acting-as override and the store to wipe belong to one account service, not to the process:
// a second service over the same cloud still answers the signed-in account and wipes nothing.
TEST_F(AuthTest, TheOverrideAndTheStoreAreTheServicesOwn)
{
    const QString uid = registerOwner("Ravi", "ravi@shop.in");
    actAs("other-account");
    // The second service shares the platform and settings, but neither the first service's
    // override nor its local store.
    AuthService second(platform, settings);
    EXPECT_EQ(auth.getCurrentUserId(), QString("other-account"));
    EXPECT_EQ(second.getCurrentUserId(), uid);
    EXPECT_FALSE(second.impersonatedUserId().has_value());
    EXPECT_EQ(second.localStore(), nullptr);
    EXPECT_EQ(second.accountContext().currentUserId(), uid);
    EXPECT_EQ(auth.accountContext().currentUserId(), QString("other-account"));
}

TEST_F(AuthTest, IdentityFollowsTheOverrideAndTheSignedInUser)
{
    EXPECT_FALSE(auth.getCurrentUserId().has_value());
    EXPECT_FALSE(await(auth.getAuthToken()).has_value());
    const QString uid = registerOwner("Ravi", "ravi@shop.in");
    EXPECT_TRUE(await(auth.isLoggedIn()));
    EXPECT_EQ(auth.getCurrentUserId(), uid);
    // With settings.superAdminId unset, the override is refused, and false is returned.
    EXPECT_FALSE(auth.setImpersonatedUserId(QString("other-account"))) << "no super administrator is set";
    // A super administrator id that differs from the signed-in uid shows the check compares with
    // the signed-in account.
    settings.superAdminId = "another-account-000000000000";
    EXPECT_FALSE(auth.setImpersonatedUserId(QString("other-account"))) << "the signed-in account is not it";
    EXPECT_EQ(auth.getCurrentUserId(), uid) << "a refusal changes nothing";
    settings.superAdminId = uid;
    EXPECT_TRUE(auth.setImpersonatedUserId(QString("other-account")));
    EXPECT_EQ(auth.getCurrentUserId(), QString("other-account"));
    EXPECT_EQ(auth.getRealUserId(), uid);
    // nullopt clears the override; the return value is not needed here.
    auth.setImpersonatedUserId(std::nullopt);
    EXPECT_EQ(auth.getCurrentUserId(), uid);

    const auto token = await(auth.getAuthToken());
    ASSERT_TRUE(token.has_value());
    // verifyIdToken maps the token back to a uid, which must be the signed-in account's.
    EXPECT_EQ(backend->verifyIdToken(*token), uid);

    // getAdminId follows admin_id in the preferences: set, it answers the stored value; removed,
    // it answers nullopt.
    prefs->setValue("admin_id", "owner-9");
    EXPECT_EQ(auth.getAdminId(), QString("owner-9"));
    prefs->remove("admin_id");
    EXPECT_FALSE(auth.getAdminId().has_value());

    const AccountContext& context = auth.accountContext();
    EXPECT_EQ(context.currentUserId(), uid);
    EXPECT_EQ(context.userRole(), QString("admin"));
    // The context reads the role when asked, so changing the preference changes its answer without
    // rebuilding it.
    prefs->setValue("user_role", "team");
    EXPECT_EQ(context.userRole(), QString("team"));
}

TEST_F(AuthTest, TheStoresAdminCheckReadsTheRoleAsStored)
{
    registerOwner("Ravi", "ravi@shop.in");
    // The store is given the service's account context, whose role decides whether the delete
    // below is allowed.
    store->setAccountContext(&auth.accountContext());
    store->saveBusinessProfile(localProfile("b1", "Ravi Stores"));
    store->setActiveBusinessId("b1");
    store->insertParty({{"id", "cust"}, {"name", "Asha"}, {"party_type", "customer"}});
    store->saveTransaction({{"id", "s1"}, {"transaction_type", "sale"}, {"party_id", "cust"}, {"bill_number", "INV/1"},
                            {"date", "2026-03-02T10:00:00.000"}, {"total_amount", 100.0}, {"payment_status", "pending"}},
                           {});

    // With no stored role, getUserRole still answers admin for screens, while the context answers
    // nullopt, and the store goes by the context.
    prefs->remove("user_role");
    EXPECT_EQ(auth.getUserRole(), "admin") << "screens keep their default";
    EXPECT_FALSE(auth.accountContext().userRole().has_value());
    try {
        store->deleteTransaction("s1");
        ADD_FAILURE() << "a bill was deleted without a stored role";
    } catch (const AppException& e) {
        EXPECT_EQ(e.message(), DatabaseHelper::kAccessDeniedMessage);
    }
    // The bill is still there, so the refusal came before anything was deleted.
    EXPECT_TRUE(store->getTransactionById("s1").has_value());

    prefs->setValue("user_role", "admin");
    store->deleteTransaction("s1");
    EXPECT_FALSE(store->getTransactionById("s1").has_value());
}

// An owner with a business holding records, a second business and an attachment; a super
// administrator account looks at what is left after a deletion.
class AccountDeletion : public AuthTest {
protected:
    // SetUp runs the base setup twice: the first pass registers Root to learn its uid, which is
    // then set as superAdminId before the backend is reset and the fixture is rebuilt.
    void SetUp() override
    {
        AuthTest::SetUp();
        rootId = registerOwner("Root", "root@shop.in");
        superAdminId = rootId;
        backend.reset();
        AuthTest::SetUp(); // the same folder again, now with the super administrator set
        owner = registerOwner("Ravi", "ravi@shop.in");
        DatabaseHelper::CloudData restored; // the business below, as a restore leaves it on the device
        restored.businesses = {localProfile("b1", "b1")};
        store->insertCloudData(restored);
        store->setActiveBusinessId("b1");
        QList<CloudWrite> writes;
        // Two businesses, each with three transactions and one inventory item, give 2 business
        // documents and 8 record documents; with the account document and one attachment, the tree
        // starts at 12.
        for (const QString b : {"b1", "b2"}) {
            writes << CloudWrite::set("users/" + owner + "/businesses/" + b, {{"name", b}});
            for (int i = 0; i < 3; ++i)
                writes << CloudWrite::set("users/" + owner + "/businesses/" + b + "/transactions/t" + QString::number(i), {{"n", i}});
            writes << CloudWrite::set("users/" + owner + "/businesses/" + b + "/inventory/i", {{"n", 1}});
        }
        // All the documents go up in one commit, whose empty error means each was written.
        ASSERT_FALSE(backend->commit(writes));
        // The attachment is written to a local file first, because putFile uploads from a path.
        QFile f(dir.filePath("bill.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("png");
        f.close();
        ASSERT_FALSE(backend->putFile("attachments/" + owner + "/b1/bill.png", f.fileName()));
    }

    // What is left of the owner's tree, as the super administrator sees it.
    int documentsLeft()
    {
        // Each count signs in as root, so the listing still works after the owner's login account
        // is gone.
        CloudUser user;
        EXPECT_FALSE(backend->signIn("root@shop.in", "secret-pass", {}, &user));
        int count = 0;
        QList<CloudDocument> docs;
        backend->list("users/" + owner + "/businesses", &docs);
        count += docs.size();
        for (const QString b : {"b1", "b2"}) {
            for (const QString c : {"transactions", "inventory"}) {
                docs.clear();
                backend->list("users/" + owner + "/businesses/" + b + "/" + c, &docs);
                count += docs.size();
            }
        }
        CloudDocument d;
        backend->get("users/" + owner, &d);
        QStringList files;
        backend->listFiles("attachments/" + owner, &files);
        // Before any deletion this gives 2 + 8 + 1 account document + 1 file = 12; after a full
        // deletion it gives 0.
        return count + (d.exists ? 1 : 0) + files.size();
    }

    QString rootId, owner;
};

TEST_F(AccountDeletion, DeletesTheCloudTreeThenTheLoginAccountThenLocalData)
{
    // The role is set to admin explicitly, because a stored team role makes deletion refuse.
    prefs->setValue("user_role", "admin");
    const QVariantMap r = await(auth.deleteAccount());
    EXPECT_EQ(r, (QVariantMap{{"success", true}})) << "no message on success";
    EXPECT_FALSE(localDataPresent());
    EXPECT_FALSE(prefs->contains("user_role"));
    EXPECT_FALSE(await(auth.isLoggedIn()));
    EXPECT_EQ(documentsLeft(), 0) << "businesses, records, files and the account document are gone";
    EXPECT_FALSE(login("ravi@shop.in").value("success").toBool());
}

TEST_F(AccountDeletion, RefusedForTeamMembersAndWithoutUser)
{
    prefs->setValue("user_role", "team");
    EXPECT_EQ(await(auth.deleteAccount()), (QVariantMap{{"success", false}, {"error", "Only admins can delete accounts"}}));
    // The logout future is captured by the lambda, so it stays alive while waitUntil polls it.
    ASSERT_TRUE(TestEnv::waitUntil([f = auth.logout()] { return f.isFinished(); }));
    // Once signed out, the refusal is "No user found"; neither refusal deleted anything, as the
    // count of 12 below shows.
    EXPECT_EQ(await(auth.deleteAccount()), (QVariantMap{{"success", false}, {"error", "No user found"}}));
    EXPECT_TRUE(localDataPresent());
    EXPECT_EQ(documentsLeft(), 2 + 8 + 1 + 1) << "nothing deleted";
}

TEST_F(AccountDeletion, AStaleSignInDeletesNothingAnywhere)
{
    // Moving the fixture's clock an hour on makes the sign-in too old for the recent-login check,
    // which must refuse before anything is deleted.
    now = now.addSecs(3600);
    const QVariantMap r = await(auth.deleteAccount());
    EXPECT_EQ(r, (QVariantMap{{"success", false}, {"error", "This action requires recent login. Please logout and login again."}}));
    EXPECT_TRUE(localDataPresent()) << "rule 5: local data stays when the cloud part failed";
    EXPECT_EQ(prefs->getString("user_role"), "admin");
    EXPECT_TRUE(await(auth.isLoggedIn()));
    EXPECT_EQ(documentsLeft(), 2 + 8 + 1 + 1) << "the recent-login check comes before any deletion";
}

TEST_F(AccountDeletion, ACloudFailureAfterDeletingStopsThereAndMarksTheDeviceForTheNextPush)
{
    store->insertParty({{"id", "cust"}, {"name", "Asha"}, {"party_type", "customer"}});
    store->saveTransaction({{"id", "s1"}, {"transaction_type", "sale"}, {"party_id", "cust"}, {"bill_number", "INV/1"},
                            {"date", "2026-03-02T10:00:00.000"}, {"total_amount", 100.0}, {"payment_status", "pending"}},
                           {});
    // The bill is marked synced with the current change mark, so an unsynced count of 1 afterwards
    // shows the failed deletion marked it to go up again.
    ASSERT_EQ(store->markAllAsSynced({{"s1", std::nullopt, store->changeMark()}}).size(), 1);
    // Only removing the account document fails, so the business tree and the attachment are
    // already gone when the deletion stops.
    documents->failRemove.insert("users/" + owner);
    // The customer was never pushed: the user was told and accepted its loss.
    const QVariantMap r = await(auth.deleteAccount(SyncService::Loss::Accepted));
    EXPECT_EQ(r, (QVariantMap{{"success", false},
                     {"error", "[unavailable] The service is currently unavailable. Part of your cloud copy was deleted; "
                               "everything on this device is kept and will be uploaded again with the next sync."}}));
    EXPECT_TRUE(localDataPresent());
    EXPECT_TRUE(login("ravi@shop.in").value("success").toBool()) << "the login account was not deleted";
    // 12 documents become 1: everything but the account document whose removal failed.
    EXPECT_EQ(documentsLeft(), 1) << "only the account document, whose deletion failed, is left";
    EXPECT_EQ(store->getUnsyncedTransactions().size(), 1) << "the bill goes up again with the next push";
}

namespace {
// An account service whose refusals come without a message, as some do.
class WordlessAccount final : public CloudAccount {
public:
    explicit WordlessAccount(CloudAccount* inner) : _inner(inner) {}
    std::optional<CloudUser> currentUser(const QString& app = {}) const override { return _inner->currentUser(app); }
    void signIn(const QString&, const QString&, UserCallback done, const QString& = {}) override
    {
        // The refusal is delivered from the event loop after signIn returns, so callers see an
        // answer that comes later, as with the inner account.
        QTimer::singleShot(0, [done] { done(refusal(), std::nullopt); });
    }
    void signUp(const QString&, const QString&, UserCallback done, const QString& = {}) override
    {
        QTimer::singleShot(0, [done] { done(refusal(), std::nullopt); });
    }
    void signOut(DoneCallback done, const QString& app = {}) override { _inner->signOut(std::move(done), app); }
    void deleteUser(DoneCallback done, const QString& = {}) override { QTimer::singleShot(0, [done] { done(refusal()); }); }
    void idToken(bool force, TokenCallback done, const QString& app = {}) override { _inner->idToken(force, std::move(done), app); }

private:
    // An internal-error code with an empty message is what makes the service fall back to its
    // default texts.
    static CloudError refusal() { return CloudError::account("internal-error", ""); }
    CloudAccount* _inner;
};
} // namespace

TEST_F(AccountDeletion, AccountRefusalsWithoutAMessageGetTheDefaultTexts)
{
    WordlessAccount wordless(account.get());
    platform.cloudAccount = &wordless;
    // A refusal without a message is answered with "Login failed" for sign-in and "Registration
    // failed" for sign-up.
    EXPECT_EQ(login("ravi@shop.in"), (QVariantMap{{"success", false}, {"error", "Login failed"}}));
    EXPECT_EQ(await(auth.registerAccount("Ravi", "new@shop.in", "secret-pass")),
              (QVariantMap{{"success", false}, {"error", "Registration failed"}}));
    // Refused at the last step, after the cloud tree was deleted: the account document goes back.
    EXPECT_EQ(await(auth.deleteAccount()),
        (QVariantMap{{"success", false},
            {"error", "Deletion failed. Part of your cloud copy was deleted; everything on this device is kept and will be "
                      "uploaded again with the next sync."}}));
    EXPECT_TRUE(localDataPresent());
    CloudDocument accountDocument;
    // The account document exists again with the admin role, so it was written back after
    // deleteUser refused.
    ASSERT_FALSE(backend->get("users/" + owner, &accountDocument));
    EXPECT_TRUE(accountDocument.exists) << "written back";
    EXPECT_EQ(accountDocument.data.value("role").toString(), "admin");
}

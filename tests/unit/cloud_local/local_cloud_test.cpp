// The embedded cloud backend: accounts and their stored hashes, sessions across a restart, ID
// tokens, documents with server time stamps, batches, the live query, files with download URLs,
// and the access rules it enforces (numbered in local_cloud_backend.h).
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QPasswordDigestor>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "cloud_local/local_cloud_backend.h"
#include "cloud_local/local_cloud_services.h"
#include "services/url_fetcher.h"
#include "test_env.h"

namespace {

// Each test gets its own temporary folder and a backend whose clock is the fixture's now member.
// SetUp builds that first backend through reopen.
class LocalCloud : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }

    // Makes a fresh backend object over the same folder, as a restart of the program would.
    void reopen(const QString& superAdminId = {})
    {
        // The fixture's reference to the old backend is dropped before a new backend object is
        // made over the same folder and file.
        backend.reset();
        LocalCloudConfig config;
        config.folder = dir.path();
        config.superAdminId = superAdminId;
        // A low iteration count keeps sign-ups quick. The hash test reads the stored iterations
        // column back rather than assuming this value.
        config.pbkdf2Iterations = 1000;
        // The lambda captures this, so the backend reads now at each call. Assigning now later in
        // a test moves the backend's clock without reopening.
        config.now = [this] { return now; };
        backend = std::make_shared<LocalCloudBackend>(config);
        // An empty name denotes the default instance. Every call below that passes {} as the app
        // name targets it.
        ASSERT_FALSE(backend->initializeApp({}, CloudOptions{}));
    }

    QString signUp(const QString& email, const QString& appName = {})
    {
        // A named instance must exist before anyone signs up through it. This lets makeTeam sign
        // the member up on a second instance while the owner stays signed in on the default one.
        if (!backend->hasApp(appName)) EXPECT_FALSE(backend->initializeApp(appName, CloudOptions{}));
        CloudUser user;
        // Every account gets the same password, which signInAs repeats.
        const CloudError e = backend->signUp(email, QStringLiteral("secret-pass"), appName, &user);
        EXPECT_FALSE(e) << e.toString().toStdString();
        // If sign-up fails, the uid comes back empty. The EXPECT above records the error, and the
        // test carries on.
        return user.uid;
    }
    void signInAs(const QString& email)
    {
        CloudUser user;
        const CloudError e = backend->signIn(email, QStringLiteral("secret-pass"), {}, &user);
        ASSERT_FALSE(e) << e.toString().toStdString();
    }
    // A single write goes through commit as a one-element batch, so it meets exactly the rules a
    // batch meets.
    CloudError write(const CloudWrite& w) { return backend->commit({w}); }
    CloudError read(const QString& path, CloudDocument* d = nullptr)
    {
        CloudDocument ignored;
        // get always needs a destination. Callers that only check the error code pass none, and
        // the document lands in a local that is thrown away.
        return backend->get(path, d ? d : &ignored);
    }

    // An owner with businesses b1 and b2 (each with one item), a team member made by the owner and
    // assigned b1 only, and an unrelated owner. The owner is signed in at the end.
    struct Team {
        QString owner, member, stranger;
    };
    Team makeTeam()
    {
        Team team;
        // The stranger signs up before the owner. Each sign-up on the default instance signs that
        // user in, so this order leaves the owner signed in when the businesses are written.
        team.stranger = signUp("stranger@shop.in");
        team.owner = signUp("owner@shop.in");
        const QString base = "users/" + team.owner + "/businesses/";
        // A single commit makes both businesses and their items. Businesses sit at
        // users/<uid>/businesses/<id>, and items sit one level below them in inventory.
        EXPECT_FALSE(backend->commit({CloudWrite::set(base + "b1", {{"name", "One"}}),
                                      CloudWrite::set(base + "b1/inventory/i1", {{"name", "Soap"}}),
                                      CloudWrite::set(base + "b2", {{"name", "Two"}}),
                                      CloudWrite::set(base + "b2/inventory/i2", {{"name", "Rice"}})}));
        team.member = signUp("member@shop.in", "SecondaryApp");
        // The owner, still signed in on the default instance, writes the member's account document
        // with role team and admin_id set to itself. The assignment follows as a separate update
        // to that document.
        EXPECT_FALSE(write(CloudWrite::set("users/" + team.member,
                                           {{"name", "Asha"}, {"email", "member@shop.in"}, {"role", "team"},
                                            {"admin_id", team.owner}, {"created_at", CloudDocuments::serverTimestamp()}})));
        EXPECT_FALSE(write(CloudWrite::update("users/" + team.member, {{"assigned_businesses", QStringList{"b1"}}})));
        // Deleting the named instance leaves only the default one, where the owner is signed in.
        EXPECT_FALSE(backend->deleteApp("SecondaryApp"));
        return team;
    }

    // dir is declared before backend, so backend is destroyed first and its file is closed before
    // the temporary folder is removed.
    QTemporaryDir dir;
    // The fixed UTC start lets server time stamps be compared exactly against now.
    QDateTime now = QDateTime(QDate(2026, 4, 1), QTime(10, 0), Qt::UTC);
    std::shared_ptr<LocalCloudBackend> backend;
};

} // namespace

TEST_F(LocalCloud, PasswordsAreKeptOnlyAsSaltedPbkdf2Hashes)
{
    signUp("a@shop.in");
    signUp("b@shop.in");
    // Opening the backend's file directly shows the accounts table as it is stored.
    LocalSqlite db;
    ASSERT_TRUE(db.open(dir.filePath("cloud.db")));
    QList<LocalSqlite::Row> rows;
    ASSERT_TRUE(db.exec("SELECT salt, hash, iterations FROM accounts ORDER BY email", {}, &rows));
    QList<QByteArray> salts, hashes;
    for (const auto& row : rows) {
        salts << row[0].toByteArray();
        hashes << row[1].toByteArray();
        // Each hash is recomputed from its own row's salt and iteration count, using SHA-256 and a
        // 32-byte key. Equality shows the stored hash is exactly PBKDF2 of the password.
        EXPECT_EQ(row[1].toByteArray(), QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "secret-pass",
                                                                           row[0].toByteArray(), row[2].toInt(), 32));
    }
    db.close();
    ASSERT_EQ(salts.size(), 2);
    EXPECT_EQ(salts[0].size(), 16);
    EXPECT_NE(salts[0], salts[1]) << "same password, different salt";
    EXPECT_NE(hashes[0], hashes[1]);

    backend.reset(); // flush the write-ahead log into the file
    // Every file in the folder is scanned for the plain password bytes, including any side files
    // the database keeps next to cloud.db.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("secret-pass")) << name.toStdString();
    }
}

TEST_F(LocalCloud, SignInAndSignUpAnswerTheirErrorCodes)
{
    signUp("ravi@shop.in");
    struct Case {
        const char* what;
        bool signUpCall;
        QString email, password, code;
    } cases[] = {
        {"right password, other case and spaces", false, " Ravi@Shop.IN ", "secret-pass", ""},
        {"wrong password", false, "ravi@shop.in", "secret-pasS", "invalid-credential"},
        {"unknown address", false, "nobody@shop.in", "secret-pass", "invalid-credential"},
        {"address taken", true, "RAVI@shop.in", "another-pass", "email-already-in-use"},
        {"short password", true, "new@shop.in", "12345", "weak-password"},
        {"malformed address", true, "new.shop.in", "secret-pass", "invalid-email"},
    };
    for (const Case& c : cases) {
        CloudUser user;
        const CloudError e = c.signUpCall ? backend->signUp(c.email, c.password, {}, &user)
                                          : backend->signIn(c.email, c.password, {}, &user);
        EXPECT_EQ(e.code, c.code) << c.what;
        // Every failing case must be classed as an account error and carry a message.
        if (!c.code.isEmpty()) EXPECT_TRUE(e.isAccountError() && !e.message.isEmpty()) << c.what;
    }
    CloudUser a, b;
    const CloudError wrong = backend->signIn("ravi@shop.in", "nope-nope", {}, &a);
    const CloudError unknown = backend->signIn("who@shop.in", "nope-nope", {}, &b);
    // A wrong password for a known address and an unknown address must give the same message, as
    // well as the same code shown in the table.
    EXPECT_EQ(wrong.message, unknown.message) << "sign-in does not tell which addresses exist";
}

TEST_F(LocalCloud, DefaultSignInSurvivesARestartNamedOnesDoNot)
{
    const QString uid = signUp("ravi@shop.in");
    // The member signs up on a named instance so that its sign-in, unlike the default one, can be
    // checked as lost after reopen.
    signUp("member@shop.in", "SecondaryApp");
    // reopen builds a new backend object over the same file. The default sign-in is read back from
    // the file, while named instances and their sessions are gone.
    reopen();
    ASSERT_TRUE(backend->currentUser({}).has_value());
    EXPECT_EQ(backend->currentUser({})->uid, uid);
    EXPECT_EQ(backend->currentUser({})->email, "ravi@shop.in");
    EXPECT_FALSE(backend->hasApp("SecondaryApp"));
    // The named instance has to be created again, and it starts with nobody signed in.
    ASSERT_FALSE(backend->initializeApp("SecondaryApp", CloudOptions{}));
    EXPECT_FALSE(backend->currentUser("SecondaryApp").has_value());

    // Signing out on the default instance clears the stored session, so nobody is signed in after
    // the next reopen.
    ASSERT_FALSE(backend->signOut({}));
    reopen();
    EXPECT_FALSE(backend->currentUser({}).has_value());
}

TEST_F(LocalCloud, AppInstancesAreReusedOnlyWithTheSameOptions)
{
    CloudOptions a;
    a.projectId = "p1";
    CloudOptions b = a;
    b.projectId = "p2";
    // Initializing the same name with equal options again succeeds and reuses the instance.
    // Different options under that name give duplicate-app, and a call naming an unknown instance
    // gives no-app.
    EXPECT_FALSE(backend->initializeApp("SecondaryApp", a));
    EXPECT_FALSE(backend->initializeApp("SecondaryApp", a));
    EXPECT_EQ(backend->initializeApp("SecondaryApp", b).code, "duplicate-app");
    CloudUser user;
    EXPECT_EQ(backend->signIn("x@shop.in", "secret-pass", "Unknown", &user).code, "no-app");
}

TEST_F(LocalCloud, IdTokensAreCachedRenewedAndVerifiable)
{
    const QString uid = signUp("ravi@shop.in");
    QString first, again, forced;
    // While a token is fresh, asking without forcing returns the cached one. It verifies to the
    // signed-up uid, and forcing always mints a different token.
    ASSERT_FALSE(backend->idToken({}, false, &first));
    ASSERT_FALSE(backend->idToken({}, false, &again));
    EXPECT_EQ(first, again);
    EXPECT_EQ(backend->verifyIdToken(first), uid);
    ASSERT_FALSE(backend->idToken({}, true, &forced));
    EXPECT_NE(forced, first);

    // Trace: the forced token was minted at the start, and now is 3400 s later, leaving 200 s.
    // That is inside the renewal window, so an unforced call issues a new token.
    now = now.addSecs(3600 - 200); // inside the last five minutes: renewed without being asked
    QString renewed;
    ASSERT_FALSE(backend->idToken({}, false, &renewed));
    EXPECT_NE(renewed, forced);
    // One more hour on, the renewed token no longer verifies. A string the backend never issued
    // verifies to an empty uid as well.
    now = now.addSecs(3600);
    EXPECT_EQ(backend->verifyIdToken(renewed), "") << "expired";
    EXPECT_EQ(backend->verifyIdToken("made-up"), "");

    ASSERT_FALSE(backend->signOut({}));
    QString none;
    // With nobody signed in, idToken answers no-current-user instead of a token.
    EXPECT_EQ(backend->idToken({}, false, &none).code, "no-current-user");
}

TEST_F(LocalCloud, DocumentsKeepTheirValueTypesAndGetServerTimes)
{
    const QString uid = signUp("ravi@shop.in");
    const QString path = "users/" + uid + "/businesses/b1/transactions/t1";
    // The row mixes a double, an int, a whole-valued double, a null, a bool, and a 64-bit integer
    // a double cannot hold exactly. It also has a nested list of maps and the server-time marker,
    // so the stored form must keep each type.
    const QVariantMap row{{"bill_number", "INV-1"}, {"total", 118.5}, {"is_synced", 0}, {"discount", 10.0},
                          {"note", QVariant()}, {"flag", true}, {"big", qlonglong(9007199254740993LL)},
                          {"items", QVariantList{QVariantMap{{"qty", 2}, {"rate", 59.25}}}},
                          {"updated_at", CloudDocuments::serverTimestamp()}};
    ASSERT_FALSE(write(CloudWrite::set(path, row)));
    CloudDocument d;
    ASSERT_FALSE(read(path, &d));
    ASSERT_TRUE(d.exists);
    EXPECT_EQ(d.id(), "t1");
    // Type ids are checked rather than values alone: an int must not come back as a double, nor
    // 10.0 as an int.
    EXPECT_EQ(d.data.value("total").typeId(), QMetaType::Double);
    EXPECT_EQ(d.data.value("is_synced").typeId(), QMetaType::Int);
    EXPECT_EQ(d.data.value("discount").typeId(), QMetaType::Double) << "a whole real stays real";
    EXPECT_EQ(d.data.value("big").toLongLong(), 9007199254740993LL);
    EXPECT_TRUE(d.data.value("note").isNull());
    EXPECT_EQ(d.data.value("items").toList().value(0).toMap().value("rate").toDouble(), 59.25);
    EXPECT_EQ(d.data.value("updated_at").toDateTime(), now) << "the backend's time, not the marker";

    // The clock moves 60 s so that the merge's server time differs from the first write's. The
    // updated stamp can then be told apart.
    now = now.addSecs(60);
    ASSERT_FALSE(write(CloudWrite::merge(path, {{"total", 200.0}, {"updated_at", CloudDocuments::serverTimestamp()}})));
    ASSERT_FALSE(read(path, &d));
    EXPECT_EQ(d.data.value("total").toDouble(), 200.0);
    EXPECT_EQ(d.data.value("bill_number").toString(), "INV-1") << "merge keeps unlisted fields";
    EXPECT_EQ(d.data.value("updated_at").toDateTime(), now);

    // set without merge drops every field it does not list.
    ASSERT_FALSE(write(CloudWrite::set(path, {{"total", 1.0}})));
    ASSERT_FALSE(read(path, &d));
    EXPECT_EQ(d.data.keys(), QStringList{"total"}) << "a plain set replaces the whole document";

    // update needs an existing document and answers not-found otherwise. remove succeeds whether
    // or not the document exists.
    EXPECT_EQ(write(CloudWrite::update(path + "x", {{"a", 1}})).code, "not-found");
    ASSERT_FALSE(write(CloudWrite::remove(path)));
    ASSERT_FALSE(read(path, &d));
    EXPECT_FALSE(d.exists);
    EXPECT_FALSE(write(CloudWrite::remove(path))) << "deleting a missing document is no error";

    // Each bad path gives invalid-argument: a collection path where a document is expected, an
    // empty segment, a ".." segment, or an empty string.
    for (const QString& bad : QStringList{"users", "users//x", "users/" + uid + "/../x", ""})
        EXPECT_EQ(read(bad).code, "invalid-argument") << bad.toStdString();
}

TEST_F(LocalCloud, CollectionsListTheirOwnDocumentsInIdOrder)
{
    const QString uid = signUp("ravi@shop.in");
    const QString items = "users/" + uid + "/businesses/b1/inventory";
    // The writes go in the order c, a, b. They also add a document under a's history subcollection
    // and a same-id document in parties, neither of which belongs to inventory.
    ASSERT_FALSE(backend->commit({CloudWrite::set(items + "/c", {{"n", 3}}), CloudWrite::set(items + "/a", {{"n", 1}}),
                                  CloudWrite::set(items + "/b", {{"n", 2}}),
                                  CloudWrite::set(items + "/a/history/h1", {{"n", 9}}),
                                  CloudWrite::set("users/" + uid + "/businesses/b1/parties/a", {{"n", 7}})}));
    QList<CloudDocument> docs;
    // list returns only the collection's direct documents, sorted by id whatever the write order.
    ASSERT_FALSE(backend->list(items, &docs));
    QStringList ids;
    for (const auto& d : docs) ids << d.id();
    EXPECT_EQ(ids, (QStringList{"a", "b", "c"}));

    docs.clear();
    // query keeps documents whose field n equals 2, so only b matches.
    ASSERT_FALSE(backend->query(items, "n", 2, &docs));
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].id(), "b");
}

// A paged read hands over a page only when the reader asks for it, each read with the reader's
// rights at that moment: documents written between two pages show up in a later page, and a
// reader that signs out in mid-read gets a refusal instead of the next page.
TEST_F(LocalCloud, PagedReadsReadEachPageWhenAskedWithTheRightsOfThatMoment)
{
    const QString uid = signUp("ravi@shop.in");
    const QString items = "users/" + uid + "/businesses/b1/inventory";
    QList<CloudWrite> writes;
    // The ids are written out of order, and a history document is nested under a, to show that
    // paging sorts by id and skips subcollections.
    for (const char* id : {"e", "a", "c", "b", "d"}) writes << CloudWrite::set(items + "/" + id, {{"name", id}});
    writes << CloudWrite::set(items + "/a/history/h1", {{"name", "not in the collection"}});
    ASSERT_FALSE(backend->commit(writes));

    // LocalCloudDocuments wraps the shared backend and answers through callbacks.
    LocalCloudDocuments documents(backend);
    struct Page {
        CloudError error;
        QStringList ids;
        std::function<void()> next;
    };
    QList<Page> pages;
    const auto readAll = [&](const std::function<void(int)>& betweenPages) {
        pages.clear();
        // listPages calls back once per page with a next function. Calling next fetches the
        // following page, and an empty next means the read is over.
        documents.listPages(items, 2, [&](CloudError e, QList<CloudDocument> page, std::function<void()> next) {
            QStringList ids;
            for (const CloudDocument& d : page) ids << d.id();
            pages.append({e, ids, next});
        });
        // The loop waits for each page, runs betweenPages after the page numbered answered has
        // arrived, and then asks for the next one. It stops when a page has no next or the wait
        // fails.
        for (int answered = 0; TestEnv::waitUntil([&] { return pages.size() > answered; }); ++answered) {
            if (!pages.last().next) break;
            betweenPages(answered);
            pages.last().next();
        }
    };

    readAll([&](int page) {
        // Trace: page 0 is a,b, and then bb is written. The next page starts after b, giving bb,c,
        // followed by d,e. Nothing follows e, so the third page has no next.
        if (page == 0) ASSERT_FALSE(write(CloudWrite::set(items + "/bb", {{"name", "added between pages"}})));
    });
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].ids, (QStringList{"a", "b"}));
    EXPECT_EQ(pages[1].ids, (QStringList{"bb", "c"}));
    EXPECT_EQ(pages[2].ids, (QStringList{"d", "e"}));
    EXPECT_FALSE(pages[2].next) << "a full last page still ends the read once nothing follows";

    readAll([&](int page) {
        // The sign-out comes after the second page, bb,c. The third request runs with no user
        // signed in and gets a refusal.
        if (page == 1) ASSERT_FALSE(backend->signOut({}));
    });
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages[1].error);
    EXPECT_EQ(pages[2].error.code, "permission-denied");
    EXPECT_TRUE(pages[2].ids.isEmpty());
    EXPECT_FALSE(pages[2].next);
}

TEST_F(LocalCloud, ABatchCommitsWholeOrNotAtAll)
{
    const QString uid = signUp("ravi@shop.in");
    const QString base = "users/" + uid + "/businesses/b1/inventory/";
    // The third write lands in another user's tree. The whole batch is refused, including the two
    // writes to the user's own inventory.
    const CloudError e = backend->commit({CloudWrite::set(base + "i1", {{"n", 1}}), CloudWrite::set(base + "i2", {{"n", 2}}),
                                          CloudWrite::set("users/someone-else/businesses/b/inventory/i", {{"n", 3}})});
    EXPECT_EQ(e.code, "permission-denied");
    CloudDocument d;
    ASSERT_FALSE(read(base + "i1", &d));
    EXPECT_FALSE(d.exists) << "the refused third write undid the first two";

    QList<CloudWrite> tooMany;
    // i runs from 0 to kMaxWritesPerCommit inclusive, building one write over the limit. That
    // batch is refused as invalid-argument, while the same batch at exactly the limit commits.
    for (int i = 0; i <= CloudDocuments::kMaxWritesPerCommit; ++i) tooMany << CloudWrite::set(base + QString::number(i), {{"n", i}});
    EXPECT_EQ(backend->commit(tooMany).code, "invalid-argument");
    tooMany.removeLast();
    EXPECT_FALSE(backend->commit(tooMany));
}

TEST_F(LocalCloud, NobodySignedInMayDoNothing)
{
    const QString uid = signUp("ravi@shop.in");
    ASSERT_FALSE(backend->signOut({}));
    // Once signed out, even the account's own document, its own business tree and its own
    // collections are refused.
    EXPECT_EQ(read("users/" + uid).code, "permission-denied");
    EXPECT_EQ(write(CloudWrite::set("users/" + uid + "/businesses/b", {})).code, "permission-denied");
    QList<CloudDocument> docs;
    EXPECT_EQ(backend->list("users/" + uid + "/businesses", &docs).code, "permission-denied");
}

TEST_F(LocalCloud, SignUpSetsTheRoleAndTeamMembersGetTheirOwner)
{
    const Team team = makeTeam();
    CloudDocument ownerDoc, memberDoc;
    ASSERT_FALSE(read("users/" + team.owner, &ownerDoc));
    // Sign-up itself gives the account document role admin and no admin_id. The member's document
    // was written by its owner in makeTeam.
    EXPECT_EQ(ownerDoc.data.value("role").toString(), "admin");
    EXPECT_FALSE(ownerDoc.data.contains("admin_id"));
    ASSERT_FALSE(read("users/" + team.member, &memberDoc));
    EXPECT_EQ(memberDoc.data.value("role").toString(), "team");
    EXPECT_EQ(memberDoc.data.value("admin_id").toString(), team.owner);
    EXPECT_EQ(memberDoc.data.value("assigned_businesses").toStringList(), QStringList{"b1"});
    // The created_at marker written by the owner was resolved to the backend's clock.
    EXPECT_EQ(memberDoc.data.value("created_at").toDateTime(), now);
}

TEST_F(LocalCloud, TeamMemberReachesOnlyItsAssignedBusinesses)
{
    const Team team = makeTeam();
    signInAs("member@shop.in");
    const QString base = "users/" + team.owner + "/businesses/";

    QList<CloudDocument> businesses;
    // chopped(1) drops the trailing slash to get the businesses collection path. A member listing
    // its owner's businesses sees only the assigned one.
    ASSERT_FALSE(backend->list(base.chopped(1), &businesses));
    ASSERT_EQ(businesses.size(), 1) << "the owner's business list shows the assigned one only";
    EXPECT_EQ(businesses[0].id(), "b1");

    EXPECT_FALSE(read(base + "b1/inventory/i1"));
    // A member may write into an assigned business under its owner's tree.
    EXPECT_FALSE(write(CloudWrite::set(base + "b1/inventory/i3", {{"name", "Oil"}}))) << "a member pushes under its owner";
    EXPECT_EQ(read(base + "b2").code, "permission-denied");
    EXPECT_EQ(read(base + "b2/inventory/i2").code, "permission-denied");
    QList<CloudDocument> items;
    EXPECT_EQ(backend->list(base + "b2/inventory", &items).code, "permission-denied");
    EXPECT_EQ(write(CloudWrite::set(base + "b2/inventory/i9", {})).code, "permission-denied");
    // The owner's own account document stays closed to its member.
    EXPECT_EQ(read("users/" + team.owner).code, "permission-denied");
}

TEST_F(LocalCloud, NobodyRaisesItsOwnRoleOrMovesToAnotherOwner)
{
    const Team team = makeTeam();
    signInAs("member@shop.in");
    const QString me = "users/" + team.member;
    struct Case {
        const char* what;
        CloudWrite write;
    } refused[] = {
        {"raise own role", CloudWrite::update(me, {{"role", "admin"}})},
        {"assign more businesses", CloudWrite::merge(me, {{"assigned_businesses", QStringList{"b1", "b2"}}})},
        {"leave the owner", CloudWrite::update(me, {{"admin_id", team.stranger}})},
        {"drop the role with a whole set", CloudWrite::set(me, {{"name", "Asha"}})},
    };
    // Changing role, assignment or owner is refused in each form: update, merge, or a whole set
    // that leaves the role out.
    for (const Case& c : refused) EXPECT_EQ(write(c.write).code, "permission-denied") << c.what;
    // An update that touches none of role, owner or assignment goes through for the member.
    EXPECT_FALSE(write(CloudWrite::update(me, {{"name", "Asha K"}}))) << "other fields are the member's own";

    signInAs("stranger@shop.in");
    // A stranger cannot join the owner's team by naming that owner in its own document. It also
    // cannot change the assignment of a member it does not own.
    EXPECT_EQ(write(CloudWrite::update("users/" + team.stranger, {{"role", "team"}, {"admin_id", team.owner}})).code,
              "permission-denied");
    EXPECT_EQ(write(CloudWrite::update(me, {{"assigned_businesses", QStringList{}}})).code, "permission-denied")
        << "only the member's own owner assigns";
}

TEST_F(LocalCloud, OwnerManagesItsMembersButNotTheirOwner)
{
    const Team team = makeTeam();
    const QString member = "users/" + team.member;
    // The owner may change its member's assignment but not move the member to another owner.
    EXPECT_FALSE(write(CloudWrite::update(member, {{"assigned_businesses", QStringList{"b1", "b2"}}})));
    EXPECT_EQ(write(CloudWrite::update(member, {{"admin_id", team.stranger}})).code, "permission-denied");
    QList<CloudDocument> members;
    // Querying users by admin_id is how an owner finds its members. The same query naming another
    // owner is refused.
    ASSERT_FALSE(backend->query("users", "admin_id", team.owner, &members));
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].id(), team.member);
    members.clear();
    EXPECT_EQ(backend->query("users", "admin_id", team.stranger, &members).code, "permission-denied");
    EXPECT_EQ(read("users/" + team.stranger).code, "permission-denied");
    EXPECT_EQ(read("users/" + team.stranger + "/businesses/x").code, "permission-denied");
}

// A member once deleted its own account document in a commit and made it again with role
// "admin": it left its owner's team, its owner lost sight of it and its next sign-in made it an
// owner. Role, owner and assignment are the backend's record; the document cannot move them.
TEST_F(LocalCloud, ATeamMemberCannotDeleteAndRemakeItsAccountDocumentToLeaveItsOwner)
{
    const Team team = makeTeam();
    // Each member is rendered as its id followed by the compact JSON of its data, so the final
    // comparison catches a change to any field, not just the role.
    const auto ownersView = [&] {
        QList<CloudDocument> members;
        EXPECT_FALSE(backend->query("users", "admin_id", team.owner, &members));
        QStringList out;
        for (const CloudDocument& d : members) out << d.id() + " " + QString::fromLatin1(QJsonDocument::fromVariant(d.data).toJson(QJsonDocument::Compact));
        return out;
    };
    const QStringList before = ownersView();
    ASSERT_EQ(before.size(), 1);

    signInAs("member@shop.in");
    const QString me = "users/" + team.member;
    const QVariantMap asOwner{{"name", "Asha"}, {"email", "member@shop.in"}, {"role", "admin"}};
    struct Case {
        const char* what;
        QList<CloudWrite> writes;
    } refused[] = {
        {"delete and remake in one commit", {CloudWrite::remove(me), CloudWrite::set(me, asOwner)}},
        {"delete alone", {CloudWrite::remove(me)}},
        {"delete, then remake as its own owner's member", {CloudWrite::remove(me), CloudWrite::set(me, {{"name", "Asha"}})}},
    };
    // Each batch is refused as a whole. The member may not even delete its own account document on
    // its own.
    for (const Case& c : refused) EXPECT_EQ(backend->commit(c.writes).code, "permission-denied") << c.what;
    CloudDocument mine;
    // The document is still there with the role and owner the backend recorded.
    ASSERT_FALSE(read(me, &mine));
    EXPECT_EQ(mine.data.value("role").toString(), "team");
    EXPECT_EQ(mine.data.value("admin_id").toString(), team.owner);

    signInAs("owner@shop.in");
    EXPECT_EQ(ownersView(), before) << "the owner's view of its member is unchanged";
}

TEST_F(LocalCloud, AnAccountDocumentMadeAgainCarriesTheRecordNotWhatItIsGiven)
{
    const Team team = makeTeam();
    const QString member = "users/" + team.member;
    // The owner may delete its member's document; the member stays its member.
    ASSERT_FALSE(write(CloudWrite::remove(member)));
    CloudDocument gone;
    ASSERT_FALSE(read(member, &gone)) << "the owner still reads where its member's document was";
    EXPECT_FALSE(gone.exists);

    signInAs("member@shop.in");
    const QString b1 = "users/" + team.owner + "/businesses/b1/inventory/i1";
    // The member still reaches b1 with its document gone, because access follows the backend's
    // record.
    EXPECT_FALSE(read(b1)) << "the assignment is the backend's, not the document's";
    // The member may remake its document only as the record describes it. Claiming admin, or an
    // assignment wider than b1, is refused.
    EXPECT_EQ(write(CloudWrite::set(member, {{"name", "Asha"}, {"role", "admin"}})).code, "permission-denied");
    EXPECT_EQ(write(CloudWrite::set(member, {{"name", "Asha"}, {"role", "team"}, {"admin_id", team.owner},
                                             {"assigned_businesses", QStringList{"b1", "b2"}}})).code,
              "permission-denied");
    ASSERT_FALSE(write(CloudWrite::set(member, {{"name", "Asha"}, {"role", "team"}, {"admin_id", team.owner},
                                                {"assigned_businesses", QStringList{"b1"}}})));
    // Even the accepted remake grants nothing beyond the record, so b2 stays closed.
    EXPECT_EQ(read("users/" + team.owner + "/businesses/b2").code, "permission-denied");

    // An owner may delete and make again its own document, as the owner it is and nothing else.
    signInAs("owner@shop.in");
    const QString owner = "users/" + team.owner;
    ASSERT_FALSE(write(CloudWrite::remove(owner)));
    // An owner remaking its own document may not turn itself into another owner's team member.
    // Remaking it with role admin is allowed.
    EXPECT_EQ(write(CloudWrite::set(owner, {{"name", "Ravi"}, {"role", "team"}, {"admin_id", team.stranger}})).code,
              "permission-denied");
    ASSERT_FALSE(write(CloudWrite::set(owner, {{"name", "Ravi"}, {"role", "admin"}})));
    QList<CloudDocument> members;
    // The owner's remake leaves its member's record untouched, and the assignment is still b1
    // only.
    ASSERT_FALSE(backend->query("users", "admin_id", team.owner, &members));
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].data.value("assigned_businesses").toStringList(), QStringList{"b1"});
}

TEST_F(LocalCloud, RecordsOfAnOlderFileComeFromTheAccountDocumentsOnce)
{
    const Team team = makeTeam();
    backend.reset();
    {
        LocalSqlite db;
        ASSERT_TRUE(db.open(dir.filePath("cloud.db")));
        // Dropping account_roles makes the file look like one made before that table existed. On
        // reopen, the records are rebuilt from the account documents.
        ASSERT_TRUE(db.exec("DROP TABLE account_roles"));
    }
    reopen();
    signInAs("member@shop.in");
    // After the rebuild, the member keeps b1, stays out of b2, and still cannot raise its role.
    EXPECT_FALSE(read("users/" + team.owner + "/businesses/b1/inventory/i1"));
    EXPECT_EQ(read("users/" + team.owner + "/businesses/b2").code, "permission-denied");
    EXPECT_EQ(write(CloudWrite::update("users/" + team.member, {{"role", "admin"}})).code, "permission-denied");
}

TEST_F(LocalCloud, OnlyTheSuperAdministratorListsAccounts)
{
    const Team team = makeTeam();
    QList<CloudDocument> accounts;
    // An ordinary owner may not list the users collection.
    EXPECT_EQ(backend->list("users", &accounts).code, "permission-denied");

    // reopen passes the stranger's uid as superAdminId, which gives that account the listing and
    // editing rights checked below.
    reopen(team.stranger);
    signInAs("stranger@shop.in");
    ASSERT_FALSE(backend->list("users", &accounts));
    // All three accounts made by makeTeam are listed.
    EXPECT_EQ(accounts.size(), 3);
    EXPECT_FALSE(write(CloudWrite::update("users/" + team.member, {{"name", "A"}, {"role", "admin"}})))
        << "the super administrator edits any account";
    EXPECT_FALSE(read("users/" + team.owner + "/businesses/b2/inventory/i2"));
}

TEST_F(LocalCloud, LiveQueryFollowsChangesOfItsCollection)
{
    const Team team = makeTeam();
    LocalCloudDocuments documents(backend);
    QList<QStringList> answers;
    // watch reports the query's full current result each time it changes and returns an id for
    // unwatch.
    const int id = documents.watch("users", "admin_id", team.owner, [&](CloudError e, QList<CloudDocument> docs) {
        ASSERT_FALSE(e) << e.toString().toStdString();
        QStringList names;
        for (const auto& d : docs) names << d.data.value("name").toString();
        answers << names;
    });
    EXPECT_TRUE(answers.isEmpty()) << "the first answer comes on the event loop";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0], QStringList{"Asha"});

    // The first write is outside the users collection and the second changes the member's
    // document. Only the second should bring a new answer.
    ASSERT_FALSE(write(CloudWrite::set("users/" + team.owner + "/businesses/b3", {{"name", "Three"}})));
    ASSERT_FALSE(write(CloudWrite::update("users/" + team.member, {{"name", "Asha K"}})));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], QStringList{"Asha K"});
    ASSERT_TRUE(TestEnv::runQueued()); // an answer to the write would have been queued by now
    EXPECT_EQ(answers.size(), 2) << "a write elsewhere sends nothing";

    // After unwatch, a matching change sends nothing further.
    documents.unwatch(id);
    ASSERT_FALSE(write(CloudWrite::update("users/" + team.member, {{"name", "Gone"}})));
    ASSERT_TRUE(TestEnv::runQueued());
    EXPECT_EQ(answers.size(), 2);
}

TEST_F(LocalCloud, ServicesAnswerOnTheEventLoop)
{
    LocalCloudAccount account(backend);
    bool answered = false;
    std::optional<CloudUser> user;
    // The account service answers through its callback later, never inside the call, so answered
    // is still false right after.
    account.signUp("ravi@shop.in", "secret-pass", [&](CloudError e, std::optional<CloudUser> u) {
        EXPECT_FALSE(e);
        user = u;
        answered = true;
    }, {});
    EXPECT_FALSE(answered);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answered; }));
    ASSERT_TRUE(user.has_value());
    // The service and the backend share the sign-in state, so the backend's current user is the
    // one the callback received.
    EXPECT_EQ(account.currentUser({})->uid, user->uid);
}

TEST_F(LocalCloud, DeletingTheLoginAccountNeedsARecentSignIn)
{
    signUp("ravi@shop.in");
    // Ten minutes after sign-up the sign-in no longer counts as recent. Deletion is refused and
    // the user stays signed in.
    now = now.addSecs(600);
    EXPECT_EQ(backend->deleteUser({}).code, "requires-recent-login");
    EXPECT_TRUE(backend->currentUser({}).has_value());
    signInAs("ravi@shop.in");
    // After a fresh sign-in, deletion succeeds, signs the user out and removes the account, so the
    // same credentials are no longer accepted.
    EXPECT_FALSE(backend->deleteUser({}));
    EXPECT_FALSE(backend->currentUser({}).has_value());
    CloudUser user;
    EXPECT_EQ(backend->signIn("ravi@shop.in", "secret-pass", {}, &user).code, "invalid-credential");
}

TEST_F(LocalCloud, FilesHaveDownloadUrlsThatTheUrlFetcherReads)
{
    const Team team = makeTeam();
    QTemporaryDir src;
    QFile f(src.filePath("bill 7.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PNG-BYTES");
    f.close();
    const QString object = "attachments/" + team.owner + "/b1/bill 7.png";
    ASSERT_FALSE(backend->putFile(object, f.fileName()));
    QUrl url;
    ASSERT_FALSE(backend->downloadUrl(object, &url));
    // The URL is percent-encoded. After decoding, its last path segment is the file's name.
    EXPECT_EQ(QUrl(QUrl::fromPercentEncoding(url.toEncoded())).path().section('/', -1), "bill 7.png")
        << "the file name is the URL's last segment";

    LocalCloudFiles files(backend);
    // The fetcher takes its bytes for this URL through the files service. It reports success with
    // an empty error string.
    UrlFetcher fetcher(&files, nullptr);
    QString error = "pending";
    QByteArray body;
    fetcher.get(url, [&](QString e, QByteArray b) { error = e, body = b; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return error != "pending"; }));
    EXPECT_EQ(error, "");
    EXPECT_EQ(body, "PNG-BYTES");

    QUrl forged = url;
    // Replacing the token in the query is enough to be refused as unauthorized.
    forged.setQuery("token=guess");
    QByteArray none;
    EXPECT_EQ(backend->readUrl(forged, &none).code, "unauthorized");

    signInAs("member@shop.in");
    QStringList paths;
    // A member may list files of its assigned business. It cannot write into b2 or list its
    // owner's whole folder.
    EXPECT_FALSE(backend->listFiles("attachments/" + team.owner + "/b1", &paths));
    EXPECT_EQ(paths, QStringList{object});
    EXPECT_EQ(backend->putFile("attachments/" + team.owner + "/b2/x.png", f.fileName()).code, "unauthorized");
    EXPECT_EQ(backend->listFiles("attachments/" + team.owner, &paths).code, "unauthorized");
    // A ".." segment is refused as invalid-argument whatever it would resolve to.
    EXPECT_EQ(backend->putFile("attachments/" + team.member + "/../" + team.owner + "/b2/x.png", f.fileName()).code,
              "invalid-argument");

    signInAs("owner@shop.in");
    // Removing the file ends its URL: downloadUrl and readUrl both answer object-not-found.
    ASSERT_FALSE(backend->removeFile(object));
    EXPECT_EQ(backend->downloadUrl(object, &url).code, "object-not-found");
    EXPECT_EQ(backend->readUrl(url, &none).code, "object-not-found");
}

// --- The document service's own work off the event loop's thread ---------------------------------

// A value whose stored form records the thread that wrote or read it: the documents of a push's
// commit (hundreds of bills with their lines) and of a restore's page are turned into and out of
// the file's form per field, which must not happen on the thread that draws the window.
struct ThreadMark {
    // n is the payload checked after the round trip to the file.
    int n = 0;
};
// The declaration lets a ThreadMark be held in a QVariant as a document field value.
Q_DECLARE_METATYPE(ThreadMark)

namespace {
// These are atomic because the streaming operators store them on a worker thread, while the test
// thread loads them.
QAtomicPointer<QThread> markWrittenOn;
QAtomicPointer<QThread> markReadOn;
} // namespace

QDataStream& operator<<(QDataStream& out, const ThreadMark& mark)
{
    // The backend calls these operators when it turns the field into and out of its stored form.
    // Each one records the thread it ran on.
    markWrittenOn.storeRelaxed(QThread::currentThread());
    return out << qint32(mark.n);
}

QDataStream& operator>>(QDataStream& in, ThreadMark& mark)
{
    markReadOn.storeRelaxed(QThread::currentThread());
    qint32 n = 0;
    in >> n;
    mark.n = n;
    return in;
}

TEST_F(LocalCloud, TheDocumentServiceWritesAndReadsOffTheEventLoopsThread)
{
    // The type is registered before any document holding a ThreadMark is committed or read.
    qRegisterMetaType<ThreadMark>();
    const QString uid = signUp("ravi@shop.in");
    const QString bills = "users/" + uid + "/businesses/b1/transactions";
    LocalCloudDocuments documents(backend);

    bool committed = false;
    CloudError commitError;
    // Resetting the marker first keeps a value left over from earlier streaming from satisfying
    // the checks.
    markWrittenOn.storeRelaxed(nullptr);
    documents.commit({CloudWrite::set(bills + "/t1", {{"mark", QVariant::fromValue(ThreadMark{7})}, {"n", 1}})},
                     [&](CloudError e) { commitError = e, committed = true; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return committed; }));
    ASSERT_FALSE(commitError) << commitError.toString().toStdString();
    ASSERT_NE(markWrittenOn.loadRelaxed(), nullptr);
    EXPECT_NE(markWrittenOn.loadRelaxed(), QThread::currentThread()) << "the commit wrote its documents on the UI thread";

    struct Case {
        const char* what;
        std::function<void(std::function<void(CloudError, QList<CloudDocument>)>)> read;
    };
    // The four read paths are adapted to one callback shape taking an error and a document list.
    // Each path must produce the single stored bill.
    const QList<Case> cases = {
        {"get", [&](auto done) { documents.get(bills + "/t1", [done](CloudError e, CloudDocument d) { done(e, {d}); }); }},
        {"list", [&](auto done) { documents.list(bills, done); }},
        {"page", [&](auto done) {
             documents.listPages(bills, 10, [done](CloudError e, QList<CloudDocument> page, auto) { done(e, page); });
         }},
        {"query", [&](auto done) { documents.query(bills, "n", 1, done); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The read marker is reset for each case, so each case proves its own read thread.
        markReadOn.storeRelaxed(nullptr);
        std::optional<QList<CloudDocument>> answer;
        c.read([&](CloudError e, QList<CloudDocument> docs) {
            EXPECT_FALSE(e) << e.toString().toStdString();
            answer = docs;
        });
        ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
        ASSERT_EQ(answer->size(), 1);
        // The value 7 written through the commit comes back intact through every read path.
        EXPECT_EQ(answer->first().data.value("mark").value<ThreadMark>().n, 7);
        ASSERT_NE(markReadOn.loadRelaxed(), nullptr);
        EXPECT_NE(markReadOn.loadRelaxed(), QThread::currentThread()) << "the documents were read on the UI thread";
    }
}

// While another program holds the file's write lock, a commit waits for it; the window must go on
// turning meanwhile, and once the lock is let go the commit lands and is what a read then finds.
TEST_F(LocalCloud, ACommitWaitingForTheFileLeavesTheEventLoopTurning)
{
    const QString uid = signUp("ravi@shop.in");
    const QString bills = "users/" + uid + "/businesses/b1/transactions/";
    LocalCloudDocuments documents(backend);

    LocalSqlite other;
    ASSERT_TRUE(other.open(dir.filePath("cloud.db")));
    // BEGIN IMMEDIATE takes the database's write lock from a second connection and holds it until
    // the COMMIT below.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));

    QList<CloudWrite> writes;
    // A full-size batch of kMaxWritesPerCommit bills keeps the commit working while it waits on
    // the lock.
    for (int i = 0; i < CloudDocuments::kMaxWritesPerCommit; ++i)
        writes << CloudWrite::set(bills + QString::number(i), {{"bill_number", QString("INV-%1").arg(i)}, {"total", 118.5}});
    std::optional<CloudError> answer;
    documents.commit(writes, [&](CloudError e) { answer = e; });

    int beats = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++beats; });
    // A 1 ms timer counts beats. The wait ends after three beats or an answer, and three beats
    // with no answer show the loop ran while the commit was blocked.
    beat.start(1);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return beats >= 3 || answer.has_value(); }));
    EXPECT_GE(beats, 3) << "the event loop stood still while the commit waited";
    EXPECT_FALSE(answer.has_value()) << "answered while another held the file";

    // Releasing the lock lets the waiting commit through.
    ASSERT_TRUE(other.exec("COMMIT"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    ASSERT_FALSE(*answer) << answer->toString().toStdString();
    CloudDocument last;
    // The batch's last document is read to show the whole commit landed.
    ASSERT_FALSE(read(bills + QString::number(CloudDocuments::kMaxWritesPerCommit - 1), &last));
    EXPECT_TRUE(last.exists) << "a read after the commit's answer does not see it";
}

// The service's calls answer in the order they were asked for, each seeing what the calls before it
// wrote, whether or not their answers were waited for; a refused commit answers its refusal and
// leaves nothing behind, and the calls after it go on.
TEST_F(LocalCloud, DocumentCallsAnswerInTheOrderAskedEachSeeingTheWritesBeforeIt)
{
    const QString uid = signUp("ravi@shop.in");
    const QString items = "users/" + uid + "/businesses/b1/inventory";
    LocalCloudDocuments documents(backend);

    QStringList answers;
    // noted builds a commit callback that appends its label, plus the error code when there is
    // one. seen does the same for a get, adding the document's name or "none".
    const auto noted = [&](const QString& what) {
        return [&answers, what](CloudError e) { answers << what + (e ? ": " + e.code : QString()); };
    };
    const auto seen = [&](const QString& what) {
        return [&answers, what](CloudError e, CloudDocument d) {
            answers << what + (e ? ": " + e.code : d.exists ? ": " + d.data.value("name").toString() : ": none");
        };
    };
    // Six calls are queued without waiting on any answer. Their answers must come in call order,
    // each reflecting the writes queued before it.
    documents.commit({CloudWrite::set(items + "/i1", {{"name", "Soap"}})}, noted("commit i1"));
    documents.get(items + "/i1", seen("get i1"));
    documents.commit({CloudWrite::set(items + "/i2", {{"name", "Rice"}}),
                      CloudWrite::set("users/someone-else/businesses/b/inventory/x", {{"name", "Theirs"}})},
                     noted("refused commit"));
    documents.get(items + "/i2", seen("get i2"));
    documents.update(items + "/i1", {{"name", "Soap 2"}}, noted("update i1"));
    documents.list(items, [&](CloudError e, QList<CloudDocument> docs) {
        QStringList names;
        for (const CloudDocument& d : docs) names << d.data.value("name").toString();
        answers << "list" + (e ? ": " + e.code : ": " + names.join(","));
    });
    // None of the calls answered inside itself; every answer comes later on the event loop.
    ASSERT_TRUE(answers.isEmpty()) << "answered inside the call";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answers.size() == 6; }));
    // The refused commit leaves i2 absent. The update then sees i1 from the first commit, and the
    // list sees the update.
    EXPECT_EQ(answers, (QStringList{"commit i1", "get i1: Soap", "refused commit: permission-denied", "get i2: none",
                                    "update i1", "list: Soap 2"}));
}

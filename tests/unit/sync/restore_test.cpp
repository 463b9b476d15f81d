// The restore of the account: a push, a wipe and a restore give back every row; a team member gets
// only its businesses; attachments are kept, downloaded or refused; the time limits; a late
// restore after its caller gave up; bills deleted here do not come back.
#include <QTcpServer>
#include <QTcpSocket>

#include <QSignalSpy>
#include <QThreadPool>

#include "held_workers.h"
#include "services/cloud_layout.h"
#include "sync_fixture.h"

namespace {

class Restore : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        owner = signUp("owner@shop.in");
    }

    void pushBusinesses(const QStringList& ids)
    {
        for (const QString& id : ids) {
            makeBusiness(id, "Shop " + id);
            ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        }
    }

    QString owner;
};

TEST_F(Restore, PushWipeAndRestoreGiveBackEveryRow)
{
    pushBusinesses({"biz-2", "biz-1"});
    const QHash<QString, QStringList> before = snapshot();
    ASSERT_EQ(before.value("transaction_items").size(), 6);
    // The lines keep what they charged, and come back with it.
    ASSERT_EQ(db->database().scalar("SELECT COUNT(*) FROM transaction_items WHERE tax_rate_percent IS NULL "
                                    "OR taxable_paise IS NULL OR tax_paise IS NULL").toInt(),
              0);
    const QString attachment = row("transactions", "biz-1-pur-1").value("attachment_path").toString();
    ASSERT_TRUE(AttachmentService::isPersistent(attachment));

    db->clearAllData();
    ASSERT_TRUE(QFile::remove(attachment)); // a new device: the file must come from the cloud
    EXPECT_EQ(rows("transactions"), QStringList());

    LogCapture log;
    ASSERT_EQ(await(sync->restoreDataDown()), "");
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(log.has("RESTORE: Found 2 businesses"));
    EXPECT_TRUE(log.has("Successfully restored ALL businesses from Firestore"));

    // The logo came back as a file with the same bytes, the attachment under its uploaded name.
    for (const QVariantMap& profile : db->database().query("SELECT * FROM business_profile"))
        EXPECT_EQ(contents(profile.value("logo_path").toString()), logoBytes);
    const QString restored = row("transactions", "biz-1-pur-1").value("attachment_path").toString();
    EXPECT_EQ(restored, attachment);
    EXPECT_EQ(contents(restored), attachmentBytes);
    EXPECT_TRUE(log.has("Downloaded attachment to: " + restored));
    EXPECT_FALSE(row("transactions", "biz-2-pur-1").value("attachment_path").isNull()); // its file was still here
}

TEST_F(Restore, TeamMemberGetsOnlyItsAssignedBusinesses)
{
    pushBusinesses({"b1", "b2", "b3"});
    addTeamMember(owner, "member@shop.in", {"b2"});
    db->clearAllData();
    signIn("member@shop.in");
    prefs->setValue(AuthService::kAdminIdKey, owner);

    LogCapture log;
    ASSERT_EQ(await(sync->restoreDataDown(false)), "");
    EXPECT_EQ(rows("business_profile", {}).size(), 1);
    for (const QString& table : kTables) {
        for (const QVariantMap& r : db->database().query(QStringLiteral("SELECT * FROM %1").arg(table))) {
            const QString business = table == "business_profile" ? r.value("id").toString() : r.value("business_id").toString();
            EXPECT_EQ(business, "b2") << table.toStdString();
        }
    }
    EXPECT_EQ(rows("transactions").size(), 2);
}

TEST_F(Restore, LogLinesCutIdsThatCameFromTheCloud)
{
    pushBusinesses({"b1"});
    const QString huge = QString(20000, 'b');
    ASSERT_FALSE(backend->commit({CloudWrite::set("users/" + owner + "/businesses/" + huge,
                                                  {{"name", "Huge"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}})}));
    db->clearAllData();

    LogCapture log;
    ASSERT_EQ(await(sync->restoreDataDown(false)), "");
    EXPECT_EQ(rows("business_profile", {}).size(), 2);
    EXPECT_TRUE(log.has("RESTORE: Syncing business " + QString(64, 'b') + QString::fromUtf8("… (20000 characters)")))
        << log.lines().join('\n').left(2000).toStdString();
    EXPECT_LT(log.longest(), 300);
}

// The restore itself leaves out what the role does not allow, whatever the backend answers: here the
// super administrator, who may read every business, acts as an account whose own document says
// "team" with one business assigned.
TEST_F(Restore, RoleAndAssignmentComeFromTheUsersOwnDocument)
{
    pushBusinesses({"b1", "b2", "b3"});
    const QString admin = signUp("root@quillora.in");
    startBackend(admin);
    signIn("root@quillora.in");
    ASSERT_FALSE(backend->commit({CloudWrite::update("users/" + owner, {{"role", "team"}, {"assigned_businesses", QStringList{"b2"}}})}));
    ASSERT_TRUE(auth.setImpersonatedUserId(owner));
    db->clearAllData();

    LogCapture log;
    ASSERT_EQ(await(sync->restoreDataDown(false)), "");
    EXPECT_EQ(rows("business_profile").size(), 1);
    EXPECT_EQ(row("business_profile", "b2").value("name").toString(), "Shop b2");
    EXPECT_EQ(rows("items").size(), 2);
    EXPECT_TRUE(log.has("Skipping business b1 (not assigned)"));
    EXPECT_TRUE(log.has("Skipping business b3 (not assigned)"));
    EXPECT_TRUE(log.has("RESTORE: Found 3 businesses"));

    // Without a role every business comes back.
    ASSERT_FALSE(backend->commit({CloudWrite::update("users/" + owner, {{"role", QVariant()}})}));
    ASSERT_EQ(await(sync->restoreDataDown(false)), "");
    EXPECT_EQ(rows("business_profile").size(), 3);
}

TEST_F(Restore, AccountWithoutBusinessesReplacesTheStoreWithNothing)
{
    makeBusiness("local-only");
    ASSERT_EQ(await(sync->restoreDataDown()), "");
    for (const QString& table : kTables) EXPECT_TRUE(rows(table).isEmpty()) << table.toStdString();
}

TEST_F(Restore, SignedOutFailsAtOnceWithoutALogLine)
{
    makeBusiness("biz-1");
    ASSERT_FALSE(backend->signOut({}));
    const QHash<QString, QStringList> before = snapshot();
    LogCapture log;
    EXPECT_EQ(await(sync->restoreDataDown()), "User not logged in");
    EXPECT_EQ(documents->reads, 0);
    EXPECT_FALSE(log.hasStarting("Error during restoreDataDown"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Restore, EachReadHasItsTimeLimitAndAFailureLeavesTheStoreAsItWas)
{
    pushBusinesses({"biz-1"});
    const QHash<QString, QStringList> before = snapshot();
    // The silent read's limit is short; every other read has one no busy machine reaches (but the
    // categories share theirs with the other collections read before them, which the embedded
    // cloud answers on the next turn of the event loop: a second is plenty).
    using std::chrono::milliseconds;
    const milliseconds quick(1000), patient(20000);
    struct Case {
        QString silentPath;
        SyncService::TimeLimits limits;
        QString error;
    };
    const QList<Case> cases = {
        {"users/" + owner, {quick, patient, patient, patient}, "Cloud restoration timed out fetching the account."},
        {"users/" + owner + "/businesses", {patient, quick, patient, patient},
         "Cloud restoration timed out fetching businesses."},
        {tree(owner, "biz-1", "transactions"), {patient, patient, quick, patient},
         "Cloud restoration timed out fetching transactions."},
        {tree(owner, "biz-1", "categories"), {patient, patient, patient, quick},
         "Cloud restoration timed out fetching categories."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silentPath.toStdString());
        documents->silent = {c.silentPath};
        SyncService limited(*db, *reader, platform, auth, c.limits);
        LogCapture log;
        EXPECT_EQ(await(limited.restoreDataDown(false)), c.error);
        EXPECT_TRUE(log.has("Error during restoreDataDown: " + c.error));
        EXPECT_EQ(log.has("RESTORE ERROR: Firestore businesses fetch timed out"), c.silentPath.endsWith("/businesses"));
        EXPECT_EQ(snapshot(), before);
    }
}

// The collections are read a page at a time and each page is staged in a temporary file; the
// store changes only once everything has been read. A collection of three pages comes back whole,
// and a failure anywhere (the last collection of the last business, a page in mid-collection, a
// record that cannot be staged) leaves the store as it was, with no staged file left behind.
TEST_F(Restore, PagedReadsComeBackWholeAndAFailureAnywhereChangesNothing)
{
    pushBusinesses({"biz-2", "biz-1"});
    const int bulk = 2 * SyncService::kRestorePageSize + 3;
    QList<CloudWrite> writes;
    for (int i = 0; i < bulk; ++i) {
        writes << CloudWrite::set(tree(owner, "biz-1", "expenses") + QStringLiteral("/bulk-%1").arg(i, 4, 10, QChar('0')),
                                  {{"description", "Bulk"}, {"amount", double(i)}, {"date", "2026-03-05T09:00:00.000"},
                                   {"category", "Rent"}, {"updated_at", CloudDocuments::serverTimestamp()}});
        if (writes.size() == CloudDocuments::kMaxWritesPerCommit || i == bulk - 1) {
            ASSERT_FALSE(backend->commit(writes));
            writes.clear();
        }
    }
    const auto stagedFiles = [&] { return QDir(dir.path()).entryList({"*.stage"}, QDir::Files); };

    ASSERT_EQ(await(sync->restoreDataDown(false)), "");
    EXPECT_EQ(rows("expenses").size(), bulk + 4);
    EXPECT_EQ(row("expenses", "bulk-1002").value("amount").toDouble(), 1002.0);
    EXPECT_EQ(documents->pages, 2 * 6 + 2) << "the bulk expenses came in three pages";
    EXPECT_TRUE(stagedFiles().isEmpty());

    // What the device holds now, with an entry made after that restore.
    db->setActiveBusinessId("biz-1");
    db->insertExpense({{"id", "typed-here"}, {"description", "Tea"}, {"amount", 20.0}, {"date", "2026-03-09T09:00:00.000"}});
    const QHash<QString, QStringList> before = snapshot();

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString error;
    };
    const QString unavailable = "[unavailable] The service is currently unavailable.";
    const QList<Case> cases = {
        {"the last collection of the last business fails",
         [&] { documents->failingPage = {{tree(owner, "biz-2", "categories"), 0}}; }, unavailable},
        {"the third page of a collection fails", [&] { documents->failingPage = {{tree(owner, "biz-1", "expenses"), 2}}; },
         unavailable},
        {"a bill of the last business cannot be staged",
         [&] {
             ASSERT_FALSE(backend->commit({CloudWrite::merge(tree(owner, "biz-2", "transactions") + "/biz-2-sale-1",
                                                             {{"items", "not a list"}})}));
         },
         "The lines of bill \"biz-2-sale-1\" are not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        documents->failingPage.clear();
        c.arrange();
        LogCapture log;
        EXPECT_EQ(await(sync->restoreDataDown(false)), c.error);
        EXPECT_TRUE(log.has("Error during restoreDataDown: " + c.error));
        EXPECT_FALSE(log.has("RESTORE: Inserting data into local SQLite..."));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(stagedFiles().isEmpty()) << stagedFiles().join(',').toStdString();
    }
}

// A page holds hundreds of records, each checked and staged as it comes; that work is done off the
// UI thread, a page at a time. While the workers are held, the first page answered waits there,
// the next is not asked for and the window turns; once they go on, every record comes back.
TEST_F(Restore, PagesAreStagedOffTheUiThreadOneAtATime)
{
    pushBusinesses({"biz-1"});
    const int bulk = SyncService::kRestorePageSize + 3;
    QList<CloudWrite> writes;
    for (int i = 0; i < bulk; ++i) {
        writes << CloudWrite::set(tree(owner, "biz-1", "expenses") + QStringLiteral("/bulk-%1").arg(i, 4, 10, QChar('0')),
                                  {{"description", "Bulk"}, {"amount", double(i)}, {"date", "2026-03-05T09:00:00.000"},
                                   {"category", "Rent"}});
        if (writes.size() == CloudDocuments::kMaxWritesPerCommit || i == bulk - 1) {
            ASSERT_FALSE(backend->commit(writes));
            writes.clear();
        }
    }
    const int answeredBefore = documents->pages;

    HeldWorkers held(*QThreadPool::globalInstance());
    QFuture<void> restore = sync->restoreDataDown(false);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return documents->pages > answeredBefore; }));
    ASSERT_TRUE(TestEnv::beats(std::chrono::milliseconds(10), 10)) << "the window stood still while a page was staged";
    EXPECT_EQ(documents->pages, answeredBefore + 1) << "the restore went on while its first page was not staged";
    EXPECT_FALSE(restore.isFinished());

    held.release();
    ASSERT_EQ(await(restore), "");
    EXPECT_EQ(rows("expenses").size(), bulk + 2);
    EXPECT_EQ(row("expenses", "bulk-0502").value("amount").toDouble(), 502.0);
}

// The replace copies the whole account into the store, which takes seconds on a large one: it runs
// off the UI thread. While its thread is held the window turns, the store still holds what it held
// and a write is refused (it would interleave with the copy); once it goes on, the store is the
// cloud's copy, the screens hear of it, nothing is marked as changed and writes go on.
TEST_F(Restore, TheReplaceRunsOffTheUiThreadAndNoWriteInterleaves)
{
    pushBusinesses({"biz-1"});
    const QHash<QString, QStringList> before = snapshot();
    db->clearAllData();
    QSignalSpy told(&db->changes(), &StoreChanges::changed);
    LogCapture log;

    HeldWorkers held(DatabaseHelper::replacePool());
    QFuture<void> restore = sync->restoreDataDown(false);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return log.has("RESTORE: Inserting data into local SQLite..."); }));
    ASSERT_TRUE(TestEnv::beats(std::chrono::milliseconds(10), 10)) << "the window stood still while the store was replaced";
    EXPECT_FALSE(restore.isFinished()) << "the store was replaced on the UI thread";
    EXPECT_TRUE(rows("business_profile").isEmpty());
    QString refused;
    try {
        db->saveBusinessProfile({{"id", "typed"}, {"name", "Typed meanwhile"}, {"address", ""}, {"phone", ""},
                                 {"email", ""}, {"gstin", ""}});
    } catch (const AppException& e) {
        refused = e.message();
    }
    EXPECT_EQ(refused, DatabaseHelper::kReplacingMessage);
    told.clear();

    held.release();
    ASSERT_EQ(await(restore), "");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(db->pendingWorkTotal(), 0);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !told.isEmpty(); }));
    EXPECT_TRUE(told.first().first().value<QSet<QString>>().contains("transactions"));

    addItem("biz-1-oil", "Oil", 3, QString());
    EXPECT_EQ(db->pendingWorkTotal(), 1) << "a write after the restore is marked for the next push";
}

TEST_F(Restore, AReadRefusedFailsTheRestore)
{
    pushBusinesses({"biz-1"});
    const QHash<QString, QStringList> before = snapshot();
    // A team member's device reading a business the owner never assigned to it.
    addTeamMember(owner, "member@shop.in", {});
    signIn("member@shop.in");
    prefs->setValue(AuthService::kAdminIdKey, "someone-else");
    const QString error = await(sync->restoreDataDown(false));
    EXPECT_TRUE(error.startsWith("[permission-denied]")) << error.toStdString();
    signIn("owner@shop.in");
    EXPECT_EQ(snapshot(), before);
}

// The program may end while a restore waits for a page: the page that comes afterwards finds
// nothing of the service and is let go.
TEST_F(Restore, APageThatComesAfterTheServiceWentIsLetGo)
{
    pushBusinesses({"biz-1"});
    const QString first = tree(owner, "biz-1", cloud_layout::kBusinessCollections.first());
    documents->held = {first};
    QFuture<void> restore = sync->restoreDataDown(false);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !documents->waiting.isEmpty(); }));
    sync.reset();
    const int answered = documents->pages;
    documents->held.clear();
    documents->release();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return documents->pages > answered; }));
    EXPECT_TRUE(TestEnv::waitUntil([&] { return QDir(dir.path()).entryList({"*.stage"}, QDir::Files).isEmpty(); }))
        << "the restore's stage outlived it";
    sync = std::make_unique<SyncService>(*db, *reader, platform, auth, limits());
}

// A restore whose caller stopped waiting does not replace what the user entered meanwhile.
TEST_F(Restore, LateRestoreAfterTheCallerGaveUp)
{
    pushBusinesses({"biz-1"});
    const QString businesses = "users/" + owner + "/businesses";
    for (const bool userWrote : {true, false}) {
        SCOPED_TRACE(userWrote ? "written meanwhile" : "nothing written");
        db->clearAllData();
        documents->held = {businesses};
        std::shared_ptr<RestoreTicket> ticket = db->beginRestore();
        QFuture<void> restore = sync->restoreDataDown(false, ticket);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !documents->waiting.isEmpty(); }));
        ticket->abandon(); // the caller's 30 s have passed
        if (userWrote) {
            db->saveBusinessProfile({{"id", "new-biz"}, {"name", "Typed meanwhile"}, {"address", ""}, {"phone", ""},
                                     {"email", ""}, {"gstin", ""}});
        }
        documents->held.clear();
        documents->release();
        EXPECT_EQ(await(restore), "");
        const QStringList profiles = rows("business_profile", {"logo_path"});
        ASSERT_EQ(profiles.size(), 1);
        EXPECT_EQ(profiles.first().contains("id=new-biz"), userWrote);
        EXPECT_EQ(rows("transactions").size(), userWrote ? 0 : 2);
    }
}

// A restore that is still reading when the account changes replaces nothing: the businesses it
// read belong to the account it started for. Acting as another account leaves the reads allowed,
// so the restore itself must notice; after a sign-out the backend refuses the remaining reads.
TEST_F(Restore, AccountChangedWhileReadingReplacesNothing)
{
    pushBusinesses({"biz-1"});
    const QString businesses = "users/" + owner + "/businesses";
    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"acting as another account", [&] {
             settings.superAdminId = owner;
             EXPECT_TRUE(auth.setImpersonatedUserId(QStringLiteral("someone-else")));
         }},
        {"signed out", [&] { backend->signOut({}); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        signIn("owner@shop.in");
        auth.setImpersonatedUserId(std::nullopt);
        db->clearAllData();
        db->saveBusinessProfile({{"id", "kept-biz"}, {"name", "Already here"}, {"address", ""}, {"phone", ""},
                                 {"email", ""}, {"gstin", ""}});
        documents->held = {businesses};
        LogCapture log;
        QFuture<void> restore = sync->restoreDataDown(false);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !documents->waiting.isEmpty(); }));
        change();
        documents->held.clear();
        documents->release();
        const QString outcome = await(restore);
        if (std::string(name) == "signed out") {
            EXPECT_TRUE(outcome.contains("permission-denied")) << outcome.toStdString();
        } else {
            EXPECT_EQ(outcome, "");
            EXPECT_TRUE(log.hasStarting("RESTORE: discarded: the account changed")) << log.lines().join('\n').toStdString();
        }
        const QStringList profiles = rows("business_profile", {"logo_path"});
        ASSERT_EQ(profiles.size(), 1);
        EXPECT_TRUE(profiles.first().contains("id=kept-biz"));
        EXPECT_TRUE(rows("transactions").isEmpty());
    }
    auth.setImpersonatedUserId(std::nullopt);
}

// (4) A bill deleted here and not yet deleted in the cloud stays deleted through a restore; the
// next push deletes its documents.
TEST_F(Restore, BillDeletedHereDoesNotComeBack)
{
    prefs->setValue(AuthService::kUserRoleKey, "admin");
    pushBusinesses({"biz-1"});
    db->deleteTransaction("biz-1-sale-1");
    ASSERT_EQ(await(sync->restoreDataDown(false)), "");
    EXPECT_TRUE(row("transactions", "biz-1-sale-1").isEmpty());
    EXPECT_TRUE(row("payments", "biz-1-pay-1").isEmpty());
    EXPECT_FALSE(row("transactions", "biz-1-pur-1").isEmpty());
    EXPECT_FALSE(row("payments", "biz-1-pay-2").isEmpty());

    db->setActiveBusinessId("biz-1");
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_FALSE(cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-sale-1").exists);
    EXPECT_FALSE(cloudDoc(tree(owner, "biz-1", "payments") + "/biz-1-pay-1").exists);
    EXPECT_TRUE(db->getAllDeletedBills().isEmpty());
    db->clearAllData();
    ASSERT_EQ(await(sync->restoreDataDown(false)), "");
    EXPECT_TRUE(row("transactions", "biz-1-sale-1").isEmpty());
    EXPECT_FALSE(row("transactions", "biz-1-pur-1").isEmpty());
}

// What becomes of a bill's attachment_url and attachment_path in a restore.
TEST_F(Restore, AttachmentsKeptDownloadedOrLeftOut)
{
    makeBusiness("biz-1");
    const QString stored = row("transactions", "biz-1-pur-1").value("attachment_path").toString();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    const QString url = row("transactions", "biz-1-pur-1").value("attachment_url").toString();
    const QString path = tree(owner, "biz-1", "transactions") + "/biz-1-pur-1";
    auto setCloud = [&](const QVariant& cloudUrl, const QVariant& cloudPath) {
        ASSERT_FALSE(backend->commit({CloudWrite::merge(path, {{"attachment_url", cloudUrl}, {"attachment_path", cloudPath}})}));
    };
    struct Case {
        const char* name;
        QVariant cloudUrl, cloudPath;
        bool download;
        bool fileHere;     // the stored file exists on this device
        bool failRead;
        int reads;         // URL reads expected
        QVariant expected; // local attachment_path after the restore
    };
    const QString foreign = "C:/Users/shop/Documents/attachments/" + QFileInfo(stored).fileName();
    const QList<Case> cases = {
        {"in the store already", url, stored, true, true, false, 0, stored},
        {"from another device", url, foreign, true, false, false, 1, stored},
        {"download fails", url, foreign, true, false, true, 1, QVariant()},
        {"downloads off", url, stored, false, true, false, 0, stored},
        {"downloads off, path of another device", url, foreign, false, true, false, 0, QVariant()},
        {"no URL", QVariant(), foreign, true, true, false, 0, QVariant()},
        {"not the file storage", "https://files.example.net/x/bill.pdf", foreign, true, true, false, 0, QVariant()},
        {"name not plain", "quillora-cloud://files/attachments/a/b/x%5C..%5C..%5Cescape.pdf?token=x", foreign, true, true, false,
         0, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCloud(c.cloudUrl, c.cloudPath);
        if (c.fileHere) {
            QFile::remove(stored);
            ASSERT_TRUE(QFile::copy(writeFile("again.pdf", attachmentBytes), stored));
        } else {
            QFile::remove(stored);
        }
        files->failReads = c.failRead;
        files->urlReads = 0;
        ASSERT_EQ(await(sync->restoreDataDown(c.download)), "");
        EXPECT_EQ(files->urlReads, c.reads);
        const QVariantMap bill = row("transactions", "biz-1-pur-1");
        EXPECT_EQ(bill.value("attachment_path").isNull() ? QVariant() : bill.value("attachment_path"), c.expected);
        EXPECT_EQ(bill.value("attachment_url").isNull() ? QVariant() : bill.value("attachment_url"), c.cloudUrl);
        if (!c.expected.isNull()) {
            EXPECT_EQ(contents(c.expected.toString()), attachmentBytes);
        }
    }
}

TEST(AttachmentNames, OnlyPlainFileNamesAreTakenFromAUrl)
{
    const QList<std::pair<QString, std::optional<QString>>> cases = {
        {"quillora-cloud://files/attachments/u/b/bill.pdf?token=abc", "bill.pdf"},
        {"https://storage.example/v0/b/bucket/o/attachments%2Fu%2Fb%2Fscan%201.jpg?alt=media&token=t", "scan 1.jpg"},
        {"https://storage.example/o/attachments%2Fu%2Fb%2F..%2F..%2Fevil.pdf?alt=media", "evil.pdf"},
        {"https://storage.example/o/attachments%2Fu%2Fb%2F..?alt=media", std::nullopt},
        {"https://storage.example/o/a%5C..%5Cwin.ini", std::nullopt},
        {"https://storage.example/o/C%3Aevil.exe", std::nullopt},
        {"https://storage.example/o/a%00b.pdf", std::nullopt},
        {"https://storage.example/o/folder/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(SyncService::fileNameFromUrl(url), name) << url.toStdString();
}

// Over HTTP, only addresses below the configured file storage are fetched, and with no
// credentials of the account.
TEST_F(Restore, HttpAttachmentsOnlyFromTheConfiguredStorage)
{
    // A bare HTTP server that notes each request's head and answers every one with the same file.
    QTcpServer server;
    QStringList requests;
    bool sawAuthorization = false;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        auto head = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, head, &requests, &sawAuthorization] {
            *head += socket->readAll();
            if (!head->contains("\r\n\r\n")) return;
            requests << QString::fromLatin1(head->left(head->indexOf("\r\n")));
            sawAuthorization = sawAuthorization || head->toLower().contains("\r\nauthorization:");
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 10\r\n"
                          "Connection: close\r\n\r\nremote pdf");
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    scriptedApp->configured.filesUrl = base + "/storage/v1/";

    auto download = [&](const QString& url) {
        auto future = sync->_downloadAttachment(url, std::nullopt);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return future.isFinished(); }));
        return future.result();
    };
    LogCapture log;
    const std::optional<QString> got = download(base + "/storage/v1/b/o/attachments%2Fu%2Fb%2Fremote.pdf?alt=media");
    ASSERT_TRUE(got);
    EXPECT_EQ(QFileInfo(*got).fileName(), "remote.pdf");
    EXPECT_EQ(contents(*got), "remote pdf");
    EXPECT_FALSE(sawAuthorization);

    for (const QString& other : {base + "/elsewhere/remote.pdf", base + "/storage/v10/remote.pdf",
                                 QStringLiteral("http://localhost:%1/storage/v1/remote.pdf").arg(port),
                                 QStringLiteral("file:///etc/hostname")}) {
        EXPECT_FALSE(download(other)) << other.toStdString();
    }
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(log.has("Error downloading attachment: the address is not one of the cloud file storage"));
}

} // namespace

// The cloud push: the document layout it writes, whose tree it writes into, the bills' synced
// marks and attachments, the logo, per-record failures, a change of account or business in
// mid-push, and the deletion of bills deleted on the device.
#include "sync_fixture.h"
#include "held_workers.h"
#include "core/database/wal_checkpointer.h"

#include <future>
#include <thread>

// Reaches the connection's checkpointer, to hold the writer off as its second pass does.
class SqliteConnectionProbe {
public:
    static WalCheckpointer* checkpointer(SqliteConnection& connection) { return connection._checkpointer.get(); }
};
#include "core/widgets/row_list_model.h"

namespace {

class Push : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        owner = signUp("owner@shop.in");
    }
    QString owner;
};

TEST_F(Push, WritesTheActiveBusinessInTheCloudLayout)
{
    makeBusiness("biz-2", "Shop Two");
    makeBusiness("biz-1");
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");

    // Business document: the profile's columns, the logo as Base64, the server's time; no business_id.
    const CloudDocument business = cloudDoc(tree(owner, "biz-1"));
    ASSERT_TRUE(business.exists);
    const QVariantMap profile = *db->getBusinessProfile();
    for (auto it = profile.begin(); it != profile.end(); ++it)
        EXPECT_EQ(business.data.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(business.data.value("logo_data_base64").toString(), QString::fromLatin1(logoBytes.toBase64()));
    EXPECT_EQ(business.data.value("updated_at").typeId(), QMetaType::QDateTime);
    EXPECT_FALSE(business.data.contains("business_id"));

    // Every record of the active business, none of the other's.
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "categories")), (QStringList{"biz-1-cat-1", "biz-1-cat-2"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "inventory")), (QStringList{"biz-1-rice", "biz-1-soap"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "parties")), (QStringList{"biz-1-cust", "biz-1-supp"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "transactions")), (QStringList{"biz-1-pur-1", "biz-1-sale-1"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "payments")), (QStringList{"biz-1-pay-1", "biz-1-pay-2"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "expenses")), (QStringList{"biz-1-exp-1", "biz-1-inc-1"}));
    EXPECT_FALSE(cloudDoc(tree(owner, "biz-2")).exists);

    // An item is its row plus the time; a party carries the computed balance.
    const CloudDocument soap = cloudDoc(tree(owner, "biz-1", "inventory") + "/biz-1-soap");
    QVariantMap item = row("items", "biz-1-soap");
    for (auto it = item.begin(); it != item.end(); ++it) EXPECT_EQ(soap.data.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(soap.data.size(), item.size() + 1);
    for (const QVariantMap& party : db->queryAllParties()) {
        const CloudDocument doc = cloudDoc(tree(owner, "biz-1", "parties") + "/" + party.value("id").toString());
        EXPECT_DOUBLE_EQ(doc.data.value("outstanding_balance").toDouble(), party.value("outstanding_balance").toDouble());
    }

    // A bill: its row without is_synced, its lines under "items" with the business id.
    const CloudDocument sale = cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-sale-1");
    EXPECT_FALSE(sale.data.contains("is_synced"));
    EXPECT_EQ(sale.data.value("bill_number").toString(), "B/biz-1-sale-1");
    EXPECT_FALSE(sale.data.value("attachment_url").isValid() && !sale.data.value("attachment_url").isNull());
    const QVariantList lines = sale.data.value("items").toList();
    ASSERT_EQ(lines.size(), 2);
    for (const QVariant& l : lines) {
        EXPECT_EQ(l.toMap().value("business_id").toString(), "biz-1");
        EXPECT_EQ(l.toMap().value("transaction_id").toString(), "biz-1-sale-1");
        // Each line carries what it charged, as the store keeps it.
        const QVariantMap kept = row("transaction_items", l.toMap().value("id").toString());
        for (const char* key : {"tax_rate_percent", "taxable_paise", "tax_paise"}) {
            EXPECT_FALSE(kept.value(key).isNull()) << key;
            EXPECT_EQ(l.toMap().value(key), kept.value(key)) << key;
        }
    }

    // The attachment went to attachments/{account}/{business}/{file name}, and its URL reads it.
    const QVariantMap purchase = row("transactions", "biz-1-pur-1");
    const QString url = purchase.value("attachment_url").toString();
    ASSERT_FALSE(url.isEmpty());
    EXPECT_EQ(cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-pur-1").data.value("attachment_url").toString(), url);
    QStringList objects;
    ASSERT_FALSE(backend->listFiles("attachments/" + owner + "/", &objects));
    EXPECT_EQ(objects, QStringList{"attachments/" + owner + "/biz-1/" + QFileInfo(purchase.value("attachment_path").toString()).fileName()});
    QByteArray bytes;
    ASSERT_FALSE(backend->readUrl(QUrl(url), &bytes));
    EXPECT_EQ(bytes, attachmentBytes);

    // Every bill went up and is marked synced.
    EXPECT_TRUE(db->getUnsyncedTransactions().isEmpty());
}

TEST_F(Push, WritesNothingWithoutAnAccountOrABusiness)
{
    // Signed in, no business on the device.
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_TRUE(documents->written.isEmpty());

    makeBusiness("biz-1");
    ASSERT_FALSE(backend->signOut({}));
    LogCapture log;
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_TRUE(documents->written.isEmpty());
    EXPECT_EQ(files->uploads, 0);
    EXPECT_EQ(db->getUnsyncedTransactions().size(), 2);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(Push, TeamMemberWritesIntoItsOwnersTree)
{
    makeBusiness("biz-1");
    const QVariantMap profile = db->getAllBusinessProfiles().value(0);
    ASSERT_FALSE(profile.isEmpty());
    const QString member = addTeamMember(owner, "member@shop.in", {"biz-1"});
    signIn("member@shop.in");
    prefs->setValue(AuthService::kAdminIdKey, owner);
    // The member's device holds the business under the member's own user id, as a restore leaves it.
    db->saveBusinessProfile(profile);

    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_TRUE(cloudDoc(tree(owner, "biz-1")).exists);
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "transactions")).size(), 2);
    for (const QString& path : documents->writtenPaths()) EXPECT_FALSE(path.contains(member)) << path.toStdString();
}

class PushAsSuperAdmin : public Push {
protected:
    void SetUp() override
    {
        Push::SetUp();
        other = signUp("other@shop.in");
        admin = signUp("root@quillora.in");
        startBackend(admin);
        signIn("root@quillora.in");
    }
    QString other, admin;
};

TEST_F(PushAsSuperAdmin, ActingAsAnotherAccountWritesIntoThatAccountsTree)
{
    auth.setImpersonatedUserId(other);
    makeBusiness("biz-1");
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(cloudIds(tree(other, "biz-1", "inventory")).size(), 2);
    for (const QString& path : documents->writtenPaths()) EXPECT_FALSE(path.contains(admin)) << path.toStdString();
}

// A business goes only into the tree of the account that owns it, whoever is signed in on the
// device: the super administrator writes it there (acting as another account or not); an account
// that may not write that tree writes nothing, and what changed stays to go up.
TEST_F(PushAsSuperAdmin, ABusinessGoesOnlyIntoItsOwnersTree)
{
    signIn("owner@shop.in");
    makeBusiness("biz-1");
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    struct Case {
        const char* name;
        QString email;
        std::optional<QString> actingAs;
        bool written;
    };
    const QList<Case> cases = {
        {"another account", "other@shop.in", std::nullopt, false},
        {"the super administrator", "root@quillora.in", std::nullopt, true},
        {"the super administrator acting as another account", "root@quillora.in", other, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.email);
        ASSERT_TRUE(auth.setImpersonatedUserId(c.actingAs));
        const QString oil = QStringLiteral("biz-1-oil-%1").arg(++n);
        addItem(oil, "Oil", 3, QString());
        db->saveBusinessProfile(db->database().queryFirst("SELECT * FROM business_profile WHERE id = 'biz-1'").value());
        documents->written.clear();
        ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        if (c.written) {
            EXPECT_TRUE(documents->writtenPaths().contains(tree(owner, "biz-1", "inventory") + "/" + oil));
            for (const QString& path : documents->writtenPaths())
                EXPECT_TRUE(path.startsWith(tree(owner, "biz-1"))) << path.toStdString();
            EXPECT_EQ(db->pendingWorkTotal(), 0);
        } else {
            EXPECT_TRUE(documents->written.isEmpty()) << documents->writtenPaths().join('\n').toStdString();
            EXPECT_EQ(db->pendingWorkTotal(), 2) << "the item and the profile";
        }
    }
}

// A change of account or business while the push runs: nothing is written after it, into either
// tree, and nothing more is marked synced.
TEST_F(PushAsSuperAdmin, StopsWhenTheAccountOrBusinessChangesMidway)
{
    makeBusiness("biz-1");
    makeBusiness("biz-2");
    const QString third = [&] {
        const QString id = signUp("third@shop.in", "Aside");
        EXPECT_FALSE(backend->deleteApp("Aside"));
        return id;
    }();
    struct Case {
        const char* name;
        std::function<void()> before; // how the push starts
        std::function<void()> change; // what happens while the bills' commit is on its way
        QString tree;                 // where the push writes until then
    };
    // The businesses are the super administrator's own: they go to its tree whoever is acted as.
    const QList<Case> cases = {
        {"acting-as starts", [&] { auth.setImpersonatedUserId(std::nullopt); },
         [&] { auth.setImpersonatedUserId(other); }, admin},
        {"acting-as ends", [&] { auth.setImpersonatedUserId(other); },
         [&] { auth.setImpersonatedUserId(std::nullopt); }, admin},
        {"acting-as switches", [&] { auth.setImpersonatedUserId(other); },
         [&] { auth.setImpersonatedUserId(third); }, admin},
        {"business switched", [&] { auth.setImpersonatedUserId(std::nullopt); },
         [&] { db->setActiveBusinessId("biz-2"); }, admin},
        {"signed out", [&] { auth.setImpersonatedUserId(std::nullopt); }, [&] { backend->signOut({}); }, admin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn("root@quillora.in");
        db->setActiveBusinessId("biz-1");
        db->markEveryBillUnsynced(); // and every record changed: each case's push has everything to write
        c.before();
        documents->written.clear();
        int writesAfterChange = -1;
        documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
            if (writesAfterChange >= 0) ++writesAfterChange;
            else if (writes.first().path.contains("/transactions/")) {
                c.change();
                writesAfterChange = 0; // this commit was sent before the change
            }
        };
        LogCapture log;
        ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        documents->beforeWrite = nullptr;
        EXPECT_EQ(writesAfterChange, 0);
        EXPECT_TRUE(log.hasStarting("Cloud push stopped:")) << log.lines().join('\n').toStdString();
        // Nothing of the steps after the bills (items, parties, payments, expenses) was written.
        for (const QString& path : documents->writtenPaths()) {
            EXPECT_TRUE(path.startsWith("users/" + c.tree + "/businesses/biz-1")) << path.toStdString();
            EXPECT_FALSE(path.contains("/expenses/")) << path.toStdString();
        }
        db->setActiveBusinessId("biz-1");
    }
}

TEST_F(Push, BillsGoUpOnceUntilSavedAgainAndTheLatestRowWins)
{
    makeBusiness("biz-1");
    QVariantMap sale = bill("s2", TransactionType::sale, "biz-1-cust", 100, "2026-03-07T10:00:00.000");
    db->saveTransaction(sale, {line("s2-l", "s2", "biz-1-soap", 1, 100)});
    sale.insert("total_amount", 120.0);
    db->editTransaction(sale, {line("s2-l", "s2", "biz-1-soap", 1, 120)});
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    const CloudDocument doc = cloudDoc(tree(owner, "biz-1", "transactions") + "/s2");
    EXPECT_DOUBLE_EQ(doc.data.value("total_amount").toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(doc.data.value("items").toList().value(0).toMap().value("rate_applied").toDouble(), 120.0);

    // Nothing unsynced: the next push writes no bill.
    documents->written.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    for (const QString& path : documents->writtenPaths()) EXPECT_FALSE(path.contains("/transactions/")) << path.toStdString();
}

// (3) A bill saved again while its document is on the way stays unsynced, so the newer row goes
// up with the next push.
TEST_F(Push, BillChangedDuringThePushStaysUnsynced)
{
    makeBusiness("biz-1");
    documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
        if (!writes.first().path.contains("/transactions/")) return;
        QVariantMap sale = row("transactions", "biz-1-sale-1");
        sale.remove("is_synced");
        sale.insert("total_amount", 240.0);
        db->editTransaction(sale, db->getTransactionItems("biz-1-sale-1"));
        documents->beforeWrite = nullptr;
    };
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(row("transactions", "biz-1-sale-1").value("is_synced").toInt(), 0);
    EXPECT_EQ(row("transactions", "biz-1-pur-1").value("is_synced").toInt(), 1);
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_DOUBLE_EQ(cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-sale-1").data.value("total_amount").toDouble(), 240.0);
    EXPECT_EQ(row("transactions", "biz-1-sale-1").value("is_synced").toInt(), 1);
}

TEST_F(Push, AttachmentCases)
{
    makeBusiness("biz-1");
    const QString kept = "quillora-cloud://files/attachments/elsewhere/x.pdf?token=abc";
    QVariantMap withUrl = bill("b-url", TransactionType::purchase, "biz-1-supp", 10, "2026-03-08T10:00:00.000");
    withUrl.insert("attachment_path", dir.filePath("gone.pdf"));
    withUrl.insert("attachment_url", kept);
    db->saveTransaction(withUrl, {});
    QVariantMap missing = bill("b-missing", TransactionType::purchase, "biz-1-supp", 10, "2026-03-08T11:00:00.000");
    missing.insert("attachment_path", dir.filePath("removed.pdf"));
    db->saveTransaction(missing, {});

    // Uploads fail first: the bill with an existing file is written but stays unsynced.
    files->failUploads = true;
    LogCapture log;
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(files->uploads, 1); // only the purchase whose file exists and has no URL
    EXPECT_TRUE(log.hasStarting("Error uploading attachment: ")) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-pur-1").exists);
    EXPECT_EQ(row("transactions", "biz-1-pur-1").value("is_synced").toInt(), 0);
    // A stored URL is written unchanged; a missing file gives a null URL; both are synced.
    EXPECT_EQ(cloudDoc(tree(owner, "biz-1", "transactions") + "/b-url").data.value("attachment_url").toString(), kept);
    EXPECT_EQ(row("transactions", "b-url").value("is_synced").toInt(), 1);
    const QVariant none = cloudDoc(tree(owner, "biz-1", "transactions") + "/b-missing").data.value("attachment_url");
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(row("transactions", "b-missing").value("is_synced").toInt(), 1);

    // The next push uploads it and marks it synced with the URL.
    files->failUploads = false;
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(files->uploads, 2);
    const QVariantMap purchase = row("transactions", "biz-1-pur-1");
    EXPECT_EQ(purchase.value("is_synced").toInt(), 1);
    EXPECT_FALSE(purchase.value("attachment_url").toString().isEmpty());
    EXPECT_EQ(cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-pur-1").data.value("attachment_url"),
              purchase.value("attachment_url"));
}

TEST_F(Push, ProfileRefusedWithItsLogoIsWrittenWithoutIt)
{
    makeBusiness("biz-1");
    documents->refuse = [](const CloudWrite& w) {
        return w.data.contains("logo_data_base64") ? CloudError::documents("invalid-argument", "Document too large")
                                                   : CloudError();
    };
    LogCapture log;
    ASSERT_EQ(await(sync->syncBusinessProfile()), "");
    const CloudDocument business = cloudDoc(tree(owner, "biz-1"));
    ASSERT_TRUE(business.exists);
    EXPECT_EQ(business.data.value("name").toString(), "Shop One");
    EXPECT_FALSE(business.data.contains("logo_data_base64"));
    EXPECT_TRUE(log.has("Error syncing business profile: [invalid-argument] Document too large"));
    EXPECT_TRUE(log.has("Synced business profile to Firestore"));

    // A logo file that is gone: the document simply has no logo.
    documents->refuse = nullptr;
    QFile::remove(db->getBusinessProfile()->value("logo_path").toString());
    ASSERT_EQ(await(sync->syncBusinessProfile()), "");
    EXPECT_FALSE(cloudDoc(tree(owner, "biz-1")).data.contains("logo_data_base64"));
}

// A refused record fails alone; a refused bill fails with the bills that share what it moved
// (the sale and the purchase share the soap) and with what they moved, and the rest still goes up.
TEST_F(Push, OneRefusedRecordFailsAloneAndIsLogged)
{
    makeBusiness("biz-1");
    addItem("biz-1-oil", "Oil", 5, {});
    addItem("biz-1-salt", "Salt", 5, {});
    addParty("biz-1-new", "Asha", PartyType::customer, 0);
    db->saveTransaction(bill("s9", TransactionType::sale, "biz-1-new", 20, "2026-03-08T10:00:00.000"),
                        {line("s9-l", "s9", "biz-1-salt", 1, 20)});
    documents->refuse = [](const CloudWrite& w) {
        return w.path.endsWith("/inventory/biz-1-oil") || w.path.endsWith("/transactions/biz-1-sale-1")
                   ? CloudError::documents("permission-denied", "Refused")
                   : CloudError();
    };
    LogCapture log;
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    // The purchase shares the soap with the refused sale: it goes alone, with the soap as the
    // bills in the cloud leave it; the rice and the customer wait for the sale.
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "inventory")), (QStringList{"biz-1-salt", "biz-1-soap"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "transactions")), (QStringList{"biz-1-pur-1", "s9"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "parties")), (QStringList{"biz-1-new", "biz-1-supp"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "payments")), QStringList{"biz-1-pay-2"}) << "the payment on account, not the sale's";
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "expenses")).size(), 2); // later steps still ran
    EXPECT_TRUE(log.has("Error syncing item biz-1-oil to Firestore: [permission-denied] Refused"));
    EXPECT_TRUE(log.has("Error syncing transaction biz-1-sale-1 to Firestore: [permission-denied] Refused"));
    EXPECT_TRUE(log.has("Cloud push, inventory: 0 written, 1 not written")) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.has("Cloud push, transactions: 2 written, 1 not written")) << log.lines().join('\n').toStdString();
    EXPECT_EQ(row("transactions", "biz-1-sale-1").value("is_synced").toInt(), 0);
    EXPECT_EQ(row("transactions", "biz-1-pur-1").value("is_synced").toInt(), 1);
    EXPECT_EQ(row("transactions", "s9").value("is_synced").toInt(), 1);
}

// A local read that fails ends the push and reaches the caller; the steps before it stay done.
TEST_F(Push, FailedLocalReadEndsThePushAndReachesTheCaller)
{
    makeBusiness("biz-1");
    db->database().execute("ALTER TABLE items RENAME TO items_gone");
    const QString error = await(sync->syncAllUpImmediate());
    EXPECT_TRUE(error.contains("items")) << error.toStdString();
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "categories")).size(), 2);
    EXPECT_TRUE(cloudIds(tree(owner, "biz-1", "parties")).isEmpty());
    EXPECT_TRUE(cloudIds(tree(owner, "biz-1", "transactions")).isEmpty());
}

TEST_F(Push, ManyRecordsGoInSeveralCommits)
{
    makeBusiness("biz-1");
    ASSERT_EQ(await(sync->syncAllUpImmediate()), ""); // the bills, which the soap and the rice go with
    const int count = CloudDocuments::kMaxWritesPerCommit + 7;
    for (int i = 0; i < count; ++i) addItem(QStringLiteral("bulk-%1").arg(i, 4, 10, QLatin1Char('0')), "Bulk", 1, {});
    int commits = 0;
    documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
        EXPECT_LE(writes.size(), CloudDocuments::kMaxWritesPerCommit);
        if (writes.first().path.contains("/inventory/")) ++commits;
    };
    ASSERT_EQ(await(sync->syncItems()), "");
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "inventory")).size(), count + 2);
}

// The push of every record reads the payments and expenses a page at a time from where the last
// page ended: each record of the active business goes up once, in id order, none of another
// business's, and their marks are cleared. A record saved behind the page being read keeps its
// mark and goes with the next push.
TEST_F(Push, FullPushSendsEachRecordOnceInIdOrderAPageAtATime)
{
    makeBusiness("biz-2", "Shop Two");
    makeBusiness("biz-1");
    const int count = CloudDocuments::kMaxWritesPerCommit + 7;
    struct Case {
        QString table;
        QString copyOf; // the row each bulk record copies, with its business
        QStringList made; // the active business's records of the fixture
        std::function<void(const QString& id)> saveAnother;
    };
    const QList<Case> cases = {
        {"payments", "pay-2", {"biz-1-pay-1", "biz-1-pay-2"},
         [&](const QString& id) {
             db->insertPayment({{"id", id}, {"party_id", "biz-1-supp"}, {"amount", 10.0}, {"payment_type", "out"},
                                {"payment_mode", "Cash"}, {"date", "2026-03-07T09:00:00.000"}});
         }},
        {"expenses", "exp-1", {"biz-1-exp-1", "biz-1-inc-1"},
         [&](const QString& id) {
             db->insertExpense({{"id", id}, {"description", "Tea"}, {"amount", 20.0}, {"date", "2026-03-07T09:00:00.000"},
                                {"category", QVariant()}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // The other business's records lie between this one's in id order.
        const QStringList columns = db->database().tableColumns(c.table);
        for (const QString& business : {QStringLiteral("biz-1"), QStringLiteral("biz-2")}) {
            QStringList values = columns;
            values[columns.indexOf("id")] = business == "biz-1" ? "printf('bulk-%04d', n)" : "printf('bulk-%04d-other', n)";
            db->database().execute(
                QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1) "
                               "INSERT INTO %2 (%3) SELECT %4 FROM k, %2 WHERE id = ?")
                    .arg(count)
                    .arg(c.table, columns.join(','), values.join(',')),
                {business + "-" + c.copyOf});
        }
    }
    const auto othersMarks = [&](const QString& table) {
        return db->database()
            .scalar("SELECT COUNT(*) FROM sync_changes WHERE table_name = ? AND business_id = 'biz-2'", {table})
            .toInt();
    };
    for (const Case& c : cases) ASSERT_EQ(othersMarks(c.table), count + 2);

    // Once the first page of each is being written, a record is saved whose id that page passed.
    QSet<QString> savedDuring;
    int largestCommit = 0;
    documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
        largestCommit = std::max(largestCommit, int(writes.size()));
        for (const Case& c : cases)
            if (std::any_of(writes.begin(), writes.end(), [&](const CloudWrite& w) { return w.path.endsWith("/" + c.table + "/bulk-0001"); }) &&
                !savedDuring.contains(c.table)) {
                savedDuring.insert(c.table);
                c.saveAnother("bulk-0000");
            }
    };
    ASSERT_EQ(await(sync->syncAllUp()), "");
    documents->beforeWrite = nullptr;
    EXPECT_LE(largestCommit, CloudDocuments::kMaxWritesPerCommit);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        ASSERT_TRUE(savedDuring.contains(c.table));
        QStringList sent;
        for (const QString& path : documents->writtenPaths())
            if (path.contains("/" + c.table + "/")) sent << path.section('/', -1);
        QStringList expected = c.made;
        for (int n = 1; n <= count; ++n) expected << QStringLiteral("bulk-%1").arg(n, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(sent, expected) << "not every record once, in id order";
        EXPECT_EQ(db->countChangeMarks(c.table), 1) << "only the record saved behind the page keeps its mark";
        EXPECT_EQ(othersMarks(c.table), count + 2) << "another business's marks were cleared";
    }

    documents->written.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        QStringList sent;
        for (const QString& path : documents->writtenPaths())
            if (path.contains("/" + c.table + "/")) sent << path.section('/', -1);
        EXPECT_EQ(sent, QStringList{"bulk-0000"});
        EXPECT_EQ(db->countChangeMarks(c.table), 0);
        EXPECT_TRUE(cloudDoc(tree(owner, "biz-1", c.table) + "/bulk-0000").exists);
    }
}

// What the cloud confirmed at once (a first push's commits) is marked a slice per turn of the event
// loop, in the order confirmed, so the window keeps answering its timers while a large confirmation
// is written; the push (and the guard's count after it) ends only once the last slice is written.
class PushMarks : public Push {
protected:
    static constexpr int kCount = 2 * SyncService::kMarksPerTurn + 1;

    void SetUp() override
    {
        Push::SetUp();
        makeBusiness("biz-1");
        ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        // Unsynced copies of the sale and new items, after every id of the fixture.
        QStringList columns = db->database().tableColumns("transactions");
        QStringList values = columns;
        values[columns.indexOf("id")] = "printf('bulk-%04d', n)";
        values[columns.indexOf("bill_number")] = "printf('B/bulk-%04d', n)";
        values[columns.indexOf("is_synced")] = "0";
        db->database().execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1) "
                                              "INSERT INTO transactions (%2) SELECT %3 FROM k, transactions WHERE id = 'biz-1-sale-1'")
                                   .arg(kCount)
                                   .arg(columns.join(','), values.join(',')));
        for (int i = 1; i <= kCount; ++i) addItem(bulk(i), "Bulk", 1, {});
        ASSERT_EQ(unsyncedBills(), kCount);
        ASSERT_EQ(db->countChangeMarks("items"), kCount);
    }
    static QString bulk(int n) { return QStringLiteral("bulk-%1").arg(n, 4, 10, QLatin1Char('0')); }
    int unsyncedBills()
    {
        return db->database().scalar("SELECT COUNT(*) FROM transactions WHERE is_synced = 0 AND id LIKE 'bulk-%'").toInt();
    }
    // Whether the bills marked so far are the first ones confirmed: none unsynced before a synced one.
    bool markedInOrder()
    {
        return db->database()
                   .scalar("SELECT COUNT(*) FROM transactions WHERE is_synced = 0 AND id LIKE 'bulk-%' AND id < "
                           "(SELECT MAX(id) FROM transactions WHERE is_synced <> 0 AND id LIKE 'bulk-%')")
                   .toInt() == 0;
    }
    // Calls onTurn at every turn of the event loop until the future has finished.
    template <class T>
    void everyTurnUntil(const QFuture<T>& future, const std::function<void()>& onTurn)
    {
        QTimer everyTurn;
        everyTurn.setInterval(0);
        QObject::connect(&everyTurn, &QTimer::timeout, [&] {
            if (!future.isFinished()) onTurn();
        });
        everyTurn.start();
        EXPECT_EQ(await(future), "");
    }
};

TEST_F(PushMarks, ConfirmedMarksAreWrittenASliceATurnAndThePushEndsAfterTheLast)
{
    QList<int> billsSeen;
    QList<int> itemsSeen;
    bool inOrder = true;
    const QFuture<int> guard = sync->pushBeforeReplace();
    everyTurnUntil(guard, [&] {
        billsSeen << unsyncedBills();
        itemsSeen << db->countChangeMarks("items");
        inOrder = inOrder && markedInOrder();
    });
    EXPECT_EQ(guard.result(), 0) << "the guard counted before the last slice was written";
    EXPECT_EQ(unsyncedBills(), 0);
    EXPECT_EQ(db->countChangeMarks("items"), 0);
    EXPECT_TRUE(inOrder) << "bills were marked out of the order confirmed";
    const auto between = [](int n) { return n > 0 && n < kCount; };
    EXPECT_TRUE(std::any_of(billsSeen.begin(), billsSeen.end(), between)) << "every bill was marked in one turn";
    EXPECT_TRUE(std::any_of(itemsSeen.begin(), itemsSeen.end(), between)) << "every item's mark was cleared in one turn";
}

// While the store's background checkpoint holds the writer off (its short second pass, which a
// busy disk stretches to tens of milliseconds), the marks wait for a later turn instead of holding
// the window until the pass ends; they are all written once it has, and only then does the push end.
TEST_F(PushMarks, MarksWaitForACheckpointWithoutHoldingTheWindow)
{
    WalCheckpointer* checkpointer = SqliteConnectionProbe::checkpointer(db->database());
    ASSERT_NE(checkpointer, nullptr) << "the store has no background checkpoint";
    std::promise<void> letGo;
    std::future<void> toldToLetGo = letGo.get_future();
    std::promise<void> held;
    std::future<void> holding = held.get_future();
    // The turn is held on a thread of its own, as the checkpoint holds it. A window that waits for
    // it is let go of after a while, so that the case fails instead of hanging.
    std::thread pass([&] {
        checkpointer->writerBegins();
        held.set_value();
        const bool told = toldToLetGo.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
        checkpointer->writerEnds();
        if (!told) ADD_FAILURE() << "the window waited for the checkpoint to end";
    });
    holding.wait();

    // The bills go first: their marks are the first the held-off writer must not wait for.
    int billsSent = 0;
    documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
        for (const CloudWrite& w : writes) billsSent += w.path.contains("/transactions/bulk-") ? 1 : 0;
    };
    int turnsAfter = 0;
    QTimer everyTurn;
    everyTurn.setInterval(0);
    QObject::connect(&everyTurn, &QTimer::timeout, [&] {
        if (billsSent == kCount) ++turnsAfter;
    });
    everyTurn.start();
    const QFuture<int> guard = sync->pushBeforeReplace();
    const bool turned = TestEnv::waitUntil([&] { return turnsAfter >= 20 || guard.isFinished(); });
    letGo.set_value();
    pass.join();
    EXPECT_TRUE(turned);
    EXPECT_FALSE(guard.isFinished()) << "the push ended before its marks were written";
    EXPECT_EQ(unsyncedBills(), kCount) << "marks were written while the writer was held off";

    everyTurn.stop();
    EXPECT_EQ(await(guard), "");
    EXPECT_EQ(guard.result(), 0);
    EXPECT_EQ(db->countChangeMarks("items"), 0);
    EXPECT_EQ(unsyncedBills(), 0);
}

// A written batch of bills (hundreds of documents with their lines) is let go of on the pool old
// rows are freed on, not in the turn that ends its commit: freeing it there held the window.
TEST_F(PushMarks, AWrittenBatchOfBillsIsFreedOffTheUiThread)
{
    documents->keepWritten = false; // the witness must see the batch's own documents go
    QString witness; // shares its text with a bill of the batch until the batch is freed
    documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
        for (const CloudWrite& w : writes)
            if (witness.isNull() && w.path.endsWith("/transactions/" + bulk(kCount)))
                witness = w.data.value("bill_number").toString();
    };
    {
        HeldWorkers workers(row_release_detail::pool()); // a batch queued there cannot be freed yet
        ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        ASSERT_FALSE(witness.isNull()) << "the last bill was not written";
        EXPECT_FALSE(witness.isDetached()) << "the batch was freed on the UI thread";
        EXPECT_EQ(unsyncedBills(), 0);
    }
    documents->beforeWrite = nullptr;
    EXPECT_TRUE(TestEnv::waitUntil([&] { return witness.isDetached(); })) << "the batch is freed in the end";
}

// Each slice marks only what has not changed since it was read: a bill or an item saved again
// after the first slice was written keeps its mark and goes up again with the next push.
TEST_F(PushMarks, ARecordSavedBetweenTwoSlicesKeepsItsMark)
{
    const QString lastBill = bulk(kCount);
    const QString lastItem = bulk(kCount);
    bool billEdited = false;
    bool itemEdited = false;
    const QFuture<void> push = sync->syncAllUpImmediate();
    everyTurnUntil(push, [&] {
        const int bills = unsyncedBills();
        if (!billEdited && bills > 0 && bills < kCount) {
            billEdited = true;
            QVariantMap sale = row("transactions", lastBill);
            sale.remove("is_synced");
            sale.insert("total_amount", 240.0);
            db->editTransaction(sale, db->getTransactionItems(lastBill));
        }
        const int items = db->countChangeMarks("items");
        if (!itemEdited && items > 0 && items < kCount) {
            itemEdited = true;
            addItem(lastItem, "Bulk", 9, {});
        }
    });
    ASSERT_TRUE(billEdited) << "no turn passed between two slices of bills";
    ASSERT_TRUE(itemEdited) << "no turn passed between two slices of items";
    EXPECT_EQ(unsyncedBills(), 1);
    EXPECT_EQ(row("transactions", lastBill).value("is_synced").toInt(), 0);
    EXPECT_EQ(db->countChangeMarks("items"), 1);

    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_DOUBLE_EQ(cloudDoc(tree(owner, "biz-1", "transactions") + "/" + lastBill).data.value("total_amount").toDouble(), 240.0);
    EXPECT_DOUBLE_EQ(cloudDoc(tree(owner, "biz-1", "inventory") + "/" + lastItem).data.value("current_stock").toDouble(), 9);
    EXPECT_EQ(unsyncedBills(), 0);
    EXPECT_EQ(db->countChangeMarks("items"), 0);
}

// A push cut short between two slices (the program ends) loses nothing: the bills not marked yet
// go up again with the next push, and only they.
TEST_F(PushMarks, APushCutShortBetweenTwoSlicesSendsTheRestAgain)
{
    const QFuture<void> cut = sync->syncAllUpImmediate();
    int left = 0;
    QTimer everyTurn;
    everyTurn.setInterval(0);
    QObject::connect(&everyTurn, &QTimer::timeout, [&] {
        const int bills = unsyncedBills();
        if (left == 0 && bills > 0 && bills < kCount) {
            left = bills;
            sync.reset(); // the program ends here, as far as the push is concerned
        }
    });
    everyTurn.start();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return left > 0 || cut.isFinished(); }));
    everyTurn.stop();
    ASSERT_GT(left, 0);
    sync = std::make_unique<SyncService>(*db, *reader, platform, auth, limits());
    documents->written.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    int billsWritten = 0;
    for (const QString& path : documents->writtenPaths()) billsWritten += path.contains("/transactions/bulk-") ? 1 : 0;
    EXPECT_EQ(billsWritten, left);
    EXPECT_EQ(unsyncedBills(), 0);
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "transactions")).size(), kCount + 2);
    EXPECT_EQ(db->pendingWorkTotal(), 0);
}

// (4) A bill deleted on the device: the next push deletes its document and those of the payments
// recorded with it, and then forgets it.
TEST_F(Push, DeletedBillIsDeletedFromTheCloudWithItsPayments)
{
    makeBusiness("biz-1");
    prefs->setValue(AuthService::kUserRoleKey, "admin");
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    ASSERT_TRUE(cloudDoc(tree(owner, "biz-1", "payments") + "/biz-1-pay-1").exists);

    db->deleteTransaction("biz-1-sale-1");
    documents->refuse = [](const CloudWrite& w) {
        return w.kind == CloudWrite::Kind::Delete ? CloudError::documents("unavailable", "Offline") : CloudError();
    };
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_TRUE(cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-sale-1").exists);
    EXPECT_EQ(db->getDeletedBills().size(), 1); // kept for the next push

    documents->refuse = nullptr;
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_FALSE(cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-sale-1").exists);
    EXPECT_FALSE(cloudDoc(tree(owner, "biz-1", "payments") + "/biz-1-pay-1").exists);
    EXPECT_TRUE(cloudDoc(tree(owner, "biz-1", "payments") + "/biz-1-pay-2").exists);
    EXPECT_TRUE(cloudDoc(tree(owner, "biz-1", "transactions") + "/biz-1-pur-1").exists);
    EXPECT_TRUE(db->getDeletedBills().isEmpty());
}

TEST_F(Push, PartialPushStepsRunSideBySide)
{
    makeBusiness("biz-1");
    QFuture<void> bills = sync->syncTransactions();
    QFuture<void> parties = sync->syncParties();
    QFuture<void> items = sync->syncItems();
    EXPECT_EQ(await(bills), "");
    EXPECT_EQ(await(parties), "");
    EXPECT_EQ(await(items), "");
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "transactions")).size(), 2);
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "parties")).size(), 2);
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "inventory")).size(), 2);
    EXPECT_FALSE(cloudDoc(tree(owner, "biz-1")).exists);
}

TEST(SyncPaths, EffectiveAccountAndCollectionPaths)
{
    QTemporaryDir dir;
    FilePreferences prefs(dir.filePath("preferences.ini"));
    PlatformServices platform;
    platform.preferences = &prefs;
    const InstallationSettings settings;
    const AuthService auth(platform, settings);
    EXPECT_FALSE(auth.getCurrentUserId()); // no cloud client: no account at all
    DatabaseHelper db(dir.filePath("unused.db"));
    StoreReader reader(db);
    SyncService sync(db, reader, platform, auth);
    EXPECT_FALSE(sync._getEffectiveUid());
    EXPECT_FALSE(sync._getEffectiveUserDoc());
    try {
        sync._businessColl("biz", "inventory");
        ADD_FAILURE() << "expected a failure";
    } catch (const AppException& e) {
        EXPECT_EQ(e.message(), "User doc not found");
    }
}

} // namespace

// A write the cloud answers after the service that sent it has gone (the program ending while a
// push was out) is let go; the next service pushes what was left.
TEST_F(Push, AWriteAnsweredAfterTheServiceHasGoneIsLetGo)
{
    makeBusiness("biz-1");
    documents->holdWrites = true;
    QFuture<void> push = sync->syncAllUpImmediate();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !documents->waiting.isEmpty(); })) << "the push sent nothing";
    sync.reset();
    const int held = int(documents->waiting.size());
    documents->holdWrites = false;
    documents->release();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return documents->writesAnswered >= held; }));
    QCoreApplication::processEvents();

    sync = std::make_unique<SyncService>(*db, *reader, platform, auth, limits());
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "parties")), (QStringList{"biz-1-cust", "biz-1-supp"}));
    EXPECT_EQ(cloudIds(tree(owner, "biz-1", "transactions")), (QStringList{"biz-1-pur-1", "biz-1-sale-1"}));
}

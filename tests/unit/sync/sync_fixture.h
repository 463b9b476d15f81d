// The push and the restore over the embedded cloud backend in a temporary folder, with an account
// service, platform services, installation settings, a preference file and a local store of the
// test's own. The cloud services sit behind wrappers that can refuse chosen writes, hold answers back
// (for the time limits), and run a hook at each write (to change the account in mid-push).
#pragma once

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <memory>
#include <optional>

#include "bill_rows.h"
#include "cloud_local/local_cloud_services.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/services/attachment_service.h"
#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "core/utils/app_exception.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "core/utils/date_codec.h"
#include "log_capture.h"
#include "platform/platform_services.h"
#include "services/auth_service.h"
#include "services/sync_service.h"
#include "test_env.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Passes every call on, unless told otherwise.
class ScriptedDocuments final : public CloudDocuments {
public:
    explicit ScriptedDocuments(CloudDocuments* inner) : _inner(inner) {}

    // A write for which this answers an error makes its whole call (set or commit) fail with it.
    std::function<CloudError(const CloudWrite&)> refuse;
    // Runs before each set or commit is passed on, with the writes it carries.
    std::function<void(const QList<CloudWrite>&)> beforeWrite;
    // Reads (get or list) of these paths never answer.
    QSet<QString> silent;
    // Reads of these paths wait until release().
    QSet<QString> held;
    // Writes (set or commit) wait until release() too.
    bool holdWrites = false;
    // Writes the backend has answered (whoever asked for them).
    int writesAnswered = 0;
    QList<std::function<void()>> waiting;
    void release()
    {
        const auto calls = std::exchange(waiting, {});
        for (const auto& call : calls) call();
    }
    // Every write that reached the backend, in order (unless keepWritten is cleared).
    QList<CloudWrite> written;
    bool keepWritten = true;
    int reads = 0;

    void get(const QString& p, DocumentCallback done) override
    {
        ++reads;
        if (silent.contains(p)) return;
        if (held.contains(p)) return waiting.append([this, p, done] { _inner->get(p, done); });
        _inner->get(p, std::move(done));
    }
    void set(const QString& p, const QVariantMap& d, bool merge, DoneCallback done) override
    {
        commit({merge ? CloudWrite::merge(p, d) : CloudWrite::set(p, d)}, std::move(done));
    }
    void update(const QString& p, const QVariantMap& f, DoneCallback done) override { commit({CloudWrite::update(p, f)}, std::move(done)); }
    void remove(const QString& p, DoneCallback done) override { commit({CloudWrite::remove(p)}, std::move(done)); }
    void list(const QString& c, ListCallback done) override
    {
        ++reads;
        if (silent.contains(c)) return;
        if (held.contains(c)) return waiting.append([this, c, done] { _inner->list(c, done); });
        _inner->list(c, std::move(done));
    }
    // Paged reads of these collections fail at the page of this number (0 is the first).
    QHash<QString, int> failingPage;
    int pages = 0; // pages answered by paged reads
    void listPages(const QString& c, int pageSize, PageCallback onPage) override
    {
        ++reads;
        if (silent.contains(c)) return;
        if (held.contains(c)) return waiting.append([this, c, pageSize, onPage] { listPages(c, pageSize, onPage); });
        auto page = std::make_shared<int>(0);
        _inner->listPages(c, pageSize, [this, failAt = failingPage.value(c, -1), page, onPage](
                                           CloudError e, QList<CloudDocument> documents, std::function<void()> next) {
            if (!e && (*page)++ == failAt)
                return onPage(CloudError::documents("unavailable", "The service is currently unavailable."), {}, {});
            ++pages;
            onPage(e, std::move(documents), std::move(next));
        });
    }
    void query(const QString& c, const QString& f, const QVariant& v, ListCallback done) override { _inner->query(c, f, v, std::move(done)); }
    int watch(const QString& c, const QString& f, const QVariant& v, ListCallback done) override { return _inner->watch(c, f, v, std::move(done)); }
    void unwatch(int id) override { _inner->unwatch(id); }
    void commit(const QList<CloudWrite>& writes, DoneCallback done) override
    {
        if (beforeWrite) beforeWrite(writes);
        if (refuse) {
            for (const CloudWrite& w : writes) {
                if (const CloudError e = refuse(w)) return QTimer::singleShot(0, [done, e] { done(e); });
            }
        }
        auto pass = [this, writes, done = std::move(done)] {
            _inner->commit(writes, [this, writes, done](CloudError e) {
                ++writesAnswered;
                if (!e && keepWritten) written += writes;
                done(e);
            });
        };
        if (holdWrites) return waiting.append(std::move(pass));
        pass();
    }

    QStringList writtenPaths() const
    {
        QStringList paths;
        for (const CloudWrite& w : written) paths << w.path;
        return paths;
    }

private:
    CloudDocuments* _inner;
};

class ScriptedFiles final : public CloudFiles {
public:
    explicit ScriptedFiles(CloudFiles* inner) : _inner(inner) {}
    bool failUploads = false;
    bool failReads = false;
    int uploads = 0;
    int urlReads = 0;

    void putFile(const QString& objectPath, const QString& localFilePath, DoneCallback done) override
    {
        ++uploads;
        if (failUploads)
            return QTimer::singleShot(0, [done] { done(CloudError::files("unavailable", "The service is currently unavailable.")); });
        _inner->putFile(objectPath, localFilePath, std::move(done));
    }
    void downloadUrl(const QString& objectPath, UrlCallback done) override { _inner->downloadUrl(objectPath, std::move(done)); }
    void list(const QString& folderPath, ListCallback done) override { _inner->list(folderPath, std::move(done)); }
    void remove(const QString& objectPath, DoneCallback done) override { _inner->remove(objectPath, std::move(done)); }
    bool servesUrl(const QUrl& url) const override { return _inner->servesUrl(url); }
    void readUrl(const QUrl& url, DataCallback done) override
    {
        ++urlReads;
        if (failReads) return QTimer::singleShot(0, [done] { done(CloudError::files("not-found", "No such object."), {}); });
        _inner->readUrl(url, std::move(done));
    }

private:
    CloudFiles* _inner;
};

// The embedded backend's instances, with the installation's cloud options of the test's choice.
class ScriptedApp final : public CloudApp {
public:
    explicit ScriptedApp(CloudApp* inner) : _inner(inner) {}
    CloudOptions configured;
    void initialize(const CloudOptions& options, DoneCallback done) override { _inner->initialize(options, std::move(done)); }
    bool isInitialized(const QString& appName) const override { return _inner->isInitialized(appName); }
    void initializeApp(const QString& appName, const CloudOptions& options, DoneCallback done) override
    {
        _inner->initializeApp(appName, options, std::move(done));
    }
    void deleteApp(const QString& appName, DoneCallback done) override { _inner->deleteApp(appName, std::move(done)); }
    CloudOptions options(const QString&) const override { return configured; }

private:
    CloudApp* _inner;
};

class SyncTest : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "secret-pass";

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        prefs = std::make_unique<FilePreferences>(dir.filePath("preferences.ini"));
        startBackend();
        db = std::make_unique<DatabaseHelper>(dir.filePath("velmora.db"), prefs.get());
        db->setAccountContext(&auth.accountContext());
        auth.setLocalStore(db.get());
        reader = std::make_unique<StoreReader>(*db);
        sync = std::make_unique<SyncService>(*db, *reader, platform, auth, limits());
    }

    // (Re)makes the backend over the cloud folder, as a restart would, with the services around it.
    void startBackend(const QString& superAdminId = {})
    {
        LocalCloudConfig config;
        config.folder = dir.filePath("cloud");
        config.pbkdf2Iterations = 1000;
        config.superAdminId = superAdminId;
        // The installation names the same super administrator as the backend, as in a real run.
        settings.superAdminId = superAdminId;
        scriptedApp.reset();
        files.reset();
        localFiles.reset();
        documents.reset();
        localDocuments.reset();
        account.reset();
        app.reset();
        backend = std::make_shared<LocalCloudBackend>(config);
        app = std::make_unique<LocalCloudApp>(backend);
        account = std::make_unique<LocalCloudAccount>(backend);
        localDocuments = std::make_unique<LocalCloudDocuments>(backend);
        documents = std::make_unique<ScriptedDocuments>(localDocuments.get());
        localFiles = std::make_unique<LocalCloudFiles>(backend);
        files = std::make_unique<ScriptedFiles>(localFiles.get());
        scriptedApp = std::make_unique<ScriptedApp>(app.get());
        auto& s = platform;
        s.cloudApp = scriptedApp.get();
        s.cloudAccount = account.get();
        s.cloudDocuments = documents.get();
        s.cloudFiles = files.get();
        s.preferences = prefs.get();
        ASSERT_FALSE(backend->initializeApp({}, CloudOptions{}));
    }

    void TearDown() override
    {
        sync.reset();
        reader.reset();
        auth.setLocalStore(nullptr);
        db.reset();
    }

    virtual SyncService::TimeLimits limits() const { return {}; }

    // --- accounts ------------------------------------------------------------------------------
    QString signUp(const QString& email, const QString& appName = {})
    {
        if (!backend->hasApp(appName)) {
            EXPECT_FALSE(backend->initializeApp(appName, CloudOptions{}));
        }
        CloudUser user;
        const CloudError e = backend->signUp(email, kPassword, appName, &user);
        EXPECT_FALSE(e) << e.toString().toStdString();
        // An owner's sign-up stores its role, as the account service does; the store's admin-only
        // operations read the role as stored.
        if (appName.isEmpty()) prefs->setValue(AuthService::kUserRoleKey, QStringLiteral("admin"));
        return user.uid;
    }
    void signIn(const QString& email)
    {
        CloudUser user;
        const CloudError e = backend->signIn(email, kPassword, {}, &user);
        ASSERT_FALSE(e) << e.toString().toStdString();
    }
    // A team member made by the signed-in owner (on the second instance, as the account service
    // does), with its assigned businesses written by the owner. The owner stays signed in.
    QString addTeamMember(const QString& owner, const QString& email, const QStringList& assigned)
    {
        const QString member = signUp(email, AuthService::kSecondaryAppName);
        EXPECT_FALSE(backend->commit({CloudWrite::set("users/" + member, {{"name", "Asha"}, {"email", email}, {"role", "team"},
                                                                          {"admin_id", owner}})}));
        EXPECT_FALSE(backend->commit({CloudWrite::update("users/" + member, {{"assigned_businesses", assigned}})}));
        EXPECT_FALSE(backend->deleteApp(AuthService::kSecondaryAppName));
        return member;
    }

    // --- cloud reads (as the signed-in user) -----------------------------------------------------
    CloudDocument cloudDoc(const QString& path)
    {
        CloudDocument d;
        const CloudError e = backend->get(path, &d);
        EXPECT_FALSE(e) << e.toString().toStdString();
        return d;
    }
    QStringList cloudIds(const QString& collection)
    {
        QList<CloudDocument> docs;
        const CloudError e = backend->list(collection, &docs);
        EXPECT_FALSE(e) << e.toString().toStdString();
        QStringList ids;
        for (const CloudDocument& d : docs) ids << d.id();
        return ids;
    }
    static QString tree(const QString& account, const QString& business, const QString& collection = {})
    {
        QString path = "users/" + account + "/businesses/" + business;
        return collection.isEmpty() ? path : path + "/" + collection;
    }

    // --- local fixture -------------------------------------------------------------------------
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A business with a logo, two categories, two items, a customer and a supplier, a sale with
    // two lines and a payment, a purchase with an attachment in the attachment store, a payment
    // on account and an expense and an income entry.
    void makeBusiness(const QString& businessId, const QString& name = "Shop One")
    {
        logoBytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'L');
        const QString logo = writeFile("logo-" + businessId + ".png", logoBytes);
        db->saveBusinessProfile({{"id", businessId}, {"name", name}, {"address", "MG Road"}, {"phone", "98450"},
                                 {"email", "shop@example.in"}, {"gstin", "29AAACR4837R1Z1"}, {"state", "Karnataka"},
                                 {"logo_path", logo}, {"default_credit_days", 7}, {"upi_id", "shop@upi"}});
        db->setActiveBusinessId(businessId);
        const QString p = businessId + "-";
        db->insertCategory({{"id", p + "cat-1"}, {"name", "Soaps"}, {"parent_id", QVariant()}, {"icon_code", 58000}});
        db->insertCategory({{"id", p + "cat-2"}, {"name", "Bath"}, {"parent_id", p + "cat-1"}, {"icon_code", QVariant()}});
        addItem(p + "soap", "Soap", 100, p + "cat-1");
        addItem(p + "rice", "Rice", 40, QString());
        addParty(p + "cust", "Ravi", PartyType::customer, 50);
        addParty(p + "supp", "Mehta Traders", PartyType::supplier, -20);

        db->saveTransaction(bill(p + "sale-1", TransactionType::sale, p + "cust", 236, "2026-03-02T10:00:00.000"),
                            {line(p + "l1", p + "sale-1", p + "soap", 2, 50), line(p + "l2", p + "sale-1", p + "rice", 3, 45.33)},
                            QVariantMap{{"id", p + "pay-1"}, {"party_id", p + "cust"}, {"amount", 100.0}, {"payment_type", "in"},
                                        {"payment_mode", "UPI"}, {"date", "2026-03-02T10:00:00.000"}});
        attachmentBytes = QByteArray("%PDF-1.4 supplier bill ") + businessId.toUtf8();
        const std::optional<QString> stored = AttachmentService::persistAttachment(writeFile("bill-" + businessId + ".pdf", attachmentBytes));
        ASSERT_TRUE(stored);
        QVariantMap purchase = bill(p + "pur-1", TransactionType::purchase, p + "supp", 500, "2026-03-03T11:15:00.000");
        purchase.insert("attachment_path", *stored);
        db->saveTransaction(purchase, {line(p + "l3", p + "pur-1", p + "soap", 10, 50)});
        db->insertPayment({{"id", p + "pay-2"}, {"party_id", p + "supp"}, {"amount", 200.0}, {"payment_type", "out"},
                           {"payment_mode", "Cash"}, {"date", "2026-03-04T09:00:00.000"}});
        db->insertExpense({{"id", p + "exp-1"}, {"description", "Rent"}, {"amount", 1500.0}, {"date", "2026-03-05T09:00:00.000"},
                           {"category", "Rent"}});
        db->insertExpense({{"id", p + "inc-1"}, {"description", "Scrap sale"}, {"amount", -80.0},
                           {"date", "2026-03-06T09:00:00.000"}, {"category", QVariant()}});
    }
    void addItem(const QString& id, const QString& name, double stock, const QString& categoryId)
    {
        Item i;
        i.id = id;
        i.name = name;
        i.currentStock = stock;
        i.defaultRate = 50;
        i.taxRatePercent = 18;
        i.hsnCode = "3401";
        if (!categoryId.isEmpty()) i.categoryId = categoryId;
        db->insertItem(i.toMap());
    }
    void addParty(const QString& id, const QString& name, PartyType type, double opening)
    {
        QVariantMap p = Records::party(id, name, type, opening);
        p.insert("mobile", "90000 00000");
        db->insertParty(p);
    }
    static QVariantMap bill(const QString& id, TransactionType type, const QString& party, double total, const QString& date)
    {
        TransactionRecord r;
        r.id = id;
        r.transactionType = type;
        r.partyId = party;
        r.billNumber = "B/" + id;
        r.date = *DateCodec::decode(date);
        r.totalAmount = total;
        r.taxAmount = 36;
        r.cgst = 18;
        r.sgst = 18;
        r.pendingAmount = total;
        r.paymentStatus = PaymentStatus::pending;
        return r.toMap();
    }

    // Every row of the business tables, as text, sorted; the columns named are left out.
    QStringList rows(const QString& table, const QStringList& without = {})
    {
        QStringList out;
        for (const QVariantMap& row : db->database().query(QStringLiteral("SELECT * FROM %1").arg(table))) {
            QStringList cells;
            for (auto it = row.begin(); it != row.end(); ++it)
                if (!without.contains(it.key()))
                    cells << it.key() + "=" + (it.value().isNull() ? QStringLiteral("NULL") : it.value().toString());
            out << cells.join(';');
        }
        out.sort();
        return out;
    }
    static inline const QStringList kTables = {"business_profile", "categories", "items", "parties", "transactions",
                                               "transaction_items", "payments", "expenses"};
    // Every business row, with the local file paths left out (they are compared by content).
    QHash<QString, QStringList> snapshot()
    {
        QHash<QString, QStringList> out;
        for (const QString& table : kTables) out.insert(table, rows(table, {"logo_path", "attachment_path"}));
        return out;
    }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QVariantMap row(const QString& table, const QString& id)
    {
        return db->database().queryFirst(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id}).value_or(QVariantMap());
    }

    // --- waiting -------------------------------------------------------------------------------
    // Waits for the future; answers the failure's text, or empty when it succeeded.
    template <class T>
    static QString await(QFuture<T> future, int timeoutMs = TestEnv::kPatienceMs)
    {
        EXPECT_TRUE(TestEnv::waitUntil([&] { return future.isFinished(); }, timeoutMs));
        try {
            future.waitForFinished();
        } catch (const AppException& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir dir;
    PlatformServices platform;
    InstallationSettings settings;
    AuthService auth{platform, settings};
    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudApp> app;
    std::unique_ptr<ScriptedApp> scriptedApp;
    std::unique_ptr<LocalCloudAccount> account;
    std::unique_ptr<LocalCloudDocuments> localDocuments;
    std::unique_ptr<ScriptedDocuments> documents;
    std::unique_ptr<LocalCloudFiles> localFiles;
    std::unique_ptr<ScriptedFiles> files;
    std::unique_ptr<FilePreferences> prefs;
    std::unique_ptr<DatabaseHelper> db;
    std::unique_ptr<StoreReader> reader;
    std::unique_ptr<SyncService> sync;
    QByteArray logoBytes;
    QByteArray attachmentBytes;
};

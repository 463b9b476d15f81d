// A screen test's world with the embedded cloud: a ScreenHarness (no seeded business) whose store
// follows the account service's signed-in user, and the embedded backend in the harness's folder
// behind a document service that can be made to fail or hang chosen calls, installed in the
// harness's platform services (which the application's account and sync services read).
#pragma once

#include <QDir>

#include <memory>

#include "core/database/database_helper.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/navigator.h"
#include "local_cloud.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "services/auth_service.h"
#include "services/sync_service.h"

class CloudWorld {
public:
    CloudWorld() : CloudWorld(withoutBusiness(ScreenHarness::kTablet)) { }
    explicit CloudWorld(HarnessOptions options)
        : h(options)
        , cloud(QDir(h.folder()).filePath(QStringLiteral("cloud")))
        , backend(cloud.backend)
        , account(cloud.account.get())
        , documents(cloud.documents.get())
    {
        cloud.installInto(h.platform);
        h.db().setAccountContext(&h.auth().accountContext());
    }
    ~CloudWorld()
    {
        // Screens go first: some hold live queries of the cloud services that go next, and leave
        // the harness's platform services before the harness itself.
        h.navigator().replaceAll(new QWidget);
        h.settle();
        h.platform.cloudApp = nullptr;
        h.platform.cloudAccount = nullptr;
        h.platform.cloudDocuments = nullptr;
        h.platform.cloudFiles = nullptr;
    }
    CloudWorld(const CloudWorld&) = delete;
    CloudWorld& operator=(const CloudWorld&) = delete;

    static HarnessOptions withoutBusiness(QSize size)
    {
        HarnessOptions o;
        o.size = size;
        o.seedBusiness = false;
        return o;
    }

    // Signs an owner up through the account service (signed in afterwards) and answers its id.
    QString signUpOwner(
        const QString& name, const QString& email, const QString& password = QStringLiteral("secret-pass"))
    {
        const QVariantMap r = TestEnv::await(h.auth().registerAccount(name, email, password));
        EXPECT_TRUE(r.value(QStringLiteral("success")).toBool())
            << r.value(QStringLiteral("error")).toString().toStdString();
        return h.auth().getRealUserId().value_or(QString());
    }
    void signOut() { TestEnv::await(h.auth().logout()); }

    // A business of the signed-in account on this device, active, with a customer and an item.
    void addLocalBusiness(const QString& id, const QString& name)
    {
        h.db().saveBusinessProfile(Records::business(id, name));
        h.db().setActiveBusinessId(id);
        h.db().insertParty(Records::party(id + QStringLiteral("-cust"), QStringLiteral("Asha Traders")));
        h.db().insertItem(Records::item(id + QStringLiteral("-soap"), QStringLiteral("Soap"), 100));
    }
    // A sale of the active business that was never pushed.
    void addUnsyncedSale(const QString& businessId, const QString& billId, double total = 100)
    {
        TransactionRecord bill;
        bill.id = billId;
        bill.transactionType = TransactionType::sale;
        bill.partyId = businessId + QStringLiteral("-cust");
        bill.billNumber = QStringLiteral("INV/") + billId;
        bill.date = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        bill.totalAmount = total;
        bill.pendingAmount = total;
        bill.paymentStatus = PaymentStatus::pending;
        h.db().saveTransaction(bill.toMap(),
            {Records::line(billId + QStringLiteral("-l1"), billId, businessId + QStringLiteral("-soap"), 1, total)});
    }
    // Pushes the active business and waits for the push.
    void push() { TestEnv::await(h.scope().syncService().syncAllUpImmediate()); }
    // A document of the cloud as the backend holds it (exists == false when missing).
    CloudDocument cloudDocument(const QString& path)
    {
        CloudDocument d;
        backend->get(path, &d);
        return d;
    }

    ScreenHarness h;
    LocalCloud cloud;
    std::shared_ptr<LocalCloudBackend> backend;
    LocalCloudAccount* account;
    FaultyDocuments* documents;
};

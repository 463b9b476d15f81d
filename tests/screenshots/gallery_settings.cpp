// The settings area's screens for the screenshot tool: about, support, the audit log with entries
// of each kind, the spreadsheet import, the super administrator's dashboard and the WhatsApp
// linking screen (not linked, with a QR code and a pairing code; linked) against a fake companion
// server.
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "cloud_local/local_cloud_services.h"
#include "core/database/database_helper.h"
#include "features/settings/screens/about_app_screen.h"
#include "features/settings/screens/audit_logs_screen.h"
#include "features/settings/screens/data_import_screen.h"
#include "features/settings/screens/legal_document_sheet.h"
#include "features/settings/screens/super_admin_dashboard_screen.h"
#include "features/settings/screens/support_screen.h"
#include "features/settings/screens/whatsapp_sync_screen.h"
#include "fake_companion_server.h"
#include "gallery.h"
#include "screen_harness.h"
#include "workbook_files.h"

namespace {

// An embedded cloud with a few accounts, made once for every shot of the dashboard.
struct GalleryCloud {
    // Builds the cloud in two passes: a first backend signs the accounts up and collects their
    // user documents, then a second backend on the same folder signs in and commits those
    // documents, because only the super administrator may write and list them.
    GalleryCloud()
    {
        LocalCloudConfig config;
        config.folder = dir.filePath(QStringLiteral("cloud"));
        // PBKDF2's cost grows with its iteration count, so a low count keeps the three sign-ups
        // and the later sign-in cheap.
        config.pbkdf2Iterations = 1000;
        backend = std::make_shared<LocalCloudBackend>(config);
        backend->initializeApp({}, CloudOptions{});
        const struct {
            const char* email;
            const char* name;
            const char* role;
        } people[] = {{"ravi@sharmastores.in", "Ravi Sharma", "admin"},
                      {"priya.sharma@gmail.com", "Priya Sharma", "team"},
                      {"sharma.electronics@yahoo.in", "Sharma Electronics Pvt Ltd (Rajouri Garden branch)", "admin"}};
        // The user documents are only queued here; nothing is committed until the second backend
        // has signed in.
        QList<CloudWrite> writes;
        QString root;
        // Each account is signed up and its document is keyed by the uid the sign-up returned, so
        // `root` ends up holding the uid of the last account in the list.
        for (const auto& p : people) {
            CloudUser user;
            backend->signUp(QString::fromLatin1(p.email), QStringLiteral("secret-pass"), {}, &user);
            writes << CloudWrite::set(QStringLiteral("users/") + user.uid, {{"email", p.email}, {"name", p.name}, {"role", p.role}});
            root = user.uid;
        }
        // Listing every account is the super administrator's: the backend is made again knowing
        // the last account as such, which writes the documents and stays signed in.
        config.superAdminId = root;
        // The new backend reuses `config.folder`, so the sign-in below finds the accounts made by
        // the first backend.
        backend = std::make_shared<LocalCloudBackend>(config);
        backend->initializeApp({}, CloudOptions{});
        CloudUser user;
        backend->signIn(QStringLiteral("sharma.electronics@yahoo.in"), QStringLiteral("secret-pass"), {}, &user);
        // All three documents go in one commit after the sign-in, made as the account that the new
        // config names as super administrator.
        backend->commit(writes);
        documents = std::make_unique<LocalCloudDocuments>(backend);
    }
    // The function-local static builds the cloud lazily, on the first dashboard shot, and every
    // later shot shares the same accounts.
    static GalleryCloud& get()
    {
        static GalleryCloud cloud;
        return cloud;
    }
    // `dir` is declared first, so it is destroyed last, after `documents` and `backend`, and the
    // folder outlives both.
    QTemporaryDir dir;
    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudDocuments> documents;
};

const GalleryRegistration about({
    QStringLiteral("settings_about"),
    [](ScreenHarness& h) -> QWidget* { return new AboutAppScreen(h.scope()); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<AboutAppScreen*>(h.top());
        // The shot waits until the controller has a non-empty version text.
        return screen && !screen->controller().versionText().isEmpty();
    },
});

const GalleryRegistration support({
    QStringLiteral("settings_support"),
    [](ScreenHarness& h) -> QWidget* {
        // The number is put in the harness settings before the screen is built, so the screen is
        // made with it already in place.
        h.settings.supportWhatsApp = QStringLiteral("919800012345");
        return new SupportScreen(h.scope());
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<SupportScreen*>(h.top());
        return screen && !screen->controller().versionText().isEmpty();
    },
});

const GalleryRegistration auditLogs({
    QStringLiteral("settings_audit_logs"),
    [](ScreenHarness& h) -> QWidget* {
        // Four entries, each with a different action type; the export entry has no description, to
        // show how the screen renders a log without one.
        const struct {
            const char* action;
            const char* description;
            const char* at;
            const char* user;
        } entries[] = {
            {"delete", "Deleted sale INV-0042 of ₹1,250.00 (Ramesh Traders)", "2026-03-15T09:12:00.000", "uid-8f3a9c"},
            {"returnTx", "Returned purchase PUR-0007 (Gupta Wholesale)", "2026-03-14T17:45:00.000", "unknown"},
            {"edit", "Edited sale INV-0040", "2026-03-12T11:03:00.000", "uid-8f3a9c"},
            {"export", nullptr, "2026-03-10T08:30:00.000", "uid-22"},
        };
        // The pre-increment numbers the ids a1 to a4 and the targets t1 to t4, in step with each
        // other.
        int n = 0;
        for (const auto& e : entries)
            h.db().saveAuditLog({{"id", QStringLiteral("a%1").arg(++n)}, {"action_type", e.action},
                                 {"target_type", "transaction"}, {"target_id", QStringLiteral("t%1").arg(n)},
                                 {"description", e.description ? QVariant(QString::fromUtf8(e.description)) : QVariant()},
                                 {"timestamp", e.at}, {"user_id", e.user}});
        return new AuditLogsScreen(h.scope());
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<AuditLogsScreen*>(h.top());
        // Ready once the controller has finished loading the saved logs.
        return screen && !screen->controller().isLoading();
    },
});

// Nothing is saved before the screen is built, so the screen loads an empty list.
const GalleryRegistration emptyAuditLogs({
    QStringLiteral("settings_audit_logs_empty"),
    [](ScreenHarness& h) -> QWidget* { return new AuditLogsScreen(h.scope()); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<AuditLogsScreen*>(h.top());
        return screen && !screen->controller().isLoading();
    },
});

// The empty readiness check means no wait condition is given for this shot.
const GalleryRegistration dataImport({
    QStringLiteral("settings_data_import"),
    [](ScreenHarness& h) -> QWidget* { return new DataImportScreen(h.scope()); },
    {},
});

const GalleryRegistration dataImportFailed({
    QStringLiteral("settings_data_import_error"),
    [](ScreenHarness& h) -> QWidget* {
        auto* screen = new DataImportScreen(h.scope());
        // Nothing in this registration writes a file at this path before the import is started on
        // it.
        screen->controller().importFile(DataImportController::Kind::Items, h.folder() + QStringLiteral("/stock list.xls"));
        return screen;
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<DataImportScreen*>(h.top());
        // Ready once the import has stopped running, whatever its outcome.
        return screen && !screen->controller().isImporting();
    },
});

// A workbook saved by a scripting library: formulas without their results. The status names the
// rows skipped for want of a name and those read with a value missing or unreadable.
const GalleryRegistration dataImportLeftOut({
    QStringLiteral("settings_data_import_left_out"),
    [](ScreenHarness& h) -> QWidget* {
        // `text` writes an inline-string cell. `formula` writes a cell holding `B1*2` with an
        // empty `<v>`, so the cell has no stored result to read. The ampersand in row 2 is escaped
        // because `text` inserts the value raw.
        const auto text = [](const char* ref, const char* value) {
            return QByteArray("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
        };
        const auto formula = [](const char* ref) { return QByteArray("<c r=\"") + ref + "\"><f>B1*2</f><v></v></c>"; };
        // Row 3 and row 6 have a formula where the name belongs. Row 2 has a formula balance, row
        // 4 a balance with a thousands comma, and row 5 a GSTIN.
        const QByteArray sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main\"><sheetData>"
            "<row r=\"1\">" + text("A1", "Name") + text("D1", "Balance") + text("E1", "GSTIN") + "</row>"
            "<row r=\"2\">" + text("A2", "Mehta &amp; Sons") + formula("D2") + "</row>"
            "<row r=\"3\">" + formula("A3") + text("C3", "customer") + "</row>"
            "<row r=\"4\">" + text("A4", "Asha Traders") + text("D4", "1,250") + "</row>"
            "<row r=\"5\">" + text("A5", "Typo Traders") + text("E5", "27AAACR4837R1ZQ") + "</row>"
            "<row r=\"6\">" + formula("A6") + formula("D6") + "</row>"
            "</sheetData></worksheet>";
        const QString path = h.folder() + QStringLiteral("/parties.xlsx");
        // The sheet is packed into the other parts of a minimal workbook and zipped to the path
        // that the import then reads.
        WorkbookFiles::zip(path, WorkbookFiles::minimalParts(sheet));
        auto* screen = new DataImportScreen(h.scope());
        screen->controller().importFile(DataImportController::Kind::Parties, path);
        return screen;
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<DataImportScreen*>(h.top());
        return screen && !screen->controller().isImporting();
    },
});

// The dashboard with the accounts a search for "sharma" finds.
QWidget* searchedDashboard(ScreenHarness& h)
{
    // The harness borrows the shared cloud's documents; the `unique_ptr` in the static keeps
    // ownership, so the pointer stays valid for every dashboard shot.
    h.platform.cloudDocuments = GalleryCloud::get().documents.get();
    auto* screen = new SuperAdminDashboardScreen(h.scope());
    // The search field shows the query for the shot, and the controller's search is started with
    // the same text.
    screen->findChild<QLineEdit*>(QStringLiteral("accountSearchField"))->setText(QStringLiteral("sharma"));
    screen->controller().search(QStringLiteral("sharma"));
    return screen;
}

const GalleryRegistration dashboard({
    QStringLiteral("settings_super_admin"),
    searchedDashboard,
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<SuperAdminDashboardScreen*>(h.top());
        return screen && !screen->controller().isSearching();
    },
});

// A companion server that answers the status and the pairing code as `linked` says.
struct GalleryCompanion {
    // A single static server serves every WhatsApp shot; each registration sets `linked` before it
    // builds its screen.
    static GalleryCompanion& get()
    {
        static GalleryCompanion companion;
        return companion;
    }
    GalleryCompanion()
    {
        // A pairing-code request gets the same code whatever `linked` is. Any other path gets the
        // status reply: ready when linked, and a QR code when not.
        server.answer = [this](const FakeCompanionServer::Request& r) {
            if (r.path.endsWith("/request-pairing-code")) return FakeCompanionServer::Answer::json(200, R"({"code":"K7QM-4T2X"})");
            if (linked) return FakeCompanionServer::Answer::json(200, R"({"whatsapp":"ready","email":"configured"})");
            return FakeCompanionServer::Answer::json(
                200, R"({"whatsapp":"qr","qrCode":"2@Xk3v9QmPq7R+/aZ0bLw==,hV8sYt1uQ2nB4=,k9Pz/Lr5mE3aXw==,Jt6oWq0=","email":"unconfigured"})");
        };
    }
    FakeCompanionServer server;
    bool linked = false;
};

// With `withCode` false, only a status is needed. With it true, the controller must also hold a
// pairing code.
bool whatsAppReady(ScreenHarness& h, bool withCode)
{
    auto* screen = qobject_cast<WhatsAppSyncScreen*>(h.top());
    return screen && screen->controller().hasStatus() && (!withCode || screen->controller().pairingCode());
}

const GalleryRegistration whatsAppLink({
    QStringLiteral("settings_whatsapp_link"),
    [](ScreenHarness& h) -> QWidget* {
        // The flag is reset here because the static companion may still carry `true` from the
        // linked shot.
        GalleryCompanion::get().linked = false;
        h.settings.companionBaseUrl = GalleryCompanion::get().server.baseUrl().toString();
        auto* screen = new WhatsAppSyncScreen(h.scope());
        screen->findChild<QLineEdit*>(QStringLiteral("phoneFieldInput"))->setText(QStringLiteral("919876543210"));
        // The code is requested for the same number that was typed into the field, so the shot
        // shows them together.
        screen->controller().requestPairingCode(QStringLiteral("919876543210"));
        return screen;
    },
    [](ScreenHarness& h) { return whatsAppReady(h, true); },
});

const GalleryRegistration whatsAppLinked({
    QStringLiteral("settings_whatsapp_linked"),
    [](ScreenHarness& h) -> QWidget* {
        GalleryCompanion::get().linked = true;
        h.settings.companionBaseUrl = GalleryCompanion::get().server.baseUrl().toString();
        return new WhatsAppSyncScreen(h.scope());
    },
    [](ScreenHarness& h) { return whatsAppReady(h, false); },
});

} // namespace

// The dialogs of the dashboard, each over the search results: an account with its businesses,
// the account's edit, a business's edit, and the wait while the dashboard acts as the account.
namespace {

// Returns the screen only after a search has finished with at least one result, and null in every
// other case.
SuperAdminDashboardScreen* searched(ScreenHarness& h)
{
    auto* screen = qobject_cast<SuperAdminDashboardScreen*>(h.top());
    return screen && !screen->controller().isSearching() && !screen->controller().results().isEmpty() ? screen : nullptr;
}

// Runs `open` once the results are in; ready when a dialog of that object name shows.
bool dashboardDialog(ScreenHarness& h, const char* objectName, const std::function<void(SuperAdminDashboardScreen*)>& open)
{
    // This check runs more than once: the dialog is opened on one call and seen on a later one.
    // The `asked` property on the screen makes sure `open` runs only once, and the call that opens
    // the dialog still returns false.
    SuperAdminDashboardScreen* screen = searched(h);
    if (!screen) return false;
    if (auto* dialog = h.find<QDialog>(QLatin1String(objectName)); dialog && dialog->isVisible()) return true;
    if (!screen->property("asked").toBool()) {
        screen->setProperty("asked", true);
        open(screen);
    }
    return false;
}

const GalleryRegistration account({
    QStringLiteral("settings_super_admin_account"),
    searchedDashboard,
    [](ScreenHarness& h) {
        // Opens the first row of the search results.
        return dashboardDialog(h, "accountDialog", [](SuperAdminDashboardScreen* s) { s->openAccount(0); });
    },
});

const GalleryRegistration editAccount({
    QStringLiteral("settings_super_admin_edit_account"),
    searchedDashboard,
    [](ScreenHarness& h) {
        return dashboardDialog(h, "editAccountDialog",
            [](SuperAdminDashboardScreen* s) { s->editAccount(s->controller().results().first()); });
    },
});

const GalleryRegistration editBusiness({
    QStringLiteral("settings_super_admin_edit_business"),
    searchedDashboard,
    [](ScreenHarness& h) {
        return dashboardDialog(h, "editBusinessDialog", [](SuperAdminDashboardScreen* s) {
            // The business is an inline map given with the first result's id; it is not read from
            // the cloud.
            s->editBusiness(s->controller().results().first().id,
                {{"id", "biz-se"}, {"name", "Sharma Electronics"}, {"gstin", "07AABCS1429B1Z2"}, {"state", "Delhi"},
                    {"phone", "9811022334"}});
        });
    },
});

const GalleryRegistration acting({
    QStringLiteral("settings_super_admin_acting"),
    searchedDashboard,
    [](ScreenHarness& h) {
        // The signal is emitted directly, so the waiting dialog shows without the dashboard acting
        // as any account.
        return dashboardDialog(h, "actingDialog", [](SuperAdminDashboardScreen* s) { emit s->controller().actingStarted(); });
    },
});

// A legal document of the about screen, opened by its row.
const GalleryRegistration legal({
    QStringLiteral("settings_legal_document"),
    [](ScreenHarness& h) -> QWidget* { return new AboutAppScreen(h.scope()); },
    [](ScreenHarness& h) {
        // This uses the same once-only `asked` guard as `dashboardDialog`. The terms row is
        // clicked a single time, and the check turns true only after the legal document sheet has
        // opened.
        if (h.dialog<LegalDocumentSheet>()) return true;
        auto* screen = qobject_cast<AboutAppScreen*>(h.top());
        if (!screen || screen->property("asked").toBool()) return false;
        screen->setProperty("asked", true);
        h.find<QAbstractButton>(QStringLiteral("termsTile"))->click();
        return false;
    },
});

} // namespace

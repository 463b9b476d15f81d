// The settings area's screens for the screenshot tool: about, support, the audit log with entries
// of each kind, the spreadsheet import and the super administrator's dashboard.
#include "core/database/database_helper.h"
#include "features/settings/screens/about_app_screen.h"
#include "features/settings/screens/audit_logs_screen.h"
#include "features/settings/screens/support_screen.h"
#include "gallery.h"
#include "screen_harness.h"

namespace {

const GalleryRegistration about({
    QStringLiteral("settings_about"),
    [](ScreenHarness& h) -> QWidget* { return new AboutAppScreen(h.scope()); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<AboutAppScreen*>(h.top());
        return screen && !screen->controller().versionText().isEmpty();
    },
});

const GalleryRegistration support({
    QStringLiteral("settings_support"),
    [](ScreenHarness& h) -> QWidget* {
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
        return screen && !screen->controller().isLoading();
    },
});

const GalleryRegistration emptyAuditLogs({
    QStringLiteral("settings_audit_logs_empty"),
    [](ScreenHarness& h) -> QWidget* { return new AuditLogsScreen(h.scope()); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<AuditLogsScreen*>(h.top());
        return screen && !screen->controller().isLoading();
    },
});

} // namespace

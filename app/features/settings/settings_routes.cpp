// The screens of the settings area, by route: the about and support screens, the audit log
// viewer, the spreadsheet import, the super administrator's dashboard and the WhatsApp linking
// screen. None takes arguments.
#include "core/widgets/route_registry.h"
#include "features/settings/screens/about_app_screen.h"
#include "features/settings/screens/audit_logs_screen.h"
#include "features/settings/screens/data_import_screen.h"
#include "features/settings/screens/super_admin_dashboard_screen.h"
#include "features/settings/screens/support_screen.h"
#include "features/settings/screens/whatsapp_sync_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    r.add(QStringLiteral("AboutAppScreen"), [](AppScope& scope, const QVariantMap&) -> QWidget* { return new AboutAppScreen(scope); });
    r.add(QStringLiteral("SupportScreen"), [](AppScope& scope, const QVariantMap&) -> QWidget* { return new SupportScreen(scope); });
    r.add(QStringLiteral("DataImportScreen"), [](AppScope& scope, const QVariantMap&) -> QWidget* { return new DataImportScreen(scope); });
    r.add(QStringLiteral("SuperAdminDashboardScreen"),
          [](AppScope& scope, const QVariantMap&) -> QWidget* { return new SuperAdminDashboardScreen(scope); });
    r.add(QStringLiteral("AuditLogsScreen"), [](AppScope& scope, const QVariantMap&) -> QWidget* { return new AuditLogsScreen(scope); });
    r.add(QStringLiteral("WhatsAppSyncScreen"),
          [](AppScope& scope, const QVariantMap&) -> QWidget* { return new WhatsAppSyncScreen(scope); });
});
} // namespace

// The screens of the reports area, by route.
#include <QByteArray>

#include "core/utils/app_module.h"
#include "core/widgets/route_registry.h"
#include "features/reports/screens/attachment_viewer_screen.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "features/reports/screens/gst_report_screen.h"
#include "features/reports/screens/item_ledger_report_screen.h"
#include "features/reports/screens/party_summary_report_screen.h"
#include "features/reports/screens/report_viewer_modules.h"
#include "features/reports/screens/reports_hub_screen.h"
#include "features/reports/screens/sales_report_screen.h"
#include "features/reports/screens/stock_summary_screen.h"
#include "features/reports/screens/transactions_list_screen.h"

namespace {

// Builds a factory for a screen whose constructor takes only the scope; the route's arguments are
// ignored.
template <typename S>
RouteRegistry::Factory plain()
{
    return [](AppScope& scope, const QVariantMap&) -> QWidget* { return new S(scope); };
}

// An object at namespace scope, so its constructor runs during static initialization; it is handed
// the lambda that adds the reports routes to the registry.
const RouteRegistration routes([](RouteRegistry& r) {
    // Reads pdfBytes and title from the arguments; a missing key gives an empty byte array or
    // string. The name matches TransactionsListController::kPreviewRoute.
    r.add(QStringLiteral("PdfPreviewScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return AppModule::get<PdfViewModule>().pdfPreview(scope, args.value(QStringLiteral("pdfBytes")).toByteArray(),
                                                          args.value(QStringLiteral("title")).toString());
    });
    r.add(QStringLiteral("ReportsHubScreen"), plain<ReportsHubScreen>());
    r.add(QStringLiteral("StockSummaryScreen"), plain<StockSummaryScreen>());
    // itemId: the item to show at once (text); absent, nothing is chosen.
    r.add(QStringLiteral("ItemLedgerReportScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        // A missing itemId gives a null QVariant, as does one stored as null, and both become
        // nullopt.
        const QVariant id = args.value(QStringLiteral("itemId"));
        return new ItemLedgerReportScreen(scope, id.isNull() ? std::nullopt : std::optional<QString>(id.toString()));
    });
    r.add(QStringLiteral("PartySummaryReportScreen"), plain<PartySummaryReportScreen>());
    r.add(QStringLiteral("DueRemindersScreen"), plain<DueRemindersScreen>());
    r.add(QStringLiteral("GstReportScreen"), plain<GstReportScreen>());
    r.add(QStringLiteral("SalesReportScreen"), plain<SalesReportScreen>());
    // This screen is not constructed here but obtained from the ChartsModule that AppModule
    // returns.
    r.add(QStringLiteral("AnalyticsDashboardScreen"), [](AppScope& scope, const QVariantMap&) -> QWidget* {
        return AppModule::get<ChartsModule>().analyticsDashboard(scope);
    });
    // These two routes take their names from the controller's constants, so a rename there moves
    // the route with it; each screen reads its own arguments through fromArguments.
    r.add(QLatin1String(TransactionsListController::kRoute), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return TransactionsListScreen::fromArguments(scope, args);
    });
    r.add(QLatin1String(TransactionsListController::kAttachmentRoute), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return AttachmentViewerScreen::fromArguments(scope, args);
    });
});

} // namespace

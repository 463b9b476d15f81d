// Where an action of the home screen leads: a screen by route with its arguments, and whether the
// home screen reloads its figures when that screen closes. Controllers say where to go; the view
// does the pushing.
#pragma once

#include <QString>
#include <QVariantMap>

struct Destination {
    QString route;
    QVariantMap arguments;
    bool reloadOnReturn = false;

    bool operator==(const Destination& other) const
    {
        return route == other.route && arguments == other.arguments && reloadOnReturn == other.reloadOnReturn;
    }
};

// Routes of the screens the home screen opens.
namespace HomeRoutes {
inline const QString kHome = QStringLiteral("HomeScreen");
inline const QString kLogin = QStringLiteral("LoginScreen");
inline const QString kPartyList = QStringLiteral("PartyListScreen");
inline const QString kItemList = QStringLiteral("ItemListScreen");
inline const QString kBusinessList = QStringLiteral("BusinessListScreen");
inline const QString kCheckout = QStringLiteral("CheckoutScreen");
inline const QString kSelectTransaction = QStringLiteral("SelectTransactionScreen");
inline const QString kTransactionsList = QStringLiteral("TransactionsListScreen");
inline const QString kReportsHub = QStringLiteral("ReportsHubScreen");
inline const QString kLedger = QStringLiteral("LedgerScreen");
inline const QString kSalesReport = QStringLiteral("SalesReportScreen");
inline const QString kManageTeam = QStringLiteral("ManageTeamScreen");
inline const QString kMarketingCorner = QStringLiteral("MarketingCornerScreen");
inline const QString kBusinessProfile = QStringLiteral("BusinessProfileScreen");
inline const QString kWhatsAppSync = QStringLiteral("WhatsAppSyncScreen");
inline const QString kSupport = QStringLiteral("SupportScreen");
inline const QString kAboutApp = QStringLiteral("AboutAppScreen");
inline const QString kDataImport = QStringLiteral("DataImportScreen");
inline const QString kSuperAdminDashboard = QStringLiteral("SuperAdminDashboardScreen");
inline const QString kPdfPreview = QStringLiteral("PdfPreviewScreen");
} // namespace HomeRoutes

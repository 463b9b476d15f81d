// The home screen for the screenshot tool: the dashboard of a small shop, of a new business, the
// purchases list, and the More tab.
#include <QAbstractButton>
#include <QPdfDocument>
#include <QScrollArea>
#include <QScrollBar>

#include "core/database/database_helper.h"
#include "core/utils/date_codec.h"
#include "services/sync_service.h"
#include "core/widgets/confirm_dialog.h"
#include "features/home/screens/busy_dialog.h"
#include "features/home/screens/home_screen.h"
#include "features/home/screens/language_dialog.h"
#include "features/home/screens/salesman_pin_dialog.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "features/reports/screens/pdf_preview_screen.h"
#include "providers/language_provider.h"
#include "gallery.h"
#include "providers/business_provider.h"
#include "screen_harness.h"
#include "shop_fixture.h"

namespace {

HomeScreen* home(ScreenHarness& h, bool seeded)
{
    if (seeded) ShopFixture::seed(h.db());
    h.db().saveBusinessProfile(Records::business(QStringLiteral("biz-2"), QStringLiteral("Sharma Electronics")));
    h.scope().businessProvider().loadBusinesses();
    return new HomeScreen(h.scope());
}

bool figuresShown(ScreenHarness& h)
{
    auto* screen = qobject_cast<HomeScreen*>(h.top());
    return screen && screen->controller().hasFigures();
}

const GalleryRegistration dashboard({
    QStringLiteral("home_dashboard"),
    [](ScreenHarness& h) -> QWidget* { return home(h, true); },
    figuresShown,
});

// The small shop's work waiting for the cloud since this morning: the header's line and its shield
// say it in the user's terms (bills, payments, other changes).
const GalleryRegistration waitingForCloud({
    QStringLiteral("home_waiting_for_cloud"),
    [](ScreenHarness& h) -> QWidget* {
        HomeScreen* screen = home(h, true);
        h.prefs.setValue(SyncService::kWaitingSinceKey, DateCodec::encode(h.clock.now().addSecs(-2 * 3600)));
        return screen;
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<HomeScreen*>(h.top());
        return figuresShown(h) && screen->controller().waitingWork().total() > 0;
    },
});

const GalleryRegistration emptyDashboard({
    QStringLiteral("home_new_business"),
    [](ScreenHarness& h) -> QWidget* { return home(h, false); },
    figuresShown,
});

const GalleryRegistration purchases({
    QStringLiteral("home_purchases"),
    [](ScreenHarness& h) -> QWidget* {
        HomeScreen* screen = home(h, true);
        screen->controller().chooseRecentKind(HomeController::kPurchase);
        return screen;
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<HomeScreen*>(h.top());
        return figuresShown(h) && !screen->controller().figures().recent.isEmpty()
            && screen->controller()
                   .figures()
                   .recent.first()
                   .value("transaction_type")
                   .toString()
                   .startsWith("purchase");
    },
});

const GalleryRegistration more({
    QStringLiteral("home_more"),
    [](ScreenHarness& h) -> QWidget* {
        HomeScreen* screen = home(h, true);
        screen->controller().selectTab(HomeController::MoreTab);
        return screen;
    },
    figuresShown,
});

// Ending the acting as another account when its bills could not be pushed: the question first.
const GalleryRegistration actingAsLoss({
    QStringLiteral("home_acting_as_loss"),
    [](ScreenHarness& h) -> QWidget* { return home(h, true); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<HomeScreen*>(h.top());
        if (!screen || !figuresShown(h)) return false;
        if (h.dialog<ConfirmDialog>()) return true;
        emit screen->moreController().confirmLoss(6);
        return false;
    },
});

} // namespace

// The home screen's other states: the parties tab (customers and suppliers) and the items tab
// inside the shell, the lower half of the More tab, salesman mode, the receipt preview a recent
// bill opens, the sync entry while changes wait for the cloud, and the dialogs of the More tab
// (language, salesman PIN, sign-out with changes waiting, the wait of a restore).
namespace {

QWidget* seededHome(ScreenHarness& h)
{
    return home(h, true);
}

HomeScreen* homeOf(ScreenHarness& h)
{
    auto* screen = qobject_cast<HomeScreen*>(h.top());
    return screen && screen->controller().hasFigures() ? screen : nullptr;
}

// Opens a dialog once the dashboard has its figures, and is ready when it shows.
template <typename D>
bool withDialog(ScreenHarness& h, const std::function<void(HomeScreen*)>& open)
{
    HomeScreen* screen = homeOf(h);
    if (!screen) return false;
    if (h.dialog<D>()) return true;
    if (!screen->property("asked").toBool()) {
        screen->setProperty("asked", true);
        open(screen);
    }
    return false;
}

QWidget* homeOnTab(ScreenHarness& h, int tab)
{
    HomeScreen* screen = home(h, true);
    screen->controller().selectTab(tab);
    return screen;
}

// The screen a tab of the shell shows, once it has read what it lists.
template <typename S>
S* tabRead(ScreenHarness& h, int tab)
{
    HomeScreen* screen = homeOf(h);
    auto* body = screen ? qobject_cast<S*>(screen->tabBody(tab)) : nullptr;
    return body && !body->controller().isLoading() ? body : nullptr;
}

const GalleryRegistration partiesTab({
    QStringLiteral("home_parties_tab"),
    [](ScreenHarness& h) { return homeOnTab(h, HomeController::PartiesTab); },
    [](ScreenHarness& h) { return tabRead<PartyListScreen>(h, HomeController::PartiesTab) != nullptr; },
});

const GalleryRegistration suppliersTab({
    QStringLiteral("home_suppliers_tab"),
    [](ScreenHarness& h) { return homeOnTab(h, HomeController::PartiesTab); },
    [](ScreenHarness& h) {
        auto* parties = tabRead<PartyListScreen>(h, HomeController::PartiesTab);
        if (parties && parties->controller().type() != PartyType::supplier) parties->controller().setType(PartyType::supplier);
        return parties != nullptr;
    },
});

const GalleryRegistration itemsTab({
    QStringLiteral("home_items_tab"),
    [](ScreenHarness& h) { return homeOnTab(h, HomeController::ItemsTab); },
    [](ScreenHarness& h) { return tabRead<ItemListScreen>(h, HomeController::ItemsTab) != nullptr; },
});

// The More tab scrolled to its end: the entries under the first screenful.
const GalleryRegistration moreLower({
    QStringLiteral("home_more_lower"),
    [](ScreenHarness& h) { return homeOnTab(h, HomeController::MoreTab); },
    [](ScreenHarness& h) {
        HomeScreen* screen = homeOf(h);
        auto* scroll = screen ? screen->findChild<QScrollArea*>(QStringLiteral("moreScroll")) : nullptr;
        if (!scroll || !scroll->isVisible()) return false;
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->maximum());
        return bar->value() == bar->maximum();
    },
});

const GalleryRegistration salesmanMode({
    QStringLiteral("home_salesman_mode"),
    [](ScreenHarness& h) -> QWidget* {
        HomeScreen* screen = home(h, true);
        screen->controller().switchSalesmanModeOn();
        return screen;
    },
    [](ScreenHarness& h) {
        HomeScreen* screen = homeOf(h);
        return screen && screen->controller().isSalesmanMode();
    },
});

const GalleryRegistration receiptPreview({
    QStringLiteral("home_receipt_preview"),
    seededHome,
    [](ScreenHarness& h) {
        if (auto* preview = qobject_cast<PdfPreviewScreen*>(h.top()))
            return preview->document()->status() == QPdfDocument::Status::Ready;
        HomeScreen* screen = homeOf(h);
        if (!screen || screen->property("asked").toBool()) return false;
        for (const QVariantMap& row : screen->controller().figures().recent) {
            if (row.value(QStringLiteral("party_id")).toString().isEmpty()) continue;
            screen->setProperty("asked", true);
            screen->controller().openReceipt(row);
            break;
        }
        return false;
    },
});

const GalleryRegistration language({
    QStringLiteral("home_language_dialog"),
    seededHome,
    [](ScreenHarness& h) {
        return withDialog<LanguageDialog>(h, [&h](HomeScreen* screen) {
            LanguageDialog::ask(screen, h.scope().l10n().selectLanguage(), h.scope().languageProvider().languageCode());
        });
    },
});

const GalleryRegistration salesmanPin({
    QStringLiteral("home_salesman_pin"),
    [](ScreenHarness& h) -> QWidget* {
        HomeScreen* screen = home(h, true);
        screen->controller().switchSalesmanModeOn();
        return screen;
    },
    [](ScreenHarness& h) {
        return withDialog<SalesmanPinDialog>(h, [](HomeScreen* screen) {
            SalesmanPinDialog::ask(
                screen, [screen](const QString& pin) { return screen->controller().verifyAdminPin(pin); }, [] {});
        });
    },
});

// The question before signing out, asked from the More tab's logout row.
const GalleryRegistration logoutQuestion({
    QStringLiteral("home_logout_confirm"),
    [](ScreenHarness& h) -> QWidget* {
        HomeScreen* screen = home(h, true);
        screen->controller().selectTab(HomeController::MoreTab);
        return screen;
    },
    [](ScreenHarness& h) {
        if (h.dialog<ConfirmDialog>()) return true;
        HomeScreen* screen = homeOf(h);
        if (!screen || !figuresShown(h)) return false;
        auto* row = screen->findChild<QAbstractButton*>(QStringLiteral("menu_logout"));
        if (row && row->isVisible()) row->click();
        return false;
    },
});

// The question before signing out while the shop's changes have not reached the cloud (nothing
// of the seeded shop has: the picture's device has no cloud): it says how many.
const GalleryRegistration logoutWaiting({
    QStringLiteral("home_logout_waiting"),
    [](ScreenHarness& h) { return homeOnTab(h, HomeController::MoreTab); },
    [](ScreenHarness& h) {
        if (h.dialog<ConfirmDialog>()) return true;
        HomeScreen* screen = homeOf(h);
        if (!screen || screen->controller().cloudStanding().waiting == 0 || screen->property("asked").toBool())
            return false;
        auto* row = screen->findChild<QAbstractButton*>(QStringLiteral("menu_logout"));
        if (!row || !row->isVisible()) return false;
        screen->setProperty("asked", true);
        row->click();
        return false;
    },
});

// The More tab's sync entry while changes wait for the cloud (in orange, how many and since when),
// with the header's line saying the same.
const GalleryRegistration syncWaiting({
    QStringLiteral("home_sync_waiting"),
    [](ScreenHarness& h) { return homeOnTab(h, HomeController::MoreTab); },
    [](ScreenHarness& h) {
        HomeScreen* screen = homeOf(h);
        if (!screen || screen->controller().cloudStanding().waiting == 0) return false;
        auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("moreScroll"));
        auto* entry = screen->findChild<QWidget*>(QStringLiteral("menu_liveCloudSync"));
        if (!scroll || !entry || !scroll->isVisible()) return false;
        scroll->ensureWidgetVisible(entry, 0, 120);
        return true;
    },
});

// The wait while the account is restored from the cloud.
const GalleryRegistration busy({
    QStringLiteral("home_busy"),
    seededHome,
    [](ScreenHarness& h) {
        return withDialog<BusyDialog>(h, [](HomeScreen* screen) { emit screen->moreController().restoreStarted(); });
    },
});

} // namespace

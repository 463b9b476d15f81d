// The snack bar for the screenshot tool, over the item list of the small shop: a plain message, a
// success, and an error (a companion server that did not answer, in plain words) with its Retry
// action. On a phone it stands above the floating button.
#include "core/widgets/kit_texts.h"
#include "core/widgets/snack_bar.h"
#include "features/inventory/screens/item_list_screen.h"
#include "generated/app_localizations_own.h"
#include "gallery.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

using Text = QString (*)(const AppLocalizations&);

GalleryEntry snack(const char* name, SnackBar::Kind kind, Text text, bool retry)
{
    return {QLatin1String(name),
        [](ScreenHarness& h) -> QWidget* {
            StockRecords::seedShop(h.db());
            return new ItemListScreen(h.scope());
        },
        [kind, text, retry](ScreenHarness& h) {
            auto* screen = qobject_cast<ItemListScreen*>(h.top());
            if (!screen || screen->controller().isLoading()) return false;
            if (h.snack().isEmpty())
                SnackBar::show(screen, text(h.scope().l10n()), kind, 60000,
                    retry ? KitTexts::text(KitTexts::Word::Retry, h.scope().l10n().languageCode()) : QString(), [] {});
            return true;
        }};
}

const GalleryRegistration info(snack("snack_info", SnackBar::Kind::Info,
    [](const AppLocalizations& t) { return t.switchedTo(QStringLiteral("Sharma Electronics")); }, false));
const GalleryRegistration success(snack("snack_success", SnackBar::Kind::Success,
    [](const AppLocalizations& t) { return t.balancesRecalculated(); }, false));
const GalleryRegistration failure(snack("snack_error_retry", SnackBar::Kind::Error,
    [](const AppLocalizations& t) { return AppLocalizationsOwn(t).companionNoAnswer(); },
    true));

} // namespace

// The marketing studio for the screenshot tool: the business card in each of its ten styles, the
// promotional post in each of its three templates, and the AI caption tab with a caption written.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabBar>

#include "core/database/database_helper.h"
#include "features/marketing/screens/ai_promo_generator.h"
#include "features/marketing/screens/item_picker_sheet.h"
#include "features/marketing/screens/marketing_corner_screen.h"
#include "features/marketing/screens/promo_post_generator.h"
#include "features/marketing/screens/vcard_generator.h"
#include "gallery.h"
#include "providers/business_provider.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

// Saves a GST-enabled business profile with phone, email, address and industry, adds three items,
// then builds the studio on the given tab. The shots use tab 0 for the business card, 1 for the
// promotional post and 2 for the AI caption.
MarketingCornerScreen* studio(ScreenHarness& h, int tab)
{
    BusinessProfile p = BusinessProfile::fromMap(Records::business(QStringLiteral("biz-1"), QStringLiteral("Shree Traders")));
    p.phone = QStringLiteral("919876543210");
    p.email = QStringLiteral("hello@shreetraders.in");
    p.address = QStringLiteral("Shop 14, Katra Neel, Chandni Chowk, Near Fountain, Old Delhi 110006");
    p.industry = QStringLiteral("Wholesale Grocery & Dry Fruits");
    p.isGstEnabled = true;
    p.gstin = QStringLiteral("07AAACS1234K1Z5");
    h.db().saveBusinessProfile(p.toMap());
    h.db().insertItem(Records::item("kaju", "Kaju Katli 500g", 40, 450));
    h.db().insertItem(Records::item("tea", "Assam Tea Gold 1kg", 25, 250));
    h.db().insertItem(Records::item("dal", "Toor Dal Premium", 60, 99.5));
    // Reloads the businesses after the profile is saved, so the provider picks up the profile just
    // written before the studio is built on it.
    h.scope().businessProvider().loadBusinesses();
    auto* screen = new MarketingCornerScreen(h.scope());
    screen->showTab(tab);
    return screen;
}

// Null while the top screen is something else, which each caller checks before going on.
MarketingCornerScreen* shown(ScreenHarness& h)
{
    return qobject_cast<MarketingCornerScreen*>(h.top());
}

// Registers its entries from its constructor, which runs when the static instance below is made.
// It appends to the gallery list directly rather than through one registration per entry.
struct CardShots {
    CardShots()
    {
        for (const VCardTemplate& t : VCardTemplate::all()) {
            const int position = VCardTemplate::position(t.style);
            // Each card's name carries its position and its label lower-cased with spaces turned
            // to underscores: a label "A B" at position 3 gives marketing_card_3_a_b.
            const QString name = QStringLiteral("marketing_card_%1_%2").arg(position).arg(t.label.toLower().replace(' ', '_'));
            // The style is copied out so the build lambda captures a value, not a reference into
            // the loop's template, which is gone once the loop moves on.
            const VCardStyle style = t.style;
            // The style is chosen while building, before the screen is returned, so these entries
            // give no ready check.
            galleryEntries().append({name, [style](ScreenHarness& h) -> QWidget* {
                                         MarketingCornerScreen* screen = studio(h, 0);
                                         screen->cardTab()->controller().select(style);
                                         return screen;
                                     }, {}});
        }
        // One post shot for each of the three templates, indices 0 to 2.
        for (int index = 0; index < 3; ++index) {
            galleryEntries().append({QStringLiteral("marketing_post_%1").arg(index),
                                     [](ScreenHarness& h) -> QWidget* { return studio(h, 1); },
                                     [index](ScreenHarness& h) {
                                         MarketingCornerScreen* screen = shown(h);
                                         if (!screen || !screen->postTab()->controller().isLoaded()) return false;
                                         PromoPostController& c = screen->postTab()->controller();
                                         // The item and template are chosen only on the first poll
                                         // after the tab has loaded. Later polls find an item
                                         // selected and leave the choice as it is; if the item
                                         // could not be selected, the next poll tries again.
                                         if (!c.selectedItem()) {
                                             c.selectItem(QStringLiteral("kaju"));
                                             c.selectTemplate(index);
                                         }
                                         return c.selectedItem().has_value();
                                     }});
        }
    }
};
const CardShots cardShots;

const GalleryRegistration aiEmpty({
    QStringLiteral("marketing_ai_start"),
    [](ScreenHarness& h) -> QWidget* { return studio(h, 2); },
    {},
});

// Fills the AI tab by hand. The product and platform go to the controller, and the platform
// selector and occasion box are set on the widgets too, so what is shown agrees. The caption is
// set directly, with no server call.
const GalleryRegistration aiCaption({
    QStringLiteral("marketing_ai_caption"),
    [](ScreenHarness& h) -> QWidget* {
        MarketingCornerScreen* screen = studio(h, 2);
        AIPromoController& c = screen->aiTab()->controller();
        c.selectItem(h.db().queryAllItems().value(0));
        c.setPlatform(QStringLiteral("WhatsApp"));
        screen->aiTab()->findChild<QComboBox*>(QStringLiteral("platformSelector"))->setCurrentText(QStringLiteral("WhatsApp"));
        screen->aiTab()->findChild<QPlainTextEdit*>(QStringLiteral("occasionInput"))->setPlainText(QStringLiteral("Diwali Sale, 20% off"));
        c.setCaption(QString::fromUtf8("🪔 This Diwali, gift the taste of Assam! Our Assam Tea Gold 1kg is now just ₹250 at Shree "
                                       "Traders, Chandni Chowk.\n\nFresh stock, rich aroma, strong kadak chai for the whole family. "
                                       "Order on WhatsApp today and pick it up before the rush!\n\n#DiwaliSale #AssamTea #ShreeTraders"));
        return screen;
    },
    {},
});

// A caption asked of a companion server that is not there: the red message with "Retry".
const GalleryRegistration aiError({
    QStringLiteral("marketing_ai_error"),
    [](ScreenHarness& h) -> QWidget* {
        // Set before the studio is built: a port on this machine where nothing listens, so the
        // request that generate makes fails.
        h.settings.companionBaseUrl = QStringLiteral("http://127.0.0.1:1/api"); // nothing listens there
        MarketingCornerScreen* screen = studio(h, 2);
        AIPromoController& c = screen->aiTab()->controller();
        c.selectItem(h.db().queryAllItems().value(0));
        screen->aiTab()->findChild<QPlainTextEdit*>(QStringLiteral("occasionInput"))->setPlainText(QStringLiteral("Diwali Sale"));
        // The failure raises a snack bar, and the ready check waits for it.
        c.generate();
        return screen;
    },
    [](ScreenHarness& h) { return !h.snack().isEmpty(); },
});

} // namespace

// The AI caption tab's product picker, opened by its product field.
namespace {

const GalleryRegistration itemPicker({
    QStringLiteral("marketing_item_picker"),
    [](ScreenHarness& h) -> QWidget* { return studio(h, 2); },
    [](ScreenHarness& h) {
        if (h.dialog<ItemPickerSheet>()) return true;
        MarketingCornerScreen* screen = shown(h);
        // The asked property makes the picker open only once per screen. The poll that opens it
        // returns false, and a later poll sees the sheet.
        if (!screen || screen->property("asked").toBool()) return false;
        screen->setProperty("asked", true);
        screen->aiTab()->showItemPicker();
        return false;
    },
});

} // namespace

// The business area's screens for the screenshot tool: the set-up of a first business, the
// profile of a business with bank details filled in, and the list of three businesses.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "core/database/database_helper.h"
#include "core/utils/date_codec.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "features/business/screens/business_list_screen.h"
#include "features/business/screens/business_profile_screen.h"
#include "features/business/screens/business_setup_screen.h"
#include "features/home/screens/home_screen.h"
#include "services/sync_service.h"
#include "gallery.h"
#include "providers/business_provider.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

// Shows the end of the screen's scrolling form (the chips, the buttons), once it is laid out.
bool scrolledToEnd(ScreenHarness& h)
{
    auto* scroll = h.top() ? h.top()->findChild<QScrollArea*>() : nullptr;
    if (!scroll || scroll->verticalScrollBar()->maximum() == 0) return false;
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    return true;
}

QWidget* firstBusinessSetup(ScreenHarness& h)
{
    BusinessSetupController::Arguments arguments;
    arguments.initialName = QStringLiteral("Sharma General Store");
    arguments.initialEmail = QStringLiteral("ravi@sharmastores.in");
    return new BusinessSetupScreen(h.scope(), arguments);
}

QWidget* filledProfile(ScreenHarness& h)
{
    QVariantMap row = h.db().getBusinessProfile().value_or(QVariantMap());
    // Of the business's own state (Karnataka, 29): a GSTIN of another state is refused by the profile.
    row.insert(QStringLiteral("gstin"), QStringLiteral("29AAACR4837R1ZL"));
    row.insert(QStringLiteral("account_name"), QStringLiteral("Ravi Sharma"));
    row.insert(QStringLiteral("account_no"), QStringLiteral("50100012345678"));
    row.insert(QStringLiteral("ifsc"), QStringLiteral("HDFC0001234"));
    row.insert(QStringLiteral("bank_name"), QStringLiteral("HDFC Bank"));
    row.insert(QStringLiteral("branch"), QStringLiteral("Jayanagar"));
    row.insert(QStringLiteral("upi_id"), QStringLiteral("sharmastores@okhdfc"));
    h.db().saveBusinessProfile(row);
    h.scope().businessProvider().loadBusinesses();
    return new BusinessProfileScreen(h.scope());
}

// The owner's two irreversible actions, each asked about before anything is deleted.
GalleryEntry profileQuestion(const char* name, void (BusinessProfileScreen::*ask)())
{
    return {QLatin1String(name), filledProfile, [ask](ScreenHarness& h) {
                if (h.dialog<ConfirmDialog>()) return true;
                auto* screen = qobject_cast<BusinessProfileScreen*>(h.top());
                if (screen && screen->isVisible()) (screen->*ask)();
                return false;
            }};
}

const GalleryRegistration setup({QStringLiteral("business_setup"), firstBusinessSetup, {}});
const GalleryRegistration setupEnd({QStringLiteral("business_setup_end"), firstBusinessSetup, scrolledToEnd});
// A Gujarat GSTIN typed for a business in Rajasthan: refused under the field, nothing saved.
const GalleryRegistration setupGstinRefused({
    QStringLiteral("business_setup_gstin_refused"),
    firstBusinessSetup,
    [](ScreenHarness& h) {
        QWidget* s = h.top();
        if (!s) return false;
        auto* gstin = s->findChild<FormField*>(QStringLiteral("gstinField"));
        if (!gstin->error().isEmpty()) {
            s->findChild<QScrollArea*>()->ensureWidgetVisible(gstin, 0, 160);
            return true;
        }
        s->findChild<FormField*>(QStringLiteral("addressField"))->findChild<QPlainTextEdit*>()->setPlainText(
            QStringLiteral("12 Station Road, Jaipur"));
        s->findChild<FormField*>(QStringLiteral("phoneField"))->findChild<QLineEdit*>()->setText(QStringLiteral("9829012345"));
        auto* state = s->findChild<FormField*>(QStringLiteral("stateField"))->findChild<QComboBox*>();
        state->setCurrentIndex(state->findText(QStringLiteral("Rajasthan")));
        gstin->findChild<QLineEdit*>()->setText(QStringLiteral("24AAACR4837R1ZV"));
        s->findChild<QPushButton*>(QStringLiteral("finishSetupButton"))->click();
        return false;
    },
});
const GalleryRegistration profile({QStringLiteral("business_profile"), filledProfile, {}});
const GalleryRegistration wipeQuestion(profileQuestion("business_profile_wipe_confirm", &BusinessProfileScreen::confirmWipeData));
const GalleryRegistration deleteQuestion(
    profileQuestion("business_profile_delete_confirm", &BusinessProfileScreen::confirmDeleteAccount));
const GalleryRegistration profileEnd({QStringLiteral("business_profile_end"), filledProfile, scrolledToEnd});
// Save & Continue pressed at the foot of the page with a GSTIN refused far above: the page has
// scrolled to the refused field.
const GalleryRegistration profileGstinRefused({
    QStringLiteral("business_profile_gstin_refused"),
    filledProfile,
    [](ScreenHarness& h) {
        auto* s = qobject_cast<BusinessProfileScreen*>(h.top());
        if (!s || !s->isVisible()) return false;
        auto* gstin = s->findChild<FormField*>(QStringLiteral("gstinField"));
        if (!gstin->error().isEmpty()) return true;
        gstin->findChild<QLineEdit*>()->setText(QStringLiteral("27AAACR4837"));
        auto* scroll = s->findChild<QScrollArea*>();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        s->findChild<QPushButton*>(QStringLiteral("saveProfileButton"))->click();
        return false;
    },
});

// A profile saved while the cloud cannot be reached (a push has already found it out of reach):
// saved on the device at once, and the home screen beneath says that it waits for the cloud.
const GalleryRegistration profileSavedOffline({
    QStringLiteral("business_profile_saved_offline"),
    [](ScreenHarness& h) -> QWidget* {
        h.prefs.setValue(SyncService::kWaitingSinceKey, DateCodec::encode(h.clock.now()));
        h.scope().businessProvider().loadBusinesses();
        return new HomeScreen(h.scope());
    },
    [](ScreenHarness& h) {
        if (qobject_cast<HomeScreen*>(h.top())) {
            if (!h.snack().isEmpty()) return true;
            if (!h.window().property("galleryProfileOpened").toBool()) {
                h.window().setProperty("galleryProfileOpened", true);
                h.push(new BusinessProfileScreen(h.scope()));
            }
            return false;
        }
        auto* s = qobject_cast<BusinessProfileScreen*>(h.top());
        if (s && s->isVisible() && !s->controller().isLoading())
            s->findChild<QPushButton*>(QStringLiteral("saveProfileButton"))->click();
        return false;
    },
});

const GalleryRegistration list({
    QStringLiteral("business_list"),
    [](ScreenHarness& h) -> QWidget* {
        QVariantMap hardware = Records::business(QStringLiteral("biz-2"), QStringLiteral("Sharma Hardware & Sanitary Fittings"));
        hardware.insert(QStringLiteral("industry"), QStringLiteral("Hardware & Tools"));
        h.db().saveBusinessProfile(hardware);
        QVariantMap cafe = Records::business(QStringLiteral("biz-3"), QStringLiteral("chai point"));
        cafe.insert(QStringLiteral("industry"), QStringLiteral("Restaurant & Cafe"));
        h.db().saveBusinessProfile(cafe);
        h.scope().businessProvider().loadBusinesses();
        return new BusinessListScreen(h.scope());
    },
    {},
});

} // namespace

// See vcard_controller.h.
#include "vcard_controller.h"

#include <QUrl>

#include "providers/business_provider.h"

// Gives ImageShare this tab's file name and the prefix its error messages start with.
VCardController::VCardController(AppScope& scope, QObject* parent)
    : ImageShare(scope, QLatin1String(kFileName), QStringLiteral("Error sharing card: "), parent)
{
}

void VCardController::select(VCardStyle style)
{
    // Choosing the style already selected emits no changed(), so a repeated tap does not redraw
    // the card.
    if (_style == style) return;
    _style = style;
    emit changed();
}

std::optional<BusinessProfile> VCardController::activeBusiness() const
{
    // With no business provider in the scope, the card has no business to show.
    return scope().business ? scope().business->activeBusiness() : std::nullopt;
}

QString VCardController::qrAddress(const BusinessProfile& profile)
{
    return QStringLiteral("https://wa.me/") + profile.phone + QStringLiteral("?text=Hello%20")
        + QString::fromLatin1(QUrl::toPercentEncoding(profile.name));
}

std::optional<QString> VCardController::gstLine(const BusinessProfile& profile)
{
    if (!profile.isGstEnabled || profile.gstin.isEmpty()) return std::nullopt;
    return QStringLiteral("GST: ") + profile.gstin;
}

QString VCardController::shareText(const std::optional<BusinessProfile>& profile)
{
    return QStringLiteral("Check out our digital business card! - ") + (profile ? profile->name : QStringLiteral("My Business"));
}

bool VCardController::shareCard(const std::function<QImage()>& capture)
{
    // The share text is passed as a callable that reads the active business whenever it is called,
    // not as a text fixed when the share starts.
    return share(capture, [this] { return shareText(activeBusiness()); });
}

/*
 * Reads the business list, the active business and the user role from the app scope on every call,
 * keeping nothing of its own. The provider's changed signal is forwarded as this controller's
 * changed, so views redraw from the provider. card() turns one profile into the row shown, and
 * tap() switches the active business and emits a notice.
 */
#include "business_list_controller.h"

#include "core/database/database_helper.h"
#include "generated/app_localizations.h"
#include "providers/business_provider.h"
#include "services/auth_service.h"

BusinessListController::BusinessListController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
    connect(&scope.businessProvider(), &BusinessProvider::changed, this, &ScreenController::changed);
}

bool BusinessListController::isLoading() const
{
    return scope().businessProvider().isLoading();
}

const QList<BusinessProfile>& BusinessListController::businesses() const
{
    return scope().businessProvider().businesses();
}

bool BusinessListController::isActive(const QString& id) const
{
    const std::optional<BusinessProfile>& active = scope().businessProvider().activeBusiness();
    return active && active->id == id;
}

bool BusinessListController::canAddBusiness() const
{
    // Only the role "admin" may add a business; any other role, or none, may not.
    return scope().authService().getUserRole() == QLatin1String("admin");
}

QString BusinessListController::initial(const QString& name)
{
    // A high surrogate takes two UTF-16 units, so a character outside the Basic Multilingual Plane
    // is not split; for example, "acme" gives "A".
    return name.isEmpty() ? QStringLiteral("?") : name.left(name.at(0).isHighSurrogate() ? 2 : 1).toUpper();
}

RowCard BusinessListController::card(const BusinessProfile& business) const
{
    const bool active = isActive(business.id);
    RowCard c;
    c.hasBadge = true;
    c.badge = initial(business.name);
    c.iconTone = active ? Tone::Accent : Tone::Muted;
    c.title = business.name;
    c.titleBold = active;
    c.subtitle = {business.industry};
    c.selected = active;
    // The mark at the end: a check for the active business, an empty circle for the others.
    c.trailing = active ? QStringLiteral("\u2714") : QStringLiteral("\u25CB");
    c.trailingTone = active ? Tone::Accent : Tone::Muted;
    return c;
}

void BusinessListController::tap(const QString& id)
{
    // Tapping the business already active does nothing and shows no notice.
    if (isActive(id)) return;
    QString name;
    // Linear scan; an id that is not listed leaves the name empty, yet the switch and the notice
    // still happen.
    for (const BusinessProfile& b : businesses())
        if (b.id == id) name = b.name;
    scope().businessProvider().switchBusiness(id);
    emit notice(scope().l10n().switchedTo(name));
}

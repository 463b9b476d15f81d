// The rules of the business list: the account's businesses on the device as the business provider
// holds them, the active one marked, a tap that switches to another business, and whether the
// user may add one (an owner only: a team member's writes under the owner's cloud tree would be
// refused). It keeps no state of its own and redraws on every change of the provider.
#pragma once

#include <QList>
#include <QString>

#include "core/row_card.h"
#include "core/screen_controller.h"
#include "models/business_profile.h"

class BusinessListController : public ScreenController {
    Q_OBJECT
public:
    explicit BusinessListController(AppScope& scope, QObject* parent = nullptr);

    bool isLoading() const;
    const QList<BusinessProfile>& businesses() const;
    bool isActive(const QString& id) const;
    bool canAddBusiness() const;

    // What the leading circle shows: the name's first character upper-cased, "?" for an empty name.
    static QString initial(const QString& name);
    // The card of one business.
    RowCard card(const BusinessProfile& business) const;

    // Makes the business active and tells so ("Switched to " + name); nothing for the active one.
    void tap(const QString& id);
};

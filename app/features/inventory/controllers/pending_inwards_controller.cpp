#include "pending_inwards_controller.h"

#include <QTimer>

#include <cmath>

#include "core/async/futures.h"
#include "core/database/database_helper.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "features/inventory/controllers/inward_acceptances.h"
#include "features/inventory/controllers/inward_review_controller.h"
#include "models/supplier_inward.h"
#include "platform/clock.h"

PendingInwardsController::PendingInwardsController(AppScope& scope, B2BService::TimeLimits limits, QObject* parent)
    : ScreenController(scope, parent), _exchange(scope, this, limits)
{
}

void PendingInwardsController::load()
{
    // Bills accepted on the server that the store has still to book are booked first; bills whose
    // answer never came are settled by the list the server gives (InwardAcceptances).
    // The notice waits a turn: the first load runs while the screen is still being made.
    if (scope().inwardAcceptances().bookAccepted() > 0)
        QTimer::singleShot(0, this, [this] { emit notice(InwardReviewController::kAcceptedNotice); });
    QFuture<QList<QVariantMap>> fetch;
    try {
        const std::optional<QVariantMap> profile = scope().db().getBusinessProfile();
        if (!profile) throw AppException(QStringLiteral("Business profile not found"));
        fetch = _exchange.service().fetchPendingInwards(profile->value(QStringLiteral("id")).toString());
    } catch (...) {
        fetch = failedFuture<QList<QVariantMap>>(std::current_exception());
    }
    _read.start(this, "Load pending inwards", fetch, [this](const QList<QVariantMap>& rows) {
        _rows = rows;
        ++_generation;
        QStringList pending;
        for (const QVariantMap& row : rows) pending << inwardIdOf(row);
        if (scope().inwardAcceptances().settle(pending) > 0) emit notice(InwardReviewController::kAcceptedNotice);
    });
}

QString PendingInwardsController::inwardIdOf(const QVariantMap& row)
{
    return SupplierInward::idText(row.value(QStringLiteral("id"))).value_or(QString());
}

QString PendingInwardsController::sentAt(const QVariantMap& row) const
{
    return DisplayText::dateTime(SupplierInward::createdAt(row).value_or(scope().clockRef().now()));
}

RowCard PendingInwardsController::card(const QVariantMap& row) const
{
    RowCard card;
    card.icon = AppIcons::Name::Receipt;
    card.iconTone = Tone::Accent;
    const QVariant name = row.value(QStringLiteral("supplier_name"));
    card.title = name.typeId() == QMetaType::QString ? name.toString() : QStringLiteral("Unknown Supplier");
    card.titleBold = true;
    card.subtitle = {QStringLiteral("Bill #: ") +
                         SupplierInward::idText(row.value(QStringLiteral("sales_bill_number"))).value_or(QString()),
                     sentAt(row)};
    const QVariant total = row.value(QStringLiteral("total_amount"));
    if (SupplierInward::isNumber(total) && std::isfinite(total.toDouble()))
        card.trailing = QStringLiteral("₹") + MoneyFormatter::format(total.toDouble());
    card.trailingTone = Tone::Normal;
    card.caption = QStringLiteral("REVIEW");
    card.captionTone = Tone::Accent;
    return card;
}

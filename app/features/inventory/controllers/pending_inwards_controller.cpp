/*
 * Loads the supplier bills waiting on the companion server for the active business and reconciles
 * them with acceptances the store sent earlier. load() first books acceptances already known to be
 * accepted, then fetches the pending list for the business profile's id. When the list arrives it
 * replaces _rows, and InwardAcceptances::settle() uses the pending ids to report bills now booked
 * and bills that went back to pending, each as a notice. When the fetch fails, a notice counts
 * acceptances still without an answer. card() and sentAt() read a row leniently, so one odd
 * document still shows.
 */
#include "pending_inwards_controller.h"

#include <QTimer>

#include <cmath>

#include "core/async/futures.h"
#include "core/async/guarded.h"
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
    InwardAcceptances& acceptances = scope().inwardAcceptances();
    // bookAccepted() returns how many bills it booked; the notice is posted through a zero-delay
    // timer so it arrives after the screen has been built.
    if (acceptances.bookAccepted() > 0)
        QTimer::singleShot(0, this, [this] { emit notice(InwardReviewController::kAcceptedNotice); });
    QFuture<QList<QVariantMap>> fetch;
    QString businessId;
    // A missing profile or a throw while starting the fetch becomes a failed future, so _read
    // reports it through the same path as a server error and load() itself never throws.
    try {
        const std::optional<QVariantMap> profile = scope().db().getBusinessProfile();
        if (!profile) throw AppException(QStringLiteral("Business profile not found"));
        businessId = profile->value(QStringLiteral("id")).toString();
        fetch = _exchange.service().fetchPendingInwards(businessId);
    } catch (...) {
        fetch = failedFuture<QList<QVariantMap>>(std::current_exception());
    }
    // The stamp is taken now, before the list is requested, and settle() receives it together with
    // the list.
    const quint64 askedAt = acceptances.listAsked();
    _read.start(this, "Load pending inwards", fetch, [this, businessId, askedAt](const QList<QVariantMap>& rows) {
        _rows = rows;
        QStringList pending;
        // A row without a usable id adds an empty string to the pending ids.
        for (const QVariantMap& row : rows) pending << inwardIdOf(row);
        const InwardAcceptances::Settled settled = scope().inwardAcceptances().settle(businessId, pending, askedAt);
        if (!settled.booked.isEmpty()) emit notice(InwardReviewController::kAcceptedNotice);
        for (const DatabaseHelper::RememberedInward& inward : settled.pendingAgain)
            emit notice(InwardAcceptances::notAcceptedNotice(inward));
    });
    // A bill whose acceptance had no answer stays unknown while the list cannot be read: say so.
    onSettled(fetch, this, [](const QList<QVariantMap>&) {}, [this](const AppError& error) {
        // A cancelled fetch raises no notice.
        if (error.isCancellation()) return;
        try {
            if (const int unknown = scope().inwardAcceptances().unconfirmedCount(); unknown > 0)
                emit notice(unconfirmedNotice(unknown));
        } catch (...) {
            // A failure to count is only logged, so the failed load still shows its own error.
            qWarning().noquote() << QStringLiteral("Count unconfirmed inward bills: ") + AppError::current().logText();
        }
    });
}

QString PendingInwardsController::unconfirmedNotice(int count)
{
    // For example, a count of 3 reads "No answer yet on 3 bills sent for acceptance: …".
    if (count == 1) return QStringLiteral("No answer yet on 1 bill sent for acceptance: it is checked with the server when this list loads");
    return QStringLiteral("No answer yet on %1 bills sent for acceptance: they are checked with the server when this list loads")
        .arg(count);
}

QString PendingInwardsController::inwardIdOf(const QVariantMap& row)
{
    // A row whose id has no text form gives an empty string.
    return SupplierInward::idText(row.value(QStringLiteral("id"))).value_or(QString());
}

QString PendingInwardsController::sentAt(const QVariantMap& row) const
{
    // When `created_at` is not a date, the clock's present moment is shown instead.
    return DisplayText::dateTime(SupplierInward::createdAt(row).value_or(scope().clockRef().now()));
}

RowCard PendingInwardsController::card(const QVariantMap& row) const
{
    RowCard card;
    card.icon = AppIcons::Name::Receipt;
    card.iconTone = Tone::Accent;
    const QVariant name = row.value(QStringLiteral("supplier_name"));
    // Only a value that is actually a string counts; a number, a null or a missing name shows
    // "Unknown Supplier".
    card.title = name.typeId() == QMetaType::QString ? name.toString() : QStringLiteral("Unknown Supplier");
    card.titleBold = true;
    card.subtitle = {QStringLiteral("Bill #: ") +
                         SupplierInward::idText(row.value(QStringLiteral("sales_bill_number"))).value_or(QString()),
                     sentAt(row)};
    const QVariant total = row.value(QStringLiteral("total_amount"));
    // The total must be a number and finite; NaN or infinity leaves the trailing amount unset, so
    // the card shows no amount.
    if (SupplierInward::isNumber(total) && std::isfinite(total.toDouble()))
        card.trailing = QStringLiteral("₹") + MoneyFormatter::format(total.toDouble());
    card.trailingTone = Tone::Normal;
    card.caption = QStringLiteral("REVIEW");
    card.captionTone = Tone::Accent;
    return card;
}

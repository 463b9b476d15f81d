/*
 * Checks and saves the quick party form's values as a new Party. The form asks nameError,
 * gstinError and isValid; build turns the values into a record, and save checks again, then builds
 * and writes inside ScreenController::run, starts LivePush and emits saved. _saving refuses a
 * second save while one is in hand and is cleared only on failure, so after a success the
 * controller stays saving. changed() fires on entering saving, on leaving it after a failure, and
 * whenever the business provider changes, so the form can redraw the GSTIN field.
 */
#include "add_party_controller.h"

#include <QUuid>

#include "core/database/database_helper.h"
#include "core/utils/gstin_validator.h"
#include "core/utils/number_parser.h"
#include "core/widgets/typed_figure.h"
#include "party_dialog_controller.h"
#include "providers/business_provider.h"
#include "services/live_push.h"

AddPartyController::AddPartyController(AppScope& scope, bool isSupplier, QObject* parent)
    : ScreenController(scope, parent), _isSupplier(isSupplier)
{
    // Relays business changes so the form re-reads showsGstin.
    if (scope.business) connect(scope.business, &BusinessProvider::changed, this, &ScreenController::changed);
}

bool AddPartyController::showsGstin() const
{
    // Without a business provider, the field is shown.
    if (!scope().business) return true;
    const std::optional<BusinessProfile>& profile = scope().business->activeBusiness();
    return !profile || profile->isGstEnabled;
}

QString AddPartyController::nameError(const QString& name) const
{
    return name.trimmed().isEmpty() ? scope().l10n().nameRequired() : QString();
}

QString AddPartyController::gstinError(const QString& gstin) const
{
    if (!showsGstin()) return {};
    // validate gives an error text or nothing; nothing becomes an empty string.
    return GstinValidator::validate(gstin).value_or(QString());
}

QString AddPartyController::gstinCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    // Lower-case letters are dropped, not converted: "ab12" keeps "12".
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            kept.append(c);
    return kept;
}

bool AddPartyController::isValid(const AddPartyValues& values) const
{
    // An opening balance the number rules cannot read is refused, never stored as 0; so is one
    // finer than a paisa, never stored as another.
    return nameError(values.name).isEmpty() && gstinError(values.gstin).isEmpty()
        && TypedFigure::takes(values.openingBalance, TypedFigure::kMoneyDecimals)
        && PartyDialogController::creditDaysAccepted(values.creditDays);
}

Party AddPartyController::build(const AddPartyValues& values, const QString& businessId) const
{
    Party p;
    p.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    p.businessId = businessId;
    p.partyType = _isSupplier ? PartyType::supplier : PartyType::customer;
    p.name = values.name.trimmed();
    p.whatsappNumber = values.whatsapp.trimmed(); // empty text, not none, when nothing was typed
    // A text that cannot be read becomes 0 here, but isValid refuses it before save reaches build.
    p.openingBalance = NumberParser::parse(values.openingBalance).value_or(0.0);
    // -0 compares equal to 0, so it is replaced by +0.
    if (p.openingBalance == 0) p.openingBalance = 0; // never -0
    p.outstandingBalance = p.openingBalance;
    p.creditDays = PartyDialogController::creditDaysOf(values.creditDays);
    const QString gstin = values.gstin.trimmed();
    // The GSTIN is set only while the field is shown and not blank; otherwise the record keeps the
    // default of Party.
    if (showsGstin() && !gstin.isEmpty()) p.gstin = gstin;
    p.state = GstinValidator::stateOf(p.gstin); // the form asks no state
    return p;
}

bool AddPartyController::save(const AddPartyValues& values)
{
    // Refuses a second call while a save is in hand, and refuses values the checks reject.
    if (_saving || !isValid(values)) return false;
    _saving = true;
    emit changed();
    Party written;
    const bool ok = run(
        "Save party",
        [&] {
            DatabaseHelper& db = scope().db();
            // With no active business, the record is written with an empty business id.
            written = build(values, db.getActiveBusinessId().value_or(QString()));
            db.insertParty(written.toMap());
        },
        QStringLiteral("Error: "));
    if (!ok) {
        // Back to editing, so the form can be sent again.
        _saving = false;
        emit changed();
        return false;
    }
    // The push starts only once the write succeeded; _saving stays true.
    LivePush::start(scope());
    emit saved(written);
    return true;
}

/*
 * Turns a party record into form values and back, checks the form, and writes the party.
 * initialValues seeds the form from _editing. The static checks and isValid decide whether save
 * may go on, and build makes the record that save writes under the active business's id. An edit
 * keeps the party's id so the write replaces its row; a new party gets a fresh UUID.
 */
#include "party_dialog_controller.h"

#include <QUuid>

#include <cmath>

#include "core/database/database_helper.h"
#include "core/utils/display_text.h"
#include "core/utils/gst_state_codes.h"
#include "core/utils/gstin_validator.h"
#include "core/utils/number_parser.h"
#include "core/widgets/typed_figure.h"
#include "services/live_push.h"

namespace {

std::optional<QString> noneIfEmpty(const QString& text)
{
    // Blank or whitespace-only text becomes an absent value; anything else is kept trimmed.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

PartyDialogController::PartyDialogController(AppScope& scope, std::optional<Party> editing, QObject* parent)
    : ScreenController(scope, parent), _editing(std::move(editing))
{
}

PartyFormValues PartyDialogController::initialValues() const
{
    PartyFormValues v;
    // Without a party being edited, the struct's defaults are the form.
    if (!_editing) return v;
    const Party& p = *_editing;
    v.type = p.partyType;
    v.name = p.name;
    v.whatsapp = p.whatsappNumber.value_or(QString());
    v.mobile = p.mobile.value_or(QString());
    v.email = p.email.value_or(QString());
    v.address = p.address.value_or(QString());
    v.gstin = p.gstin.value_or(QString());
    // A stored state that is not in the state table leaves the form's state unset, so stateError
    // asks for one again.
    if (p.state && gstStateCodeOf(*p.state)) v.state = p.state;
    v.creditDays = QString::number(p.creditDays);
    // The sign becomes the To Pay flag and the amount shows unsigned: a stored -1500 opens as the
    // magnitude 1500 with openingToPay set.
    v.openingAmount = DisplayText::shortestDecimal(std::fabs(p.openingBalance));
    v.openingToPay = p.openingBalance < 0;
    return v;
}

QString PartyDialogController::nameError(const QString& name)
{
    return name.trimmed().isEmpty() ? QStringLiteral("Required") : QString();
}

QString PartyDialogController::stateError(const std::optional<QString>& state)
{
    // An absent state and an unknown state both fail.
    return state && gstStateCodeOf(*state) ? QString() : QStringLiteral("State is required");
}

QString PartyDialogController::gstinError(const QString& gstin, const std::optional<QString>& state) const
{
    // The validator returns a message only on failure, so no value means the GSTIN passes.
    return GstinValidator::validate(gstin, state).value_or(QString());
}

bool PartyDialogController::isValid(const PartyFormValues& v) const
{
    // An opening balance the number rules cannot read is refused, never stored as 0; so is one
    // finer than a paisa, never stored as another.
    return nameError(v.name).isEmpty() && stateError(v.state).isEmpty() && gstinError(v.gstin, v.state).isEmpty()
        && TypedFigure::takes(v.openingAmount, TypedFigure::kMoneyDecimals) && creditDaysAccepted(v.creditDays);
}

bool PartyDialogController::creditDaysAccepted(const QString& text)
{
    if (text.trimmed().isEmpty()) return true;
    // parseWhole refuses fractions and text; a negative count is refused here.
    const std::optional<qint64> days = NumberParser::parseWhole(text);
    return days && *days >= 0;
}

qint64 PartyDialogController::creditDaysOf(const QString& text)
{
    // A blank or unreadable text gives 0, which is why isValid must pass before a save.
    return NumberParser::parseWhole(text).value_or(0);
}

Party PartyDialogController::build(const PartyFormValues& v, const QString& businessId) const
{
    Party p;
    p.id = _editing ? _editing->id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    p.businessId = businessId;
    p.partyType = v.type;
    p.name = v.name.trimmed();
    p.whatsappNumber = noneIfEmpty(v.whatsapp);
    p.mobile = noneIfEmpty(v.mobile);
    p.email = noneIfEmpty(v.email);
    p.address = noneIfEmpty(v.address);
    p.gstin = noneIfEmpty(v.gstin);
    p.state = v.state;
    p.creditDays = creditDaysOf(v.creditDays);
    // The To Pay flag gives the sign: 1500 with openingToPay set stores -1500.
    p.openingBalance = NumberParser::parse(v.openingAmount).value_or(0.0) * (v.openingToPay ? -1 : 1);
    // 0 * -1 yields -0.0, which compares equal to 0, so assigning 0 stores a plain zero.
    if (p.openingBalance == 0) p.openingBalance = 0; // never -0
    p.outstandingBalance = 0;
    return p;
}

bool PartyDialogController::save(const PartyFormValues& values)
{
    if (!isValid(values)) return false;
    Party written;
    const bool ok = run(
        "Save party",
        [&] {
            DatabaseHelper& db = scope().db();
            // With no active business the record gets an empty business id.
            written = build(values, db.getActiveBusinessId().value_or(QString()));
            db.insertParty(written.toMap());
        },
        QStringLiteral("Error: "));
    if (!ok) return false;
    LivePush::start(scope());
    // saved() is emitted only after the write succeeded and the push started.
    emit saved(written);
    return true;
}

/*
 * Holds the state of the cashbook entry dialog and writes it as one payment or one expense row.
 * The choosers keep a party and a category from being chosen together, and they feed
 * _defaultNarration, which fills the narration only until the user types one. save() checks the
 * amount, raises _saving so the choosers ignore input, and defers _write to the next turn of the
 * event loop. _write writes a payment when party() finds the chosen id; otherwise it writes an
 * expense whose sign carries the direction. Parties is an index built once and shared with the
 * cashbook, and each holder releases it when it goes.
 */
#include "cashbook_entry_controller.h"

#include <QTimer>
#include <QUuid>

#include "core/database/database_helper.h"
#include "core/utils/date_codec.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "core/utils/number_parser.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"
#include "models/expense_record.h"
#include "platform/clock.h"
#include "services/live_push.h"

// For each row, rowById maps the party's id to its position and names gets its name at that same
// position, so names.at(i) belongs to list.at(i).
CashbookEntryController::Parties::Parties(QList<Party> parties) : list(std::move(parties))
{
    rowById.reserve(list.size());
    names.reserve(list.size());
    for (qsizetype row = 0; row < list.size(); ++row) {
        rowById.insert(list.at(row).id, row);
        names.append(list.at(row).name);
    }
}

const Party* CashbookEntryController::Parties::find(const QString& id) const
{
    const auto row = rowById.constFind(id);
    // The pointer points into list, so it stays valid only while list is unchanged.
    return row == rowById.cend() ? nullptr : &list.at(*row);
}

void CashbookEntryController::Parties::release()
{
    // Each container is handed over by move, which leaves this Parties empty.
    releaseRows(std::move(list));
    releaseRows(std::move(rowById));
    releaseRows(std::move(names));
}

CashbookEntryController::CashbookEntryController(AppScope& scope, Parties parties, QObject* parent)
    : ScreenController(scope, parent), _parties(std::move(parties)), _date(scope.clockRef().now()), _openedAt(_date)
{
}

bool CashbookEntryController::isChanged() const
{
    // Each test compares against the opening state: blank texts, no party or category, MoneyIn,
    // the first payment mode and the time the dialog opened. Picking "Cash" again, which is the
    // first mode, therefore counts as unchanged.
    return !_amountText.trimmed().isEmpty() || !_narration.trimmed().isEmpty() || _partyId || _category
        || _direction != Direction::MoneyIn || _mode != paymentModes().constFirst() || _date != _openedAt;
}

void CashbookEntryController::_defaultNarration(const QString& text)
{
    // _narrationTyped is set by setNarration, so a chooser never overwrites text the user typed.
    if (!_narrationTyped) _narration = text;
}

// The dialog's copy of the parties is released here just as the cashbook releases its own.
CashbookEntryController::~CashbookEntryController()
{
    // Shared with the cashbook's own until a reload replaced those while the dialog was open.
    _parties.release();
}

const QStringList& CashbookEntryController::expenseCategories()
{
    // These names are stored as an expense row's category, and chooseCategory accepts only names
    // found in the list for the current direction.
    static const QStringList names{"Wages & Labor", "Freight & Carriage", "Factory Power", "Fuel & Gas", "Tea & Snacks",
        "Transport & Travel", "Rent", "Stationery", "Electricity & Bills", "Maintenance", "Salaries", "Other Expense"};
    return names;
}

const QStringList& CashbookEntryController::incomeCategories()
{
    static const QStringList names{"Scrap Sales", "Interest / Refund", "Other Income"};
    return names;
}

const QStringList& CashbookEntryController::paymentModes()
{
    // The first mode is both the default and the baseline that isChanged() compares against.
    static const QStringList modes{"Cash", "Online/UPI", "Bank Transfer"};
    return modes;
}

const QStringList& CashbookEntryController::categories() const
{
    // Switching direction swaps this list, which is why setDirection clears the category.
    return _direction == Direction::MoneyIn ? incomeCategories() : expenseCategories();
}

std::optional<qsizetype> CashbookEntryController::partyRow() const
{
    // A chosen id that is missing from the index counts as no party.
    if (!_partyId) return std::nullopt;
    const auto row = _parties.rowById.constFind(*_partyId);
    if (row == _parties.rowById.cend()) return std::nullopt;
    return *row;
}

std::optional<Party> CashbookEntryController::party() const
{
    const std::optional<qsizetype> row = partyRow();
    if (!row) return std::nullopt;
    // The party is returned as a copy, so the caller keeps it whatever happens to the list later.
    return _parties.list.at(*row);
}

std::optional<CashbookEntryController::BalancePanel> CashbookEntryController::panel() const
{
    const std::optional<Party> p = party();
    if (!p) return std::nullopt;
    BalancePanel panel;
    panel.current = p->outstandingBalance;
    // An amount that cannot be read counts as 0, so after equals current.
    panel.amount = NumberParser::parse(_amountText).value_or(0.0);
    // Money in lowers what the party owes. With current 1000 and 250 typed, in gives 750 and out
    // gives 1250.
    panel.after = _direction == Direction::MoneyIn ? panel.current - panel.amount : panel.current + panel.amount;
    // The zero case is judged by MoneyFormatter::isZero before the sign, so a balance that counts
    // as zero shows green rather than owed.
    panel.afterTone = MoneyFormatter::isZero(panel.after) ? Tone::Positive
        : panel.after > 0                                 ? Tone::Accent
                                                          : Tone::Negative;
    return panel;
}

QString CashbookEntryController::rupees(double amount)
{
    return QStringLiteral("₹") + MoneyFormatter::format(amount, 2);
}

void CashbookEntryController::setDirection(Direction direction)
{
    // The choosers return early while saving, so the values written are the ones save() checked.
    if (_saving) return;
    _direction = direction;
    // A category of the old direction is not in the new direction's list.
    _category.reset();
    emit changed();
}

void CashbookEntryController::chooseParty(const std::optional<QString>& partyId)
{
    if (_saving) return;
    _category.reset();
    _partyId = partyId;
    const std::optional<Party> p = party();
    // No id, or one not in the index, clears the party and empties the narration unless the user
    // typed one.
    if (!p) {
        _partyId.reset();
        _defaultNarration(QString());
    } else {
        const AppLocalizations t = scope().l10n();
        // The narration follows the direction at the moment of choosing; changing the direction
        // later leaves it as it is.
        _defaultNarration(_direction == Direction::MoneyIn ? t.advancePaymentFrom(p->name) : t.advancePaymentTo(p->name));
    }
    emit changed();
}

void CashbookEntryController::chooseCategory(const std::optional<QString>& category)
{
    if (_saving) return;
    // Only a name from the current direction's list is taken, and it takes the place of any party.
    if (category && categories().contains(*category)) {
        _category = category;
        _partyId.reset();
        _defaultNarration(*category);
    } else {
        _category.reset();
        _defaultNarration(QString());
    }
    emit changed();
}

void CashbookEntryController::setMode(const QString& mode)
{
    // Unknown modes are ignored, so _mode always holds one of paymentModes().
    if (_saving || !paymentModes().contains(mode)) return;
    _mode = mode;
    emit changed();
}

void CashbookEntryController::pickDay(const QDate& day)
{
    if (_saving || !day.isValid()) return;
    // The picked day starts at local midnight, replacing the time the dialog opened.
    _date = day.startOfDay();
    emit changed();
}

void CashbookEntryController::setAmountText(const QString& text)
{
    _amountText = text;
    emit changed();
}

void CashbookEntryController::setNarration(const QString& text)
{
    // Emptied by the user, the field takes the defaults again.
    _narrationTyped = !text.trimmed().isEmpty();
    _narration = text;
    emit changed();
}

void CashbookEntryController::save()
{
    if (_saving) return;
    const std::optional<double> typed = NumberParser::parse(_amountText);
    // Written as !(x > 0) so that NaN is refused as well, since any comparison with NaN is false.
    if (!typed || !(*typed > 0)) {
        emit amountRefused(KitTexts::text(KitTexts::Word::InvalidNumber, scope().l10n().languageCode()));
        return;
    }
    // Taken to the paisa as typed, or refused naming the field.
    const AppLocalizations texts = scope().l10n();
    // This second check refuses text that NumberParser reads but TypedFigure does not take at
    // kMoneyDecimals, such as an amount finer than money keeps; its message names the amount
    // field.
    if (const QString why = TypedFigure::problem(_amountText, TypedFigure::kMoneyDecimals, texts.amountRs(), texts);
        !why.isEmpty()) {
        emit amountRefused(why);
        return;
    }
    // The checked amount is captured by value, so edits to the text after save() never reach
    // _write.
    const double amount = *typed;
    _saving = true;
    emit changed();
    QTimer::singleShot(0, this, [this, amount] { _write(amount); });
}

void CashbookEntryController::_write(double amount)
{
    const bool in = _direction == Direction::MoneyIn;
    try {
        DatabaseHelper& db = scope().db();
        // The party is looked up again at write time; an id that is not in the index writes an
        // expense instead.
        if (const std::optional<Party> p = party()) {
            db.insertPayment({{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                {QStringLiteral("party_id"), p->id}, {QStringLiteral("amount"), amount},
                {QStringLiteral("payment_type"), in ? QStringLiteral("in") : QStringLiteral("out")},
                {QStringLiteral("payment_mode"), _mode}, {QStringLiteral("date"), DateCodec::encode(_date)}});
        } else {
            const AppLocalizations t = scope().l10n();
            ExpenseRecord e;
            e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Income is stored as a negative expense: money in of 250 writes -250.
            e.amount = in ? -amount : amount;
            e.description = _narration.trimmed();
            // A blank narration stores the localized word for the direction.
            if (e.description.isEmpty()) e.description = in ? t.income() : t.expense();
            e.date = _date;
            // The category may be absent, for example when the direction changed after one was
            // chosen.
            e.category = _category;
            db.insertExpense(e.toMap());
        }
    } catch (...) {
        // The error is built inside the catch block; the log gets its log text and the signal its
        // message.
        const AppError error = AppError::current();
        qWarning().noquote() << QStringLiteral("Save cashbook entry: ") + error.logText();
        // Only the saving flag drops, so every value entered stays and the user can try again.
        _saving = false;
        emit changed();
        emit saveFailed(error.message());
        return;
    }
    _saving = false;
    // The cloud push starts only after a successful write.
    LivePush::start(scope());
    emit changed();
    emit saved();
}

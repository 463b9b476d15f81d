#include "party_list_controller.h"

#include <utility>

#include "core/database/store_reader.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "services/party_balance_recalculation.h"

PartyListController::PartyListController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
    _proxy.setSourceModel(&_all);
    _proxy.setRowPredicate([this](int row) { return _shows(row); });
}

PartyListController::~PartyListController()
{
    releaseRows(std::move(_facts));
}

PartyListController::Read PartyListController::readParties(DatabaseHelper& db, const std::optional<QString>& selectedId)
{
    // The rows are kept as the store hands them (a second map per party built from the record
    // would cost the tab a third of its read); each is read as a party once, so a row the tab
    // could not show fails the read here, as before, and partyAt() reads the same record from it.
    Read read;
    read.rows = db.queryAllParties();
    read.facts.reserve(read.rows.size());
    for (const QVariantMap& row : std::as_const(read.rows)) {
        const Party party = Party::fromMap(row);
        read.facts.append({party.partyType, party.outstandingBalance, party.name.toLower(),
                           party.whatsappNumber.value_or(QString()), party.mobile.value_or(QString())});
    }
    read.selected = RowsById::lookFor<Party>(read.rows, selectedId);
    return read;
}

void PartyListController::start()
{
    // (A re-sync reads the list itself once its balances are written.)
    reloadOnStoreChanges({QLatin1String("parties"), QLatin1String("transactions"), QLatin1String("payments")},
                         [this] {
                             if (!_recalculating) load();
                         });
    load();
}

void PartyListController::load()
{
    const std::optional<QString> selectedId = _selected ? std::optional<QString>(_selected->id) : std::nullopt;
    QFuture<Read> read = scope().storeReader().read<Read>(
        [selectedId](DatabaseHelper& db) { return readParties(db, selectedId); });
    // After a re-sync, whichever read lands first (a store change may start a newer one) says so.
    _read.start(this, "Load parties", read, [this](const Read& read) {
        // The facts first, then the rows: the reset filters them once, on the new facts.
        releaseRows(std::exchange(_facts, read.facts));
        _all.setRows(read.rows);
        _refilter();
        if (_selected) {
            _selected = RowsById::follow(read.selected, read.rows, *_selected);
            emit changed();
        }
        if (std::exchange(_resyncing, false)) emit notice(scope().l10n().syncBalancesSuccess());
    });
}

void PartyListController::setType(PartyType type)
{
    _type = type;
    _selected.reset();
    _refilter();
    emit changed();
}

void PartyListController::setSearch(const QString& text)
{
    if (text == _search) return;
    _search = text;
    _searchLower = text.toLower();
    _refilter();
    emit changed();
}

void PartyListController::select(const Party& party)
{
    _selected = party;
    emit changed();
}

void PartyListController::resync()
{
    // The one recalculation of the party summary: the ledgers are read on the store reader and
    // the wrong balances written a slice per turn, so the window never waits for it.
    _recalculating = true;
    _read.start(
        this, "Recalculate party balances", PartyBalanceRecalculation::start(scope(), this),
        [this](int) {
            _recalculating = false;
            _resyncing = true;
            load();
        },
        [this](const AppError& error) {
            _recalculating = false;
            report("Recalculate party balances", error, QStringLiteral("Error: "));
        });
}

Party PartyListController::partyAt(int shownRow) const
{
    return Party::fromMap(_proxy.rowAt(shownRow));
}

bool PartyListController::_shows(int row) const
{
    if (row < 0 || row >= _facts.size()) return false;
    const Facts& f = _facts.at(row);
    if (f.type != _type) return false;
    if (_search.isEmpty()) return true;
    // A missing number is empty, and an empty text never contains a search.
    return f.nameLower.contains(_searchLower) || f.whatsapp.contains(_search) || f.mobile.contains(_search);
}

void PartyListController::_refilter()
{
    _proxy.refilter();
    double toPay = 0, toGet = 0;
    for (int row = 0; row < _facts.size(); ++row) {
        if (!_shows(row)) continue;
        const double balance = _facts.at(row).balance;
        if (MoneyFormatter::isZero(balance)) continue;
        if (balance < 0)
            toPay += -balance;
        else
            toGet += balance;
    }
    _toPay = toPay;
    _toGet = toGet;
    emit filtered();
}

RowCard PartyListController::card(const QVariantMap& row, const AppLocalizations& l10n) const
{
    const bool supplier = row.value(QStringLiteral("party_type")).toString() == toName(PartyType::supplier);
    const double balance = row.value(QStringLiteral("outstanding_balance")).toDouble();
    const bool toPay = balance < 0 && !MoneyFormatter::isZero(balance);
    const QVariant whatsapp = row.value(QStringLiteral("whatsapp_number"));
    RowCard c;
    c.icon = supplier ? AppIcons::Name::Business : AppIcons::Name::Person;
    c.iconTone = Tone::Accent;
    c.title = row.value(QStringLiteral("name")).toString();
    c.selected = _selected && _selected->id == row.value(QStringLiteral("id")).toString();
    c.titleBold = c.selected;
    c.subtitle << (whatsapp.isNull() ? l10n.noContact() : whatsapp.toString());
    c.trailing = DisplayText::wholeRupees(toPay ? -balance : (MoneyFormatter::isZero(balance) ? 0.0 : balance));
    c.trailingTone = toPay ? Tone::Negative : Tone::Positive;
    c.caption = toPay ? l10n.toPay() : l10n.toGet();
    c.action = true;
    c.actionTip = l10n.editParty();
    return c;
}

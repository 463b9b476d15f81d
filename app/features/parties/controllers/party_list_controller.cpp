#include "party_list_controller.h"

#include <utility>

#include "core/database/store_reader.h"
#include "core/rows_by_id.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "services/party_balance_recalculation.h"

PartyListController::PartyListController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
    _proxy.setSourceModel(&_all);
    _proxy.setPredicate([this](const QVariantMap& row) { return _matches(row, toName(_type), _search, _searchLower); });
}

QList<QVariantMap> PartyListController::readParties(DatabaseHelper& db)
{
    // The rows are kept as the store hands them (a second map per party built from the record
    // would cost the tab a third of its read); each is read as a party once, so a row the tab
    // could not show fails the read here, as before, and partyAt() reads the same record from it.
    const QList<QVariantMap> parties = db.queryAllParties();
    for (const QVariantMap& row : parties) (void)Party::fromMap(row);
    return parties;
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
    QFuture<QList<QVariantMap>> read = scope().storeReader().read<QList<QVariantMap>>(&PartyListController::readParties);
    // After a re-sync, whichever read lands first (a store change may start a newer one) says so.
    _read.start(this, "Load parties", read, [this](const QList<QVariantMap>& parties) {
        _all.setRows(parties);
        _refilter();
        _followSelected(parties);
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

void PartyListController::_followSelected(const QList<QVariantMap>& parties)
{
    if (!_selected) return;
    _selected = RowsById::find<Party>(parties, _selected->id);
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

bool PartyListController::matches(const QVariantMap& row, PartyType type, const QString& search)
{
    return _matches(row, toName(type), search, search.toLower());
}

bool PartyListController::_matches(
    const QVariantMap& row, const QString& typeName, const QString& search, const QString& searchLower)
{
    if (row.value(QStringLiteral("party_type")).toString() != typeName) return false;
    if (search.isEmpty()) return true;
    if (row.value(QStringLiteral("name")).toString().toLower().contains(searchLower)) return true;
    for (const char* key : {"whatsapp_number", "mobile"}) {
        const QVariant number = row.value(QLatin1String(key));
        if (!number.isNull() && number.toString().contains(search)) return true;
    }
    return false;
}

void PartyListController::_refilter()
{
    _proxy.refilter();
    double toPay = 0, toGet = 0;
    const int shown = _proxy.rowCount();
    for (int i = 0; i < shown; ++i) {
        const double balance = _proxy.data(_proxy.index(i, 0), RowListModel::RowRole)
                                   .toMap()
                                   .value(QStringLiteral("outstanding_balance"))
                                   .toDouble();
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

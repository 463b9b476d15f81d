#include "party_list_controller.h"

#include <QTimer>

#include <utility>

#include "core/database/store_reader.h"
#include "core/rows_by_id.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"

PartyListController::PartyListController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
    _proxy.setSourceModel(&_all);
    _proxy.setPredicate([this](const QVariantMap& row) { return _matches(row, toName(_type), _search, _searchLower); });
}

void PartyListController::start()
{
    reloadOnStoreChanges({QLatin1String("parties"), QLatin1String("transactions"), QLatin1String("payments")},
                         [this] { load(); });
    load();
}

void PartyListController::load()
{
    QFuture<QList<QVariantMap>> read = scope().storeReader().read<QList<QVariantMap>>([](DatabaseHelper& db) {
        QList<QVariantMap> parties;
        const QList<QVariantMap> rows = db.queryAllParties();
        parties.reserve(rows.size());
        for (const QVariantMap& row : rows)
            parties.append(Party::fromMap(row).toMap());
        return parties;
    });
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
    _read.setLoading();
    emit changed();
    // The recomputation is a write and runs on the UI thread; the loading state is drawn first.
    QTimer::singleShot(0, this, [this] {
        const bool done = run(
            "Recalculate party balances", [this] { scope().db().recalculateAllPartyBalances(); },
            QStringLiteral("Error: "));
        if (!done) {
            _read.settle();
            emit changed();
            return;
        }
        _resyncing = true;
        load();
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

#include "party_selector_controller.h"

PartySelectorController::PartySelectorController(AppScope& scope, const QList<Party>& parties, QObject* parent)
    : ScreenController(scope, parent), _parties(parties)
{
    QList<QVariantMap> rows;
    rows.reserve(parties.size());
    for (const Party& p : parties) rows.append(p.toMap());
    _model.setRows(std::move(rows));
    _shown.setSourceModel(&_model);
    _shown.setPredicate([this](const QVariantMap& row) {
        const bool supplier = row.value(QStringLiteral("party_type")).toString() == kSupplier;
        return matches(row.value(QStringLiteral("name")).toString(), supplier ? PartyType::supplier : PartyType::customer);
    });
}

void PartySelectorController::setSearch(const QString& text)
{
    if (text == _search) return;
    _search = text;
    _shown.refilter();
    emit changed();
}

void PartySelectorController::setFilter(const QString& filter)
{
    if (filter == _filter) return;
    _filter = filter;
    _shown.refilter();
    emit changed();
}

bool PartySelectorController::matches(const QString& name, PartyType type) const
{
    if (!name.toLower().contains(_search.toLower())) return false;
    if (_filter == kCustomer) return type == PartyType::customer;
    if (_filter == kSupplier) return type == PartyType::supplier;
    return _filter == kAll;
}

Party PartySelectorController::shownAt(int row) const
{
    const QModelIndex source = _shown.mapToSource(_shown.index(row, 0));
    return _parties.at(source.row());
}

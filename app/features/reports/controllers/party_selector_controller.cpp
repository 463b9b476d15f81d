/*
 * Builds the party picker's data off the UI thread and filters it on the UI thread by row number.
 * readParties() builds three lists that match by index: the parties, their maps for the list
 * model, and the lowered name and supplier flag of each. The constructor loads those maps into a
 * RowListModel behind a RowFilterProxy whose predicate is _shows(). setSearch() and setFilter()
 * turn their input into the form that is matched, then refilter. shownAt() maps a visible row back
 * to its source row to return the Party.
 */
#include "party_selector_controller.h"

#include <utility>

#include "core/database/database_helper.h"

PartySelectorController::Parties PartySelectorController::readParties(DatabaseHelper& store)
{
    Parties read;
    const QList<QVariantMap> rows = store.queryAllParties();
    read.parties.reserve(rows.size());
    read.rows.reserve(rows.size());
    read.facts.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        Party party = Party::fromMap(row);
        read.rows.append(party.toMap());
        // Appended in the same iteration as the party and its row, so facts[i] always describes
        // parties[i].
        read.facts.append({party.name.toLower(), party.partyType == PartyType::supplier});
        read.parties.append(std::move(party));
    }
    return read;
}

PartySelectorController::PartySelectorController(AppScope& scope, const Parties& parties, QObject* parent)
    : ScreenController(scope, parent), _parties(parties.parties), _facts(parties.facts)
{
    _model.setRows(parties.rows);
    _shown.setSourceModel(&_model);
    _shown.setRowPredicate([this](int row) { return _shows(row); });
}

PartySelectorController::~PartySelectorController()
{
    releaseRows(std::move(_facts));
    releaseRows(std::move(_parties));
}

void PartySelectorController::setSearch(const QString& text)
{
    // An unchanged text returns early, with no refilter and no changed() signal.
    if (text == _search) return;
    _search = text;
    _searchLower = text.toLower();
    _shown.refilter();
    emit changed();
}

void PartySelectorController::setFilter(const QString& filter)
{
    if (filter == _filter) return;
    _filter = filter;
    // Any string other than the three known filters becomes Only::None, under which _shows() hides
    // every party.
    _only = filter == kCustomer ? Only::Customers : filter == kSupplier ? Only::Suppliers : filter == kAll ? Only::All : Only::None;
    _shown.refilter();
    emit changed();
}

bool PartySelectorController::_shows(int row) const
{
    if (row < 0 || row >= _facts.size()) return false;
    const Facts& party = _facts.at(row);
    // An empty search matches every name, because QString::contains of an empty string is true.
    if (!party.nameLower.contains(_searchLower)) return false;
    switch (_only) {
    case Only::All:
        return true;
    case Only::Customers:
        return !party.supplier;
    case Only::Suppliers:
        return party.supplier;
    case Only::None:
        break;
    }
    return false;
}

Party PartySelectorController::shownAt(int row) const
{
    // Proxy rows skip the hidden parties, so the source row is needed to index _parties. For
    // example, with only suppliers shown, visible row 0 may be source row 3.
    const QModelIndex source = _shown.mapToSource(_shown.index(row, 0));
    return _parties.at(source.row());
}

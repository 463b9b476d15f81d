// The party selector of the reports hub's party-ledger card: the parties of the business in the
// order read (by name), narrowed by a search text (case-insensitive, anywhere in the name) and a
// type filter ("all", "customer", "supplier"). The list stays in the order read.
#pragma once

#include <QList>
#include <QString>

#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"
#include "models/party.h"

class PartySelectorController : public ScreenController {
    Q_OBJECT
public:
    static inline const QString kAll = QStringLiteral("all");
    static inline const QString kCustomer = QStringLiteral("customer");
    static inline const QString kSupplier = QStringLiteral("supplier");

    PartySelectorController(AppScope& scope, const QList<Party>& parties, QObject* parent = nullptr);

    const QString& search() const { return _search; }
    const QString& filter() const { return _filter; }
    void setSearch(const QString& text);
    void setFilter(const QString& filter);

    bool matches(const Party& party) const { return matches(party.name, party.partyType); }
    bool matches(const QString& name, PartyType type) const;
    // The listed parties, as a model for the view (rows are Party::toMap).
    RowFilterProxy* shown() { return &_shown; }
    int shownCount() const { return _shown.rowCount(); }
    Party shownAt(int row) const;

private:
    QList<Party> _parties;
    QString _search;
    QString _filter = kAll;
    RowListModel _model;
    RowFilterProxy _shown;
};

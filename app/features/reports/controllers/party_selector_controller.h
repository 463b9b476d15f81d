// The party selector of the reports hub's party-ledger card: the parties of the business in the
// order read (by name), narrowed by a search text (case-insensitive, anywhere in the name) and a
// type filter ("all", "customer", "supplier"). The list stays in the order read.
//
// The parties come as readParties() makes them on the store reader: with each one its row for the
// list and what the filter asks of it (its name lowered, whether it is a supplier). A keystroke or
// a chip then lowers the search once and filters by row number, reading no party's map.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"
#include "models/party.h"

class DatabaseHelper;

class PartySelectorController : public ScreenController {
    Q_OBJECT
public:
    static inline const QString kAll = QStringLiteral("all");
    static inline const QString kCustomer = QStringLiteral("customer");
    static inline const QString kSupplier = QStringLiteral("supplier");

    struct Facts {
        QString nameLower;
        bool supplier = false;
    };
    struct Parties {
        QList<Party> parties;
        QList<QVariantMap> rows; // Party::toMap of each, for the list
        QList<Facts> facts; // one per party, in the same order
    };
    // Every party of the business, as it runs on the store reader; an unreadable party fails it.
    static Parties readParties(DatabaseHelper& store);

    PartySelectorController(AppScope& scope, const Parties& parties, QObject* parent = nullptr);
    ~PartySelectorController() override; // thousands of parties are freed off the UI thread

    const QString& search() const { return _search; }
    const QString& filter() const { return _filter; }
    void setSearch(const QString& text);
    void setFilter(const QString& filter);

    // The listed parties, as a model for the view (rows are Party::toMap).
    RowFilterProxy* shown() { return &_shown; }
    int shownCount() const { return _shown.rowCount(); }
    Party shownAt(int row) const;

private:
    enum class Only { All, Customers, Suppliers, None };
    bool _shows(int row) const;

    QList<Party> _parties;
    QList<Facts> _facts;
    QString _search;
    QString _searchLower; // the search as matched
    QString _filter = kAll;
    Only _only = Only::All; // the filter as matched
    RowListModel _model;
    RowFilterProxy _shown;
};

// The rules of the parties tab: the parties of the active business with their balances computed
// from the ledger (read off the UI thread), the type shown (customers or suppliers), the search,
// the two totals over the parties shown, the party whose ledger the wide layout shows, and the
// re-sync of the stored balances.
//
// (1) A party is shown when its type is the one selected and the search text is empty, or occurs
//     in its name regardless of case, or occurs exactly as typed in its WhatsApp or mobile number.
// (2) To Pay is the sum of the magnitudes of the negative balances shown; To Get the sum of the
//     positive ones; a balance within half a paisa of zero is zero and adds to neither.
// (3) The selected party is the stored record: every reload (and the store reloads the list after
//     each committed write of parties, bills or payments) hands it the record of the same id, so the
//     ledger beside the list shows what was just saved; a deleted party and changing the type clear it.
// A failed read or re-sync leaves the loading state and keeps "Error: " with the reason.
#pragma once

#include <QString>

#include <optional>

#include "core/read_state.h"
#include "core/row_card.h"
#include "core/rows_by_id.h"
#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"
#include "models/party.h"

class DatabaseHelper;

class PartyListController : public ScreenController {
    Q_OBJECT
public:
    explicit PartyListController(AppScope& scope, QObject* parent = nullptr);
    ~PartyListController() override; // the facts of a long list are freed off the UI thread

    void start();
    void load();
    void setType(PartyType type);
    void setSearch(const QString& text);
    void select(const Party& party);
    // Recomputes and stores every party's balance, reloads, then says so.
    void resync();

    bool isLoading() const { return _read.isLoading(); }
    const QString& error() const { return _read.error(); }
    PartyType type() const { return _type; }
    const QString& search() const { return _search; }
    const std::optional<Party>& selected() const { return _selected; }
    int loadedCount() const { return _all.rowCount(); }

    RowFilterProxy* shownParties() { return &_proxy; }
    int shownCount() const { return _proxy.rowCount(); }
    Party partyAt(int shownRow) const;
    double toPayTotal() const { return _toPay; }
    double toGetTotal() const { return _toGet; }

    // What the tab filters and totals on, one per party, made with the rows on the store reader: a
    // reload after every save then walks no party's map on the UI thread.
    struct Facts {
        PartyType type = PartyType::customer;
        double balance = 0;
        QString nameLower;
        QString whatsapp; // empty when there is none
        QString mobile; // the same
    };
    struct Read {
        QList<QVariantMap> rows;
        QList<Facts> facts; // one per row, in the rows' order
        RowsById::Found<Party> selected;
    };
    // The tab's read of every party, as it runs on the store reader; `selectedId` is looked for
    // among the rows read.
    static Read readParties(DatabaseHelper& db, const std::optional<QString>& selectedId = std::nullopt);
    RowCard card(const QVariantMap& partyRow, const AppLocalizations& l10n) const;

signals:
    void filtered(); // the parties shown or their totals changed

private:
    bool _shows(int row) const;
    void _refilter();

    RowListModel _all;
    QList<Facts> _facts; // beside _all's rows
    RowFilterProxy _proxy;
    PartyType _type = PartyType::customer;
    QString _search;
    QString _searchLower;
    std::optional<Party> _selected;
    double _toPay = 0;
    double _toGet = 0;
    ReadState _read;
    bool _recalculating = false; // a re-sync is writing the balances
    bool _resyncing = false;
};

// The rules of the cashbook: one list, newest first, of the money that moved outside bills, that
// is the expenses and other income of the active business and the payments received from or made
// to its parties (each named as stored when its page was read), read page by page on the store
// reader: a load (after every save of a payment or expense) reads the first page and the parties
// for the entry dialog, indexed by id; the view scrolled to the end asks for the next page. A page
// that comes after a newer load has begun is dropped.
//
// An expense row with a negative amount is income (money in, green, "+"); zero or more is an
// expense (money out, red, "-"). A payment "in" is money received (green, "+"); any other type is
// money paid (red, "-"). Only payments of the business's own parties are listed. A failed read
// leaves the loading state and keeps "Error: " with the reason.
#pragma once

#include <QString>

#include <optional>

#include "core/database/database_helper.h"
#include "core/read_state.h"
#include "core/row_card.h"
#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"
#include "features/parties/controllers/cashbook_entry_controller.h"

class CashbookController : public ScreenController {
    Q_OBJECT
public:
    explicit CashbookController(AppScope& scope, QObject* parent = nullptr);
    ~CashbookController() override; // the parties are freed off the UI thread

    void start() { load(); }
    void load();

    bool isLoading() const { return _read.isLoading(); }
    const QString& error() const { return _read.error(); }
    // The entry dialog's choices, as read with the entries.
    const CashbookEntryController::Parties& parties() const { return _parties; }
    // Entry rows: "kind" ("expense" or "payment"), "at" (QDateTime) and the record's own keys.
    RowListModel* entries() { return &_entries; }
    int entryCount() const { return _entries.rowCount(); }

    RowCard card(const QVariantMap& entry, const AppLocalizations& l10n) const;

    static constexpr int kPageSize = 100;

private:
    void _readNextPage();

    RowListModel _entries;
    std::optional<DatabaseHelper::CashbookCursor> _next; // where the next page starts, none at the end
    CashbookEntryController::Parties _parties; // the entry dialog's choices
    ReadState _read;
};

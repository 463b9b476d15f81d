// The rules of the return bill picker, the first step of a return: the 20 newest bills of one side
// (sales, or purchases) of the active business that can still be returned (no credit or debit
// note, no bill whose goods have all come back: DatabaseHelper::getReturnableBills), narrowed by a
// search on the bill number or the party's name, and where each choice leads: a return against the
// chosen bill, or ("Skip Tagging") a return without one.
//
// The bills are read on the store reader when the picker opens, and again when a return started
// here is saved (the screen's load() after DONE); searching filters what was read and never reads
// again. A failed read ends the loading state with "Error: " and the reason, and can be retried.
#pragma once

#include <QString>

#include "core/read_state.h"
#include "core/row_card.h"
#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"
#include "features/billing/checkout_args.h"

class SelectTransactionController : public ScreenController {
    Q_OBJECT
public:
    SelectTransactionController(AppScope& scope, bool isPurchase, QObject* parent = nullptr);

    bool isPurchase() const { return _isPurchase; }

    void load();
    bool isLoading() const { return _read.isLoading(); }
    const QString& error() const { return _read.error(); }

    // Rows whose bill number or party name holds the query, any case; every row for no query.
    void setQuery(const QString& query);
    const QString& query() const { return _query; }
    int loadedCount() const { return _all.rowCount(); }
    // The rows shown (the store's rows: every column of the bill and the party's "name").
    RowFilterProxy* shownBills() { return &_proxy; }
    int shownCount() const { return _proxy.rowCount(); }
    QVariantMap billAt(int shownRow) const { return _proxy.rowAt(shownRow); }

    // "Bill #<number> - <party or Unknown>", the date as "dd MMM yyyy, hh:mm AM" and the stored
    // total as "₹" with its shortest decimal text ("₹1180.0").
    RowCard card(const QVariantMap& row) const;

    // The checkout for a return against the bill of this row, and for a return without a bill.
    CheckoutArgs returnAgainst(const QVariantMap& row) const;
    CheckoutArgs returnWithoutBill() const;

private:
    TransactionType _returnType() const;

    const bool _isPurchase;
    RowListModel _all;
    RowFilterProxy _proxy;
    QString _query;
    ReadState _read;
};

// The rules of the list of supplier bills waiting on the companion server for the active business.
//
//   loading --list--> loaded (rows; empty or not)
//          \--failure--> failed (error() holds "Error: " and the reason)
// Loading starts on opening, on the refresh button and on "RETRY"; a newer load wins over one
// still under way. Without an active business profile the load fails with "Business profile not
// found" and nothing is asked of the server.
//
// The rows are the server's documents as they came; what a row shows is read leniently (card()),
// so one odd document never hides the others: a bill without a supplier name shows "Unknown
// Supplier", one whose `created_at` is not a date shows the present moment, one without a usable
// total shows no amount. The review checks the whole document before it offers to accept it.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/read_state.h"
#include "core/row_card.h"
#include "core/screen_controller.h"
#include "features/inventory/controllers/inward_exchange.h"

class PendingInwardsController : public ScreenController {
    Q_OBJECT
public:
    explicit PendingInwardsController(AppScope& scope, B2BService::TimeLimits limits = {}, QObject* parent = nullptr);

    void load();

    bool isLoading() const { return _read.isLoading(); }
    const QString& error() const { return _read.error(); }
    const QList<QVariantMap>& rows() const { return _rows; }
    // Counts the loads whose list was taken: a view hands rows to its model when this moves.
    int generation() const { return _read.taken(); }
    const B2BService::TimeLimits& limits() const { return _exchange.limits(); }

    // The review's argument for a row: the text of its `id` (empty when it has none).
    static QString inwardIdOf(const QVariantMap& row);
    // Shown when the list cannot be read while bills sent for acceptance have had no answer.
    static QString unconfirmedNotice(int count);
    RowCard card(const QVariantMap& row) const;
    // "dd MMM yyyy, hh:mm AM" of `created_at`, or of the present moment when it is not a date.
    QString sentAt(const QVariantMap& row) const;

private:
    InwardExchange _exchange;
    ReadState _read;
    QList<QVariantMap> _rows;
};

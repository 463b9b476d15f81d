// CheckoutLoading: how the checkout reads what its form offers and opens its bill. One load reads,
// in one snapshot on the store reader, the items, the parties of both sides, the business
// profile and the categories; a whole load also reads a new bill's newest number of its kind and
// its first party's overdue bills, or the stored bill (its row, lines and linked payments). When
// the answer comes back it is applied to the item choice and the form: a new bill takes its
// first party and a proposed number, a stored bill fills every field of the form as it was
// saved. The answer of an older load never replaces a newer one. States:
//   loading -> ready (whole load done) -> refreshing lists (after a quick add, demo data) -> ready
//          \-> failed (retry with a whole load)
// Part of CheckoutController, which owns it; it tells the views through the controller's signals.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "checkout_snapshot.h"
#include "features/billing/checkout_args.h"
#include "models/business_profile.h"
#include "models/category.h"
#include "models/item.h"
#include "models/party.h"

class CheckoutItemChoice;
class DatabaseHelper;
class ScreenController;
struct CheckoutForm;

class CheckoutLoading {
public:
    enum class State { loading, ready, failed };
    // Chooses a party for the bill; the overdue answer when already known.
    using ChooseParty = std::function<void(const Party& party, std::optional<bool> overdueKnown)>;

    CheckoutLoading(ScreenController& host, const CheckoutArgs& args, CheckoutForm& form, CheckoutItemChoice& choice,
        ChooseParty choose, std::function<void()> loaded);

    // The whole load: lists, profile, then a new bill's party and number or the stored bill.
    void load();
    // The lists and the profile again; the party, dates, bill number and cart stay as they are.
    void refreshLists();
    State state() const { return _state; }
    const QString& error() const { return _error; }
    bool isRefreshing() const { return _pending != 0; }
    bool storedBillMissing() const { return _storedBillMissing; }

    // The number a new sale or sale return proposes: the store's next number of its kind (above
    // every number of its series), the first in the financial year of its date with the firm's
    // prefix ("CN" for a sale return).
    static QString proposeBillNumber(DatabaseHelper& store, TransactionType type,
        const std::optional<BusinessProfile>& profile, const QDateTime& billDate);

private:
    void _start(bool whole);
    void _apply(const CheckoutSnapshot& snapshot, bool whole);
    void _applyParties(const CheckoutSnapshot& snapshot);
    void _openNewBill(const CheckoutSnapshot& snapshot);
    void _openStoredBill(const CheckoutSnapshot& snapshot);

    ScreenController& _host;
    const CheckoutArgs _args;
    const TransactionType _type;
    CheckoutForm& _form;
    CheckoutItemChoice& _choice;
    const ChooseParty _choose;
    const std::function<void()> _loaded;

    State _state = State::loading;
    QString _error;
    quint64 _serial = 0; // the newest load asked for
    quint64 _pending = 0; // the load under way, 0 when none
    bool _pendingWhole = false; // the load under way is a whole one
    bool _storedBillMissing = false;
};

/*
 * Drives the review of one supplier bill through its phases. load() reads the local items on the
 * store reader, then the bill from the companion server. It then either runs the automatic mapping
 * or, when an earlier acceptance is remembered as sent, adopts that acceptance's lines and waits
 * as unconfirmed. accept() runs the local checks, picks or makes the supplier party and fixes the
 * ids before handing the bill to InwardAcceptances, whose outcome chooses the next phase. While
 * unbooked, accept() retries only the store's booking; while unconfirmed, it rereads the server's
 * pending list through resolve() and then asks the store again in _afterCheck.
 */
#include "inward_review_controller.h"

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <utility>

#include "core/async/guarded.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/gstin_validator.h"
#include "core/widgets/row_list_model.h"
#include "features/inventory/controllers/inward_acceptances.h"
#include "models/party.h"
#include "models/row_reader.h"
#include "platform/clock.h"
#include "services/live_push.h"

const QString InwardReviewController::kMapAllFirst = QStringLiteral("Please map all items before accepting");
const QString InwardReviewController::kAcceptedNotice = QStringLiteral("Bill accepted and added to Purchases");
const QString InwardReviewController::kStillUnconfirmedNotice =
    QStringLiteral("Still not known whether the server accepted the bill");

namespace {

// Put in front of the reason by _failAcceptance through shownAs, so the shown message reads
// "Failed to accept bill: " and then the reason.
const QString kFailedPrefix = QStringLiteral("Failed to accept bill: ");

// The local items as the review uses them, made with the read on the store reader.
struct Loaded {
    QList<Item> items;
    QList<QVariantMap> rows; // each item's toMap
    // An item id leads to its index in items. When two rows share an id, the index of the first
    // one is kept.
    QHash<QString, int> itemAt;
    QHash<QString, QString> byBarcode;
    QHash<QString, QString> byLowerName;
    // Stays true when the business has no profile; otherwise it takes the profile's is_gst_enabled
    // flag, which is true when that flag is absent.
    bool showsGstin = true;
};

// Throws when a row cannot be made into an item.
Loaded readItems(DatabaseHelper& store)
{
    Loaded loaded;
    const QList<QVariantMap> rows = store.queryAllItems();
    loaded.items.reserve(rows.size());
    loaded.rows.reserve(rows.size());
    loaded.itemAt.reserve(rows.size());
    // Each key keeps the first item that has it: the automatic mapping takes the first match in
    // the store's order (by name).
    const auto keepFirst = [](auto& hash, const QString& key, const auto& value) {
        if (!hash.contains(key)) hash.insert(key, value);
    };
    for (const QVariantMap& row : rows) {
        const Item item = Item::fromMap(row);
        // The index is taken before the append, so it is the position the item is about to get:
        // the first row gets 0, the second 1.
        keepFirst(loaded.itemAt, item.id, int(loaded.items.size()));
        // An item without a barcode adds no barcode key, so it can only be matched by its name.
        if (item.barcode) keepFirst(loaded.byBarcode, *item.barcode, item.id);
        // Names are lowered before they are stored, so "Rice" and "rice" share the key "rice", and
        // only the first of them is reachable by name.
        keepFirst(loaded.byLowerName, item.name.toLower(), item.id);
        // The row is rebuilt from the parsed item rather than copied from the store, so each
        // picker row matches its item in items exactly.
        loaded.rows.append(item.toMap());
        loaded.items.append(item);
    }
    return loaded;
}

} // namespace

// The exchange is owned by this controller, so the network client it makes is parented here and
// goes away with the review.
InwardReviewController::InwardReviewController(AppScope& scope, QString inwardId, B2BService::TimeLimits limits,
                                               QObject* parent)
    : ScreenController(scope, parent), _exchange(scope, this, limits), _inwardId(std::move(inwardId))
{
}

InwardReviewController::~InwardReviewController()
{
    // Unbooked is reached only after load() has set _bill, so dereferencing it here is backed by
    // the phase.
    if (_phase == Phase::Unbooked)
        qWarning().noquote() << QStringLiteral("Supplier bill %1 (bill %2 of %3) was accepted on the companion server but not booked: %4")
                                    .arg(_inwardId, _bill->salesBillNumber.value_or(QString()), _bill->supplierName,
                                         AppError(_error).logText());
    releaseRows(std::move(_items));
    releaseRows(std::move(_itemRows));
}

// The busy flag follows isLoading(), so Loading and Accepting are busy. Every phase change emits
// changed.
void InwardReviewController::_setPhase(Phase phase)
{
    _phase = phase;
    _setBusy(isLoading());
    emit changed();
}

// --- Loading -------------------------------------------------------------------------------------

void InwardReviewController::load()
{
    // The error is cleared first, so a reload does not show the message of an earlier failure.
    _error.clear();
    _setPhase(Phase::Loading);
    // A cancelled future is neither logged nor shown, and the phase is left as it is.
    const auto fail = [this](const AppError& error) {
        if (error.isCancellation()) return;
        qWarning().noquote() << QStringLiteral("Load inward bill: ") + error.logText();
        _error = error.shownAs(QStringLiteral("Error: "), scope().l10n());
        _setPhase(Phase::Failed);
    };
    // An empty id fails at once, with no read of the store and no call to the server.
    if (_inwardId.isEmpty()) return fail(AppError(QStringLiteral("The supplier bill has no id")));
    const QFuture<Loaded> local = scope().storeReader().read<Loaded>([](DatabaseHelper& store) {
        Loaded loaded = readItems(store);
        const std::optional<QVariantMap> profile = store.getBusinessProfile();
        loaded.showsGstin = !profile || RowReader(*profile, "BusinessProfile").flag(QStringLiteral("is_gst_enabled"), true);
        return loaded;
    });
    onSettled(
        local, this,
        [this, fail](const Loaded& loaded) {
            // The server is asked only after the items are read, so a failed item read never
            // reaches the server.
            onSettled(
                _exchange.service().fetchInwardDetails(_inwardId), this,
                [this, fail, loaded](const QVariantMap& document) {
                    try {
                        // SupplierInward::fromDocument may throw on a malformed document; the
                        // exception becomes an AppError and the load fails.
                        _bill = SupplierInward::fromDocument(document);
                    } catch (...) {
                        return fail(AppError::current());
                    }
                    // std::exchange puts the new lists in place and hands the old ones to
                    // releaseRows.
                    releaseRows(std::exchange(_items, loaded.items));
                    releaseRows(std::exchange(_itemRows, loaded.rows));
                    _itemAt = loaded.itemAt;
                    _showsGstin = loaded.showsGstin;
                    // (5) An earlier acceptance without an answer: only a check, never a second one.
                    std::optional<DatabaseHelper::RememberedInward> sent;
                    try {
                        sent = scope().inwardAcceptances().remembered(_inwardId);
                    } catch (...) {
                        return fail(AppError::current());
                    }
                    if (sent && sent->state == DatabaseHelper::RememberedInward::State::Sent) {
                        _adoptSent(*sent);
                        // The automatic mapping is skipped: the mapping shown is the one that was
                        // sent.
                        return _setPhase(Phase::Unconfirmed);
                    }
                    _autoMapItems(loaded.byBarcode, loaded.byLowerName);
                    _setPhase(Phase::Mapping);
                },
                fail);
        },
        fail);
}

void InwardReviewController::_autoMapItems(const QHash<QString, QString>& byBarcode,
                                           const QHash<QString, QString>& byLowerName)
{
    for (int i = 0; i < lineCount(); ++i) {
        if (_mapping.contains(i)) continue; // mappings are only added
        const SupplierInwardLine& line = _bill->items.at(i);
        // A line with a barcode is matched by it alone; its name is not tried. Names match whole,
        // ignoring case only.
        const QHash<QString, QString>& keys = line.barcode ? byBarcode : byLowerName;
        // A line with barcode "B1" is looked up only in byBarcode. A line named "Sugar" without a
        // barcode is looked up as "sugar" in byLowerName.
        const auto match = keys.constFind(line.barcode ? *line.barcode : line.itemName.toLower());
        // A line without a match stays unmapped, so allMapped() is false until it is linked by
        // hand.
        if (match != keys.constEnd()) _mapping.insert(i, *match);
    }
}

// --- Mapping -------------------------------------------------------------------------------------

std::optional<Item> InwardReviewController::mappedItem(int line) const
{
    const auto id = _mapping.constFind(line);
    if (id == _mapping.constEnd()) return std::nullopt;
    // None is also returned when the mapped id is not among the loaded items. This can happen when
    // a mapping adopted from a sent acceptance names an item that load() did not read.
    const auto at = _itemAt.constFind(*id);
    if (at == _itemAt.constEnd()) return std::nullopt;
    return _items.at(*at);
}

void InwardReviewController::mapLine(int line, const QString& itemId)
{
    // Lines out of range, and any change outside the Mapping phase, are ignored without a message.
    if (!canChangeMapping() || line < 0 || line >= lineCount()) return;
    // Inserting replaces an earlier link of the same line.
    _mapping.insert(line, itemId);
    emit changed();
}

void InwardReviewController::itemCreated(int line, const Item& item)
{
    // A known id is replaced in place, so its index in _itemAt stays valid. A new id is appended,
    // with the index it gets at the end of the list.
    const auto known = _itemAt.constFind(item.id);
    if (known == _itemAt.constEnd()) {
        _itemAt.insert(item.id, int(_items.size()));
        _items.append(item);
        _itemRows.append(item.toMap());
    } else {
        _items[*known] = item;
        _itemRows[*known] = item.toMap();
    }
    mapLine(line, item.id);
    // Emitted even when mapLine refused the link, so the added item is still signalled; when the
    // link succeeds, changed is emitted twice.
    emit changed();
}

// --- Accepting -----------------------------------------------------------------------------------

void InwardReviewController::accept()
{
    // The same button retries the booking while unbooked and checks the pending list while
    // unconfirmed. In Loading, Accepting, Failed and Accepted it does nothing.
    if (_phase == Phase::Unbooked) return _book();
    if (_phase == Phase::Unconfirmed) return _check();
    if (_phase != Phase::Mapping) return;
    if (!allMapped()) {
        emit warned(kMapAllFirst);
        return;
    }
    // Set before the checks, so a second accept() during the acceptance falls through the phase
    // test above and is ignored.
    _setPhase(Phase::Accepting);
    // The order matters: the checks write nothing, then the party may be inserted, then the ids
    // are fixed. Any throw goes back to Mapping, and a party made by then is kept for reuse.
    try {
        _checkBeforeServer();
        _partyId = _supplierParty();
        _prepareBooking();
    } catch (...) {
        return _failAcceptance(AppError::current());
    }
    // The acceptance is the application's from here (InwardAcceptances): leaving the review does not
    // stop it, and the purchase is booked when the server accepts whether or not anyone waits.
    onSettled(
        scope().inwardAcceptances().accept(_inwardId, _mapping, _partyId, _booking(), _exchange.limits()), this,
        [this](const InwardAcceptances::Outcome& outcome) {
            // Refused goes back to Mapping with the failure shown, Unconfirmed and Unbooked keep
            // their reason for the banner, and Booked ends the review as Accepted.
            switch (outcome.kind) {
            case InwardAcceptances::Outcome::Kind::Refused:
                return _failAcceptance(outcome.error);
            case InwardAcceptances::Outcome::Kind::Unconfirmed:
                return _unconfirmed(outcome.error.messageIn(scope().l10n()));
            case InwardAcceptances::Outcome::Kind::Unbooked:
                return _failBooking(outcome.error.messageIn(scope().l10n()));
            case InwardAcceptances::Outcome::Kind::Booked:
                return _booked();
            }
        },
        [this](const AppError& error) {
            // A failed future that is not a cancellation is treated like a refusal.
            if (!error.isCancellation()) _failAcceptance(error);
        });
}

void InwardReviewController::_failAcceptance(const AppError& error)
{
    // The log gets the full text and the user gets the prefixed message; the phase returns to
    // Mapping so the acceptance can be tried again.
    qWarning().noquote() << QStringLiteral("Accept inward bill: ") + error.logText();
    _setPhase(Phase::Mapping);
    emit failed(error.shownAs(kFailedPrefix, scope().l10n()));
}

void InwardReviewController::_checkBeforeServer()
{
    DatabaseHelper& db = scope().db();
    if (!db.getActiveBusinessId()) throw AppException(DatabaseHelper::kNoActiveBusinessMessage);
    // A bill number made only of spaces counts as missing.
    if (!_bill->salesBillNumber || _bill->salesBillNumber->trimmed().isEmpty())
        throw AppException(QStringLiteral("The supplier bill has no bill number"));
    for (auto it = _mapping.cbegin(); it != _mapping.cend(); ++it)
        if (!db.hasItem(it.value()))
            throw AppException(QStringLiteral("The item linked to line %1 (%2) is no longer in this business")
                                   .arg(it.key() + 1)
                                   .arg(_bill->items.at(it.key()).itemName));
}

std::optional<QString> InwardReviewController::supplierGstinProblem() const
{
    // A missing or blank GSTIN reports no problem; any other is passed to GstinValidator::validate
    // and its result is returned.
    if (!_bill || !_bill->supplierGstin || _bill->supplierGstin->trimmed().isEmpty()) return std::nullopt;
    return GstinValidator::validate(_bill->supplierGstin);
}

QString InwardReviewController::_supplierParty()
{
    // Lookups by key: the party list with its balances would read every bill of the business.
    DatabaseHelper& db = scope().db();
    // A party made by this review is reused only while the store still has it; if it was deleted,
    // the lookup by GSTIN or a new party follows.
    if (!_createdPartyId.isEmpty() && db.hasParty(_createdPartyId)) return _createdPartyId;
    const std::optional<QString>& gstin = _bill->supplierGstin;
    if (gstin && !gstin->trimmed().isEmpty()) {
        // A party of the active business with the same GSTIN is reused instead of making a new
        // one.
        if (const std::optional<QString> found = db.partyIdWithGstin(*gstin)) return *found;
    }
    // The id moves on one millisecond at a time: if PARTY-B2B-N is taken, N+1 is tried, and so on
    // until a free one is found.
    qint64 stamp = scope().clockRef().now().toMSecsSinceEpoch();
    while (db.partyIdTaken(QStringLiteral("PARTY-B2B-%1").arg(stamp))) ++stamp;
    Party party;
    party.id = QStringLiteral("PARTY-B2B-%1").arg(stamp);
    party.businessId = db.getActiveBusinessId().value_or(QString());
    party.partyType = PartyType::supplier;
    party.name = _bill->supplierName;
    party.gstin = gstin;
    party.state = GstinValidator::stateOf(gstin);
    party.openingBalance = 0;
    party.outstandingBalance = 0;
    party.creditDays = 0;
    // The party is written before the server is asked, so it stays in the store even when the
    // server refuses; _createdPartyId lets the next attempt reuse it.
    db.insertParty(party.toMap());
    _createdPartyId = party.id;
    return party.id;
}

void InwardReviewController::_prepareBooking()
{
    DatabaseHelper& db = scope().db();
    // The date is fixed here, once per attempt; _booking() reads it for the bill's date.
    _acceptedAt = scope().clockRef().now();
    _stamp = _acceptedAt.toMSecsSinceEpoch();
    while (db.getTransactionById(QStringLiteral("PUR-%1").arg(_stamp))) ++_stamp;
    _billId = QStringLiteral("PUR-%1").arg(_stamp);
}

DatabaseHelper::RememberedInward InwardReviewController::_booking() const
{
    DatabaseHelper::RememberedInward booking;
    booking.inwardId = _inwardId;
    // The purchase starts unpaid: the pending amount equals the total, and the discount is zero.
    booking.bill = {
        {QStringLiteral("id"), _billId},
        {QStringLiteral("transaction_type"), QStringLiteral("purchase")},
        {QStringLiteral("party_id"), _partyId},
        {QStringLiteral("bill_number"), *_bill->salesBillNumber},
        {QStringLiteral("date"), DateCodec::encode(_acceptedAt)},
        {QStringLiteral("total_amount"), _bill->totalAmount},
        {QStringLiteral("discount_amount"), 0.0},
        {QStringLiteral("payment_status"), QStringLiteral("pending")},
        {QStringLiteral("pending_amount"), _bill->totalAmount},
    };
    for (int i = 0; i < lineCount(); ++i) {
        const SupplierInwardLine& line = _bill->items.at(i);
        booking.lines.append({
            {QStringLiteral("id"), QStringLiteral("PUR-ITEM-%1-%2").arg(_stamp).arg(i)},
            {QStringLiteral("transaction_id"), _billId},
            {QStringLiteral("item_id"), _mapping.value(i)},
            {QStringLiteral("quantity"), line.quantity},
            {QStringLiteral("rate_applied"), line.rate},
            {QStringLiteral("discount_amount"), 0.0},
        });
    }
    return booking;
}

void InwardReviewController::_book()
{
    // Busy while booking, so a repeated accept() is ignored.
    _setPhase(Phase::Accepting);
    try {
        // (4) The store books the remembered purchase once; it may have been booked meanwhile
        // (by the pending list), and then there is nothing left to do.
        DatabaseHelper& db = scope().db();
        db.bookRememberedInward(_inwardId);
        // bookRememberedInward may book nothing, for instance when the store no longer remembers
        // the bill. Success is judged by whether the purchase exists under _billId.
        if (!db.getTransactionById(_billId))
            throw AppException(QStringLiteral("The accepted bill is no longer remembered here"));
    } catch (...) {
        const AppError error = AppError::current();
        qWarning().noquote() << QStringLiteral("Book accepted inward bill: ") + error.logText();
        // Passes the plain message, without a prefix, for the unbooked banner.
        return _failBooking(error.message());
    }
    // Pushes the bills, parties and items only after a booking that is confirmed in the store.
    LivePush::startBillsPartiesItems(scope());
    _booked();
}

void InwardReviewController::_failBooking(const QString& error)
{
    // (2) The server holds the bill as accepted: from here only the booking is tried again. The
    // screen's banner tells this outcome, in the user's language; a second message beside it
    // would tell another story.
    _error = error;
    // From here accept() runs _book() instead of the whole acceptance.
    _setPhase(Phase::Unbooked);
}

void InwardReviewController::_booked()
{
    // The phase is set before the signals, so listeners already see Accepted when the notice and
    // accepted() arrive.
    _setPhase(Phase::Accepted);
    emit notice(kAcceptedNotice);
    emit accepted();
}

// --- An acceptance without an answer -------------------------------------------------------------

void InwardReviewController::_unconfirmed(const QString& reason)
{
    // The banner of this phase says it; see _failBooking.
    _error = reason;
    // From here accept() checks the pending list instead of asking the server again.
    _setPhase(Phase::Unconfirmed);
}

void InwardReviewController::_adoptSent(const DatabaseHelper::RememberedInward& sent)
{
    // The lines, party and bill as they were sent: what the server holds if it accepted.
    _billId = sent.bill.value(QStringLiteral("id")).toString();
    _partyId = sent.bill.value(QStringLiteral("party_id")).toString();
    _mapping.clear();
    // The loop stops at the shorter of the two line lists: extra sent lines are dropped, and bill
    // lines beyond the sent ones stay unmapped.
    for (int i = 0; i < std::min(lineCount(), int(sent.lines.size())); ++i)
        _mapping.insert(i, sent.lines.at(i).value(QStringLiteral("item_id")).toString());
    _error.clear();
}

void InwardReviewController::_check()
{
    // Busy during the check, so accept() is ignored until it answers.
    _setPhase(Phase::Accepting);
    onSettled(
        scope().inwardAcceptances().resolve(_exchange.service()), this,
        [this](const InwardAcceptances::Settled& settled) { _afterCheck(settled); },
        [this](const AppError& error) {
            // A failed read of the list leaves the outcome unknown, so the phase returns to
            // Unconfirmed and the failure is shown.
            if (error.isCancellation()) return;
            _setPhase(Phase::Unconfirmed);
            emit failed(error.shownAs(QStringLiteral("Could not check with the server: "), scope().l10n()));
        });
}

void InwardReviewController::_afterCheck(const InwardAcceptances::Settled& settled)
{
    using Remembered = DatabaseHelper::RememberedInward;
    // The list still holds this bill, so the server did not accept it: it goes back to Mapping
    // with a warning.
    for (const Remembered& inward : settled.pendingAgain) {
        if (inward.inwardId != _inwardId) continue;
        _setPhase(Phase::Mapping); // the lines stay as they were sent, and may change again
        return emit warned(InwardAcceptances::notAcceptedNotice(inward));
    }
    // The server accepted the bill but the booking failed; the reason from settle() becomes the
    // banner.
    if (settled.unbooked.contains(_inwardId)) return _failBooking(settled.unbooked.value(_inwardId));
    try {
        if (const std::optional<Remembered> still = scope().inwardAcceptances().remembered(_inwardId)) {
            // Remembered as accepted is booked here. Remembered as sent means no settlement
            // happened, for instance when the list was older than the acceptance, so the bill
            // stays unconfirmed.
            if (still->state == Remembered::State::Accepted) return _book();
            _setPhase(Phase::Unconfirmed);
            return emit warned(kStillUnconfirmedNotice);
        }
        // No longer remembered, but the purchase exists: it was booked by the settlement, so the
        // review ends as accepted.
        if (scope().db().getTransactionById(_billId)) return _booked();
    } catch (...) {
        // A store failure during the check leaves the outcome unknown, so the phase returns to
        // Unconfirmed.
        _setPhase(Phase::Unconfirmed);
        return emit failed(QStringLiteral("Could not check with the server: ") + AppError::current().message());
    }
    // Forgotten without a booking: settled elsewhere as not accepted.
    _setPhase(Phase::Mapping);
}

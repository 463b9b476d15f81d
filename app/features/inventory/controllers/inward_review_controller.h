// The rules of the review of one supplier bill: reading it from the companion server with the
// local items, linking each of its lines to a local item (by barcode, by name, by hand, or to an
// item made on the spot), and accepting it: the server is told which items and which supplier
// party the bill went to, and the bill is booked as a local purchase (stock in, the supplier's
// payable up) and pushed to the cloud.
//
// States (one place changes them: _setPhase):
//
//   loading --bill and items--> mapping --accept--> accepting --server and store--> accepted
//          \--failure--> failed (final: only back)    |   ^          |
//          \--an earlier acceptance unanswered--.     |   '----------'  checks, party or server failed:
//                                               |     |                 back to mapping with the message
//                                               |     |--server accepted, store failed--> unbooked
//                                               v     '--no answer (time limit, connection broke)--.
//                                          unconfirmed <-------------------------------------------'
//   unbooked --accept (retry)--> accepted, or unbooked again with the new error
//   unconfirmed --accept (check again: the server's pending list)--> accepted (no longer listed:
//       booked), mapping (listed again: not accepted), unbooked, or unconfirmed still
//
// What holds:
//   (1) Everything the local booking needs is checked before the server is called: an active
//       business, a bill number, every line mapped to an item that is still an item of the active
//       business (the total and the lines' numbers were checked when the document was read). A
//       check that fails leaves the server uncalled and nothing written.
//   (2) Once the server has accepted, the bill is no longer pending there: from then on the review
//       only retries the local booking, with the same bill id, party id, date and lines, and never
//       calls the server again; the mapping can no longer change.
//   (3) A supplier party that this review made is reused by every later attempt of the review, so
//       a retry never makes a second supplier of the same name.
//   (4) The acceptance itself belongs to InwardAcceptances, not to this review: the bill is
//       remembered in the store before the server is asked and booked when it accepts, whether or
//       not the review is still open. The booking is one transaction that books the purchase only
//       when it is not there yet, so a retry here, the pending list and the next start book it
//       once between them.
//   (5) While the server's answer to an acceptance of the bill is unknown, the review never asks
//       again (InwardAcceptances (4)): it only checks the server's pending list, and shows the
//       lines as they were sent.
// A new bill or party id is "PUR-" / "PARTY-B2B-" with the epoch milliseconds of the clock, moved
// on to the first one not taken in the active business.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "core/database/database_helper.h"
#include "core/screen_controller.h"
#include "features/inventory/controllers/inward_acceptances.h"
#include "features/inventory/controllers/inward_exchange.h"
#include "models/item.h"
#include "models/supplier_inward.h"

class InwardReviewController : public ScreenController {
    Q_OBJECT
public:
    enum class Phase { Loading, Failed, Mapping, Accepting, Unbooked, Unconfirmed, Accepted };

    InwardReviewController(AppScope& scope, QString inwardId, B2BService::TimeLimits limits = {}, QObject* parent = nullptr);
    // Leaving while unbooked leaves a log line naming the bill; the store still remembers it and
    // books it when the pending list opens or the program starts.
    ~InwardReviewController() override;

    // Reads the local items, then the bill; runs the automatic mapping.
    void load();
    // Links the line to the item (one of items()); refused once the server has accepted.
    void mapLine(int line, const QString& itemId);
    // An item made from the review: added to the items and linked to the line.
    void itemCreated(int line, const Item& item);
    // "ACCEPT & SAVE": the whole acceptance; in the unbooked state the local booking alone; in the
    // unconfirmed state a check of the server's pending list.
    void accept();

    Phase phase() const { return _phase; }
    bool isLoading() const { return _phase == Phase::Loading || _phase == Phase::Accepting; }
    const QString& inwardId() const { return _inwardId; }
    // The failure of the load ("Error: " and the reason); while unbooked, that of the last booking;
    // while unconfirmed, why no answer came (empty when it was lost before this review).
    const QString& error() const { return _error; }
    const std::optional<SupplierInward>& bill() const { return _bill; }
    int lineCount() const { return _bill ? int(_bill->items.size()) : 0; }
    const QList<Item>& items() const { return _items; }
    // items() as row maps, one per item in the same order: the rows of the item picker.
    const QList<QVariantMap>& itemRows() const { return _itemRows; }
    const QMap<int, QString>& mapping() const { return _mapping; }
    int mappedCount() const { return int(_mapping.size()); }
    bool allMapped() const { return mappedCount() == lineCount(); }
    // The mapping may change (not after the server accepted).
    bool canChangeMapping() const { return _phase == Phase::Mapping; }
    // The item a line is linked to, none when it is not.
    std::optional<Item> mappedItem(int line) const;
    // Whether the header shows the supplier's GSTIN: the business charges GST, or has no profile.
    bool showsGstin() const { return _showsGstin; }
    // What the GSTIN check finds wrong with the supplier's GSTIN (the check of every GSTIN typed
    // here), none when it passes or there is none. The bill is still the supplier's to accept.
    std::optional<QString> supplierGstinProblem() const;
    // The party the bill is booked to, once the acceptance has chosen it.
    const QString& partyId() const { return _partyId; }
    // The local bill's id, once the server has accepted.
    const QString& billId() const { return _billId; }

    static const QString kMapAllFirst;    // "Please map all items before accepting"
    static const QString kAcceptedNotice; // "Bill accepted and added to Purchases"
    static const QString kStillUnconfirmedNotice;

signals:
    // A refusal to show as a warning (orange), not as a failure.
    void warned(const QString& message);
    // The bill is booked: the view closes with true.
    void accepted();

private:
    void _setPhase(Phase phase);
    // byBarcode and byLowerName lead from a barcode, and from a name lowered, to the id of the
    // first of items() that has it.
    void _autoMapItems(const QHash<QString, QString>& byBarcode, const QHash<QString, QString>& byLowerName);
    void _checkBeforeServer();
    QString _supplierParty();
    void _prepareBooking();
    DatabaseHelper::RememberedInward _booking() const;
    void _book();
    void _failBooking(const QString& error);
    void _booked();
    void _failAcceptance(const AppError& error);
    void _unconfirmed(const QString& reason);
    void _adoptSent(const DatabaseHelper::RememberedInward& sent);
    void _check();
    void _afterCheck(const InwardAcceptances::Settled& settled);

    InwardExchange _exchange;
    QString _inwardId;
    Phase _phase = Phase::Loading;
    QString _error;
    std::optional<SupplierInward> _bill;
    // The local items, read with their row maps and the index of each id on the store reader: a
    // line's card asks for its item on every paint, and ten thousand items were too many to walk.
    QList<Item> _items;
    QList<QVariantMap> _itemRows; // one per item
    QHash<QString, int> _itemAt; // id -> index in _items, the first item with the id
    QMap<int, QString> _mapping;
    bool _showsGstin = true;

    // The acceptance, fixed when it first gets past the checks (2), (3).
    QString _createdPartyId;
    QString _partyId;
    QString _billId;
    qint64 _stamp = 0;
    QDateTime _acceptedAt;
};

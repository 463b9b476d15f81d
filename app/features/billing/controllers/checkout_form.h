// CheckoutForm: the bill the checkout is making, as its parts share it (checkout_controller.h):
// the parties and the business profile the last load read, and the bill's own fields (party,
// number, dates, cart, currency, what was already paid, despatch details, attachment). The
// controller owns the one form. CheckoutLoading fills it when a load is applied, the item choice
// keeps its cart, the attachment its attachment, and the saved-bill actions write it as it stands.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "cart_item.h"
#include "core/database/billed_tax.h"
#include "despatch_details.h"
#include "models/business_profile.h"
#include "models/discount_type.h"
#include "models/party.h"

struct CheckoutForm {
    // What the last load read besides the items, with the places by id made with it on the store
    // reader (checkout_snapshot.h): finding a party is a lookup, not a walk over every party.
    QList<Party> allParties; // both sides, for a stored bill's party
    QHash<QString, qsizetype> partyAt; // id -> place in allParties
    QList<Party> parties; // the bill's side
    QList<QVariantMap> partyRows; // the rows of `parties`, as the drop-down lists them
    QHash<QString, qsizetype> sidePartyAt; // id -> place in parties
    std::optional<BusinessProfile> profile;

    std::optional<Party> selectedParty;
    bool partyMissing = false; // a stored bill's party no longer exists
    std::optional<QString> partyToSelect; // a quick-added party, selected again after the reload
    bool hasOverdueBills = false;
    QString billNumber;
    std::optional<QString> referenceBillNumber; // a return against a bill: that bill's number
    std::optional<BilledTax> billedTax; // a return against a bill: the tax that bill charged
    QDateTime billDate;
    std::optional<QDateTime> dueDate;
    bool dueDateByHand = false; // picked by the user: it stays when the party or the bill date changes
    QList<CartItem> cart;
    QList<CartItem> storedCart; // the lines as last read from or written to the store
    QString currencyCode = QStringLiteral("INR");
    QString exchangeRateText = QStringLiteral("1.0");
    bool autoSend = true;
    double alreadyPaid = 0; // an edit: what the stored bill had received; a return: the returned bill's
    DiscountType storedDiscountType = DiscountType::flat; // an edit starts the payment from these
    double storedDiscountValue = 0;
    DespatchDetails despatch;
    std::optional<QString> attachmentPath;
    std::optional<QString> attachmentUrl;

    // The party of that id as the last load read it, of either side; none when it read no such.
    const Party* findParty(const QString& id) const
    {
        const auto at = partyAt.constFind(id);
        return at == partyAt.cend() ? nullptr : &allParties.at(*at);
    }
};

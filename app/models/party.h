// A customer or supplier of a business (table `parties`). A plain value converted to and from a
// row map. Two parties are equal when their ids are, so a party reloaded from the database equals
// the one a screen already holds; the class is final, so no derived type can compare equal.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "models/party_type.h"

class Party final {
public:
    QString id;
    QString businessId = QStringLiteral(""); // replaced by the active business id on insert
    PartyType partyType = PartyType::customer;
    QString name;
    std::optional<QString> whatsappNumber;
    // Positive: the party owes the business (receivable); negative: the business owes the party.
    double outstandingBalance = 0;
    double openingBalance = 0; // same sign rule
    std::optional<QString> mobile;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> gstin;
    std::optional<QString> state;
    qint64 creditDays = 0;

    // Throws AppException when a required text is missing, `party_type` names no PartyType
    // exactly, or a value has the wrong type.
    static Party fromMap(const QVariantMap& row);
    // Writes `state` before `gstin`, unlike the field order; see keys().
    QVariantMap toMap() const;
    static const QStringList& keys();

    friend bool operator==(const Party& a, const Party& b) { return a.id == b.id; }
};

inline size_t qHash(const Party& party, size_t seed = 0) { return qHash(party.id, seed); }

template <>
struct std::hash<Party> {
    size_t operator()(const Party& party) const noexcept { return qHash(party.id); }
};

// Whether a party is a customer or a supplier. Stored in `parties.party_type` by the bare name.
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class PartyType { customer, supplier };

inline constexpr std::array<PartyType, 2> allPartyTypes{PartyType::customer, PartyType::supplier};

QString toName(PartyType value);
QString toText(PartyType value);
std::optional<PartyType> partyTypeFromName(const QString& name);

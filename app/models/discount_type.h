// How a bill's `discount_value` is meant: rupees (flat) or percent. Stored in
// `transactions.discount_type` by the bare value name. Unlike the other enumerations, a stored
// name that matches nothing is read as `flat` by the bill record rather than failing it.
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class DiscountType { flat, percentage };

inline constexpr std::array<DiscountType, 2> allDiscountTypes{DiscountType::flat,
                                                              DiscountType::percentage};

QString toName(DiscountType value);
QString toText(DiscountType value);
std::optional<DiscountType> discountTypeFromName(const QString& name);

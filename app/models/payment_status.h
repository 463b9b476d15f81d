// How much of a bill is settled. Stored in `transactions.payment_status` by the bare value name.
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class PaymentStatus { paid, pending, partial };

inline constexpr std::array<PaymentStatus, 3> allPaymentStatuses{
    PaymentStatus::paid, PaymentStatus::pending, PaymentStatus::partial};

QString toName(PaymentStatus value);
QString toText(PaymentStatus value);
std::optional<PaymentStatus> paymentStatusFromName(const QString& name);

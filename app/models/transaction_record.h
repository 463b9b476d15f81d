// The header of a bill of one of the four kinds (table `transactions`). A plain value converted
// to and from a row map; the bill save adds `business_id`, which the record does not hold.
// Dates are local date-times, stored through the date codec.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "models/discount_type.h"
#include "models/payment_status.h"
#include "models/transaction_type.h"

class TransactionRecord {
public:
    QString id;
    TransactionType transactionType = TransactionType::sale;
    QString partyId;
    QString billNumber; // purchases carry the supplier's number as entered
    QDateTime date;
    double totalAmount = 0;
    double discountAmount = 0; // rupees
    double discountValue = 0;  // as entered: rupees (flat) or percent (percentage)
    DiscountType discountType = DiscountType::flat;
    QString currencyCode = QStringLiteral("INR");
    double exchangeRate = 1.0; // rupees per unit of the bill currency
    double pendingAmount = 0.0;
    PaymentStatus paymentStatus = PaymentStatus::pending;
    double taxAmount = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    std::optional<QDateTime> dueDate;
    std::optional<QString> attachmentPath;
    std::optional<QString> attachmentUrl;
    bool isSynced = false;
    std::optional<QString> ewayBillNo;
    std::optional<QDateTime> ewayBillDate;
    std::optional<QString> ackNo;
    std::optional<QDateTime> ackDate;
    std::optional<QString> irn;
    std::optional<QString> carrier;
    std::optional<QString> lrNo;
    std::optional<QString> vehicleNo;
    std::optional<QString> transportName;
    std::optional<QString> supplyType;
    std::optional<qint64> cases;
    std::optional<qint64> pkgs;
    // Read back as 0.0 when stored as null; a bill made without weights writes null.
    std::optional<double> grossWeight;
    std::optional<double> netWeight;
    std::optional<QString> shipToName;
    std::optional<QString> shipToAddress;
    std::optional<QString> shipToState;

    // Throws AppException when a required text, `total_amount` or `date` is missing or of the
    // wrong type, a date does not decode, `transaction_type` or `payment_status` names no value,
    // or `cases` / `pkgs` is not a whole number. An unknown `discount_type` reads as flat.
    static TransactionRecord fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
    static const QStringList& keys();
};

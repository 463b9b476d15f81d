// One business of the account (table `business_profile`). A plain value: built from a row with
// fromMap or field by field, written back with toMap; it never touches the database itself.
// It has no business id of its own, and the profile save sets `userId` to the current user.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class BusinessProfile {
public:
    QString id;
    QString name; // its first two letters form the bill prefix
    QString address;
    QString phone;
    QString email;
    QString gstin = QStringLiteral(""); // the empty text when the business has none
    QString industry = QStringLiteral("Other");
    std::optional<QString> logoPath;
    std::optional<QString> signaturePath;
    std::optional<QString> state; // a name of gstStateCodes; decides CGST/SGST against IGST
    qint64 defaultCreditDays = 0;
    bool isGstEnabled = true;
    std::optional<QString> accountName;
    std::optional<QString> accountNo;
    std::optional<QString> ifsc;
    std::optional<QString> bankName;
    std::optional<QString> upiId;
    bool isTaxInclusive = false;
    std::optional<QString> userId;
    std::optional<QString> termsAndConditions;
    std::optional<QString> branch;

    // Throws AppException when a required text is missing or a value has the wrong type.
    static BusinessProfile fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
    // The keys toMap writes, in the order of the table's columns.
    static const QStringList& keys();
};

// Where an account's data lies in the cloud: the account document users/{account}, one document
// per business below it with the business's record collections, and the attachment objects
// attachments/{account}/{business}/{file name}. The account service deletes along this layout;
// the cloud push and restore write and read it.
#pragma once

#include <QString>
#include <QStringList>

namespace cloud_layout {

inline const QString kUsers = QStringLiteral("users");
inline const QString kBusinesses = QStringLiteral("businesses");

// The record collections of a business, in the order the restore reads them.
inline const QStringList kBusinessCollections = {
    QStringLiteral("inventory"), QStringLiteral("parties"),  QStringLiteral("transactions"),
    QStringLiteral("payments"),  QStringLiteral("expenses"), QStringLiteral("categories"),
};

inline QString accountDocument(const QString& account) { return kUsers + QLatin1Char('/') + account; }
inline QString businessesCollection(const QString& account) { return accountDocument(account) + QLatin1Char('/') + kBusinesses; }
inline QString businessDocument(const QString& account, const QString& business)
{
    return businessesCollection(account) + QLatin1Char('/') + business;
}
inline QString businessCollection(const QString& account, const QString& business, const QString& collection)
{
    return businessDocument(account, business) + QLatin1Char('/') + collection;
}
inline QString attachmentsFolder(const QString& account, const QString& business)
{
    return QStringLiteral("attachments/") + account + QLatin1Char('/') + business;
}
inline QString attachmentObject(const QString& account, const QString& business, const QString& fileName)
{
    return attachmentsFolder(account, business) + QLatin1Char('/') + fileName;
}

} // namespace cloud_layout

// What the embedded cloud's parts (local_cloud_backend.cpp, local_cloud_accounts.cpp,
// local_cloud_documents.cpp, local_cloud_files.cpp) share: the names of the protected fields and
// of the top collections, the checking of paths, the stored encoding of documents and times, and
// the random and constant-time helpers of secrets. Private to this folder.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "platform/cloud_error.h"

namespace local_cloud {

inline const QString kRole = QStringLiteral("role");
inline const QString kAdminId = QStringLiteral("admin_id");
inline const QString kAssigned = QStringLiteral("assigned_businesses");
inline const QString kUsers = QStringLiteral("users");
inline const QString kBusinesses = QStringLiteral("businesses");
inline const QString kAttachments = QStringLiteral("attachments");

inline CloudError storageError(const QString& what, const QString& e)
{
    return CloudError::documents(QStringLiteral("internal"), what + QStringLiteral(": ") + e);
}

// Segments of a slash-separated path; empty when a segment is empty or "." or "..".
inline QStringList segmentsOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& p : parts) {
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QLatin1Char('\\'))
            || p.contains(QChar(0)))
            return {};
    }
    return parts;
}

inline QString parentOf(const QString& path) { return path.section(QLatin1Char('/'), 0, -2); }

inline bool isAccountDocument(const QStringList& segments) { return segments.size() == 2 && segments.value(0) == kUsers; }

// Document data and the record's lists are kept in Qt's data stream format.
template <class T>
QByteArray encode(const T& value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << value;
    return bytes;
}

template <class T = QVariantMap>
T decode(const QByteArray& bytes)
{
    T value;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    in >> value;
    return value;
}

inline QString timeText(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }
inline QDateTime timeFrom(const QString& s) { return QDateTime::fromString(s, Qt::ISODateWithMs); }

inline QByteArray randomBytes(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < n; ++i) bytes[i] = char(gen->bounded(256));
    return bytes;
}

inline QString randomToken()
{
    return QString::fromLatin1(randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Compares without stopping at the first difference, so the time taken tells nothing about
// where two secrets differ.
inline bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The document with the record's values in place of whatever it holds for them.
inline QVariantMap withRecord(QVariantMap data, const QString& role, const QString& adminId,
                              const std::optional<QStringList>& assigned)
{
    // An empty role (the super administrator cleared it) reads as no role: an owner.
    if (role.isEmpty()) data.remove(kRole);
    else data.insert(kRole, role);
    if (adminId.isEmpty()) data.remove(kAdminId);
    else data.insert(kAdminId, adminId);
    if (assigned) data.insert(kAssigned, *assigned);
    else data.remove(kAssigned);
    return data;
}

} // namespace local_cloud

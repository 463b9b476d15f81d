// Reads the fields of one row map for a record's fromMap, with the reading rules shared by every
// record. A value that breaks a rule throws AppException naming the record and the key; nothing
// is logged. Integers and reals are told apart by the value's type, as rows keep them apart.
//
// Rules, per kind of field:
// (1) required text: must be text; missing, null or another type fails.
// (2) optional text: missing or null gives nothing; another type fails.
// (3) text with a default: missing or null gives the default; another type fails.
// (4) number: missing or null gives the default (or fails when required); any integer or real
//     is read as a real; anything else (text, a boolean) fails.
// (5) whole number: missing or null gives the default; only an integer passes, so 30.0 fails.
// (6) flag: the value, or the default when missing or null, is true only when it is a number
//     equal to 1; any other number, any text and a boolean give false.
// (7) date: text the date codec decodes; anything else fails.
// (8) by name: see byName().
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

class RowReader {
public:
    RowReader(const QVariantMap& row, const char* recordName) : _row(row), _record(recordName) {}

    QString requiredText(const QString& key) const;
    std::optional<QString> optionalText(const QString& key) const;
    QString text(const QString& key, const QString& fallback) const;
    double requiredNumber(const QString& key) const;
    double number(const QString& key, double fallback) const;
    qint64 wholeNumber(const QString& key, qint64 fallback) const;
    std::optional<qint64> optionalWholeNumber(const QString& key) const;
    bool flag(const QString& key, bool fallback) const;
    QDateTime requiredDate(const QString& key) const;
    std::optional<QDateTime> optionalDate(const QString& key) const;

    // (8) by name: the first enumeration value whose stored name equals the text; a missing
    // value or a name that matches none fails.
    template <typename E>
    E byName(const QString& key, std::optional<E> (*fromName)(const QString&)) const
    {
        const auto name = optionalText(key);
        const std::optional<E> value = name ? fromName(*name) : std::nullopt;
        if (!value) fail(key, QStringLiteral("names no known value"));
        return *value;
    }

    static bool isInteger(const QVariant& v);
    static bool isNumber(const QVariant& v);

private:
    // The raw value when present and not null, else nothing.
    std::optional<QVariant> value(const QString& key) const;
    [[noreturn]] void fail(const QString& key, const QString& problem) const;

    const QVariantMap& _row;
    const char* _record;
};

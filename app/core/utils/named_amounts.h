// An ordered list of named amounts: what a statement shows as "name: amount" lines in a fixed
// order (the expense categories of profit and loss in order of first appearance, the assets of a
// balance sheet). A QVariantMap would sort its keys, so statement maps carry this type in a
// QVariant instead (see NamedAmounts::of for reading it back strictly).
//
// A name appears once: add() to a name already present adds to its amount and keeps its place.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <utility>

class NamedAmounts {
public:
    using Entry = std::pair<QString, double>;

    NamedAmounts() = default;
    NamedAmounts(std::initializer_list<Entry> entries)
    {
        for (const Entry& e : entries) add(e.first, e.second);
    }

    void add(const QString& name, double amount)
    {
        for (Entry& e : _entries)
            if (e.first == name) {
                e.second += amount;
                return;
            }
        _entries.append({name, amount});
    }

    bool contains(const QString& name) const
    {
        for (const Entry& e : _entries)
            if (e.first == name) return true;
        return false;
    }
    // The amount of the name, or `fallback` when it is not listed.
    double value(const QString& name, double fallback = 0) const
    {
        for (const Entry& e : _entries)
            if (e.first == name) return e.second;
        return fallback;
    }

    const QList<Entry>& entries() const { return _entries; }
    qsizetype size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.isEmpty(); }
    QList<Entry>::const_iterator begin() const { return _entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return _entries.cend(); }

    bool operator==(const NamedAmounts& other) const { return _entries == other._entries; }

    QVariant toVariant() const;

    // The list a statement map holds under a key. A missing or null value gives an empty list;
    // any other kind of value is a broken statement and gives nothing (the caller reports it).
    static std::optional<NamedAmounts> of(const QVariant& value);

private:
    QList<Entry> _entries;
};

Q_DECLARE_METATYPE(NamedAmounts)

inline QVariant NamedAmounts::toVariant() const
{
    return QVariant::fromValue(*this);
}

inline std::optional<NamedAmounts> NamedAmounts::of(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return NamedAmounts();
    if (value.metaType() != QMetaType::fromType<NamedAmounts>()) return std::nullopt;
    return value.value<NamedAmounts>();
}

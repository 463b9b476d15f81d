// Preferences kept in memory for one test.
#pragma once

#include <QHash>
#include <QVariant>

#include "platform/preferences.h"

// Keeps each preference in a hash in memory; a key never set, or removed, reads back as an invalid
// QVariant.
class MemoryPreferences final : public Preferences {
public:
    QVariant value(const QString& key) const override { return _values.value(key); }
    // Setting a key again replaces its earlier value.
    void setValue(const QString& key, const QVariant& value) override { _values.insert(key, value); }
    void remove(const QString& key) override { _values.remove(key); }

private:
    QHash<QString, QVariant> _values;
};

// The per-user key-value preference store ("active_business_id", "selectedLanguage", "isDarkMode",
// "user_role", "admin_id", "biometric_enabled", "is_salesman_mode"). Keys are stored as given.
#pragma once

#include <QString>
#include <QVariant>

class Preferences {
public:
    virtual ~Preferences() = default;
    virtual QVariant value(const QString& key) const = 0; // invalid QVariant when absent
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    bool contains(const QString& key) const { return value(key).isValid(); }
    QString getString(const QString& key, const QString& fallback = {}) const
    {
        const QVariant v = value(key);
        return v.isValid() ? v.toString() : fallback;
    }
    bool getBool(const QString& key, bool fallback) const
    {
        const QVariant v = value(key);
        if (!v.isValid()) return fallback;
        if (v.typeId() == QMetaType::QString) return v.toString() == QLatin1String("true");
        return v.toBool();
    }
};

// Preferences in a per-user INI file ("preferences.ini" in the application's config folder by
// default). Every write is flushed at once, so a crash loses nothing that was set.
#pragma once

#include <QSettings>
#include <memory>

#include "platform/preferences.h"

class FilePreferences final : public Preferences {
public:
    static QString defaultPath();
    explicit FilePreferences(const QString& path);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    std::unique_ptr<QSettings> _settings;
};

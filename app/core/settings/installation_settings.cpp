#include "installation_settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

QString InstallationSettings::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("quillora.conf"));
}

InstallationSettings InstallationSettings::load(const QString& path)
{
    InstallationSettings s;
    QSettings ini(path, QSettings::IniFormat);
    auto text = [&ini](const char* key, const QString& fallback) {
        return ini.value(QLatin1String(key), fallback).toString().trimmed();
    };
    s.adminPin = text("security/admin_pin", s.adminPin);
    s.superAdminId = text("security/super_admin_id", s.superAdminId);
    s.cloudBackend = text("cloud/backend", s.cloudBackend).toLower();
    s.cloudOptions.apiKey = text("cloud/api_key", {});
    s.cloudOptions.appId = text("cloud/app_id", {});
    s.cloudOptions.messagingSenderId = text("cloud/messaging_sender_id", {});
    s.cloudOptions.projectId = text("cloud/project_id", {});
    s.cloudOptions.authDomain = text("cloud/auth_domain", {});
    s.cloudOptions.storageBucket = text("cloud/storage_bucket", {});
    s.companionBaseUrl = text("companion/base_url", s.companionBaseUrl);
    s.supportWhatsApp = text("support/whatsapp", s.supportWhatsApp);
    s.supportEmail = text("support/email", s.supportEmail);
    s.supportPhone = text("support/phone", s.supportPhone);
    s.copyrightLine = text("about/copyright", s.copyrightLine);
    return s;
}

InstallationSettings& InstallationSettings::current()
{
    static InstallationSettings settings;
    return settings;
}

// The settings of an installation, read once at start from one INI file ("quillora.conf" in the
// application's config folder, which follows XDG_CONFIG_HOME). Every key has a default, so a
// missing file or key is no error. Nothing here is written back, logged or shown.
// Reading is inline so that the host's plug-ins, which do not link the application library, read
// the same file the same way.
#pragma once

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include "platform/cloud_app.h"

class InstallationSettings {
public:
    // The file read by default: <config folder>/quillora.conf.
    static QString defaultPath()
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(QStringLiteral("quillora.conf"));
    }
    static InstallationSettings load(const QString& path);

    QString adminPin = QStringLiteral("8251");
    QString superAdminId;                        // empty: nobody is super administrator
    QString cloudBackend = QStringLiteral("local"); // "local" (embedded) or "rest"
    CloudOptions cloudOptions;                   // used by the "rest" backend
    QString companionBaseUrl = QStringLiteral("http://127.0.0.1:3000/api");
    QString supportWhatsApp;                     // international form without "+"
    QString supportEmail;
    QString supportPhone;                        // international form with "+"
    QString copyrightLine = QStringLiteral("© 2026 Velmora. All rights reserved.");
    // The three lines of the report statements' business header that belong to the installation
    // rather than to a business; any of them may be left empty.
    QString reportTagline = QStringLiteral("Wholesale & Retail Traders");
    QString reportPhone;
    QString reportWebsite;
};

inline InstallationSettings InstallationSettings::load(const QString& path)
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
    s.cloudOptions.identityUrl = text("cloud/identity_url", {});
    s.cloudOptions.tokenUrl = text("cloud/token_url", {});
    s.cloudOptions.documentsUrl = text("cloud/documents_url", {});
    s.cloudOptions.filesUrl = text("cloud/files_url", {});
    s.companionBaseUrl = text("companion/base_url", s.companionBaseUrl);
    s.supportWhatsApp = text("support/whatsapp", s.supportWhatsApp);
    s.supportEmail = text("support/email", s.supportEmail);
    s.supportPhone = text("support/phone", s.supportPhone);
    s.copyrightLine = text("about/copyright", s.copyrightLine);
    s.reportTagline = text("report/tagline", s.reportTagline);
    s.reportPhone = text("report/phone", s.reportPhone);
    s.reportWebsite = text("report/website", s.reportWebsite);
    return s;
}

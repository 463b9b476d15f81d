// The settings of an installation, read once at start from one INI file ("quillora.conf" in the
// application's config folder, which follows XDG_CONFIG_HOME). Every key has a default, so a
// missing file or key is no error. Nothing here is written back, logged or shown.
#pragma once

#include <QString>

#include "platform/cloud_app.h"

class InstallationSettings {
public:
    // The file read by default: <config folder>/quillora.conf.
    static QString defaultPath();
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

    // The settings in force for this run (loaded by the application entry; tests set their own).
    static InstallationSettings& current();
};

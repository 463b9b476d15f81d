// The rules of the about screen: its one state is the version text, empty until the version has
// been read, then "v<version> (Build <build>)", or "v1.7.0" when the version cannot be read. The
// legal documents and the copyright line are fixed content and a setting of the installation.
#pragma once

#include <QList>
#include <QString>

#include "app_version_source.h"
#include "core/screen_controller.h"
#include "legal_documents.h"

class AboutAppController : public ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kFallbackVersion = "v1.7.0";

    explicit AboutAppController(AppScope& scope, AppVersionSource source = thisBuildsVersion, QObject* parent = nullptr);

    // Reads the version once; the answer arrives on the event loop (changed()).
    void loadVersion();
    const QString& versionText() const { return _versionText; }
    static QString versionTextOf(const AppVersion& version);

    const QList<LegalDocument>& legalDocuments() const { return LegalDocuments::all(); }
    QString copyrightLine() const;

private:
    AppVersionSource _source;
    QString _versionText;
};

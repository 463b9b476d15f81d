// The about screen: the product's badge and name, the version chip ("Loading..." until the version
// is read), the tagline, the three legal documents (each opens in a sheet) and the copyright line
// of the installation. Its titles and labels read in English in every language; the rules are
// AboutAppController's.
#pragma once

#include <QList>

#include "core/widgets/screen.h"
#include "features/settings/controllers/about_app_controller.h"

class AppBar;
class LinkTile;
class QLabel;

class AboutAppScreen : public Screen {
    Q_OBJECT
public:
    explicit AboutAppScreen(AppScope& scope, AppVersionSource source = thisBuildsVersion, QWidget* parent = nullptr);

    AboutAppController& controller() { return _controller; }
    void retranslate() override;

private:
    void _mirror();
    void _showLegalDocument(const LegalDocument& document);

    AboutAppController _controller;
    AppBar* _appBar = nullptr;
    QLabel* _version = nullptr;
    QLabel* _tagline = nullptr;
    QLabel* _copyright = nullptr;
    QList<LinkTile*> _documents;
};

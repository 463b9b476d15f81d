// The support screen: a headset, "How can we help you?" with a line under it, the three support
// channels of the installation (WhatsApp chat, e-mail, telephone call), each opened as a link, and
// the installed version at the bottom ("App Version: ..." until it is read). Titles and labels read
// in English in every language; the version line and "Could not launch" follow the language.
#pragma once

#include "core/widgets/screen.h"
#include "features/settings/controllers/support_controller.h"

class AppBar;
class LinkTile;
class QLabel;

class SupportScreen : public Screen {
    Q_OBJECT
public:
    explicit SupportScreen(AppScope& scope, AppVersionSource source = thisBuildsVersion, QWidget* parent = nullptr);

    SupportController& controller() { return _controller; }
    void retranslate() override;

private:
    void _mirror();

    SupportController _controller;
    AppBar* _appBar = nullptr;
    QLabel* _heading = nullptr;
    QLabel* _description = nullptr;
    LinkTile* _whatsApp = nullptr;
    LinkTile* _email = nullptr;
    LinkTile* _call = nullptr;
    QLabel* _footer = nullptr;
};

// The More tab: one scrolling menu. While the super administrator acts as another account, an
// orange card first that ends it; then the preferences (dark mode, biometric sign-in, language),
// the business operations, tools, data and support entries, sign-out, and for the super
// administrator a section of its own. Which entries show (team management for an admin, the two
// super-administrator rows) is decided anew whenever the tab is mirrored. Entries that open
// another screen announce it with navigate(); the language, sign-out and restore flows are the
// home screen's (it owns the dialogs).
#pragma once

#include <QHash>
#include <QWidget>

#include <memory>

#include "core/widgets/app_icons.h"
#include "features/home/controllers/destination.h"
#include "features/home/controllers/more_controller.h"
#include "generated/app_localizations.h"
#include "generated/app_localizations_own.h"

class HomeController;
class MenuTile;
class QLabel;
class QFrame;
class ToggleSwitch;

class MoreTab : public QWidget {
    Q_OBJECT
public:
    MoreTab(MoreController& controller, HomeController& home, QWidget* parent = nullptr);

    void retranslate(const AppLocalizations& l10n);
    // Mirrors the controllers' state (visibility of entries, switches, subtitles).
    void mirror();

protected:
    void changeEvent(QEvent* event) override;

signals:
    void navigate(const Destination& destination);
    void languageAsked();
    void logoutAsked();
    void endImpersonationAsked();
    void message(const QString& text);

private:
    MenuTile* _tile(const char* objectName, AppIcons::Name icon, bool special = false);
    MenuTile* _entry(const char* objectName, AppIcons::Name icon, MoreController::Entry entry, bool special = false);
    QLabel* _heading(const char* objectName);
    QFrame* _divider();
    QFrame* _switchCard(const char* objectName, ToggleSwitch* toggle, QLabel** icon, QLabel** title, QLabel** subtitle);
    void _paintIcons();
    void _alignHeadings();
    // The sync entry: "Live Cloud Sync (Active)" and its note while nothing waits for the cloud;
    // how many changes wait and since when while some do.
    void _mirrorSync();
    QString _syncInfo() const;
    QString _since() const;

    MoreController& _controller;
    HomeController& _home;
    QWidget* _list = nullptr;
    QWidget* _impersonation = nullptr;
    QLabel* _impersonationTitle = nullptr;
    QLabel* _impersonationText = nullptr;
    QHash<QString, QLabel*> _headings;
    QHash<QString, MenuTile*> _tiles;
    ToggleSwitch* _darkSwitch = nullptr;
    QLabel* _darkIcon = nullptr;
    QLabel* _darkTitle = nullptr;
    QLabel* _darkSubtitle = nullptr;
    ToggleSwitch* _biometricSwitch = nullptr;
    QLabel* _biometricIcon = nullptr;
    QLabel* _biometricTitle = nullptr;
    QLabel* _biometricSubtitle = nullptr;
    QFrame* _superAdminDivider = nullptr;
    QString _biometricOn, _biometricOff, _biometricMissing, _darkOn, _darkOff;
    struct Texts {
        AppLocalizations catalogue;
        AppLocalizationsOwn own;
    };
    std::unique_ptr<Texts> _texts; // of the language last retranslated to
};

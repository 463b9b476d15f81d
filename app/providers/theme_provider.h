// The dark-mode flag and the theme built from it. The flag survives restarts under the preference
// "isDarkMode" (default true: the application starts dark). The root screen and the dark-mode
// switch listen to changed(); the root applies themeData() to the application.
//
// As with the language, the stored flag is read in the constructor, so the first frame already has
// the stored theme and an early toggle is never undone by a late read.
#pragma once

#include <QObject>
#include <QString>

#include "app_theme.h"

class Preferences;

class ThemeProvider : public QObject {
    Q_OBJECT
public:
    static inline const QString preferenceKey = QStringLiteral("isDarkMode");

    // Reads and stores the flag in the given preferences (none: the flag lives in memory only).
    explicit ThemeProvider(Preferences* preferences, QObject* parent = nullptr);

    bool isDarkMode() const { return _isDarkMode; }

    // Inverts the flag, notifies at once, then stores the new flag.
    void toggleTheme();

    // The theme of the current flag, made afresh on each call.
    AppTheme themeData() const { return AppTheme::forMode(_isDarkMode); }

signals:
    void changed();

private:
    Preferences* _preferences = nullptr;
    bool _isDarkMode = true;
};

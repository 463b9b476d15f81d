/*
 * Keeps the dark-mode flag, read from the preferences at construction and written back after each
 * toggle.
 */
#include "theme_provider.h"

#include "platform/preferences.h"

ThemeProvider::ThemeProvider(Preferences* preferences, QObject* parent) : QObject(parent), _preferences(preferences)
{
    if (_preferences) _isDarkMode = _preferences->getBool(preferenceKey, true);
}

void ThemeProvider::toggleTheme()
{
    _isDarkMode = !_isDarkMode;
    emit changed();
    if (_preferences) _preferences->setValue(preferenceKey, _isDarkMode);
}

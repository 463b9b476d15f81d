#include "theme_provider.h"

#include "platform/platform_services.h"

ThemeProvider::ThemeProvider(QObject* parent) : QObject(parent)
{
    if (const Preferences* prefs = PlatformServices::instance().preferences)
        _isDarkMode = prefs->getBool(preferenceKey, true);
}

void ThemeProvider::toggleTheme()
{
    _isDarkMode = !_isDarkMode;
    emit changed();
    if (Preferences* prefs = PlatformServices::instance().preferences) prefs->setValue(preferenceKey, _isDarkMode);
}

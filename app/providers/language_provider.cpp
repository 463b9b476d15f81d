#include "language_provider.h"

#include "platform/preferences.h"

LanguageProvider::LanguageProvider(Preferences* preferences, QObject* parent)
    : QObject(parent), _preferences(preferences), _languageCode(QStringLiteral("en"))
{
    if (_preferences) _languageCode = _preferences->getString(preferenceKey, QStringLiteral("en"));
}

void LanguageProvider::setLanguage(const QString& code)
{
    _languageCode = code;
    emit changed();
    if (_preferences) _preferences->setValue(preferenceKey, code);
}

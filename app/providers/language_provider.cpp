#include "language_provider.h"

#include "platform/platform_services.h"

LanguageProvider::LanguageProvider(QObject* parent)
    : QObject(parent), _languageCode(QStringLiteral("en"))
{
    if (const Preferences* prefs = PlatformServices::instance().preferences)
        _languageCode = prefs->getString(preferenceKey, QStringLiteral("en"));
}

void LanguageProvider::setLanguage(const QString& code)
{
    _languageCode = code;
    emit changed();
    if (Preferences* prefs = PlatformServices::instance().preferences) prefs->setValue(preferenceKey, code);
}

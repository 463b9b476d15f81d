// The interface language: a language code that survives restarts under the preference
// "selectedLanguage" (default "en"). Screens that depend on it listen to changed(); the root screen
// installs the matching catalogue (AppLocalizations) when it changes.
//
// The stored code is read in the constructor, before anyone can listen, so the first frame already
// shows the stored language and a change made early can never be overwritten by a late read.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

class Preferences;

class LanguageProvider : public QObject {
    Q_OBJECT
public:
    static inline const QString preferenceKey = QStringLiteral("selectedLanguage");

    // Reads and stores the code in the given preferences (none: the code lives in memory only).
    explicit LanguageProvider(Preferences* preferences, QObject* parent = nullptr);

    // The language code as set; any code is kept, the screens offer only the supported ones.
    const QString& languageCode() const { return _languageCode; }
    // A locale made of the language code only.
    QLocale locale() const { return QLocale(_languageCode); }

    // Takes effect and notifies at once, then stores the code.
    void setLanguage(const QString& code);

signals:
    void changed();

private:
    Preferences* _preferences = nullptr;
    QString _languageCode;
};

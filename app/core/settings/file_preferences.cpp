/*
 * Reads and writes preferences as key-value pairs in an INI file through one QSettings, and
 * flushes each set or removal to the file with sync() before returning; a missing key reads as an
 * invalid QVariant.
 */
#include "file_preferences.h"

#include <QDir>
#include <QStandardPaths>

QString FilePreferences::defaultPath()
{
    // The default file is preferences.ini in the application's writable configuration folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("preferences.ini"));
}

FilePreferences::FilePreferences(const QString& path)
    : _settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

QVariant FilePreferences::value(const QString& key) const
{
    return _settings->value(key);
}

void FilePreferences::setValue(const QString& key, const QVariant& value)
{
    _settings->setValue(key, value);
    _settings->sync();
}

void FilePreferences::remove(const QString& key)
{
    _settings->remove(key);
    _settings->sync();
}

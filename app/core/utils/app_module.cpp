// See app_module.h.
#include "app_module.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

#include "core/utils/app_exception.h"

QString AppModule::folder()
{
    Dl_info info{};
    // dladdr on a function of this library gives the path of the loaded file that holds it, not
    // that of the executable; when it fails the folder is empty.
    if (dladdr(reinterpret_cast<const void*>(&AppModule::folder), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

const void* AppModule::table(const char* name)
{
    static QMutex mutex;
    static QHash<QByteArray, const void*> tables;
    const QByteArray key(name);
    // The mutex covers both the look-up and the load, so two threads asking for one module at once
    // load it only once.
    QMutexLocker lock(&mutex);
    if (const auto found = tables.constFind(key); found != tables.cend()) return *found;

    const QString file = QDir(folder()).filePath(QStringLiteral("libapp_%1.so").arg(QString::fromLatin1(key)));
    QLibrary library(file); // never unloaded: its code and tables are used until the end
    if (!library.load())
        throw AppException(QStringLiteral("A part of Quillora could not be loaded (%1): %2")
                               .arg(QString::fromLatin1(key), library.errorString()));
    using Entry = const void* (*)();
    // The symbol is "quillora_module_" followed by the same name, as QUILLORA_MODULE_TABLE defines
    // it.
    const auto entry = reinterpret_cast<Entry>(library.resolve(("quillora_module_" + key).constData()));
    const void* found = entry ? entry() : nullptr;
    if (!found)
        throw AppException(QStringLiteral("A part of Quillora could not be loaded (%1): %2 has no table")
                               .arg(QString::fromLatin1(key), file));
    // Only a table that was found is cached, so a failed load is tried again on the next call.
    tables.insert(key, found);
    return found;
}

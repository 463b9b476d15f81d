// Registration of the documents' font files. See pdf_fonts.h.
#include "pdf_fonts.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <mutex>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace {

// The families the files below declare, in the order text falls back through them.
const QStringList kFamilies{
    QStringLiteral("Nimbus Sans"),          QStringLiteral("Noto Sans"),
    QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Bengali"),
    QStringLiteral("Noto Sans Gujarati"),   QStringLiteral("Noto Sans Gurmukhi"),
    QStringLiteral("Noto Sans Tamil"),      QStringLiteral("Noto Sans Telugu"),
    QStringLiteral("Noto Sans Kannada"),    QStringLiteral("Noto Sans Malayalam"),
    QStringLiteral("Noto Sans Oriya"),      QStringLiteral("Noto Naskh Arabic"),
};

// Builds the 25 relative paths: three Latin faces under documents/, then a Regular and a Bold file
// for each of the eleven other families, which sit at the top of the font folder.
QStringList shippedFiles()
{
    QStringList files{QStringLiteral("documents/NimbusSans-Regular.otf"), QStringLiteral("documents/NimbusSans-Bold.otf"),
                      QStringLiteral("documents/NimbusSans-Italic.otf")};
    for (const char* family : {"NotoSans", "NotoSansDevanagari", "NotoSansBengali", "NotoSansGujarati",
                               "NotoSansGurmukhi", "NotoSansTamil", "NotoSansTelugu", "NotoSansKannada",
                               "NotoSansMalayalam", "NotoSansOriya", "NotoNaskhArabic"}) {
        for (const char* face : {"Regular", "Bold"}) files << QStringLiteral("%1-%2.ttf").arg(family, face);
    }
    return files;
}

// Built once, before first use; both fileNames() and the registration walk this same list, so what
// is registered and what is reported never differ.
const QStringList kFiles = shippedFiles();

void registerShippedFonts()
{
    const QDir folder(PdfFonts::fontFolder());
    QStringList missing;
    for (const QString& name : kFiles) {
        const QString path = folder.filePath(name);
        // A file counts as missing when it is absent or when the font database rejects it (a
        // negative id); all such names go into one warning rather than one per file.
        if (!QFileInfo::exists(path) || QFontDatabase::addApplicationFont(path) < 0) missing << name;
    }
    if (!missing.isEmpty()) {
        qWarning().noquote() << "Bill document fonts not found in" << folder.path() << ":"
                             << missing.join(QStringLiteral(", ")) << "- using system fonts instead";
    }
}

} // namespace

QString PdfFonts::familyFor(QChar::Script script)
{
    // Looks families up by their position in kFamilies, so reordering that list changes which face
    // each script gets; Latin and every unlisted script fall to the default and return an empty
    // name.
    switch (script) {
    case QChar::Script_Devanagari: return kFamilies[2];
    case QChar::Script_Bengali: return kFamilies[3];
    case QChar::Script_Gujarati: return kFamilies[4];
    case QChar::Script_Gurmukhi: return kFamilies[5];
    case QChar::Script_Tamil: return kFamilies[6];
    case QChar::Script_Telugu: return kFamilies[7];
    case QChar::Script_Kannada: return kFamilies[8];
    case QChar::Script_Malayalam: return kFamilies[9];
    case QChar::Script_Oriya: return kFamilies[10];
    case QChar::Script_Arabic: return kFamilies[11];
    default: return {};
    }
}

const QStringList& PdfFonts::fileNames()
{
    return kFiles;
}

QString PdfFonts::fontFolder()
{
#if defined(Q_OS_UNIX)
    // dladdr on a function of this library reports the path of the shared object that holds it, so
    // the folder is found beside the library whatever executable loaded it; without that path, the
    // folder under the executable's directory is used.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&registerShippedFonts), &info) && info.dli_fname) {
        return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir().filePath(QStringLiteral("fonts"));
    }
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/fonts"));
}

const QStringList& PdfFonts::families()
{
    // call_once runs the registration exactly once, even when several threads make their first
    // call at the same moment; later calls only return the list.
    static std::once_flag once;
    std::call_once(once, registerShippedFonts);
    return kFamilies;
}

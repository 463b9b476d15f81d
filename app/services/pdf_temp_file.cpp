// See pdf_temp_file.h.
#include "pdf_temp_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <cerrno>

#include "core/utils/app_exception.h"
#include "generated/app_localizations_own.h"
#include "services/scratch_folder.h"

namespace {

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

// The longest beginning (fromEnd false) or end of the text that fits in `bytes` of UTF-8 and is
// cut between two characters as the reader sees them (no vowel sign torn from its letter).
QString fitting(const QString& text, qsizetype bytes, bool fromEnd)
{
    const qsizetype total = utf8Size(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype before = 0;      // bytes of the text before the boundary
    qsizetype previous = 0;    // the boundary before
    qsizetype best = fromEnd ? text.size() : 0;
    finder.toStart();
    for (qsizetype at = 0; at >= 0; previous = at, at = finder.toNextBoundary()) {
        before += utf8Size(QStringView(text).mid(previous, at - previous));
        if (fromEnd) {
            if (total - before <= bytes) {
                best = at;
                break;
            }
        } else {
            if (before > bytes) break;
            best = at;
        }
    }
    return fromEnd ? text.mid(best) : text.left(best);
}

QString shortened(const QString& name, qsizetype maxBytes)
{
    if (utf8Size(name) <= maxBytes) return name;
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = point > 0 && name.size() - point <= 10;
    const QString extension = hasExtension ? name.mid(point) : QString();
    const QString stem = hasExtension ? name.left(point) : name;
    const QString mark = QStringLiteral("…");
    const qsizetype budget = maxBytes - utf8Size(extension) - utf8Size(mark);
    const QString head = fitting(stem, budget * 2 / 3, false);
    const QString tail = fitting(stem.mid(head.size()), budget - utf8Size(head), true);
    return head + mark + tail + extension;
}

} // namespace

QString PdfTempFile::safeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool forbidden = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
        out += forbidden ? QLatin1Char('-') : c;
    }
    qsizetype dots = 0;
    while (dots < out.size() && out.at(dots) == QLatin1Char('.')) ++dots;
    out.remove(0, dots);
    return out.isEmpty() ? QStringLiteral("document") : shortened(out, kMaxFileNameBytes);
}

QString PdfTempFile::privateFolder()
{
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("documents"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

PdfTempFile::~PdfTempFile() = default;

namespace {

// Writes the bytes to a temporary file beside `path` and gives it the name once it is complete
// and closed; any failed write, flush or close throws and leaves `path` as it was.
void saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    out.setDirectWriteFallback(false); // never write over the earlier file in place
    errno = 0;
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit()) return;
    const int error = errno; // Qt does not always word it (a new file's failed close)
    PdfTempFile::Failure why = PdfTempFile::failureOf(out);
    if (why == PdfTempFile::Failure::Other) why = PdfTempFile::failureOf(error);
    const QString detail = path + QStringLiteral(": ") + out.errorString();
    out.cancelWriting();
    throw PdfTempFile::exportFailed(why, detail);
}

} // namespace

std::unique_ptr<PdfTempFile> PdfTempFile::write(const QByteArray& bytes, const QString& name)
{
    std::unique_ptr<PdfTempFile> file(new PdfTempFile);
    file->_dir = ScratchFolder::make();
    file->_path = file->_dir->filePath(safeFileName(name));
    saveWhole(file->_path, bytes);
    return file;
}

QString PdfTempFile::replace(const QByteArray& bytes, const QString& name)
{
    const QString path = QDir(privateFolder()).filePath(safeFileName(name));
    if (QFileInfo(path).isSymLink()) QFile::remove(path);
    saveWhole(path, bytes);
    return path;
}

PdfTempFile::Failure PdfTempFile::failureOf(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Failure::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return Failure::NoPermission;
    default:
        return Failure::Other;
    }
}

PdfTempFile::Failure PdfTempFile::failureOf(const QFileDevice& file)
{
    // Qt words a file's failure with the system's text of its error number.
    const QString said = file.errorString();
    for (const int number : {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS})
        if (said.contains(qt_error_string(number))) return failureOf(number);
    return Failure::Other;
}

AppException PdfTempFile::exportFailed(Failure why, const QString& detail)
{
    const auto sentence = [why, detail](const AppLocalizationsOwn& own) {
        switch (why) {
        case Failure::NoSpace:
            return own.exportFailed() + own.exportNoSpace();
        case Failure::NoPermission:
            return own.exportFailed() + own.exportNoPermission();
        case Failure::Other:
            break;
        }
        return own.exportFailed() + own.exportNotWritten() + QStringLiteral("(") + detail + QStringLiteral(")");
    };
    return AppException(sentence(AppLocalizationsOwn::english()) + (why == Failure::Other ? QString() : QStringLiteral(" (") + detail + QStringLiteral(")")),
                        [sentence](const AppLocalizations& l10n) { return sentence(AppLocalizationsOwn(l10n)); });
}

// A finished document written to a file so that it can be handed on (shared, saved, opened by
// another program). The file lies in a folder of its own inside the program's private folder
// for such files (the cache location, readable by the user alone) and is removed, with its
// folder, when the object goes away.
//
// File names come from bill numbers and party names, which may hold anything the user typed:
// (1) characters that cannot stand in a file name on any of the platforms (/ \ : * ? " < > |
//     and control characters) become "-", and leading dots are removed, so a name can neither
//     leave the folder nor become hidden; a name left empty becomes "document".
// (2) a name longer than kMaxFileNameBytes in UTF-8 keeps its beginning, its end and its
//     extension, joined by "…", cut only between characters as they are read (so a bill number
//     of 300 characters still names its file within every file system's limit of 255);
// (3) A print job's name is a file name too: "Print to File" offers it as the file to write, so the
//     printer is handed safeFileName of it. Window titles keep the text as it is.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "core/utils/app_exception.h"

class QFileDevice;
class ScratchFolder;

class PdfTempFile {
public:
    // Writes `bytes` under safeFileName(name) in a scratch folder of its own (ScratchFolder).
    // Throws exportFailed() when it cannot be written; nothing is left behind then.
    static std::unique_ptr<PdfTempFile> write(const QByteArray& bytes, const QString& name);
    ~PdfTempFile();

    // Well under the 255 bytes of a name on Linux and the 255 UTF-16 units on Windows, so the
    // whole path also stays within Windows' 260 characters in the usual cache folder.
    static constexpr qsizetype kMaxFileNameBytes = 120;

    static QString safeFileName(const QString& name);

    // The private folder under which every such file is written; made when missing.
    static QString privateFolder();

    // A file that stays: writes `bytes` to privateFolder()/safeFileName(name), replacing the file
    // an earlier call of the same name left there, and returns its path. The bytes go to a
    // temporary file beside it, every write and the close are checked, and only the complete file
    // takes the name: a failure leaves the earlier file as it was, byte for byte, and throws
    // exportFailed(). A link standing at the path is removed first, so the bytes never land where
    // a link points.
    static QString replace(const QByteArray& bytes, const QString& name);

    // Why a file could not be written, as the user is told: no space (the disk, the user's share
    // of it, or the largest file the program may write), no permission, or another reason.
    enum class Failure { NoSpace, NoPermission, Other };
    static Failure failureOf(int errorNumber);
    // The same, read from a file device that failed (its error text is the system's).
    static Failure failureOf(const QFileDevice& file);
    // The failure of an export: "Export failed: " and why, as one sentence in the user's
    // language; the English message, for the logs, adds `detail` (what could not be written).
    static AppException exportFailed(Failure why, const QString& detail);

    const QString& path() const { return _path; }

private:
    PdfTempFile() = default;
    std::unique_ptr<ScratchFolder> _dir;
    QString _path;
};

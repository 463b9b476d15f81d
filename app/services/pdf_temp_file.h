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
#include <QTemporaryDir>

#include <memory>

class PdfTempFile {
public:
    // Writes `bytes` under safeFileName(name). Throws AppException when it cannot be written.
    static std::unique_ptr<PdfTempFile> write(const QByteArray& bytes, const QString& name);

    // Well under the 255 bytes of a name on Linux and the 255 UTF-16 units on Windows, so the
    // whole path also stays within Windows' 260 characters in the usual cache folder.
    static constexpr qsizetype kMaxFileNameBytes = 120;

    static QString safeFileName(const QString& name);

    // The private folder under which every such file is written; made when missing.
    static QString privateFolder();

    // A file that stays: writes `bytes` to privateFolder()/safeFileName(name), replacing the file
    // an earlier call of the same name left there, and returns its path. The save is atomic, and a
    // link standing at the path is removed first, so the bytes never land where a link points.
    // Throws AppException when it cannot be written.
    static QString replace(const QByteArray& bytes, const QString& name);

    const QString& path() const { return _path; }

private:
    PdfTempFile() = default;
    std::unique_ptr<QTemporaryDir> _dir;
    QString _path;
};

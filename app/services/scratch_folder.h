// ScratchFolder: a folder for the scratch files of one piece of work (a workbook's rows before
// they are packed, a document waiting for the share sheet), inside the program's private folder
// for such files (PdfTempFile::privateFolder()/scratch), readable by the user alone.
//
// (1) The folder goes, with everything in it, when the object goes: after the work succeeded and
//     after it failed alike.
// (2) While the object lives, the folder is held by a lock file beside it ("<name>.lock", made
//     before the folder and removed after it) naming this process. A run that was killed leaves
//     its folders behind with locks whose process is gone: sweep(), called as the program starts,
//     removes those and leaves alone every folder a running process holds (a second window of
//     the program exporting meanwhile).
#pragma once

#include <QString>

#include <memory>

class QLockFile;

class ScratchFolder {
public:
    // A new empty folder. Throws AppException (the export's failure, in the user's language) when
    // it cannot be made.
    static std::unique_ptr<ScratchFolder> make();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const QString& path() const { return _path; }
    QString filePath(const QString& name) const;

    // Where every scratch folder lies.
    static QString root();
    // Removes what killed runs left (2); returns how many folders went.
    static int sweep();

private:
    ScratchFolder() = default;
    QString _path;
    std::unique_ptr<QLockFile> _lock;
};

// See scratch_folder.h.
#include "scratch_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>

#include "services/pdf_temp_file.h"

namespace {

const QLatin1String kLock(".lock");

QString lockOf(const QString& folder)
{
    // The lock sits beside the folder, not inside it: ".../scratch/abc" is held by
    // ".../scratch/abc.lock", so removing the folder leaves the lock in place until it is
    // released.
    return folder + kLock;
}

// A lock taken only from a process that is gone (2): never by age.
std::unique_ptr<QLockFile> tryHold(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(lockOf(folder));
    // A stale time of 0 turns off staleness by age, so only a lock whose owning process is gone
    // can be taken over.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait: a lock held elsewhere fails at once.
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

QString ScratchFolder::root()
{
    return QDir(PdfTempFile::privateFolder()).filePath(QStringLiteral("scratch"));
}

QString ScratchFolder::filePath(const QString& name) const
{
    return QDir(_path).filePath(name);
}

std::unique_ptr<ScratchFolder> ScratchFolder::make()
{
    const QString base = root();
    errno = 0;
    // isDir also rejects a base that exists as something other than a folder.
    if (!QDir().mkpath(base) || !QFileInfo(base).isDir())
        throw PdfTempFile::exportFailed(PdfTempFile::failureOf(errno), QStringLiteral("could not make ") + base);
    QFile::setPermissions(base, kOwnerOnly);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A random 64-bit number in base 36 names the folder; the lock is taken before the folder
        // is made, so sweep never finds a new folder unlocked.
        const QString path = QDir(base).filePath(QString::number(QRandomGenerator::global()->generate64(), 36));
        std::unique_ptr<QLockFile> lock = tryHold(path);
        if (!lock) continue;
        // A free lock on a folder that already exists means a killed run left it; that name is
        // skipped rather than reused.
        if (QFileInfo::exists(path)) continue; // left by a killed run: sweep() takes it
        errno = 0;
        if (!QDir().mkdir(path)) {
            const int error = errno;
            throw PdfTempFile::exportFailed(PdfTempFile::failureOf(error), QStringLiteral("could not make ") + path);
        }
        QFile::setPermissions(path, kOwnerOnly);
        std::unique_ptr<ScratchFolder> folder(new ScratchFolder);
        folder->_path = path;
        folder->_lock = std::move(lock);
        return folder;
    }
    // No lock could be made at all: the folder refuses new files.
    errno = 0;
    // Opening a file where a lock would go tells a folder that refuses new files (reported with
    // its permission or space reason) apart from eight unlucky draws.
    QFile probe(lockOf(QDir(base).filePath(QStringLiteral("probe"))));
    const bool writable = probe.open(QIODevice::WriteOnly);
    const PdfTempFile::Failure why = writable ? PdfTempFile::Failure::Other : PdfTempFile::failureOf(probe);
    if (writable) probe.remove();
    throw PdfTempFile::exportFailed(why, QStringLiteral("could not make a scratch folder in ") + base);
}

ScratchFolder::~ScratchFolder()
{
    QDir(_path).removeRecursively();
    _lock.reset(); // the lock file goes after the folder
}

int ScratchFolder::sweep()
{
    const QDir base(root());
    if (!base.exists()) return 0;
    QSet<QString> names;
    // A folder and its lock reduce to one name in the set; a lock file whose folder is gone still
    // yields a name, so it is cleaned up too.
    for (const QFileInfo& entry : base.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QString name = entry.fileName();
        if (name.endsWith(kLock))
            name.chop(kLock.size());
        else if (!entry.isDir() || entry.isSymLink())
            continue; // a lock's own passing files
        names.insert(name);
    }
    int removed = 0;
    for (const QString& name : std::as_const(names)) {
        const QString path = base.filePath(name);
        // The lock is released, removing its file, at the end of each pass, after the folder has
        // gone.
        const std::unique_ptr<QLockFile> lock = tryHold(path);
        if (!lock) continue; // a running process holds it
        const QFileInfo folder(path);
        // A name left only by a lock file counts nothing, but its lock file still goes when `lock`
        // is released.
        if (folder.isDir() && !folder.isSymLink() && QDir(path).removeRecursively()) ++removed;
    }
    return removed;
}

// See save_dialog_share.h.
#include "save_dialog_share.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Copies `from` to `to`, byte for byte, through a file beside `to` that takes its name only once
// every byte is written, so a copy cut short (a full disk) leaves whatever stood at `to` as it was
// and nothing of its own. A file already at `to` is replaced only when the user chose that very
// name in the save dialog (which asked before overwriting); into a chosen folder nothing is
// overwritten.
bool copyTo(const QString& from, const QString& to, bool replace)
{
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()) return true;
    if (QFile::exists(to) && !replace) {
        qWarning() << "Share: not replacing" << to;
        return false;
    }
    QFile in(from);
    QSaveFile out(to);
    out.setDirectWriteFallback(false);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        qWarning() << "Share: cannot copy" << from << "to" << to << in.errorString() << out.errorString();
        return false;
    }
    constexpr qint64 kChunk = 256 * 1024;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            qWarning() << "Share: cannot copy" << from << "to" << to << in.errorString() << out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        qWarning() << "Share: cannot copy" << from << "to" << to << out.errorString();
        return false;
    }
    return true;
}

} // namespace

void SaveDialogShare::shareFiles(const QStringList& paths, const QString& text, std::function<void(PlatformOutcome)> done)
{
    (void)text; // a file saved to disk carries no message
    if (paths.isEmpty()) {
        done(PlatformOutcome::failed(QStringLiteral("Nothing to share.")));
        return;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    auto* dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDirectory(documents);
    if (paths.size() == 1) {
        const QFileInfo file(paths.first());
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(QDir(documents).filePath(file.fileName()));
        if (!file.suffix().isEmpty()) dialog->setDefaultSuffix(file.suffix());
    } else {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    }
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, paths, done](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result != QDialog::Accepted || chosen.isEmpty()) {
            done(PlatformOutcome::cancelled());
            return;
        }
        bool ok = true;
        if (paths.size() == 1) {
            ok = copyTo(paths.first(), chosen.first(), true);
        } else {
            const QDir folder(chosen.first());
            for (const QString& path : paths) ok = copyTo(path, folder.filePath(QFileInfo(path).fileName()), false) && ok;
        }
        done(ok ? PlatformOutcome::done() : PlatformOutcome::failed(QStringLiteral("The file could not be saved there.")));
    });
    dialog->open();
}

void SaveDialogShare::shareText(const QString& text, std::function<void(PlatformOutcome)> done)
{
    QGuiApplication::clipboard()->setText(text);
    done(PlatformOutcome::done());
}

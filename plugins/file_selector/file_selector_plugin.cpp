// File-open dialog over Qt's own dialog, opened with open() so the event loop keeps running.
#include <QApplication>
#include <QFileDialog>

#include "platform/file_picker.h"
#include "plugin_registrations.h"
#include "plugin_support.h"

namespace {
// Holds no state; each call builds its own dialog.
class DialogFilePicker final : public FilePicker {
public:
    void pickFile(const QString& title, const QStringList& extensions,
                  std::function<void(std::optional<QString>)> done) override
    {
        auto* dialog = new QFileDialog(QApplication::activeWindow(), title);
        dialog->setFileMode(QFileDialog::ExistingFile);
        // The dialog deletes itself once closed, which also ends the connection below, so nothing
        // else needs to own it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (!extensions.isEmpty()) {
            QStringList patterns;
            // Each extension becomes a pattern in a single filter: {"pdf", "txt"} gives "*.pdf
            // *.txt".
            for (const QString& e : extensions) patterns << QStringLiteral("*.") + e;
            dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
        }
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
            const QStringList files = dialog->selectedFiles();
            // done runs once per dialog, with the first selected file when the dialog was accepted
            // with a selection, and with nullopt otherwise.
            if (result == QDialog::Accepted && !files.isEmpty()) done(files.first());
            else done(std::nullopt);
        });
        dialog->open();
    }
};
} // namespace

void FileSelectorPluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<FilePicker>(registrar, new DialogFilePicker);
}

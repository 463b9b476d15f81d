/*
 * Records each share call with its callback for the test to answer, or throws AppException with
 * failWith before recording.
 */
#include "fake_share.h"

#include <QFile>
#include <QFileInfo>

#include "core/utils/app_exception.h"

void FakeShare::shareFiles(const QStringList& paths, const QString& text, std::function<void(PlatformOutcome)> done)
{
    if (!failWith.isEmpty()) throw AppException(failWith);
    Files call{paths, {}, {}, text, std::move(done)};
    for (const QString& path : paths) {
        call.fileNames << QFileInfo(path).fileName();
        QFile f(path);
        // A file that cannot be opened is recorded with empty contents, so contents stays
        // index-aligned with paths and fileNames.
        call.contents << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    files << call;
}

void FakeShare::shareText(const QString& text, std::function<void(PlatformOutcome)> done)
{
    if (!failWith.isEmpty()) throw AppException(failWith);
    texts << Text{text, std::move(done)};
}

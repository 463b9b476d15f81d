/*
 * Decides what the attachment viewer shows, given a local path and a URL. When the local file is
 * missing it fetches a copy, and it decodes images on a pool thread. start() chooses between
 * downloading and loading at once. _download() and _loadImage() both end by consulting body(); for
 * an image they hand a decode function to _decode(), which stores the result in _image and
 * _imageState. Every change of state is announced with changed(). Share and print read the local
 * file at the moment they are called.
 */
#include "attachment_viewer_controller.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/platform_services.h"
#include "services/attachment_download.h"
#include "services/report_hand_over.h"

namespace {

// An empty string counts as no value, so later code only has to test whether the optional is set.
std::optional<QString> given(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

AttachmentViewerController::AttachmentViewerController(AppScope& scope, const std::optional<QString>& attachmentPath,
                                                       const std::optional<QString>& attachmentUrl,
                                                       const QString& billNumber, QObject* parent)
    : ScreenController(scope, parent), _localPath(given(attachmentPath)), _url(given(attachmentUrl)), _billNumber(billNumber)
{
    // The downloader is a Qt child of this controller, so it is deleted together with the
    // controller.
    _downloads = new AttachmentDownload(scope.platform ? scope.platform->cloudFiles : nullptr, this);
}

void AttachmentViewerController::start()
{
    // A stale local path is dropped only when there is no URL to fetch from; with a URL, a
    // successful download replaces it.
    if (_localPath && !QFileInfo(*_localPath).isFile()) {
        if (!_url) _localPath.reset();
    }
    if ((!_localPath || !QFileInfo(*_localPath).isFile()) && _url) {
        _download();
        return;
    }
    _loadImage();
    emit changed();
}

bool AttachmentViewerController::isPdfName(const QString& pathOrUrl)
{
    const QUrl url(pathOrUrl);
    const bool isUrl = url.isValid() && url.scheme().size() > 1; // "C:" is a drive, not a scheme
    const QString last = (isUrl ? url.path() : pathOrUrl).section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString extension = last.mid(std::max<qsizetype>(0, last.lastIndexOf(QLatin1Char('.')))).toLower();
    // For example, a path ending "scan.PDF?x=1" gives ".pdf?x=1" after lower-casing, and cutting
    // at '?' leaves ".pdf".
    extension.truncate(extension.indexOf(QLatin1Char('?')) >= 0 ? extension.indexOf(QLatin1Char('?')) : extension.size());
    return last.contains(QLatin1Char('.')) && extension == QLatin1String(".pdf");
}

bool AttachmentViewerController::isPdf() const
{
    return isPdfName(_localPath ? *_localPath : _url.value_or(QString()));
}

AttachmentViewerController::Body AttachmentViewerController::body() const
{
    if (_downloading) return Body::Downloading;
    // Without a local file, a URL is shown as a network image unless its name says PDF; a PDF can
    // only be shown from a downloaded copy.
    if (!_localPath) return _url && !isPdf() ? Body::NetworkImage : Body::Failed;
    return isPdf() ? Body::Pdf : Body::Image;
}

QString AttachmentViewerController::fileName() const
{
    return _localPath ? QFileInfo(*_localPath).fileName() : QString();
}

void AttachmentViewerController::_download()
{
    _downloading = true;
    emit changed();
    // The fetch belongs to this controller: it ends with it, and never calls back a closed screen.
    _downloads->download(QUrl(*_url), [this](const QString& error, const QString& path) {
        // On success the downloaded path replaces the local path; on failure the local path keeps
        // its earlier value. Either way _loadImage() runs and changed() is emitted, so the spinner
        // ends after a failure too.
        _downloading = false;
        if (error.isEmpty()) {
            _localPath = path;
        } else {
            qWarning().noquote() << QStringLiteral("Error downloading attachment: ") + error.left(300);
            emit failed(QStringLiteral("Failed to download attachment: ") + error);
        }
        _loadImage();
        emit changed();
    });
}

void AttachmentViewerController::_loadImage()
{
    switch (body()) {
    case Body::Image: {
        // The path is copied into the lambda, so the pool thread works on its own copy rather than
        // on _localPath.
        const QString path = *_localPath;
        _decode([path] {
            QImageReader reader(path);
            // This applies the file's orientation metadata, so a rotated photo is shown upright.
            reader.setAutoTransform(true);
            return reader.read();
        });
        break;
    }
    case Body::NetworkImage:
        _imageState = ImageState::Loading;
        _downloads->fetch(QUrl(*_url), [this](const QString& error, const QByteArray& bytes) {
            if (!error.isEmpty()) {
                qWarning().noquote() << QStringLiteral("Error loading the attached image: ") + error.left(300);
                _imageState = ImageState::Failed;
                emit changed();
                return;
            }
            // The fetched bytes are captured by value for the pool thread.
            _decode([bytes] { return QImage::fromData(bytes); });
        });
        break;
    default:
        // Downloading, failed and PDF bodies have no image to decode.
        _imageState = ImageState::None;
        break;
    }
}

void AttachmentViewerController::_decode(const std::function<QImage()>& decode)
{
    _imageState = ImageState::Loading;
    emit changed();
    onSettled(
        QtConcurrent::run(decode), this,
        [this](const QImage& image) {
            _image = image;
            // A null image means the data could not be decoded, and it shows as a failure.
            _imageState = image.isNull() ? ImageState::Failed : ImageState::Ready;
            emit changed();
        },
        [this](const AppError& error) {
            qWarning().noquote() << QStringLiteral("Decoding the attached image: ") + error.logText();
            _imageState = ImageState::Failed;
            emit changed();
        });
}

std::optional<QByteArray> AttachmentViewerController::_readLocal() const
{
    // Gives no value when there is no path or when the file cannot be opened; openPdf() then does
    // nothing.
    if (!_localPath) return std::nullopt;
    QFile file(*_localPath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

void AttachmentViewerController::share()
{
    // A file that has vanished is skipped here without an error message.
    if (!_localPath || !QFileInfo(*_localPath).isFile()) return;
    run("Share attachment", [&] {
        if (!scope().platform || !scope().platform->share)
            throw AppException(QStringLiteral("Sharing is not available on this system"));
        ReportHandOver::shareFile(scope(), *_localPath, QString(), ReportHandOver::reportTo(this, "Share attachment"));
    });
}

void AttachmentViewerController::openPdf()
{
    const std::optional<QByteArray> bytes = _readLocal();
    if (!bytes) return;
    run("Open the attached PDF", [&] {
        if (!scope().platform || !scope().platform->printing)
            throw AppException(QStringLiteral("Printing is not available on this system"));
        ReportHandOver::print(scope(), *bytes, fileName(), ReportHandOver::reportTo(this, "Open the attached PDF"));
    });
}

// The rules of the attachment viewer: the document attached to a bill, an image or a PDF, shown
// from the file on this device or, when there is none, from a copy fetched from the cloud
// (AttachmentDownload: http and https only, size and time limited, into a private folder).
//
// Opening (once):
//   local file exists          -> shown
//   local file missing + URL   -> downloading -> the copy is the local file      (or the failure
//   no local path + URL        -> downloading -> the copy is the local file       is shown; then
//   no URL, file missing       -> nothing to show                                 see body())
// The kind of document comes from the local path's extension, else the URL's: ".pdf" is a PDF,
// anything else an image. Images are decoded off the UI thread; one that cannot be read or
// decoded shows as a failure. Share and "open" (the print dialog of a PDF) read the local file
// and do nothing when it has gone.
#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

#include "core/screen_controller.h"
#include "platform/platform_outcome.h"

class AttachmentDownload;

class AttachmentViewerController : public ScreenController {
    Q_OBJECT
public:
    enum class Body { Downloading, Failed, NetworkImage, Pdf, Image };
    enum class ImageState { None, Loading, Ready, Failed };

    AttachmentViewerController(AppScope& scope, const std::optional<QString>& attachmentPath,
                               const std::optional<QString>& attachmentUrl, const QString& billNumber,
                               QObject* parent = nullptr);

    void start();

    QString title() const { return QStringLiteral("Bill: ") + _billNumber; }
    Body body() const;
    const std::optional<QString>& localPath() const { return _localPath; }
    bool isDownloading() const { return _downloading; }
    bool isPdf() const;
    // The last segment of the local path.
    QString fileName() const;
    bool canShare() const { return _localPath.has_value(); }

    ImageState imageState() const { return _imageState; }
    const QImage& image() const { return _image; }

    void share();
    // The PDF's bytes to the print dialog, under the file's name.
    void openPdf();

    // ".pdf" (lower-cased) of the last segment of a path or of a URL's path: a PDF.
    static bool isPdfName(const QString& pathOrUrl);

private:
    void _download();
    void _loadImage();
    void _decode(const std::function<QImage()>& decode);
    std::optional<QByteArray> _readLocal() const;

    std::optional<QString> _localPath;
    const std::optional<QString> _url;
    const QString _billNumber;
    bool _downloading = false;
    ImageState _imageState = ImageState::None;
    QImage _image;
    AttachmentDownload* _downloads = nullptr;
};

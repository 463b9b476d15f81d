// See image_share.h.
#include "image_share.h"

#include <QBuffer>
#include <QPointer>

#include "services/document_hand_over.h"
#include "services/pdf_temp_file.h"
#include "services/report_hand_over.h"

namespace {

// Encodes into an in-memory buffer and throws AppException when the save fails, which ends the
// write as a failure.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw AppException(QStringLiteral("The image could not be encoded as PNG"));
    return bytes;
}

} // namespace

ImageShare::ImageShare(AppScope& scope, QString fileName, QString failurePrefix, QObject* parent)
    : ScreenController(scope, parent), _fileName(std::move(fileName)), _failurePrefix(std::move(failurePrefix))
{
}

bool ImageShare::share(const std::function<QImage()>& capture, const std::function<QString()>& text)
{
    // A running share refuses a new one with false. Every other call returns true, even when
    // capture fails at once, because that failure is reported through failed.
    if (isBusy()) return false;
    _setBusy(true);
    QImage image;
    try {
        image = capture();
        if (image.isNull()) throw AppException(QStringLiteral("There is nothing drawn to capture"));
    } catch (...) {
        _fail(AppError::current().message());
        return true;
    }
    // The picture is drawn on the event loop (widgets draw only there), then encoded and written
    // on a pool thread: a PNG three times the preview's size takes the encoder a while.
    const QString name = _fileName;
    onSettled(
        DocumentHandOver::build([image, name] { return PdfTempFile::replace(png(image), name); }), this,
        [this, text](const QString& path) {
            // The share sheet may answer after this object is gone; the QPointer turns that late
            // answer into nothing.
            QPointer<ImageShare> self(this);
            try {
                ReportHandOver::shareFile(scope(), path, text(), [self](const PlatformOutcome& outcome) {
                    if (!self) return;
                    if (outcome.isFailed()) return self->_fail(outcome.error);
                    // Any outcome that is not a failure clears the busy flag without a message.
                    self->_setBusy(false);
                });
            } catch (...) {
                // If text() or shareFile throws, the share ends the same way as a failed outcome.
                _fail(AppError::current().message());
            }
        },
        [this](const AppError& error) { _fail(error.message()); });
    return true;
}

void ImageShare::_fail(const QString& message)
{
    qWarning().noquote() << QStringLiteral("Sharing ") + _fileName + QStringLiteral(" failed: ") + message;
    _setBusy(false);
    emit failed(_failurePrefix + message);
}

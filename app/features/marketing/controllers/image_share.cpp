// See image_share.h.
#include "image_share.h"

#include <QPointer>

#include "services/pdf_temp_file.h"
#include "services/report_hand_over.h"

ImageShare::ImageShare(AppScope& scope, QString fileName, QString failurePrefix, QObject* parent)
    : ScreenController(scope, parent), _fileName(std::move(fileName)), _failurePrefix(std::move(failurePrefix))
{
}

bool ImageShare::share(const std::function<QByteArray()>& capture, const std::function<QString()>& text)
{
    if (isBusy()) return false;
    _setBusy(true);
    QPointer<ImageShare> self(this);
    try {
        const QByteArray png = capture();
        const QString path = PdfTempFile::replace(png, _fileName);
        ReportHandOver::shareFile(scope(), path, text(), [self](const PlatformOutcome& outcome) {
            if (!self) return;
            if (outcome.isFailed()) return self->_fail(outcome.error);
            self->_setBusy(false);
        });
    } catch (...) {
        _fail(AppError::current().message());
    }
    return true;
}

void ImageShare::_fail(const QString& message)
{
    qWarning().noquote() << QStringLiteral("Sharing ") + _fileName + QStringLiteral(" failed: ") + message;
    _setBusy(false);
    emit failed(_failurePrefix + message);
}

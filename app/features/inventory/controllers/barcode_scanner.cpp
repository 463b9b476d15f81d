#include "barcode_scanner.h"

#include <QVideoFrame>
#include <QtConcurrent/QtConcurrentRun>

#include "core/async/guarded.h"

void BarcodeScanner::takeFrame(const QVideoFrame& frame)
{
    if (_reading || !frame.isValid()) return;
    // The frame is turned into a picture here, where the camera's frames live; reading it is the
    // slow part and runs on the pool.
    takeImage(frame.toImage());
}

bool BarcodeScanner::takeImage(const QImage& image)
{
    if (_reading || image.isNull()) return false;
    _reading = true;
    onSettled(
        QtConcurrent::run([image] { return BarcodeReader::read(image); }), this,
        [this](const QList<DetectedBarcode>& barcodes) {
            _reading = false;
            ++_framesRead;
            emit detected(barcodes);
        },
        [this](const AppError& error) {
            _reading = false;
            ++_framesRead;
            if (!error.isCancellation()) qWarning().noquote() << QStringLiteral("Barcode read failed: ") + error.logText();
        });
    return true;
}

std::optional<QString> BarcodeScanner::chosenValue(const QList<DetectedBarcode>& barcodes)
{
    if (barcodes.isEmpty() || barcodes.first().value.isEmpty()) return std::nullopt;
    return barcodes.first().value;
}

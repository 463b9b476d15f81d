// Reads the barcodes in a picture (a camera frame, or an image a test made): 1-D codes such as
// EAN-13, Code 128 and UPC, and 2-D codes such as QR, each with the text it carries. The one place
// that decodes barcodes: the camera scanner hands every frame it reads to read(). Safe to call from
// any thread.
#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

struct DetectedBarcode {
    QString value;  // the text the code carries; empty when it carries none
    QString format; // "EAN-13", "QRCode", ...
};

namespace BarcodeReader {
// The codes found, most prominent first; none for a null picture.
QList<DetectedBarcode> read(const QImage& image);
} // namespace BarcodeReader

Q_DECLARE_METATYPE(DetectedBarcode)

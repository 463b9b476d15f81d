/*
 * Finds the barcodes in a picture: the image is converted to 8-bit grey and wrapped for ZXing as a
 * luminance view. The search runs with extra effort and with rotation, and each valid result
 * becomes its text plus its format name.
 */
#include "barcode_reader.h"

#include <ZXing/ReadBarcode.h>

QList<DetectedBarcode> BarcodeReader::read(const QImage& image)
{
    if (image.isNull()) return {};
    // Luminance is all the decoder looks at; converting once keeps every source format alike.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed as bytesPerLine because QImage pads each row to four bytes; a
    // 10-pixel-wide grey image has rows of 12 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
        int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QList<DetectedBarcode> found;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        found.append({QString::fromStdString(result.text()), QString::fromLatin1(ZXing::ToString(result.format()))});
    }
    return found;
}

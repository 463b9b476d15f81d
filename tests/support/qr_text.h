// The text of the QR code in a picture, read with the program's own barcode reader, so tests
// compare what a screen drew with the text it was meant to carry.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "services/barcode_reader.h"

// None when the picture holds no QR code.
inline std::optional<QString> qrText(const QImage& picture)
{
    for (const DetectedBarcode& code : BarcodeReader::read(picture))
        if (code.format == QLatin1String("QRCode")) return code.value;
    return std::nullopt;
}

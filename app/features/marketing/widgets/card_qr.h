// The QR code as a business card draws it: at error correction level L (the lowest, so the
// modules stay as large as the small square allows), the finder patterns whole and the data
// modules each a little smaller than its cell, so that gaps show between neighbours. Light
// modules are left as they are; the card puts the code on white.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

#include "core/widgets/qr_code_view.h"

class QPainter;

namespace CardQr {

// None when the text is too long for any QR code.
std::optional<QrCode> encode(const QString& text);
// Draws the code into the square centred in rect.
void paint(QPainter& painter, const QRectF& rect, const QrCode& code, const QColor& color);

} // namespace CardQr

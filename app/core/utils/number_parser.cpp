#include "number_parser.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

std::optional<double> NumberParser::parse(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!shape.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value == 0 ? 0.0 : value; // never "-0"
}

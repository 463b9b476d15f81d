#include "number_parser.h"

#include "core/utils/money.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// A plain number text ("12", "-3.5") as a finite double; never "-0".
std::optional<double> plainNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value == 0 ? 0.0 : value;
}

// Drops a leading sign from the text; -1 or 1 for the sign taken, 0 when there was none.
int takeSign(QString& text)
{
    if (text.isEmpty() || (text.front() != QLatin1Char('-') && text.front() != QLatin1Char('+'))) return 0;
    const int sign = text.front() == QLatin1Char('-') ? -1 : 1;
    text = text.mid(1).trimmed();
    return sign;
}

// Drops a leading currency mark ("₹", "Rs", "Rs."); whether there was one.
bool takeCurrency(QString& text)
{
    if (text.startsWith(QChar(0x20B9))) {
        text = text.mid(1).trimmed();
        return true;
    }
    if (!text.startsWith(QLatin1String("rs"), Qt::CaseInsensitive)) return false;
    text = text.mid(text.mid(2).startsWith(QLatin1Char('.')) ? 3 : 2).trimmed();
    return true;
}

// The digits of any one script as ASCII digits, commas and points kept; none for anything else.
std::optional<QString> asciiDigits(const QString& text)
{
    QString out;
    out.reserve(text.size());
    int zero = -1; // the code of the script's digit zero, once a digit is seen
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            out += c;
            continue;
        }
        if (!c.isDigit()) return std::nullopt;
        const int value = c.digitValue();
        const int scriptZero = c.unicode() - value;
        if (zero >= 0 && scriptZero != zero) return std::nullopt;
        zero = scriptZero;
        out += QLatin1Char(char('0' + value));
    }
    return out;
}

// Whether a double holds the plain number text ("1250.50") as written: at most 15 significant
// digits, leading zeros and the fraction's trailing zeros not counted, and below 10^15.
bool heldExactly(const QString& plain)
{
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? plain : plain.left(point);
    QString fraction = point < 0 ? QString() : plain.mid(point + 1);
    while (whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    if (whole.size() > 15) return false;
    QString significant = whole + fraction;
    while (significant.startsWith(QLatin1Char('0'))) significant.remove(0, 1);
    return significant.size() <= 15;
}

} // namespace

std::optional<double> NumberParser::parse(const QString& text)
{
    // Ungrouped, or grouped in threes (Western), or in twos before the last three (Indian).
    static const QRegularExpression shape(
        QStringLiteral("^((\\d+|\\d{1,3}(,\\d{3})+|\\d{1,2}(,\\d{2})*,\\d{3})(\\.\\d*)?|\\.\\d+)$"));
    QString rest = text.trimmed();
    const bool bracketed = rest.size() >= 2 && rest.front() == QLatin1Char('(') && rest.back() == QLatin1Char(')');
    if (bracketed) rest = rest.mid(1, rest.size() - 2).trimmed();
    int sign = bracketed ? 0 : takeSign(rest);
    takeCurrency(rest);
    if (!bracketed && sign == 0) sign = takeSign(rest);
    const std::optional<QString> digits = asciiDigits(rest);
    if (!digits || !shape.match(*digits).hasMatch()) return std::nullopt;
    const QString plain = QString(*digits).remove(QLatin1Char(','));
    if (!heldExactly(plain)) return std::nullopt;
    const std::optional<double> value = plainNumber(plain);
    if (!value) return std::nullopt;
    const double amount = (bracketed || sign < 0) ? -*value : *value;
    return amount == 0 ? 0.0 : amount;
}

std::optional<qint64> NumberParser::parseWhole(const QString& text)
{
    // Beyond 2^53 a double no longer holds every whole number, so the text would not be the value.
    constexpr double kExact = 9007199254740992.0;
    const std::optional<double> value = parse(text);
    if (!value || std::trunc(*value) != *value || std::fabs(*value) >= kExact) return std::nullopt;
    return qint64(*value);
}

bool NumberParser::readsAsNumberOrBlank(const QString& text)
{
    return text.trimmed().isEmpty() || parse(text).has_value();
}

std::optional<int> NumberParser::decimalsOf(const QString& text)
{
    // A number parse takes has at most 15 significant digits, all of which decimalsOf sees.
    const std::optional<double> value = parse(text);
    return value ? MoneyMath::decimalsOf(*value) : std::nullopt;
}

std::optional<double> NumberParser::parseTo(const QString& text, int decimals)
{
    const std::optional<double> value = parse(text);
    if (!value || MoneyMath::decimalsOf(*value).value_or(decimals + 1) > decimals) return std::nullopt;
    return value;
}

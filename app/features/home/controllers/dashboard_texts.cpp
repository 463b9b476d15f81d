/*
 * Turns dashboard figures and recent-transaction rows, given as maps keyed by column name, into
 * display texts and a colour tone. Each function reads only its own keys and treats a missing or
 * null value as absent. The functions are static and share no state, so the view may call them in
 * any order.
 */
#include "dashboard_texts.h"

#include <QLocale>

#include "core/utils/date_codec.h"
#include "core/utils/display_text.h"
#include "generated/app_localizations.h"

namespace {

// A key missing from the map gives an invalid QVariant and a stored NULL gives a null one; both
// count as absent.
bool present(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

} // namespace

QString DashboardTexts::cardAmount(double amount)
{
    return DisplayText::wholeRupees(amount);
}

QString DashboardTexts::cardLoading()
{
    return QStringLiteral("…");
}

QString DashboardTexts::recentAmount(const QVariantMap& row)
{
    const QVariant total = row.value(QStringLiteral("total_amount"));
    // The amount column is used only when total_amount is absent; a total of 0 is kept as 0.
    const double value = (present(total) ? total : row.value(QStringLiteral("amount"))).toDouble();
    return DisplayText::rupees(value);
}

QString DashboardTexts::recentTitle(const QVariantMap& row, const AppLocalizations& l10n)
{
    QString title;
    if (const QVariant name = row.value(QStringLiteral("name")); present(name))
        title = name.toString();
    else if (const QVariant category = row.value(QStringLiteral("category")); present(category))
        title = category.toString();
    else
        title = l10n.noName();
    // The match is case-sensitive on "Return", so types such as saleReturn and purchaseReturn get
    // the suffix, while sale does not.
    if (row.value(QStringLiteral("transaction_type")).toString().contains(QLatin1String("Return")))
        title += QStringLiteral(" (") + l10n.returnLabel().toUpper() + QLatin1Char(')');
    return title;
}

QString DashboardTexts::recentSubtitle(const QVariantMap& row)
{
    const QVariant date = row.value(QStringLiteral("date"));
    const std::optional<QDateTime> when = DateCodec::decode(date);
    // A date that cannot be decoded is shown as stored; a missing date gives an empty subtitle.
    if (!when) return date.toString();
    // The C locale keeps month names and AM/PM in English whatever the system locale is.
    return QLocale::c().toString(*when, QStringLiteral("dd MMM hh:mm AP"));
}

DashboardTexts::Tone DashboardTexts::recentTone(const QVariantMap& row)
{
    const QString type = row.value(QStringLiteral("transaction_type")).toString();
    if (type == QLatin1String("sale") || type == QLatin1String("purchaseReturn") || type == QLatin1String("income"))
        return Tone::MoneyIn;
    if (type == QLatin1String("purchase") || type == QLatin1String("saleReturn") || type == QLatin1String("expense"))
        return Tone::MoneyOut;
    // Any other type, including an empty or missing one, is neither money in nor money out.
    return Tone::Other;
}

bool DashboardTexts::hasAttachment(const QVariantMap& row)
{
    return !row.value(QStringLiteral("attachment_path")).toString().isEmpty()
        || !row.value(QStringLiteral("attachment_url")).toString().isEmpty();
}

QString DashboardTexts::firstWord(const QString& text)
{
    // Only a space splits the text; a tab does not. An empty text returns empty.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

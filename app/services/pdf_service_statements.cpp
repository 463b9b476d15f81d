// The report statements of PdfService: party ledger, balance sheet, profit and loss account and
// trial balance. Each opens with the business header and lays its table out with PdfStatement
// (A4, 20 pt margins, tables continued over pages with their header row repeated).
//
// Amounts print with two decimals and no grouping or currency sign; where a side is shown (Dr/Cr,
// To Receive/To Pay, a debit or credit column) the magnitude prints. Sides and zeros are decided
// in paise (MoneyFormatter::sign): an amount under half a paisa prints as "-" in a debit or credit
// column and counts as 0.00 Dr, never "0.00 Cr".
#include <QLocale>

#include <cmath>

#include "core/settings/installation_settings.h"
#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/money_formatter.h"
#include "core/utils/named_amounts.h"
#include "pdf_service.h"
#include "services/pdf_block.h"
#include "services/pdf_canvas.h"
#include "services/pdf_statement.h"

namespace {

using Align = PdfBlock::Align;
using BoxStyle = PdfBlock::BoxStyle;
using Edges = PdfBlock::Edges;
using ColumnWidth = PdfBlock::ColumnWidth;
using Side = QList<std::pair<QString, QString>>;

constexpr double kRule = 0.5;
constexpr double kLogoBox = 60;

const PdfTextStyle kTiny{6};
const PdfTextStyle kSmall{7};
const PdfTextStyle kSmallBold{7, true};
const PdfTextStyle kCell{8};
const PdfTextStyle kCellBold{8, true};
const PdfTextStyle kBody{9};
const PdfTextStyle kBodyBold{9, true};
const PdfTextStyle kHeading{10, true};
const PdfTextStyle kSectionTitle{10, true, false, QColor(97, 97, 97)};
const PdfTextStyle kName{16, true};
const PdfTextStyle kPlaceholder{10, false, false, QColor(224, 224, 224)}; // fits the 60 pt logo box

QString money(double amount)
{
    return MoneyFormatter::format(amount, 2);
}

// A debit or credit cell: the amount when it is above zero, else "-".
QString amountOrDash(double amount)
{
    return MoneyFormatter::sign(amount) > 0 ? money(amount) : QStringLiteral("-");
}

// A statement amount: missing counts as 0, anything that is not a number breaks the statement.
double number(const QVariantMap& map, const QString& key)
{
    const QVariant v = map.value(key);
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Bool)
        throw AppException(QStringLiteral("%1 is not an amount").arg(key));
    return d;
}

NamedAmounts section(const QVariantMap& map, const QString& key)
{
    const std::optional<NamedAmounts> list = NamedAmounts::of(map.value(key));
    if (!list) throw AppException(QStringLiteral("%1 is not a list of amounts").arg(key));
    return *list;
}

PdfBlock cell(const QString& text, const PdfTextStyle& style, Align align = Align::Left)
{
    BoxStyle box;
    box.padding = Edges::symmetric(4, 3);
    box.centreVertically = true;
    return PdfBlock::box(PdfBlock::text(text, style, align), box);
}

PdfBlock::TableStyle grid()
{
    PdfBlock::TableStyle style;
    style.top = style.bottom = style.left = style.right = style.betweenRows = style.betweenColumns = kRule;
    return style;
}

PdfBlock centred(const QString& text, const PdfTextStyle& style)
{
    return PdfBlock::text(text, style, Align::Center);
}

QString orDash(const std::optional<BusinessProfile>& profile, const QString BusinessProfile::*field)
{
    return profile ? (*profile).*field : QStringLiteral("-");
}

PdfStatement statementWithHeader(const PdfBlock& header)
{
    PdfStatement doc;
    doc.add(header);
    doc.add(PdfBlock::gap(10));
    return doc;
}

} // namespace

// ---- shared parts --------------------------------------------------------------------------------

PdfBlock PdfService::_buildBusinessHeader(const std::optional<BusinessProfile>& profile, const QString& title,
                                          const InstallationSettings& installation)
{
    const QString gstin = orDash(profile, &BusinessProfile::gstin);
    // The PAN is the ten characters after the two-digit state code of a GSTIN.
    const QString pan = profile && profile->gstin.size() >= 12 ? profile->gstin.mid(2, 10) : QStringLiteral("-");

    // GSTIN and PAN on one centred line, 20 pt apart.
    const PdfBlock gstinRow = PdfBlock::table(
        {ColumnWidth::content(), ColumnWidth::fixed(20), ColumnWidth::content()},
        {{PdfBlock::text(QStringLiteral("GSTIN : ") + gstin, kSmallBold), PdfBlock::gap(0),
          PdfBlock::text(QStringLiteral("PAN : ") + pan, kSmallBold)}},
        {});
    const PdfBlock text = PdfBlock::column(
        {centred(profile ? profile->name.toUpper() : QStringLiteral("BUSINESS NAME"), kName),
         centred(installation.reportTagline, kTiny), PdfBlock::gap(2),
         centred(profile ? profile->address : QStringLiteral("Address Not Set"), kSmall),
         centred(QStringLiteral("Mobile : ") + orDash(profile, &BusinessProfile::phone) + QStringLiteral(" | Phone: ")
                     + installation.reportPhone,
                 kSmall),
         centred(QStringLiteral("Email : ") + orDash(profile, &BusinessProfile::email) + QStringLiteral(" | Website: ")
                     + installation.reportWebsite,
                 kSmall),
         gstinRow},
        Align::Center);

    BoxStyle logoStyle;
    logoStyle.width = kLogoBox;
    logoStyle.height = kLogoBox;
    logoStyle.align = Align::Center;
    logoStyle.centreVertically = true;
    const QImage logo = _loadLogo(profile);
    const PdfBlock logoBlock =
        PdfBlock::box(logo.isNull() ? centred(QStringLiteral("QUILLORA"), kPlaceholder) : PdfBlock::image(logo), logoStyle);

    BoxStyle frame;
    frame.padding = Edges::all(8);
    frame.border = Edges::all(kRule);
    const PdfBlock row = PdfBlock::table({ColumnWidth::share(1), ColumnWidth::fixed(kLogoBox)}, {{text, logoBlock}}, {});
    return PdfBlock::column({centred(title.toUpper(), kHeading), PdfBlock::gap(4), PdfBlock::box(row, frame)});
}

PdfStatement::Table PdfService::_buildTTable(const QStringList& headers, const Side& left, const Side& right,
                                             const QStringList& totals)
{
    PdfStatement::Table table;
    // Amounts are never broken: an amount column wider than its share takes the room it needs.
    const ColumnWidth amounts = ColumnWidth::share(1).noNarrowerThanContent();
    table.widths = {ColumnWidth::share(3), amounts, ColumnWidth::share(3), amounts};
    table.style = grid();
    const auto row = [](const QStringList& texts, const PdfTextStyle& style) {
        return QList<PdfBlock>{cell(texts.value(0), style), cell(texts.value(1), style, Align::Right),
                               cell(texts.value(2), style), cell(texts.value(3), style, Align::Right)};
    };
    table.rows << row(headers, kHeading);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const auto l = i < left.size() ? left[i] : std::pair<QString, QString>();
        const auto r = i < right.size() ? right[i] : std::pair<QString, QString>();
        table.rows << row({l.first, l.second, r.first, r.second}, kBody);
    }
    table.rows << row(totals, kBodyBold);
    return table;
}

// ---- party ledger --------------------------------------------------------------------------------

QByteArray PdfService::_buildPartyLedger(const std::optional<BusinessProfile>& profile, const QList<QVariantMap>& rows,
                                         const QString& partyName, const InstallationSettings& installation)
{
    PdfStatement::Table table;
    // Amounts are never broken: their columns hold their widest figure, the others give way.
    const ColumnWidth amounts = ColumnWidth::content().noNarrowerThanContent();
    table.widths = {ColumnWidth::content(), ColumnWidth::content(), ColumnWidth::content(), amounts, amounts, amounts};
    table.style = grid();
    QList<PdfBlock> header;
    for (const char* h : {"Date", "Type", "Ref/Bill"}) header << cell(QLatin1String(h), kCellBold);
    for (const char* h : {"Debit", "Credit", "Balance"}) header << cell(QLatin1String(h), kCellBold, Align::Right);
    table.rows << header;

    double balance = 0;
    for (const QVariantMap& entry : rows) {
        const QString kind = entry.value(QStringLiteral("ledger_type")).toString();
        const bool isBill = kind == QLatin1String("transaction");
        const bool isOpening = kind == QLatin1String("opening_balance");
        QString date = QStringLiteral("-");
        if (!isOpening) {
            const std::optional<QDateTime> at = DateCodec::decode(entry.value(QStringLiteral("date")));
            if (!at) throw AppException(QStringLiteral("Invalid date in the ledger: %1").arg(entry.value(QStringLiteral("date")).toString()));
            date = QLocale::c().toString(*at, QStringLiteral("dd-MM-yy"));
        }
        const QString type = (isBill ? entry.value(QStringLiteral("transaction_type")).toString() : kind).toUpper();
        QString reference;
        double debit = 0, credit = 0;
        if (isBill) {
            reference = entry.value(QStringLiteral("bill_number")).toString();
            const QString billType = entry.value(QStringLiteral("transaction_type")).toString();
            const double total = number(entry, QStringLiteral("total_amount"));
            (billType == QLatin1String("purchase") || billType == QLatin1String("saleReturn") ? credit : debit) = total;
        } else {
            const QVariant mode = entry.value(QStringLiteral("payment_mode"));
            reference = mode.isNull() || !mode.isValid() ? QStringLiteral("-") : mode.toString();
            const double amount = number(entry, QStringLiteral("amount"));
            const bool in = entry.value(QStringLiteral("payment_type")).toString() == QLatin1String("in");
            if (kind == QLatin1String("payment")) (in ? credit : debit) = amount;
            else if (isOpening) (in ? credit : debit) = amount;
        }
        balance += debit - credit;
        const QString side = MoneyFormatter::sign(balance) >= 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr");
        table.rows << QList<PdfBlock>{cell(date, kCell),
                                      cell(type, kCell),
                                      cell(reference, kCell),
                                      cell(amountOrDash(debit), kCell, Align::Right),
                                      cell(amountOrDash(credit), kCell, Align::Right),
                                      cell(money(std::fabs(balance)) + side, kCell, Align::Right)};
    }

    const bool receive = MoneyFormatter::sign(balance) >= 0;
    BoxStyle partyBox;
    partyBox.padding = Edges::all(6);
    partyBox.border = Edges::all(kRule);
    const PdfBlock party = PdfBlock::box(
        PdfBlock::spread(PdfBlock::text(QStringLiteral("Party: ") + partyName.toUpper(), kBodyBold),
                         PdfBlock::text(QStringLiteral("Closing Balance: ") + money(std::fabs(balance))
                                            + (receive ? QStringLiteral(" To Receive") : QStringLiteral(" To Pay")),
                                        kBodyBold, Align::Right)),
        partyBox);

    PdfStatement doc = statementWithHeader(_buildBusinessHeader(profile, QStringLiteral("PARTY LEDGER"), installation));
    doc.add(party);
    doc.add(PdfBlock::gap(10));
    doc.add(table);
    doc.setFooter([](int page, int pages) {
        return centred(QStringLiteral("Page %1 of %2").arg(page).arg(pages), kSmall);
    });
    return doc.write();
}

// ---- balance sheet -------------------------------------------------------------------------------

QByteArray PdfService::_buildBalanceSheet(const std::optional<BusinessProfile>& profile, const QVariantMap& sheet,
                                          const InstallationSettings& installation)
{
    const NamedAmounts assets = section(sheet, QStringLiteral("assets"));
    const NamedAmounts liabilities = section(sheet, QStringLiteral("liabilities"));
    const NamedAmounts equity = section(sheet, QStringLiteral("equity"));
    const double totalAssets = number(sheet, QStringLiteral("total_assets"));
    const double totalLiabilities = number(sheet, QStringLiteral("total_liabilities_equity"));

    Side left{{QStringLiteral("CAPITAL:"), QString()},
              {QStringLiteral("  Owner's Capital"), money(equity.value(QStringLiteral("Owner's Capital")))},
              {QStringLiteral("  Net Profit/Loss"), money(equity.value(QStringLiteral("Net Profit/Loss")))},
              {QString(), QString()},
              {QStringLiteral("LIABILITIES:"), QString()}};
    for (const auto& [name, amount] : liabilities) left.append({QStringLiteral("  ") + name, money(amount)});
    Side right{{QStringLiteral("ASSETS:"), QString()}};
    for (const auto& [name, amount] : assets) right.append({QStringLiteral("  ") + name, money(amount)});

    PdfStatement doc = statementWithHeader(_buildBusinessHeader(profile, QStringLiteral("BALANCE SHEET"), installation));
    doc.add(_buildTTable({QStringLiteral("Liabilities"), QStringLiteral("Amount"), QStringLiteral("Assets"), QStringLiteral("Amount")},
                         left, right,
                         {QStringLiteral("TOTAL"), money(totalLiabilities), QStringLiteral("TOTAL"), money(totalAssets)}));
    return doc.write();
}

// ---- profit and loss -----------------------------------------------------------------------------

QByteArray PdfService::_buildPLReport(const std::optional<BusinessProfile>& profile, const QVariantMap& pl,
                                      const InstallationSettings& installation)
{
    // The two expense totals must be there; everything else counts 0 when missing.
    for (const char* key : {"direct_expenses", "indirect_expenses"})
        if (!pl.contains(QLatin1String(key))) throw AppException(QStringLiteral("%1 is missing").arg(QLatin1String(key)));
    const double sales = number(pl, QStringLiteral("sales"));
    const double purchases = number(pl, QStringLiteral("purchases"));
    const double direct = number(pl, QStringLiteral("direct_expenses"));
    const double indirect = number(pl, QStringLiteral("indirect_expenses"));
    const double gross = number(pl, QStringLiteral("gross_profit"));
    const double net = number(pl, QStringLiteral("net_profit"));
    const int grossSign = MoneyFormatter::sign(gross);
    const int netSign = MoneyFormatter::sign(net);
    const QStringList headers{QStringLiteral("Particulars"), QStringLiteral("Amount"), QStringLiteral("Particulars"),
                              QStringLiteral("Amount")};

    Side tradingLeft{{QStringLiteral("To Opening Stock"), money(0)}, {QStringLiteral("To Purchases"), money(purchases)}};
    for (const auto& [name, amount] : section(pl, QStringLiteral("direct_breakdown")))
        tradingLeft.append({QStringLiteral("To ") + name, money(amount)});
    if (grossSign > 0) tradingLeft.append({QStringLiteral("To Gross Profit c/d"), money(gross)});
    Side tradingRight{{QStringLiteral("By Sales"), money(sales)}, {QStringLiteral("By Closing Stock"), money(0)}};
    if (grossSign < 0) tradingRight.append({QStringLiteral("By Gross Loss c/d"), money(-gross)});
    const double tradingLeftTotal = purchases + direct + (grossSign > 0 ? gross : 0);
    const double tradingRightTotal = sales + (grossSign < 0 ? -gross : 0);

    Side plLeft;
    if (grossSign < 0) plLeft.append({QStringLiteral("To Gross Loss b/d"), money(-gross)});
    for (const auto& [name, amount] : section(pl, QStringLiteral("indirect_breakdown")))
        plLeft.append({QStringLiteral("To ") + name, money(amount)});
    if (netSign > 0) plLeft.append({QStringLiteral("To Net Profit c/d (Transferred to Capital)"), money(net)});
    Side plRight;
    if (grossSign >= 0) plRight.append({QStringLiteral("By Gross Profit b/d"), money(gross)});
    if (netSign < 0) plRight.append({QStringLiteral("By Net Loss c/d (Transferred to Capital)"), money(-net)});
    const double plLeftTotal = (grossSign < 0 ? -gross : 0) + indirect + (netSign > 0 ? net : 0);
    const double plRightTotal = (grossSign > 0 ? gross : 0) + (netSign < 0 ? -net : 0);

    PdfStatement doc = statementWithHeader(_buildBusinessHeader(profile, QStringLiteral("PROFIT AND LOSS ACCOUNT"), installation));
    doc.add(PdfBlock::text(QStringLiteral("TRADING ACCOUNT"), kSectionTitle));
    doc.add(PdfBlock::gap(4));
    doc.add(_buildTTable(headers, tradingLeft, tradingRight, {QString(), money(tradingLeftTotal), QString(), money(tradingRightTotal)}));
    doc.add(PdfBlock::gap(20));
    doc.add(PdfBlock::text(QStringLiteral("PROFIT & LOSS ACCOUNT"), kSectionTitle));
    doc.add(PdfBlock::gap(4));
    doc.add(_buildTTable(headers, plLeft, plRight, {QString(), money(plLeftTotal), QString(), money(plRightTotal)}));
    return doc.write();
}

// ---- trial balance -------------------------------------------------------------------------------

QByteArray PdfService::_buildTrialBalance(const std::optional<BusinessProfile>& profile, const QList<QVariantMap>& rows,
                                          const InstallationSettings& installation)
{
    PdfStatement::Table table;
    const ColumnWidth amounts = ColumnWidth::share(2).noNarrowerThanContent();
    table.widths = {ColumnWidth::share(3), ColumnWidth::share(2), amounts, amounts};
    table.style = grid();
    table.rows << QList<PdfBlock>{cell(QStringLiteral("Account Name"), kCellBold), cell(QStringLiteral("Type"), kCellBold),
                                  cell(QStringLiteral("Debit (Rs)"), kCellBold, Align::Right),
                                  cell(QStringLiteral("Credit (Rs)"), kCellBold, Align::Right)};
    double debits = 0, credits = 0;
    for (const QVariantMap& row : rows) {
        const double debit = number(row, QStringLiteral("debit"));
        const double credit = number(row, QStringLiteral("credit"));
        debits += debit;
        credits += credit;
        table.rows << QList<PdfBlock>{cell(row.value(QStringLiteral("name")).toString(), kCell),
                                      cell(row.value(QStringLiteral("type")).toString(), kCell),
                                      cell(amountOrDash(debit), kCell, Align::Right),
                                      cell(amountOrDash(credit), kCell, Align::Right)};
    }

    // The totals at the right margin, under a rule, as they are: nothing balances them.
    BoxStyle totalsBox;
    totalsBox.width = 200;
    totalsBox.border.top = kRule;
    totalsBox.padding = Edges{0, 4, 0, 0};
    const PdfBlock totals = PdfBlock::box(
        PdfBlock::spread(PdfBlock::text(QStringLiteral("TOTAL:"), kBodyBold),
                         PdfBlock::text(QStringLiteral("Rs ") + money(debits) + QStringLiteral(" / Rs ") + money(credits), kBodyBold,
                                        Align::Right)),
        totalsBox);

    PdfStatement doc = statementWithHeader(_buildBusinessHeader(profile, QStringLiteral("TRIAL BALANCE"), installation));
    doc.add(table);
    doc.add(PdfBlock::gap(10));
    doc.add(PdfBlock::column({totals}, Align::Right));
    return doc.write();
}

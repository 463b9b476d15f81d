// The report statements of PdfService: party ledger, balance sheet, profit and loss account and
// trial balance. Each opens with the business header and lays its table out with PdfStatement
// (A4, 20 pt margins, tables continued over pages with their header row repeated). The party
// ledger, which may run to thousands of pages, is a text table walked from its rows a batch at a
// time: its columns come from rules (the widest date, type and figure the ledger can print), not
// from measuring its cells.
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
#include "services/ledger_rows.h"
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

namespace {

// One entry of the ledger as the statement prints it, before the running balance.
struct LedgerLine {
    QString date;
    QString type;
    QString reference;
    double debit = 0;
    double credit = 0;
};

// `texts` false: the amounts alone (the walk that only sums the ledger up).
LedgerLine ledgerLine(const QVariantMap& entry, bool texts = true)
{
    LedgerLine line;
    const QString kind = entry.value(QStringLiteral("ledger_type")).toString();
    const bool isBill = kind == QLatin1String("transaction");
    const bool isOpening = kind == QLatin1String("opening_balance");
    line.date = QStringLiteral("-");
    if (!isOpening && texts) {
        const std::optional<QDateTime> at = DateCodec::decode(entry.value(QStringLiteral("date")));
        if (!at) throw AppException(QStringLiteral("Invalid date in the ledger: %1").arg(entry.value(QStringLiteral("date")).toString()));
        line.date = QLocale::c().toString(*at, QStringLiteral("dd-MM-yy"));
    }
    if (texts) line.type = (isBill ? entry.value(QStringLiteral("transaction_type")).toString() : kind).toUpper();
    if (isBill) {
        line.reference = entry.value(QStringLiteral("bill_number")).toString();
        const QString billType = entry.value(QStringLiteral("transaction_type")).toString();
        const double total = number(entry, QStringLiteral("total_amount"));
        (billType == QLatin1String("purchase") || billType == QLatin1String("saleReturn") ? line.credit : line.debit) = total;
    } else {
        const QVariant mode = entry.value(QStringLiteral("payment_mode"));
        line.reference = mode.isNull() || !mode.isValid() ? QStringLiteral("-") : mode.toString();
        const double amount = number(entry, QStringLiteral("amount"));
        const bool in = entry.value(QStringLiteral("payment_type")).toString() == QLatin1String("in");
        if (kind == QLatin1String("payment")) (in ? line.credit : line.debit) = amount;
        else if (isOpening) (in ? line.credit : line.debit) = amount;
    }
    return line;
}

QString balanceText(double balance)
{
    return money(std::fabs(balance)) + (MoneyFormatter::sign(balance) >= 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
}

// A walk over the statement's rows with their running balance, a batch of the store at a time.
class LedgerWalk {
public:
    LedgerWalk(LedgerRows& rows, std::function<void(qsizetype)> advanced, bool texts = true)
        : _rows(rows), _advanced(std::move(advanced)), _texts(texts)
    {
        _rows.rewind();
    }

    // The next entry and the balance after it; false after the last.
    bool next(LedgerLine& line, double& balance)
    {
        if (_at == _batch.size()) {
            _batch = _rows.next();
            _at = 0;
            if (_batch.isEmpty()) return false;
        }
        line = ledgerLine(_batch.at(_at++), _texts);
        _balance += line.debit - line.credit;
        balance = _balance;
        if (_advanced && (++_done % LedgerRows::kBatch == 0)) _advanced(_done);
        return true;
    }

private:
    LedgerRows& _rows;
    std::function<void(qsizetype)> _advanced;
    const bool _texts;
    QList<QVariantMap> _batch;
    qsizetype _at = 0;
    qsizetype _done = 0;
    double _balance = 0;
};

// Column widths by rule, not by cell: the date and type columns hold the widest text their
// columns can hold, the figures the widest figure of as many digits as the largest amount (and
// balance) of the ledger, and the reference takes the rest of the width (and breaks into lines
// when it needs more). Each column holds its header too.
QList<ColumnWidth> ledgerWidths(const PdfCanvas& canvas, const Edges& padding, double debits, double credits, double balances)
{
    QChar widestDigit = QLatin1Char('0');
    for (char d = '0'; d <= '9'; ++d)
        if (canvas.advance(kCell, QString(QLatin1Char(d))) > canvas.advance(kCell, QString(widestDigit))) widestDigit = QLatin1Char(d);
    const auto figure = [&](QString text) {
        for (QChar& c : text)
            if (c.isDigit()) c = widestDigit;
        return text;
    };
    const auto column = [&](const QString& header, const QStringList& texts) {
        double w = canvas.advance(kCellBold, header);
        for (const QString& t : texts) w = std::max(w, canvas.advance(kCell, t));
        return ColumnWidth::fixed(w + padding.left + padding.right);
    };
    const QString dash = QStringLiteral("-");
    return {column(QStringLiteral("Date"), {dash, figure(QStringLiteral("00-00-00"))}),
            column(QStringLiteral("Type"), {QStringLiteral("SALE"), QStringLiteral("PURCHASE"), QStringLiteral("SALERETURN"),
                                            QStringLiteral("PURCHASERETURN"), QStringLiteral("PAYMENT"), QStringLiteral("OPENING_BALANCE")}),
            ColumnWidth::share(1),
            column(QStringLiteral("Debit"), {dash, figure(money(debits))}),
            column(QStringLiteral("Credit"), {dash, figure(money(credits))}),
            column(QStringLiteral("Balance"), {figure(money(balances)) + QStringLiteral(" Dr"), figure(money(balances)) + QStringLiteral(" Cr")})};
}

} // namespace

QByteArray PdfService::writePartyLedger(const std::optional<BusinessProfile>& profile, LedgerRows& rows, const QString& partyName,
                                        const InstallationSettings& installation, const ExportProgressHeard& progress)
{
    // Three walks: the closing balance and the widest figures, the pages' layout, the painting
    // (the last takes most of the time). While painting, the pages done are told too.
    const double total = std::max<qsizetype>(1, rows.size());
    int pagesDone = 0, pages = 0;
    const auto reporter = [&progress, total, &pagesDone, &pages](double from, double share) -> std::function<void(qsizetype)> {
        if (!progress) return {};
        return [&progress, total, from, share, &pagesDone, &pages](qsizetype done) {
            const double shareDone = from + share * std::min(1.0, done / total);
            if (pages > 0) progress({shareDone, ExportProgress::Unit::Pages, pagesDone, pages});
            else progress({shareDone});
        };
    };

    double balance = 0, debits = 0, credits = 0, balances = 0;
    {
        LedgerWalk walk(rows, reporter(0, 0.1), /*texts=*/false); // dates are read (and refused) by the next walks
        LedgerLine line;
        while (walk.next(line, balance)) {
            if (MoneyFormatter::sign(line.debit) > 0) debits = std::max(debits, line.debit);
            if (MoneyFormatter::sign(line.credit) > 0) credits = std::max(credits, line.credit);
            balances = std::max(balances, std::fabs(balance));
        }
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

    PdfStatement::TextTable table;
    table.padding = Edges::symmetric(4, 3);
    table.widths = ledgerWidths(doc.canvas(), table.padding, debits, credits, balances);
    table.aligns = {Align::Left, Align::Left, Align::Left, Align::Right, Align::Right, Align::Right};
    table.header = {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Ref/Bill"), QStringLiteral("Debit"),
                    QStringLiteral("Credit"), QStringLiteral("Balance")};
    table.headerStyle = kCellBold;
    table.style = kCell;
    table.rules = grid();
    int walks = 0;
    table.walk = [&rows, &walks, &reporter] {
        // The layout's walk, then the painting's.
        const bool painting = ++walks > 1;
        auto walk = std::make_shared<LedgerWalk>(rows, painting ? reporter(0.3, 0.7) : reporter(0.1, 0.2));
        return std::function<bool(QStringList&)>([walk](QStringList& cells) {
            LedgerLine line;
            double balance = 0;
            if (!walk->next(line, balance)) return false;
            cells = {line.date, line.type, line.reference, amountOrDash(line.debit), amountOrDash(line.credit), balanceText(balance)};
            return true;
        });
    };
    doc.add(table);
    doc.setFooter([&walks, &pagesDone, &pages](int page, int count) {
        // Made once to be measured before the layout, then for each page painted (its content
        // above it is done).
        if (walks > 1) {
            pagesDone = page;
            pages = count;
        }
        return centred(QStringLiteral("Page %1 of %2").arg(page).arg(count), kSmall);
    });
    QByteArray bytes = doc.write();
    if (progress) progress({1, ExportProgress::Unit::Pages, pages, pages});
    return bytes;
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

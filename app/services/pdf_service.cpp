// The A4 bill document: tax invoice, credit note or debit note, densely ruled, with the fields
// of a GST tax invoice. See pdf_service.h for what every operation shares.
//
// Page: A4 portrait, 15 pt margins. Elements, top to bottom: the title band, the main block (a
// bordered box of nine parts: seller, references, IRN, e-way bill, parties, packing, items,
// summary, footer) and the closing line.
//
// Pages:
// (1) A bill whose elements all fit on one page is laid out on that one page, in that order.
// (2) A bill that does not fit continues its item table: every page starts with the title band
//     and a bordered box whose item table repeats the header row; the first page carries the
//     seller-to-packing parts above the table, the last page the summary, the footer and the
//     closing line after the last row. The last row never leaves the summary alone on a page.
#include "pdf_service.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPromise>

#include "core/services/calculator_service.h"
#include "core/utils/app_exception.h"
#include "core/utils/gst_state_codes.h"
#include "core/utils/money.h"
#include "core/utils/money_formatter.h"
#include "core/utils/number_to_words.h"
#include "services/ledger_rows.h"
#include "services/pdf_bill_line.h"
#include "services/pdf_block.h"
#include "services/pdf_canvas.h"
#include "services/pdf_output.h"

namespace {

using Align = PdfBlock::Align;
using BoxStyle = PdfBlock::BoxStyle;
using Edges = PdfBlock::Edges;
using ColumnWidth = PdfBlock::ColumnWidth;

// A4 in PDF points; the content area is what remains inside 15 pt on every side, and writeA4
// measures every page against that height.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 15;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;   // 565.28
constexpr double kContentHeight = kPageHeight - 2 * kMargin; // 811.89
constexpr double kRule = 0.5;
// The item table is padded with filler rows of 15 pt up to ten rows, so a short bill still shows a
// full-sized table.
constexpr int kMinimumRows = 10;
constexpr double kFillerRowHeight = 15;
// Logos are decoded no larger than this on their longer side (about 600 dpi across the logo
// cell), and the reader refuses images that would need more memory than the limit to decode.
constexpr int kLogoMaxSide = 600;
constexpr int kLogoAllocationLimitMb = 64;

// Shades of the header rows and the net amount box, a lighter one for the GST summary header, and
// the grey of the summary grid and its rule.
const QColor kHeaderFill(0xF5, 0xF5, 0xF5);
const QColor kSummaryHeaderFill(0xFA, 0xFA, 0xFA);
const QColor kGrey(0x9E, 0x9E, 0x9E);

const PdfTextStyle kSmall{5};
const PdfTextStyle kSmallBold{5, true};
const PdfTextStyle kSmallItalic{5, false, true};
const PdfTextStyle kBody{7};
const PdfTextStyle kBodyBold{7, true};
const PdfTextStyle kEmphasis{9, true};
const PdfTextStyle kTitle{14, true, false, Qt::black, 2};
const PdfTextStyle kUpiCaption{6, true};

// Absent and empty values both print as "-", so a labelled field never ends in a blank.
QString orDash(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? *value : QStringLiteral("-");
}

QString money(double amount)
{
    // Every amount on the bill is printed with two decimals through this one call, so the figures
    // and the amount in words share their rounding.
    return MoneyFormatter::format(amount, 2);
}

QString dateText(const std::optional<QDateTime>& date, const QString& format)
{
    // The C locale keeps month names the same whatever the system's locale; an absent or invalid
    // date prints as "-".
    return date && date->isValid() ? QLocale::c().toString(*date, format) : QStringLiteral("-");
}

QString weightText(const std::optional<double>& weight)
{
    // An absent weight prints as zero rather than a dash, unlike the text fields.
    return MoneyFormatter::shortest(weight.value_or(0.0));
}

// The consignee's state code: the ship-to state's code when given (a state name of the code
// table becomes its code, anything else prints as typed), else the party state's code when the
// table knows the state, else "-".
QString consigneeStateCode(const TransactionRecord& bill, const Party& party)
{
    // A non-blank ship-to state wins even when the code table does not know it; it then prints as
    // typed.
    if (bill.shipToState && !bill.shipToState->trimmed().isEmpty()) {
        const QString given = bill.shipToState->trimmed();
        return gstStateCodeOf(given).value_or(given);
    }
    // The party's state is used only when the table knows it, otherwise the code prints as "-".
    if (party.state) {
        if (const auto code = gstStateCodeOf(party.state->trimmed())) return *code;
    }
    return QStringLiteral("-");
}

bool isRupee(const TransactionRecord& bill)
{
    // A blank currency code counts as rupees as well as "INR".
    return bill.currencyCode.trimmed().isEmpty() || bill.currencyCode == QStringLiteral("INR");
}

QString netAmountText(const TransactionRecord& bill, double net)
{
    if (isRupee(bill)) return QStringLiteral("Rs. ") + money(net);
    return CalculatorService::formatWithCurrency(bill.currencyCode, net);
}

// Rupee bills read as the words of the amount; a bill in another currency names its currency
// code in place of rupees and gives the fraction in hundredths, as no word for the sub-unit fits
// every currency.
QString amountInWords(const TransactionRecord& bill, double net)
{
    // Rupee bills take the converter's words as they are, upper-cased, with " /- ONLY" appended.
    if (isRupee(bill)) return NumberToWords::convert(net).toUpper() + QStringLiteral(" /- ONLY");
    const QString fixed = money(net); // rounded as printed, so words and figures agree
    // The formatted figure is split at its decimal point: for 50.25 in USD, the whole part 50 goes
    // to words and "25" is kept as the hundredths.
    const int point = fixed.indexOf(QLatin1Char('.'));
    const double whole = fixed.left(point).toDouble();
    const QString cents = fixed.mid(point + 1);
    QString words = NumberToWords::convert(whole); // "Rupees ... Only" or "Zero"
    // Strips the rupee wording the converter adds (7 and 5 characters long); a zero amount comes
    // back as "Zero" with neither and is left as it is.
    if (words.startsWith(QStringLiteral("Rupees "))) words = words.mid(7);
    if (words.endsWith(QStringLiteral(" Only"))) words.chop(5);
    words = bill.currencyCode + QLatin1Char(' ') + words;
    // A fraction of ".00" adds nothing, so 50.00 reads only as the currency code and the words of
    // 50.
    if (cents != QStringLiteral("00")) words += QStringLiteral(" and ") + cents + QStringLiteral("/100");
    return (words + QStringLiteral(" Only")).toUpper() + QStringLiteral(" /- ONLY");
}

QString businessNameOf(const std::optional<BusinessProfile>& profile)
{
    // Without a profile a placeholder name is printed, here and in the signature.
    return profile ? profile->name.toUpper() : QStringLiteral("BUSINESS NAME");
}

QString titleOf(TransactionType type)
{
    // Returns of sales become credit notes and returns of purchases debit notes; sales and
    // purchases fall through to the tax invoice title.
    switch (type) {
    case TransactionType::saleReturn: return QStringLiteral("CREDIT NOTE");
    case TransactionType::purchaseReturn: return QStringLiteral("DEBIT NOTE");
    case TransactionType::sale:
    case TransactionType::purchase: break;
    }
    return QStringLiteral("TAX INVOICE");
}

// A column block: texts stacked in a box with 5 pt inset, optionally with a rule on its left.
PdfBlock columnBlock(const QList<PdfBlock>& children, bool leftRule, Align align = Align::Left)
{
    BoxStyle style;
    style.padding = Edges::all(5);
    // The left rule draws the divider from the previous cell, as the tables these blocks sit in
    // draw no rules between columns.
    style.border.left = leftRule ? kRule : 0;
    style.align = align;
    return PdfBlock::box(PdfBlock::column(children, align), style);
}

PdfBlock placeholderBox()
{
    // A 50 pt square with a thin border and its caption centred both ways, shared by the e-invoice
    // cell and the UPI cell.
    BoxStyle style;
    style.width = 50;
    style.height = 50;
    style.border = Edges::all(0.2);
    style.align = Align::Center;
    style.centreVertically = true;
    return PdfBlock::box(PdfBlock::text(QStringLiteral("QR CODE"), kSmall, Align::Center), style);
}

PdfBlock fixedHeightBox(const PdfBlock& child, double height, bool leftRule = false)
{
    BoxStyle style;
    style.padding = Edges::all(5);
    // A fixed height lets neighbouring cells line up: 70 pt for the party cells, 35 pt for the
    // packing value.
    style.height = height;
    style.border.left = leftRule ? kRule : 0;
    return PdfBlock::box(child, style);
}

PdfBlock::TableStyle bottomRuleOnly()
{
    PdfBlock::TableStyle style;
    // Only a bottom rule: the main box's border draws the outer edges, and each stacked part
    // separates itself from the next with this rule.
    style.bottom = kRule;
    return style;
}

// Everything the A4 document is made of, measured for the content width.
struct A4Parts {
    // Every part starts as an empty gap until _buildReceipt fills it in.
    PdfBlock titleBand = PdfBlock::gap(0);
    PdfBlock top = PdfBlock::gap(0);    // seller row to packing table
    QList<PdfBlock> itemHeader;         // the header row's seven cells
    QList<QList<PdfBlock>> itemRows;    // item rows and filler rows
    PdfBlock bottom = PdfBlock::gap(0); // summary row and footer
    PdfBlock closing = PdfBlock::gap(0);
};

// Sl, HSN, Qty, Unit, Rate and Amount have fixed widths summing to 255 pt; the description takes
// the rest, 565.28 - 255 = 310.28 pt at the full content width.
const QList<ColumnWidth> kItemColumns{ColumnWidth::fixed(25), ColumnWidth::fixed(45), ColumnWidth::share(1),
                                      ColumnWidth::fixed(40), ColumnWidth::fixed(30), ColumnWidth::fixed(50),
                                      ColumnWidth::fixed(65)};

PdfBlock itemTable(const QList<PdfBlock>& header, const QList<QList<PdfBlock>>& rows)
{
    PdfBlock::TableStyle style;
    style.top = kRule;
    style.bottom = kRule;
    style.betweenRows = kRule;
    style.betweenColumns = kRule;
    // The header row leads the rows, and kHeaderFill is passed as the table's row fill; all rules
    // are kRule wide.
    QList<QList<PdfBlock>> all{header};
    all += rows;
    return PdfBlock::table(kItemColumns, all, style, {kHeaderFill});
}

PdfBlock mainBox(const QList<PdfBlock>& parts)
{
    BoxStyle style;
    // The main block: its parts stacked in a column inside a kRule border on every side.
    style.border = Edges::all(kRule);
    return PdfBlock::box(PdfBlock::column(parts), style);
}

// Lays the parts out on as many A4 pages as they need (rules 1 and 2 above) and returns the bytes.
QByteArray writeA4(const A4Parts& parts)
{
    // The output owns the buffer and the writer the canvas paints on; declared first, it outlives
    // the canvas.
    PdfOutput out;
    PdfCanvas canvas(out.writer());

    const double W = kContentWidth;
    // All heights are measured before begin(), as the canvas measures before it paints.
    const double titleH = parts.titleBand.height(canvas, W);
    const double topH = parts.top.height(canvas, W);
    // The header and each row are measured as separate one-row tables without rules, giving every
    // row its own height for the page split.
    const double headerH = PdfBlock::table(kItemColumns, {parts.itemHeader}, {}).height(canvas, W);
    QList<double> rowH;
    for (const auto& row : parts.itemRows) rowH << PdfBlock::table(kItemColumns, {row}, {}).height(canvas, W);
    const double bottomH = parts.bottom.height(canvas, W);
    const double closingH = parts.closing.height(canvas, W);
    double rowsH = 0;
    for (double h : rowH) rowsH += h;

    // Rows of each page (rule 1 and 2 above).
    QList<QList<int>> pages{{}};
    // When the title, top, header, every row, bottom and closing together fit in 811.89 pt, all
    // rows go on the single page.
    if (titleH + topH + headerH + rowsH + bottomH + closingH > kContentHeight) {
        // The first page's room excludes the top part; later pages only lose the title band and
        // the repeated header.
        double room = kContentHeight - titleH - topH - headerH;
        for (int i = 0; i < rowH.size(); ++i) {
            const bool last = i + 1 == rowH.size();
            // The last row must fit together with the summary, footer and closing, otherwise it
            // moves to a new page and takes them with it. With a 20 pt title, a 300 pt top, a 15
            // pt header and 15 pt rows, the room is 476.89 pt, so 31 rows fit, and the 32nd finds
            // only 11.89 pt left and starts page two.
            const double need = rowH[i] + (last ? bottomH + closingH : 0);
            // A row is never moved off an empty page, so a row taller than a whole page is still
            // placed and the loop never makes an empty page.
            if (need > room && !pages.last().isEmpty()) {
                pages << QList<int>{};
                room = kContentHeight - titleH - headerH;
            }
            pages.last() << i;
            // Room can go below zero after such a row, which sends the next row to a new page.
            room -= rowH[i];
        }
    } else {
        for (int i = 0; i < rowH.size(); ++i) pages.last() << i;
    }

    canvas.begin();
    // begin() opens the first page; newPage() opens each one after it.
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0) canvas.newPage();
        QList<QList<PdfBlock>> rows;
        for (int i : pages[p]) rows << parts.itemRows[i];
        QList<PdfBlock> content;
        // The first page alone carries the top part, and the last alone the summary, footer and
        // closing; a single page carries both.
        if (p == 0) content << parts.top;
        content << itemTable(parts.itemHeader, rows);
        const bool last = p + 1 == pages.size();
        if (last) content << parts.bottom;
        QList<PdfBlock> page{parts.titleBand, mainBox(content)};
        if (last) page << parts.closing;
        const PdfBlock pageBlock = PdfBlock::column(page);
        // Each page is painted at the margin with the height of its own page block.
        pageBlock.paint(canvas, QRectF(kMargin, kMargin, W, pageBlock.height(canvas, W)));
    }
    canvas.end();
    // The bytes hold the finished document only after end().
    return out.bytes();
}

} // namespace

// ---- logo --------------------------------------------------------------------------------------

QImage PdfService::_loadLogo(const std::optional<BusinessProfile>& profile)
{
    // No profile, no path, an empty path or a path that is not a regular file gives a null image,
    // which the seller row shows as "LOGO".
    if (!profile || !profile->logoPath || profile->logoPath->isEmpty()) return {};
    if (!QFileInfo(*profile->logoPath).isFile()) return {};
    QImageReader reader(*profile->logoPath);
    // The limit is in megabytes; an image whose decoding would need more fails to read and counts
    // as no logo.
    reader.setAllocationLimit(kLogoAllocationLimitMb);
    reader.setAutoTransform(true);
    // The size comes from the file's header before decoding; when known and over 600 pt on its
    // longer side, the reader decodes it scaled, e.g. 2400×1200 to 600×300.
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > kLogoMaxSide) {
        reader.setScaledSize(size.scaled(kLogoMaxSide, kLogoMaxSide, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return {}; // undecodable counts as no logo
    // A reader that could not report the size or scale while decoding still leaves an image no
    // larger than 600 on its longer side.
    if (std::max(image.width(), image.height()) > kLogoMaxSide) {
        image = image.scaled(kLogoMaxSide, kLogoMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

// ---- cells -------------------------------------------------------------------------------------

PdfBlock PdfService::_tableHeaderCell(const QString& text, const PdfTextStyle& style)
{
    BoxStyle box;
    // Header cells: 3 pt inset, text centred both ways.
    box.padding = Edges::all(3);
    box.centreVertically = true;
    return PdfBlock::box(PdfBlock::text(text, style, Align::Center), box);
}

PdfBlock PdfService::_tableDataCell(const QString& text, const PdfTextStyle& style, bool alignRight, bool center)
{
    BoxStyle box;
    box.padding = Edges::all(3);
    box.centreVertically = true;
    // Right alignment wins when both flags are set.
    const Align align = alignRight ? Align::Right : (center ? Align::Center : Align::Left);
    return PdfBlock::box(PdfBlock::text(text, style, align), box);
}

PdfBlock PdfService::_tableInfoBlock(const QString& label, const QString& value, bool hasLeftBorder, bool isBold)
{
    BoxStyle box;
    box.padding = Edges::symmetric(5, 2);
    box.border.left = hasLeftBorder ? kRule : 0;
    box.centreVertically = true;
    // Label and value are runs on one line, the value bold when asked.
    return PdfBlock::box(PdfBlock::runs({{label, kBody}, {value, isBold ? kBodyBold : kBody}}), box);
}

PdfBlock PdfService::_buildTotalLine(const QString& label, const QString& amount, const PdfTextStyle& style)
{
    BoxStyle box;
    box.padding = Edges::symmetric(5, 2);
    // The label sits on the left and the amount on the right of one line.
    return PdfBlock::box(
        PdfBlock::spread(PdfBlock::text(label, style), PdfBlock::text(amount, style, Align::Right)), box);
}

// ---- the A4 document ---------------------------------------------------------------------------

PdfBlock PdfService::_titleBand(const TransactionRecord& bill)
{
    BoxStyle band;
    band.padding = Edges{0, 2, 0, 2};
    band.border.bottom = kRule;
    // The title is centred across the band, with "Original for Recipient" overlaid at its right
    // end; a rule closes the band below.
    return PdfBlock::box(
        PdfBlock::overlay(PdfBlock::text(titleOf(bill.transactionType), kTitle, Align::Center),
                          PdfBlock::text(QStringLiteral("Original for Recipient"), kSmallItalic, Align::Right)),
        band);
}

// The main block's first row: logo, seller, despatch and the e-invoice placeholder.
PdfBlock PdfService::_sellerRow(const std::optional<BusinessProfile>& profile, const TransactionRecord& bill)
{
    const QImage logo = _loadLogo(profile);
    BoxStyle logoBox;
    logoBox.padding = Edges::all(5);
    logoBox.height = 70;
    logoBox.align = Align::Center;
    logoBox.centreVertically = true;
    // The logo cell is 70 pt high and centres either the image or the placeholder text.
    const PdfBlock logoCell = PdfBlock::box(
        logo.isNull() ? PdfBlock::text(QStringLiteral("LOGO"), kBodyBold, Align::Center) : PdfBlock::image(logo),
        logoBox);
    // Without a profile, the address and GSTIN print as "-".
    const PdfBlock seller = columnBlock(
        {PdfBlock::text(businessNameOf(profile), kEmphasis),
         PdfBlock::text(profile ? profile->address : QStringLiteral("-"), kSmall), PdfBlock::gap(2),
         PdfBlock::text(QStringLiteral("GSTIN: ") + (profile ? profile->gstin : QStringLiteral("-")), kBodyBold)},
        true);
    const PdfBlock despatch = columnBlock({PdfBlock::text(QStringLiteral("Despatch Details:"), kBodyBold),
                                           PdfBlock::text(QStringLiteral("Carrier: ") + orDash(bill.carrier), kSmall),
                                           PdfBlock::text(QStringLiteral("L.R. No: ") + orDash(bill.lrNo), kSmall)},
                                          true);
    const PdfBlock einvoice = columnBlock(
        {PdfBlock::text(QStringLiteral("E-Invoice QR"), kSmall, Align::Center), PdfBlock::gap(2), placeholderBox()},
        true, Align::Center);
    // The logo and e-invoice columns take 80 pt each, and the seller and despatch columns split
    // the rest 3:2.
    return PdfBlock::table(
        {ColumnWidth::fixed(80), ColumnWidth::share(3), ColumnWidth::share(2), ColumnWidth::fixed(80)},
        {{logoCell, seller, despatch, einvoice}}, bottomRuleOnly());
}

// The main block's reference rows: invoice references, IRN and e-way bill.
PdfBlock PdfService::_referenceRows(const TransactionRecord& bill)
{
    // Only the first reference cell lacks a left rule, as the main box's border is its edge.
    const PdfBlock references = PdfBlock::table(
        {ColumnWidth::content(), ColumnWidth::content(), ColumnWidth::content(), ColumnWidth::content()},
        {{_tableInfoBlock(QStringLiteral("Invoice No: "), bill.billNumber.isEmpty() ? QStringLiteral("-") : bill.billNumber,
                          false, true),
          _tableInfoBlock(QStringLiteral("Date: "), dateText(bill.date, QStringLiteral("dd-MMM-yyyy")), true, true),
          _tableInfoBlock(QStringLiteral("Ack No: "), orDash(bill.ackNo), true),
          _tableInfoBlock(QStringLiteral("Ack Date: "), dateText(bill.ackDate, QStringLiteral("dd-MM-yy")), true)}},
        bottomRuleOnly());
    BoxStyle irnBox;
    irnBox.padding = Edges::symmetric(5, 2);
    irnBox.border.bottom = kRule;
    // The IRN gets a full-width row with its own bottom rule.
    const PdfBlock irn = PdfBlock::box(PdfBlock::text(QStringLiteral("IRN: ") + orDash(bill.irn), kSmall), irnBox);
    const PdfBlock eway = PdfBlock::table(
        {ColumnWidth::content(), ColumnWidth::content(), ColumnWidth::content()},
        {{_tableInfoBlock(QStringLiteral("E-Way Bill No: "), orDash(bill.ewayBillNo)),
          _tableInfoBlock(QStringLiteral("E-Way Date: "), dateText(bill.ewayBillDate, QStringLiteral("dd-MM-yy")), true),
          _tableInfoBlock(QStringLiteral("Type of Supply: "),
                          bill.supplyType && !bill.supplyType->isEmpty() ? *bill.supplyType : QStringLiteral("B2B"),
                          true)}},
        bottomRuleOnly());
    return PdfBlock::column({references, irn, eway});
}

// The main block's buyer and consignee.
PdfBlock PdfService::_partiesTable(const Party& party, const TransactionRecord& bill)
{
    const PdfBlock buyer = fixedHeightBox(
        PdfBlock::column({PdfBlock::text(party.name.toUpper(), kBodyBold), PdfBlock::text(orDash(party.address), kBody),
                          PdfBlock::gap(5), PdfBlock::text(QStringLiteral("GSTIN: ") + orDash(party.gstin), kBodyBold)}),
        70);
    // Without a ship-to name or address, the consignee repeats the buyer's.
    const QString consigneeName = bill.shipToName && !bill.shipToName->isEmpty() ? *bill.shipToName : party.name;
    const QString consigneeAddress =
        bill.shipToAddress && !bill.shipToAddress->isEmpty() ? *bill.shipToAddress : orDash(party.address);
    const PdfBlock consignee = fixedHeightBox(
        PdfBlock::column({PdfBlock::text(consigneeName.toUpper(), kBodyBold), PdfBlock::text(consigneeAddress, kBody),
                          PdfBlock::gap(5),
                          PdfBlock::text(QStringLiteral("State Code: ") + consigneeStateCode(bill, party), kBodyBold)}),
        70, true);
    return PdfBlock::table({ColumnWidth::content(), ColumnWidth::content()},
                           {{_tableHeaderCell(QStringLiteral("Bill To (Buyer)"), kBodyBold),
                             _tableHeaderCell(QStringLiteral("Ship To (Consignee)"), kBodyBold)},
                            {buyer, consignee}},
                           bottomRuleOnly(), {kHeaderFill});
}

// The main block's packing, weights and transport.
PdfBlock PdfService::_packingTable(const TransactionRecord& bill)
{
    // Absent case and package counts print as 0.
    const QString packing = QStringLiteral("Cases: %1 | Pkgs: %2").arg(bill.cases.value_or(0)).arg(bill.pkgs.value_or(0));
    const QString weight =
        QStringLiteral("GWT: ") + weightText(bill.grossWeight) + QStringLiteral(" | NWT: ") + weightText(bill.netWeight);
    const QString transport =
        QStringLiteral("Transporter: ") + orDash(bill.transportName) + QStringLiteral(" | Veh: ") + orDash(bill.vehicleNo);
    BoxStyle valueBox;
    valueBox.padding = Edges::all(5);
    valueBox.border.left = kRule;
    // The packing value has no left rule, being the first column; the weight and transport values
    // draw theirs.
    return PdfBlock::table({ColumnWidth::content(), ColumnWidth::content(), ColumnWidth::content()},
                           {{_tableHeaderCell(QStringLiteral("Packing / Case Details"), kSmall),
                             _tableHeaderCell(QStringLiteral("Weight / Dimensions"), kSmall),
                             _tableHeaderCell(QStringLiteral("Transport Details"), kSmall)},
                            {fixedHeightBox(PdfBlock::text(packing, kSmall), 35),
                             PdfBlock::box(PdfBlock::text(weight, kSmall), valueBox),
                             PdfBlock::box(PdfBlock::text(transport, kSmall), valueBox)}},
                           bottomRuleOnly(), {kHeaderFill});
}

// The item table's header cells and rows, filler rows included.
QList<QList<PdfBlock>> PdfService::_itemRows(const QList<PdfBillLine>& lines)
{
    QList<QList<PdfBlock>> rows;
    QList<PdfBlock> header;
    for (const QString& h : {QStringLiteral("Sl"), QStringLiteral("HSN"), QStringLiteral("Item Description"),
                             QStringLiteral("Qty"), QStringLiteral("Unit"), QStringLiteral("Rate"),
                             QStringLiteral("Amount")}) {
        header << _tableHeaderCell(h, kBodyBold);
    }
    // The header is returned as the first row; _buildReceipt takes it off again.
    rows << header;
    for (int i = 0; i < lines.size(); ++i) {
        const PdfBillLine& l = lines[i];
        // Rows are numbered from 1 in the order of the lines.
        rows << QList<PdfBlock>{
            _tableDataCell(QString::number(i + 1), kBody, false, true),
            _tableDataCell(orDash(l.hsnCode), kBody, false, true),
            _tableDataCell(l.name.toUpper(), kBody),
            _tableDataCell(MoneyFormatter::quantity(l.quantity), kBody, true),
            _tableDataCell(l.unit.toUpper(), kBody, false, true),
            _tableDataCell(money(l.netRate), kBody, true),
            _tableDataCell(money(l.amount), kBodyBold, true),
        };
    }
    BoxStyle empty;
    empty.height = kFillerRowHeight;
    // Filler rows are seven empty 15 pt cells: 4 lines get 6 fillers, and 10 or more lines get
    // none.
    for (qsizetype i = lines.size(); i < kMinimumRows; ++i) rows << QList<PdfBlock>(7, PdfBlock::box(PdfBlock::gap(0), empty));
    return rows;
}

// The summary row: GST summary, amount in words and bank details beside the totals.
PdfBlock PdfService::_summaryRow(const std::optional<BusinessProfile>& profile, const TransactionRecord& bill)
{
    // Every printed figure is the stored amount divided by the bill's exchange rate r.
    const double r = PdfBillLine::exchangeRateOf(bill);
    const double T = bill.totalAmount, X = bill.taxAmount, D = bill.discountAmount;
    // Sums and differences of stored figures in paise, so the printed figures add up exactly.
    const double taxable = (Money::of(T) - Money::of(X)).rupees();
    const double gross = (Money::of(T) - Money::of(X) + Money::of(D)).rupees();
    PdfBlock::TableStyle grid;
    // A thin grey grid on every edge and between every cell.
    grid.top = grid.bottom = grid.left = grid.right = grid.betweenRows = grid.betweenColumns = 0.2;
    grid.color = kGrey;
    const PdfBlock gstTable = PdfBlock::table(
        QList<ColumnWidth>(5, ColumnWidth::content()),
        {{_tableHeaderCell(QStringLiteral("Taxable"), kSmall), _tableHeaderCell(QStringLiteral("CGST"), kSmall),
          _tableHeaderCell(QStringLiteral("SGST"), kSmall), _tableHeaderCell(QStringLiteral("IGST"), kSmall),
          _tableHeaderCell(QStringLiteral("Total Tax"), kSmall)},
         {_tableDataCell(money(taxable / r), kSmall, true), _tableDataCell(money(bill.cgst / r), kSmall, true),
          _tableDataCell(money(bill.sgst / r), kSmall, true), _tableDataCell(money(bill.igst / r), kSmall, true),
          _tableDataCell(money(X / r), kSmall, true)}},
        grid, {kSummaryHeaderFill});
    // Each bank field prints as "-" when the profile or that field is absent.
    const QString bank = QStringLiteral("Bank: ") + orDash(profile ? profile->bankName : std::nullopt)
                         + QStringLiteral(" | A/c No: ") + orDash(profile ? profile->accountNo : std::nullopt)
                         + QStringLiteral(" | IFSC: ") + orDash(profile ? profile->ifsc : std::nullopt);
    BoxStyle left;
    left.padding = Edges::all(5);
    left.centreVertically = true;
    const PdfBlock leftSide = PdfBlock::box(
        PdfBlock::column({PdfBlock::text(QStringLiteral("GST SUMMARY"), kSmallBold), gstTable, PdfBlock::gap(10),
                          PdfBlock::text(QStringLiteral("Amount in Words:"), kSmallBold),
                          PdfBlock::text(amountInWords(bill, T / r), kBody), PdfBlock::gap(5),
                          PdfBlock::rule(1, 0.1, kGrey), PdfBlock::gap(2),
                          PdfBlock::text(QStringLiteral("Bank Details:"), kSmallBold), PdfBlock::text(bank, kSmall)}),
        left);

    BoxStyle net;
    net.padding = Edges::all(5);
    net.fill = kHeaderFill;
    // The net amount is the total in the bill's currency, shaded like the table headers.
    const PdfBlock netBox = PdfBlock::box(PdfBlock::spread(PdfBlock::text(QStringLiteral("NET AMOUNT"), kEmphasis),
                                                           PdfBlock::text(netAmountText(bill, T / r), kEmphasis, Align::Right)),
                                          net);
    BoxStyle right;
    right.border.left = kRule;
    right.centreVertically = true;
    const PdfBlock rightSide = PdfBlock::box(
        PdfBlock::column({_buildTotalLine(QStringLiteral("Gross Total"), money(gross / r), kBody),
                          _buildTotalLine(QStringLiteral("Discount (-)"), money(D / r), kBody),
                          _buildTotalLine(QStringLiteral("Taxable Amount"), money(taxable / r), kBody),
                          _buildTotalLine(QStringLiteral("Total Tax"), money(X / r), kBody),
                          _buildTotalLine(QStringLiteral("Round Off"), QStringLiteral("0.00"), kBody), netBox}),
        right);
    // The GST side takes six tenths of the width and the totals four.
    return PdfBlock::table({ColumnWidth::share(6), ColumnWidth::share(4)}, {{leftSide, rightSide}}, {});
}

// The footer row: UPI placeholder, terms and signature.
PdfBlock PdfService::_footerTable(const std::optional<BusinessProfile>& profile)
{
    // The UPI cell is the first column, so it draws no left rule.
    const PdfBlock upi = columnBlock({PdfBlock::text(QStringLiteral("UPI SCAN TO PAY"), kUpiCaption, Align::Center),
                                      PdfBlock::gap(2), placeholderBox()},
                                     false, Align::Center);
    QList<PdfBlock> terms{PdfBlock::text(QStringLiteral("Terms & Conditions:"), kBodyBold)};
    // Terms given in the profile print as they are, and empty terms leave only the heading;
    // without a profile or terms, the three default lines are printed.
    if (profile && profile->termsAndConditions) {
        if (!profile->termsAndConditions->isEmpty()) terms << PdfBlock::text(*profile->termsAndConditions, kSmall);
    } else {
        terms << PdfBlock::text(QStringLiteral("1. Goods once sold will not be taken back.\n"
                                               "2. Interest @ 18% p.a. will be charged after 15 days.\n"
                                               "3. Subject to local jurisdiction."),
                                kSmall);
    }
    const PdfBlock signature =
        columnBlock({PdfBlock::text(QStringLiteral("For ") + businessNameOf(profile), kBodyBold, Align::Center),
                     PdfBlock::gap(35), PdfBlock::text(QStringLiteral("Authorised Signatory"), kBody, Align::Center)},
                    true, Align::Center);
    PdfBlock::TableStyle footer;
    footer.top = kRule;
    return PdfBlock::table({ColumnWidth::fixed(80), ColumnWidth::share(3), ColumnWidth::share(2)},
                           {{upi, columnBlock(terms, true), signature}}, footer);
}

QByteArray PdfService::_buildReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
                                     const QList<QVariantMap>& lines, const Party& party,
                                     const TransactionRecord& bill)
{
    // Bill lines are read at the bill's exchange rate, so item rates and amounts are in its
    // currency as well.
    const QList<PdfBillLine> billLines = PdfBillLine::read(items, lines, PdfBillLine::exchangeRateOf(bill));
    A4Parts parts;
    parts.titleBand = _titleBand(bill);
    parts.top = PdfBlock::column({_sellerRow(profile, bill), _referenceRows(bill), _partiesTable(party, bill),
                                  _packingTable(bill)});
    parts.itemRows = _itemRows(billLines);
    // The header row is split off so writeA4 can repeat it on every page.
    parts.itemHeader = parts.itemRows.takeFirst();
    parts.bottom = PdfBlock::column({_summaryRow(profile, bill), _footerTable(profile)});
    // A 5 pt gap below the main box, then the closing line.
    parts.closing = PdfBlock::column(
        {PdfBlock::gap(5),
         PdfBlock::text(QStringLiteral("This is a Computer Generated Document"), kSmall, Align::Center)});
    return writeA4(parts);
}

// ---- futures -----------------------------------------------------------------------------------

namespace {
template <class Build>
QFuture<QByteArray> settle(Build build)
{
    QPromise<QByteArray> promise;
    promise.start();
    try {
        promise.addResult(build());
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
    return promise.future();
}
} // namespace

QFuture<QByteArray> PdfService::generateReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
                                                const QList<QVariantMap>& lines, const Party& party,
                                                const TransactionRecord& bill)
{
    // The references the lambda captures are only used during this call.
    return settle([&] { return _buildReceipt(items, profile, lines, party, bill); });
}

QFuture<QByteArray> PdfService::generateThermalReceipt(const QList<Item>& items,
                                                       const std::optional<BusinessProfile>& profile,
                                                       const QList<QVariantMap>& lines, const Party& party,
                                                       const TransactionRecord& bill)
{
    return settle([&] { return _buildThermalReceipt(items, profile, lines, party, bill); });
}

QFuture<QByteArray> PdfService::generatePartyLedger(const std::optional<BusinessProfile>& profile,
                                                    const QList<QVariantMap>& rows, const QString& partyName,
                                                    const InstallationSettings& installation)
{
    return settle([&] {
        // The ledger's rows are wrapped as a LedgerRows source that the ledger writer reads.
        const std::unique_ptr<LedgerRows> source = LedgerRows::inHand(rows);
        return writePartyLedger(profile, *source, partyName, installation);
    });
}

QFuture<QByteArray> PdfService::generateBalanceSheet(const std::optional<BusinessProfile>& profile,
                                                     const QVariantMap& balanceSheet, const InstallationSettings& installation)
{
    return settle([&] { return _buildBalanceSheet(profile, balanceSheet, installation); });
}

QFuture<QByteArray> PdfService::generatePLReport(const std::optional<BusinessProfile>& profile, const QVariantMap& profitLoss,
                                                 const InstallationSettings& installation)
{
    return settle([&] { return _buildPLReport(profile, profitLoss, installation); });
}

QFuture<QByteArray> PdfService::generateTrialBalance(const std::optional<BusinessProfile>& profile,
                                                     const QList<QVariantMap>& rows, const InstallationSettings& installation)
{
    return settle([&] { return _buildTrialBalance(profile, rows, installation); });
}

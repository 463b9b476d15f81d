// The 58 mm roll receipt: one narrow column of business heading, bill number and time, customer,
// one entry per line, totals and a closing greeting, on a single page exactly as tall as its
// content plus the margins. Unlike the A4 document it honours the business's GST switch and
// names the bill's currency on the total. See pdf_service.h for what every operation shares.
#include "pdf_service.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>

#include <cmath>

#include "core/services/calculator_service.h"
#include "core/utils/money.h"
#include "core/utils/money_formatter.h"
#include "services/pdf_bill_line.h"
#include "services/pdf_block.h"
#include "services/pdf_canvas.h"
#include "services/pdf_output.h"

namespace {

using Align = PdfBlock::Align;
using ColumnWidth = PdfBlock::ColumnWidth;

constexpr double kPageWidth = 58.0 / 25.4 * 72; // 164.41 pt
constexpr double kMargin = 2.0 / 25.4 * 72;     // 5.67 pt
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kRuleBand = 16;
constexpr double kDash = 3;

const PdfTextStyle kName{12, true};
const PdfTextStyle kText{7};
const PdfTextStyle kTextBold{7, true};
const PdfTextStyle kTextItalic{7, false, true};
const PdfTextStyle kTotal{10, true};
const PdfTextStyle kQuantity{6, false, false, QColor(0x61, 0x61, 0x61)};
const QColor kPending(0xF4, 0x43, 0x36);

QString money(double amount)
{
    return MoneyFormatter::format(amount, 2);
}

PdfBlock labelValue(const QString& label, const QString& value, const PdfTextStyle& style)
{
    return PdfBlock::spread(PdfBlock::text(label, style), PdfBlock::text(value, style, Align::Right));
}

// The top of the receipt: business heading, bill, customer and the column header.
QList<PdfBlock> heading(const std::optional<BusinessProfile>& profile, const Party& party,
                        const TransactionRecord& bill, bool gstShown)
{
    QList<PdfBlock> column;
    column << PdfBlock::text(profile ? profile->name.toUpper() : QStringLiteral("BUSINESS NAME"), kName, Align::Center);
    if (profile && !profile->address.isEmpty()) column << PdfBlock::text(profile->address, kText, Align::Center);
    if (profile && !profile->phone.isEmpty())
        column << PdfBlock::text(QStringLiteral("Mob: ") + profile->phone, kText, Align::Center);
    if (gstShown && profile && !profile->gstin.isEmpty())
        column << PdfBlock::text(QStringLiteral("GSTIN: ") + profile->gstin, kTextBold, Align::Center);
    column << PdfBlock::gap(4) << PdfBlock::rule(kRuleBand, 0.5, Qt::black, kDash) << PdfBlock::gap(2);

    column << labelValue(QStringLiteral("Bill: ") + bill.billNumber,
                         bill.date.isValid() ? QLocale::c().toString(bill.date, QStringLiteral("dd-MM-yy HH:mm")) : QString(),
                         kText);
    column << PdfBlock::text(QStringLiteral("Cust: ") + party.name, kTextBold);
    if (party.whatsappNumber && !party.whatsappNumber->isEmpty())
        column << PdfBlock::text(QStringLiteral("Mob: ") + *party.whatsappNumber, kText);
    column << PdfBlock::gap(2) << PdfBlock::rule(kRuleBand, 0.5, Qt::black);

    column << PdfBlock::table({ColumnWidth::share(3), ColumnWidth::share(1), ColumnWidth::share(2)},
                              {{PdfBlock::text(QStringLiteral("ITEM"), kTextBold),
                                PdfBlock::text(QStringLiteral("QTY"), kTextBold, Align::Right),
                                PdfBlock::text(QStringLiteral("AMT"), kTextBold, Align::Right)}},
                              {});
    column << PdfBlock::rule(kRuleBand, 0.2, Qt::black, kDash);
    return column;
}

// One bill line: the item's name, then quantity and net rate beside the line's amount.
PdfBlock entry(const PdfBillLine& line)
{
    PdfBlock::BoxStyle box;
    box.padding = PdfBlock::Edges{0, 1, 0, 1};
    const QString figures =
        QStringLiteral(" ") + MoneyFormatter::quantity(line.quantity) + QStringLiteral(" x ") + money(line.netRate);
    const PdfBlock detail = PdfBlock::table(
        {ColumnWidth::share(1), ColumnWidth::share(1)},
        {{PdfBlock::text(figures, kQuantity),
          PdfBlock::text(money(line.amount), kText, Align::Right)}},
        {});
    return PdfBlock::box(PdfBlock::column({PdfBlock::text(line.name, kText), detail}), box);
}

// The foot of the receipt: totals and the closing greeting.
QList<PdfBlock> totals(const TransactionRecord& bill, bool gstShown)
{
    const double r = PdfBillLine::exchangeRateOf(bill);
    const double T = bill.totalAmount, X = bill.taxAmount, D = bill.discountAmount;
    QList<PdfBlock> column;
    column << PdfBlock::rule(kRuleBand, 0.5, Qt::black);
    // The stored figures' sum in paise, so subtotal less discount plus GST is the total exactly.
    column << labelValue(QStringLiteral("Subtotal:"), money((Money::of(T) - Money::of(X) + Money::of(D)).rupees() / r), kText);
    if (D > 0) column << labelValue(QStringLiteral("Discount:"), QStringLiteral("-") + money(D / r), kText);
    if (gstShown && X > 0) column << labelValue(QStringLiteral("GST:"), money(X / r), kText);
    column << PdfBlock::gap(1);
    column << labelValue(QStringLiteral("TOTAL:"), CalculatorService::formatWithCurrency(bill.currencyCode, T / r), kTotal);
    if (bill.pendingAmount > 0)
        column << labelValue(QStringLiteral("Pending:"), money(bill.pendingAmount / r), kText.withColor(kPending));
    column << PdfBlock::gap(4) << PdfBlock::rule(kRuleBand, 0.5, Qt::black, kDash) << PdfBlock::gap(2);
    column << PdfBlock::text(QStringLiteral("Thank You for Shopping!"), kTextItalic, Align::Center);
    column << PdfBlock::text(QStringLiteral("Visit Again!"), kTextBold, Align::Center);
    column << PdfBlock::gap(10);
    return column;
}

} // namespace

QByteArray PdfService::_buildThermalReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
                                            const QList<QVariantMap>& lines, const Party& party,
                                            const TransactionRecord& bill)
{
    const QList<PdfBillLine> billLines = PdfBillLine::read(items, lines, PdfBillLine::exchangeRateOf(bill));
    const bool gstShown = profile ? profile->isGstEnabled : true;
    QList<PdfBlock> column = heading(profile, party, bill, gstShown);
    for (const PdfBillLine& line : billLines) column << entry(line);
    column << totals(bill, gstShown);
    const PdfBlock receipt = PdfBlock::column(column);

    PdfOutput out;
    PdfCanvas canvas(out.writer());
    // Measure first: the page is exactly as tall as the content and the two margins. The writer
    // keeps page sizes in whole points, so the height is rounded up rather than cut.
    const double contentHeight = receipt.height(canvas, kContentWidth);
    const QSizeF pageSize(kPageWidth, std::ceil(contentHeight + 2 * kMargin));
    out.writer().setPageLayout(QPageLayout(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    canvas.begin();
    receipt.paint(canvas, QRectF(kMargin, kMargin, kContentWidth, contentHeight));
    canvas.end();
    return out.bytes();
}

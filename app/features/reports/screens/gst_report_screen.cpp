/*
 * Shows the GST summary: a period line, a sales card and a purchases card of six amount rows each,
 * and a net payable card, all filled from GstReportController. The constructor builds the widgets
 * once and keeps each section's labels in its Section hashes by figure key. mirror reads the
 * controller into those labels, restyle colours them for the theme and retranslate words them.
 * Both restyle and retranslate end by calling mirror, so colours and texts that depend on the data
 * are redone. The period picker passes a chosen range to the controller.
 */
#include "gst_report_screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/report_marks.h"
#include "core/widgets/state_view.h"
#include "features/reports/controllers/report_text.h"
#include "features/reports/screens/date_range_dialog.h"
#include "features/reports/widgets/report_palette.h"
#include "providers/theme_provider.h"

namespace {

using ReportPalette::Hue;
// Section keys: each is passed to the controller as the section to read and is also the prefix of
// that card's object names.
const QString kSales = QStringLiteral("sales");
const QString kPurchases = QStringLiteral("purchases");
// The row order of every section. mirror reads "gross" through grossAmount and the others through
// figure(), and _buildSection puts a second divider above "total_tax".
const QStringList kFigures = {QStringLiteral("taxable_value"), QStringLiteral("cgst"), QStringLiteral("sgst"),
                              QStringLiteral("igst"), QStringLiteral("total_tax"), QStringLiteral("gross")};

// Plain text keeps amounts and translated strings from being parsed as rich text. An empty
// objectName leaves the label unnamed.
QLabel* plainLabel(QWidget* parent, const QString& objectName = {})
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    return label;
}

// scale multiplies the current point size, so 1.35 turns 10 pt into 13.5 pt; 1.0 leaves the size
// untouched.
void setBold(QLabel* label, bool bold, double scale = 1.0)
{
    QFont f = label->font();
    f.setBold(bold);
    if (scale != 1.0) f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
}

using ReportPalette::setTextColor;

// Builds a value label's object name from the section and figure key. camel("sales",
// "taxable_value") splits the key into "taxable" and "value", upper-cases each first letter and
// gives "salesTaxableValue"; "cgst" gives "salesCgst".
QString camel(const QString& section, const QString& key)
{
    QString name = section;
    for (const QString& part : key.split(QLatin1Char('_'))) name += part.left(1).toUpper() + part.mid(1);
    return name;
}

} // namespace

GstReportScreen::GstReportScreen(AppScope& scope, QWidget* parent)
    : ReportScreen(scope, _controller, parent), _controller(scope)
{
    _appBar = startReport(QStringLiteral("gstReportScreen"));
    _range = addBarButton(_appBar, QStringLiteral("rangeButton"));
    _export = addBarButton(_appBar, QStringLiteral("exportButton"));

    QWidget* page = nullptr;
    // scrollingPage hands back the inner page through the pointer. The cards go on that page, and
    // the page is set into the scroll area at the end.
    QScrollArea* scroll = scrollingPage(&page);
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 16, 16, 24);
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    outer->addLayout(column, 1);
    _period = plainLabel(page, QStringLiteral("periodLabel"));
    setBold(_period, true);
    column->addWidget(_period);
    _sales = _buildSection(page, kSales);
    column->addWidget(_sales.card);
    _purchases = _buildSection(page, kPurchases);
    column->addWidget(_purchases.card);

    _netCard = new QFrame(page);
    _netCard->setObjectName(QStringLiteral("netPayableCard"));
    auto* net = new QVBoxLayout(_netCard);
    net->setContentsMargins(16, 14, 16, 14);
    auto* netRow = new QHBoxLayout;
    _netLabel = plainLabel(_netCard, QStringLiteral("netPayableLabel"));
    _netLabel->setWordWrap(true);
    setBold(_netLabel, true);
    _netValue = plainLabel(_netCard, QStringLiteral("netPayableValue"));
    setBold(_netValue, true, 1.35);
    netRow->addWidget(_netLabel, 1);
    netRow->addWidget(_netValue);
    net->addLayout(netRow);
    _excess = plainLabel(_netCard, QStringLiteral("excessItcLabel"));
    QFont italic = _excess->font();
    italic.setItalic(true);
    italic.setPointSizeF(italic.pointSizeF() * 0.85);
    _excess->setFont(italic);
    _excess->setWordWrap(true);
    net->addWidget(_excess);
    column->addWidget(_netCard);
    column->addStretch(1);
    // Lifts any width cap so the page can grow with the scroll area.
    page->setMaximumWidth(QWIDGETSIZE_MAX);
    scroll->setWidget(page);
    stateOver(scroll);

    // The returned dialog isn't kept here; the answer is taken up inside pickPeriod.
    connect(_range, &QToolButton::clicked, this, [this] { pickPeriod(); });
    connect(_export, &QToolButton::clicked, &_controller, &GstReportController::exportWorkbook);
    // Colours and texts are set before load. Both calls run mirror, which stops early while
    // showsReadState() holds.
    restyle();
    retranslate();
    _controller.load();
}

// Builds one card: a bold title, a divider, then one label/value row per kFigures entry, with the
// value right-aligned and named by camel(). Both labels go into the Section's hashes under the
// figure key, which is how retranslate, restyle and mirror find them later.
GstReportScreen::Section GstReportScreen::_buildSection(QWidget* parent, const QString& key)
{
    Section s;
    s.card = new QFrame(parent);
    s.card->setObjectName(key + QStringLiteral("Section"));
    auto* column = new QVBoxLayout(s.card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    s.title = plainLabel(s.card, key + QStringLiteral("SectionTitle"));
    setBold(s.title, true, 1.05);
    column->addWidget(s.title);
    column->addWidget(ReportPalette::divider(s.card));
    for (const QString& figure : kFigures) {
        // A second divider separates the taxable value and the three tax rows from the two total
        // rows.
        if (figure == QLatin1String("total_tax")) column->addWidget(ReportPalette::divider(s.card));
        auto* row = new QHBoxLayout;
        QLabel* label = plainLabel(s.card);
        QLabel* value = plainLabel(s.card, camel(key, figure));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const bool bold = figure == QLatin1String("total_tax") || figure == QLatin1String("gross");
        setBold(label, bold);
        setBold(value, bold);
        row->addWidget(label, 1);
        row->addWidget(value);
        column->addLayout(row);
        s.labels.insert(figure, label);
        s.values.insert(figure, value);
    }
    return s;
}

void GstReportScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.gstSummaryTaxReport());
    _export->setText(t.exportToExcel());
    _export->setToolTip(t.exportToExcel());
    _export->setAccessibleName(t.exportToExcel());
    _sales.title->setText(t.outwardSuppliesSales());
    _purchases.title->setText(t.inwardSuppliesPurchases());
    // Every key looked up here was inserted by _buildSection from kFigures, so value() finds a
    // label for each.
    for (Section* s : {&_sales, &_purchases}) {
        s->labels.value(QStringLiteral("taxable_value"))->setText(t.taxableValue());
        s->labels.value(QStringLiteral("cgst"))->setText(t.cgst());
        s->labels.value(QStringLiteral("sgst"))->setText(t.sgst());
        s->labels.value(QStringLiteral("igst"))->setText(t.igst());
        s->labels.value(QStringLiteral("total_tax"))->setText(t.totalTax());
        s->labels.value(QStringLiteral("gross"))->setText(t.grossAmount());
    }
    _netLabel->setText(t.netGstPayable());
    _excess->setText(t.excessItcMessage());
    // Runs mirror so the data-driven texts are redrawn once the wording changes.
    mirror();
}

void GstReportScreen::restyle()
{
    const bool dark = scope().themeProvider().isDarkMode();
    // Icons take the window text colour so they read on either theme.
    const QColor text = palette().color(QPalette::WindowText);
    _range->setIcon(ReportMarks::icon(ReportMarks::Mark::Calendar, text));
    _export->setIcon(ReportMarks::icon(ReportMarks::Mark::Table, text));
    const QColor card = palette().color(QPalette::Button);
    const QColor border = palette().color(QPalette::Mid);
    // The #objectName selector limits the border and background to the card itself and keeps them
    // off any QFrame inside it.
    for (QFrame* f : {_sales.card, _purchases.card})
        f->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(f->objectName(), ReportPalette::css(card), ReportPalette::css(border)));
    const QColor teal = ReportPalette::color(Hue::Teal, dark);
    // The net card gets a 10% tint of teal as its background and a full teal border.
    _netCard->setStyleSheet(QStringLiteral("QFrame#netPayableCard { background-color: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(ReportPalette::css(ReportPalette::tint(teal, 0.10)), ReportPalette::css(teal)));
    setTextColor(_period, teal);
    setTextColor(_sales.title, ReportPalette::color(Hue::Green, dark));
    setTextColor(_sales.values.value(QStringLiteral("total_tax")), ReportPalette::color(Hue::Green, dark));
    setTextColor(_purchases.title, ReportPalette::color(Hue::Orange, dark));
    setTextColor(_purchases.values.value(QStringLiteral("total_tax")), ReportPalette::color(Hue::Orange, dark));
    setTextColor(_excess, ReportPalette::color(Hue::Green, dark));
    // Runs mirror to recolour the net amount, whose hue depends on the data as well as the theme.
    mirror();
}

void GstReportScreen::mirror()
{
    // Export's enabled state is set ahead of the early return, so it keeps up with the controller
    // even while the read state is shown.
    _export->setEnabled(_controller.canExport() && !_controller.isExporting());
    if (showsReadState()) return;
    _period->setVisible(_controller.hasPeriod());
    _period->setText(_controller.periodText());
    for (const auto& [section, key] : {std::pair{&_sales, kSales}, std::pair{&_purchases, kPurchases}}) {
        for (const QString& figure : kFigures) {
            // For the sales section, "gross" reads grossAmount("sales") and "cgst" reads
            // figure("sales", "cgst").
            const double amount =
                figure == QLatin1String("gross") ? _controller.grossAmount(key) : _controller.figure(key, figure);
            section->values.value(figure)->setText(ReportText::rupees(amount));
        }
    }
    const double net = _controller.net();
    // With credit the amount turns green and the excess-credit line shows; otherwise the amount is
    // red and the line is hidden.
    const bool credit = _controller.isExcessCredit();
    _netValue->setText(ReportText::rupees(net));
    setTextColor(_netValue, ReportPalette::color(credit ? Hue::Green : Hue::Red, scope().themeProvider().isDarkMode()));
    _excess->setVisible(credit);
    state()->showContent();
}

// Opens the date range dialog bounded by the controller's first and last day, prefilled with the
// current period only when one is set. The answer arrives through onResultReady, and an empty
// range leaves the period unchanged. The dialog is returned so a caller can work it directly.
DateRangeDialog* GstReportScreen::pickPeriod()
{
    std::optional<DateRangeDialog::Range> current;
    if (_controller.hasPeriod()) current = DateRangeDialog::Range{_controller.startDay(), _controller.endDay()};
    DateRangeDialog* dialog =
        DateRangeDialog::ask(scope(), GstReportController::kFirstDay, GstReportController::kLastDay, current, this);
    onResultReady(dialog->answer(), this, [this](const std::optional<DateRangeDialog::Range>& range) {
        if (range) _controller.setPeriod(range->first, range->second);
    }, "Pick the GST period");
    return dialog;
}

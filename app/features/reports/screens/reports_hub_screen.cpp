/*
 * Shows the report cards of the hub in the order given by ReportsHubController::cards(), with a
 * progress ring for exports above them. _hub decides which cards are shown and enabled, and
 * _mirror() applies that after each change. Opening a card dispatches: statement cards export
 * through _exports (PDF, or Excel from their workbook button), the aging card opens a dialog, and
 * the party ledger card loads parties and shows the selector when partiesReady arrives. Any other
 * card pushes its route. _mirrorExports() tracks the export's progress and text.
 */
#include "reports_hub_screen.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/busy_ring.h"
#include "core/widgets/navigator.h"
#include "features/reports/screens/aging_dialog.h"
#include "features/reports/screens/party_selector_dialog.h"
#include "features/reports/widgets/report_card.h"
#include "providers/theme_provider.h"

namespace {

using Card = ReportsHubController::Card;
using Mark = ReportMarks::Mark;
using Hue = ReportPalette::Hue;

// A card's object name, mark and colour.
struct CardLook {
    const char* objectName;
    Mark mark;
    Hue hue;
};

// A card not named in the switch gets an empty object name, the chevron mark and grey.
CardLook lookOf(Card card)
{
    switch (card) {
    case Card::StockSummary:
        return {"stockSummaryCard", Mark::Inventory, Hue::Teal};
    case Card::Analytics:
        return {"analyticsCard", Mark::BarChart, Hue::Blue};
    case Card::Aging:
        return {"agingCard", Mark::Hourglass, Hue::Orange};
    case Card::PartyLedger:
        return {"partyLedgerCard", Mark::Ledger, Hue::Blue};
    case Card::PartySummary:
        return {"partySummaryCard", Mark::People, Hue::Teal};
    case Card::ItemStockLedger:
        return {"itemStockLedgerCard", Mark::ListLines, Hue::Orange};
    case Card::DueReminders:
        return {"dueRemindersCard", Mark::Alarm, Hue::Red};
    case Card::TrialBalance:
        return {"trialBalanceCard", Mark::Scale, Hue::Blue};
    case Card::GstSummary:
        return {"gstSummaryCard", Mark::Percent, Hue::Green};
    case Card::ProfitLoss:
        return {"profitLossCard", Mark::TrendUp, Hue::Green};
    case Card::BalanceSheet:
        return {"balanceSheetCard", Mark::Bank, Hue::Teal};
    case Card::PendingInwards:
        return {"pendingInwardsCard", Mark::Inbox, Hue::Orange};
    case Card::AuditLogs:
        return {"auditLogsCard", Mark::Shield, Hue::Red};
    }
    return {"", Mark::Chevron, Hue::Grey};
}

// Gives the localized title and subtitle of a card, or an empty pair for a card not named here.
std::pair<QString, QString> textsOf(Card card, const AppLocalizations& t)
{
    switch (card) {
    case Card::StockSummary:
        return {t.storeLedgerStockSummary(), t.storeLedgerSubtitle()};
    case Card::Analytics:
        return {t.visualAnalytics(), t.analyticsSubtitle()};
    case Card::Aging:
        return {t.inventoryAgingAnalysis(), t.agingSubtitle()};
    case Card::PartyLedger:
        return {t.partyLedger(), t.partyLedgerSubtitle()};
    case Card::PartySummary:
        return {t.partySummary(), t.partySummarySubtitle()};
    case Card::ItemStockLedger:
        return {t.itemStockLedger(), t.itemStockLedgerSubtitle()};
    case Card::DueReminders:
        return {t.dueRemindersFifo(), t.dueRemindersSubtitle()};
    case Card::TrialBalance:
        return {t.trialBalance(), t.trialBalanceSubtitle()};
    case Card::GstSummary:
        return {t.gstTaxSummary(), t.gstTaxSummarySubtitle()};
    case Card::ProfitLoss:
        return {t.profitLoss(), t.profitLossSubtitle()};
    case Card::BalanceSheet:
        return {t.balanceSheet(), t.balanceSheetSubtitle()};
    case Card::PendingInwards:
        return {t.pendingB2bInwards(), t.pendingB2bInwardsSubtitle()};
    case Card::AuditLogs:
        return {t.securityAuditLogs(), t.auditLogsSubtitle()};
    }
    return {};
}

// Only these three cards are statements: they export instead of navigating, and they are the cards
// given a workbook button.
std::optional<StatementExportController::Statement> statementOf(Card card)
{
    using S = StatementExportController::Statement;
    switch (card) {
    case Card::TrialBalance:
        return S::TrialBalance;
    case Card::ProfitLoss:
        return S::ProfitLoss;
    case Card::BalanceSheet:
        return S::BalanceSheet;
    default:
        return std::nullopt;
    }
}

QFrame* divider(QWidget* parent)
{
    QFrame* line = ReportPalette::divider(parent);
    line->setObjectName(QStringLiteral("hubDivider"));
    return line;
}

} // namespace

// Both controllers' failures and notices are shown in the snack bar.
ReportsHubScreen::ReportsHubScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _hub(scope), _exports(scope)
{
    setObjectName(QStringLiteral("reportsHubScreen"));
    showMessagesOf(&_hub);
    showMessagesOf(&_exports);
    _appBar = startPage();
    QVBoxLayout* layout = page();

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("hubScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The horizontal bar is off, and widgetResizable makes the page follow the viewport's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("hubPage"));
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(AppBar::kPageMargin, 16, AppBar::kPageMargin, 24);
    // One column, as wide as the window up to a comfortable reading width, centred beyond it.
    auto* content = new QWidget(page);
    // The content column has stretch 1000 against 1 on each side, so it takes nearly all the width
    // up to 960 pixels, after which the side stretches centre it.
    content->setMaximumWidth(960);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    outer->addStretch(1);
    outer->addWidget(content, 1000);
    outer->addStretch(1);

    // The progress ring and its text stay hidden until an export runs.
    _exporting = new BusyRing(palette().color(QPalette::Highlight), 24, 2.5, content);
    _exporting->setObjectName(QStringLiteral("statementExporting"));
    _exporting->setVisible(false);
    column->addWidget(_exporting, 0, Qt::AlignHCenter);
    _exportingText = new QLabel(content);
    _exportingText->setObjectName(QStringLiteral("statementExportingText"));
    _exportingText->setAlignment(Qt::AlignCenter);
    _exportingText->setVisible(false);
    column->addWidget(_exportingText);
    for (Card c : ReportsHubController::cards()) {
        // A divider goes just before each of these two cards, setting them apart from the cards
        // above them.
        if (c == Card::PendingInwards || c == Card::AuditLogs) {
            QFrame* line = divider(content);
            _dividers.append(line);
            column->addWidget(line);
        }
        const CardLook look = lookOf(c);
        auto* card = new ReportCard(QLatin1String(look.objectName), look.mark, look.hue, content);
        _cards.insert(c, card);
        column->addWidget(card);
        // The card is captured by value, so each slot opens its own card.
        connect(card, &QAbstractButton::clicked, this, [this, c] { open(c); });
        if (statementOf(c)) {
            // The button's object name is the card's name plus "Workbook", for example
            // "trialBalanceCardWorkbook".
            QToolButton* workbook = card->addTrailingButton(QLatin1String(look.objectName) + QStringLiteral("Workbook"),
                                                            Mark::Table, Hue::Green);
            connect(workbook, &QToolButton::clicked, this, [this, c] { openWorkbook(c); });
        }
    }
    column->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);

    connect(&_hub, &ScreenController::changed, this, &ReportsHubScreen::_mirror);
    connect(&_exports, &ScreenController::changed, this, &ReportsHubScreen::_mirrorExports);
    connect(&_hub, &ReportsHubController::partiesReady, this, &ReportsHubScreen::_showPartySelector);
    connect(&scope.themeProvider(), &ThemeProvider::changed, this, &ReportsHubScreen::_restyle);
    // The stock summary card takes focus first.
    setDefaultFocus(_cards.value(Card::StockSummary));
    _restyle();
    retranslate();
    // The hub starts only after every connection is made, so its first changes reach _mirror().
    _hub.start();
}

void ReportsHubScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.financialReports());
    for (auto it = _cards.cbegin(); it != _cards.cend(); ++it) {
        const auto [title, subtitle] = textsOf(it.key(), t);
        it.value()->setTexts(title, subtitle);
        // Labels the card's first QToolButton child as the Excel export; a card without one is
        // skipped.
        if (auto* workbook = it.value()->findChild<QToolButton*>()) {
            workbook->setToolTip(t.exportToExcel());
            workbook->setAccessibleName(t.exportToExcel());
        }
    }
    _mirror();
}

void ReportsHubScreen::_mirrorExports()
{
    const bool exporting = _exports.isExporting();
    _exporting->setVisible(exporting);
    _exporting->setProgress(exporting ? _exports.progress() : std::nullopt);
    const QString text = exporting ? _exports.progressText() : QString();
    _exportingText->setText(text);
    // The text label is hidden whenever there is no progress text, including when no export runs.
    _exportingText->setVisible(!text.isEmpty());
}

void ReportsHubScreen::_mirror()
{
    for (auto it = _cards.cbegin(); it != _cards.cend(); ++it) {
        // Each card's visibility and enabled state come from the hub controller.
        it.value()->setVisible(_hub.isShown(it.key()));
        it.value()->setEnabled(_hub.isEnabled(it.key()));
    }
}

void ReportsHubScreen::_restyle()
{
    const bool dark = scope().themeProvider().isDarkMode();
    // Every card is restyled for the current theme.
    for (ReportCard* card : std::as_const(_cards)) card->setDark(dark);
}

void ReportsHubScreen::open(Card card)
{
    // A hidden or disabled card is ignored, whether it was opened by a tap or by a call.
    if (!_hub.isShown(card) || !_hub.isEnabled(card)) return;
    // The branches are tried in order: statement export, then the aging dialog, then the party
    // list, and otherwise the card's route.
    act("Open a report", [&] {
        if (const auto statement = statementOf(card)) return _exports.exportStatement(*statement, StatementExportController::Format::Pdf);
        if (card == Card::Aging) return _showAgingDialog();
        // The selector appears later, when the hub emits partiesReady with the loaded parties.
        if (card == Card::PartyLedger) return _hub.loadParties();
        scope().nav().pushNamed(ReportsHubController::routeOf(card));
    });
}

// For a card that is not a statement this does nothing.
void ReportsHubScreen::openWorkbook(Card card)
{
    if (const auto statement = statementOf(card))
        act("Export a statement", [&] { _exports.exportStatement(*statement, StatementExportController::Format::Excel); });
}

// The dialog is parented to the hub. Its "pdf" or "excel" choice is turned into an export format
// by formatOf() for the party ledger export, and open() shows it without blocking.
void ReportsHubScreen::_showPartySelector(const PartySelectorController::Parties& parties)
{
    auto* dialog = new PartySelectorDialog(scope(), parties, this);
    connect(dialog, &PartySelectorDialog::chosen, &_exports,
            [this](const Party& party, const QString& format) {
                _exports.exportPartyLedger(party, StatementExportController::formatOf(format));
            });
    dialog->open();
}

void ReportsHubScreen::_showAgingDialog()
{
    // The dialog is parented to the hub and shown with open(), which does not block.
    auto* dialog = new AgingDialog(scope(), this);
    dialog->open();
}

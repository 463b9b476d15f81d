/*
 * Creates the six SummaryCard children and three heading-and-button sections, and positions them
 * by hand instead of with a layout. Any change that moves things ends in _place: a resize, a
 * layout-direction change, setNarrow, or retranslate (new texts change the button widths). _place
 * runs the narrow or the wide placer and fixes the block's height to the height that placer
 * returns. Clicks on a card or a section button are re-emitted as cardClicked or sectionClicked
 * with the Card or Section it was built for. Rects are computed left to right and then mirrored
 * with QStyle::visualRect for right-to-left.
 */
#include "summary_block.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "core/widgets/app_icons.h"
#include "features/home/controllers/dashboard_texts.h"
#include "generated/app_localizations.h"
#include "home_colors.h"
#include "summary_card.h"

namespace {

using Card = HomeController::Card;
// Card height in the narrow layout only; the wide layout derives its height from the card width.
constexpr int kNarrowCardHeight = 84;
// Heading row height; the 32 pixel button is centred in it, 2 pixels from its top.
constexpr int kHeadingHeight = 36;
// Gap between the two cards of a narrow row.
constexpr int kNarrowGap = 12;

// The wide layout's order.
const Card kFlowOrder[] = {
    Card::MonthlySales, Card::MonthlyPurchases, Card::TodayIn, Card::TodayOut, Card::TotalSales, Card::TotalPurchases};

} // namespace

SummaryBlock::SummaryBlock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("summaryBlock"));
    const struct {
        Card card;
        const char* name;
        QColor color;
    } cards[] = {
        {Card::TotalSales, "card_totalSales", HomeColors::kBlue},
        {Card::TotalPurchases, "card_totalPurchases", HomeColors::kBrown},
        {Card::MonthlySales, "card_monthlySales", HomeColors::kGreen},
        {Card::MonthlyPurchases, "card_monthlyPurchases", HomeColors::kRed},
        {Card::TodayIn, "card_todayIn", HomeColors::kLightGreen},
        {Card::TodayOut, "card_todayOut", HomeColors::kLightRed},
    };
    for (const auto& c : cards) {
        auto* card = new SummaryCard(QLatin1String(c.name), c.color, this);
        // The Card is captured by value, so each card's lambda emits its own Card.
        connect(card, &SummaryCard::clicked, this, [this, which = c.card] { emit cardClicked(which); });
        _cards.insert(c.card, card);
    }

    // The order of this table decides the indices retranslate uses: 0 life time, 1 monthly, 2
    // daily cash flow.
    const struct {
        HomeController::Section section;
        const char* heading;
        const char* button;
        AppIcons::Name icon;
        Card left, right;
    } sections[] = {
        {HomeController::Section::LifeTime, "lifeTimeHeading", "lifeTimeButton", AppIcons::Name::Analytics,
            Card::TotalSales, Card::TotalPurchases},
        {HomeController::Section::Monthly, "monthlyHeading", "monthlyButton", AppIcons::Name::Analytics,
            Card::MonthlySales, Card::MonthlyPurchases},
        {HomeController::Section::DailyCashFlow, "dailyCashFlowHeading", "cashBookButton", AppIcons::Name::Book,
            Card::TodayIn, Card::TodayOut},
    };
    for (const auto& s : sections) {
        Section section;
        section.heading = new QLabel(this);
        section.heading->setObjectName(QLatin1String(s.heading));
        section.heading->setTextFormat(Qt::PlainText);
        section.heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #888888;"));
        section.button = new QPushButton(this);
        section.button->setObjectName(QLatin1String(s.button));
        section.button->setFlat(true);
        section.button->setCursor(Qt::PointingHandCursor);
        section.button->setStyleSheet(
            QStringLiteral("QPushButton { padding: 0 8px; min-height: 30px; font-size: 12px; }"));
        connect(section.button, &QPushButton::clicked, this, [this, which = s.section] { emit sectionClicked(which); });
        section.icon = s.icon;
        section.left = s.left;
        section.right = s.right;
        _sections << section;
    }
    _cards.value(Card::TotalSales)->setIcon(AppIcons::Name::LineChart);
    _cards.value(Card::TotalPurchases)->setIcon(AppIcons::Name::Summary);
    _paintIcons();
    // Starts narrow, matching the _narrow default. This clears the all-time icons, makes those
    // cards tappable and places everything once.
    setNarrow(true);
}

void SummaryBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The button icons are drawn in the primary colour at creation, so they are drawn again when
    // the palette changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) _paintIcons();
    // visualRect mirrors only when the placers run, so a new direction needs a fresh placement.
    if (event->type() == QEvent::LayoutDirectionChange) _place();
}

void SummaryBlock::_paintIcons()
{
    for (const Section& s : _sections)
        s.button->setIcon(AppIcons::icon(s.icon, HomeColors::primary(this)));
}

int SummaryBlock::cardsPerLine(double available)
{
    // The thresholds are strict: exactly 900 gives 3 cards a line, and exactly 600 gives 2.
    return available > 900 ? 4 : available > 600 ? 3 : 2;
}

double SummaryBlock::cardWidth(double available)
{
    const int n = cardsPerLine(available);
    // Example: 1000 available gives n = 4, so (1000 − 48) / 4 − 0.1 = 237.9. Four cards and three
    // gaps then take 999.6, just under the available width.
    return (available - (n - 1) * kSpacing) / n - 0.1;
}

void SummaryBlock::setNarrow(bool narrow)
{
    _narrow = narrow;
    // The all-time cards carry a leading icon and no action on a wide window only.
    _cards.value(Card::TotalSales)->setIcon(narrow ? std::nullopt : std::optional(AppIcons::Name::LineChart));
    _cards.value(Card::TotalPurchases)->setIcon(narrow ? std::nullopt : std::optional(AppIcons::Name::Summary));
    _cards.value(Card::TotalSales)->setTappable(narrow);
    _cards.value(Card::TotalPurchases)->setTappable(narrow);
    for (const Section& s : _sections) {
        s.heading->setVisible(narrow);
        s.button->setVisible(narrow);
    }
    _place();
}

void SummaryBlock::setFigures(const DashboardFigures& figures)
{
    const auto value = [](const QVariantMap& map, const char* key) { return map.value(QLatin1String(key)).toDouble(); };
    _cards.value(Card::TotalSales)->setAmount(value(figures.total, "sales"));
    _cards.value(Card::TotalPurchases)->setAmount(value(figures.total, "purchases"));
    _cards.value(Card::MonthlySales)->setAmount(value(figures.monthly, "sales"));
    _cards.value(Card::MonthlyPurchases)->setAmount(value(figures.monthly, "purchases"));
    _cards.value(Card::TodayIn)->setAmount(value(figures.today, "in"));
    _cards.value(Card::TodayOut)->setAmount(value(figures.today, "out"));
}

void SummaryBlock::showLoading()
{
    // std::as_const keeps the range-for from detaching the hash.
    for (SummaryCard* card : std::as_const(_cards))
        card->setLoading();
}

void SummaryBlock::retranslate(const AppLocalizations& l10n)
{
    _cards.value(Card::TotalSales)->setLabel(l10n.totalSales());
    _cards.value(Card::TotalPurchases)->setLabel(l10n.totalPurchases());
    _cards.value(Card::MonthlySales)->setLabel(l10n.monthly() + QLatin1Char(' ') + l10n.sales());
    _cards.value(Card::MonthlyPurchases)->setLabel(l10n.monthly() + QLatin1Char(' ') + l10n.purchases());
    // " In" and " Out" stay English in every language.
    _cards.value(Card::TodayIn)->setLabel(l10n.today() + QStringLiteral(" In"));
    _cards.value(Card::TodayOut)->setLabel(l10n.today() + QStringLiteral(" Out"));
    _sections[0].heading->setText(l10n.lifeTimeSummary());
    _sections[0].button->setText(DashboardTexts::firstWord(l10n.analyticsSubtitle()));
    _sections[1].heading->setText(l10n.monthlyOverview());
    _sections[1].button->setText(l10n.viewReport());
    // This heading and button text stay the same English words in every language.
    _sections[2].heading->setText(QStringLiteral("Daily Cash Flow"));
    _sections[2].button->setText(QStringLiteral("Cash Book"));
    // New button texts change their size hints, which the narrow placer uses for widths.
    _place();
}

void SummaryBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _place();
}

void SummaryBlock::_place()
{
    const int height = _narrow ? _placeNarrow() : _placeWide();
    // setFixedHeight is called only when the current height or the minimum differs from the
    // placer's result, so placing again with the same result leaves the constraints untouched.
    if (height != this->height() || minimumHeight() != height) setFixedHeight(height);
}

int SummaryBlock::_placeNarrow()
{
    const int w = width();
    // Example: a width of 400 gives cards (400 − 32 − 12) / 2 = 178 wide.
    const int cardW = (w - 2 * kMargin - kNarrowGap) / 2;
    int y = kMargin;
    for (const Section& s : _sections) {
        // The button takes its preferred width, capped at half the block. The heading gets the
        // rest, less an 8 pixel gap.
        const int buttonW = qMin(s.button->sizeHint().width(), w / 2);
        const QRect heading(kMargin, y, w - 2 * kMargin - buttonW - 8, kHeadingHeight);
        const QRect button(w - kMargin - buttonW, y + (kHeadingHeight - 32) / 2, buttonW, 32);
        s.heading->setGeometry(QStyle::visualRect(layoutDirection(), rect(), heading));
        s.heading->setAlignment(
            (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
        s.button->setGeometry(QStyle::visualRect(layoutDirection(), rect(), button));
        y += kHeadingHeight + 4;
        const QRect left(kMargin, y, cardW, kNarrowCardHeight);
        const QRect right(w - kMargin - cardW, y, cardW, kNarrowCardHeight);
        _cards.value(s.left)->setGeometry(QStyle::visualRect(layoutDirection(), rect(), left));
        _cards.value(s.right)->setGeometry(QStyle::visualRect(layoutDirection(), rect(), right));
        // Each section adds 36 + 4 + 84 + 16, so three sections give 16 + 3 × 140 = 436, the
        // bottom margin included.
        y += kNarrowCardHeight + kMargin;
    }
    return y;
}

int SummaryBlock::_placeWide()
{
    const double available = width() - 2 * kMargin;
    const int n = cardsPerLine(available);
    const double cardW = cardWidth(available);
    const double cardH = cardW / 2.5;
    const int count = int(std::size(kFlowOrder));
    double y = kMargin;
    for (int first = 0; first < count; first += n) {
        // The last line may be short. With 6 cards at 4 a line, the lines hold 4 and 2.
        const int inLine = qMin(n, count - first);
        const double lineWidth = inLine * cardW + (inLine - 1) * kSpacing;
        double x = kMargin + (available - lineWidth) / 2;
        for (int i = first; i < first + inLine; ++i) {
            // The position is rounded but the size is truncated, so rounding never pushes a card
            // into the next gap.
            const QRect box(qRound(x), qRound(y), int(cardW), int(cardH));
            _cards.value(kFlowOrder[i])->setGeometry(QStyle::visualRect(layoutDirection(), rect(), box));
            x += cardW + kSpacing;
        }
        y += cardH + kSpacing;
    }
    // Drops the spacing added after the last line and adds the bottom margin. Two lines of 95.16
    // give 16 + 2 × 111.16 − 16 + 16 ≈ 238.
    return qRound(y - kSpacing + kMargin);
}

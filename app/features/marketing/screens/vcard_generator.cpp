// See vcard_generator.h.
#include "vcard_generator.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/app_icons.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/snack_bar.h"
#include "features/marketing/widgets/marketing_icons.h"
#include "features/marketing/widgets/studio_page.h"
#include "features/marketing/widgets/vcard_preview.h"
#include "providers/business_provider.h"

namespace {

// Builds one stylesheet that every tile shares: unchecked tiles are white with a faint grey border
// and grey text, the checked tile is a faint teal wash with a teal border and bold teal text, and
// focus shows a stronger teal border.
QString tileStyle()
{
    const QColor teal = StudioPage::teal();
    const QColor grey = StudioPage::grey();
    return QStringLiteral("QToolButton { background-color: %1; border: 1px solid %2; border-radius: 12px; color: %3; "
                          "font-size: 10px; padding: 6px 0; }"
                          "QToolButton:checked { background-color: %4; border: 2px solid %5; color: %5; font-weight: bold; }"
                          "QToolButton:focus { border: 2px solid %6; }")
        .arg(StudioPage::white().name(), SettingsColors::faint(grey, 0.5).name(QColor::HexArgb), grey.name(),
             SettingsColors::faint(teal, 0.05).name(QColor::HexArgb), teal.name(), SettingsColors::faint(teal, 0.6).name(QColor::HexArgb));
}

} // namespace

// The stacked layout holds two pages: index 0 is the no-business message and index 1 is the
// scrolled card editor. _mirror picks between them by that order, so the two addWidget calls must
// stay in this order.
VCardGenerator::VCardGenerator(AppScope& scope, QWidget* parent) : QWidget(parent), _controller(scope)
{
    setObjectName(QStringLiteral("vCardGenerator"));
    _pages = new QStackedLayout(this);

    _noBusiness = new QLabel(QStringLiteral("Please set up your business profile first."), this);
    _noBusiness->setObjectName(QStringLiteral("cardNoBusiness"));
    _noBusiness->setAlignment(Qt::AlignCenter);
    _noBusiness->setWordWrap(true);
    _noBusiness->setTextFormat(Qt::PlainText);
    _pages->addWidget(_noBusiness);

    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = StudioPage::scrollingPage(this, "cardScroll", &column);
    QWidget* body = column->parentWidget();
    QLabel* heading = StudioPage::heading(body, "cardHeading", QStringLiteral("Your Virtual Visiting Card"), 20);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    column->addSpacing(4);
    column->addWidget(StudioPage::note(body, "cardNote", QStringLiteral("Choose a template and share your card with customers."),
                                       Qt::AlignCenter));
    column->addSpacing(20);
    _preview = new VCardPreview(body);
    _preview->setObjectName(QStringLiteral("cardPreview"));
    column->addWidget(_preview);
    column->addSpacing(28);
    column->addWidget(StudioPage::heading(body, "templateHeading", QStringLiteral("Select Template Theme")));
    column->addSpacing(10);
    // _buildTemplateStrip also sets _strip and _tiles, which _mirror reads, so it must run before
    // the first _mirror below.
    column->addWidget(_buildTemplateStrip(body));
    column->addSpacing(24);
    _share = StudioPage::actionButton(body, "shareCardButton", AppIcons::icon(AppIcons::Name::Share, Qt::white));
    connect(_share, &QPushButton::clicked, this, &VCardGenerator::shareCard);
    column->addWidget(_share);
    column->addStretch(1);
    _pages->addWidget(scroll);

    connect(&_controller, &ScreenController::changed, this, &VCardGenerator::_mirror);
    connect(&_controller, &ScreenController::busyChanged, this, &VCardGenerator::_mirror);
    connect(&_controller, &ScreenController::failed, this,
            [this](const QString& message) { SnackBar::show(this, message, SnackBar::Kind::Error); });
    if (scope.business) connect(scope.business, &BusinessProvider::changed, this, &VCardGenerator::_mirror);
    // The first pass picks the page and checks the stored style's tile before any signal arrives.
    _mirror();
}

QWidget* VCardGenerator::_buildTemplateStrip(QWidget* parent)
{
    auto* strip = _strip = new ChipRow(QStringLiteral("templateStrip"), parent);
    strip->widget()->setObjectName(QStringLiteral("templateRow"));
    strip->setChipMargins(QMargins(2, 0, 2, 0));
    strip->setChipSpacing(10);
    _tiles = new QButtonGroup(this);
    // Exclusive, so checking one tile in _mirror unchecks the one checked before it.
    _tiles->setExclusive(true);
    const QString style = tileStyle();
    // Each tile's id in the group is VCardTemplate::position of its style. The click handler casts
    // that id straight back to a VCardStyle, and _mirror finds the selected tile by the same
    // position.
    for (const VCardTemplate& t : VCardTemplate::all()) {
        auto* tile = new QToolButton;
        tile->setObjectName(QStringLiteral("templateTile%1").arg(VCardTemplate::position(t.style)));
        tile->setText(t.label);
        tile->setToolTip(t.label);
        tile->setAccessibleName(t.label);
        tile->setCheckable(true);
        tile->setFixedSize(80, 90);
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setIcon(MarketingIcons::icon(t.icon, StudioPage::grey(), StudioPage::teal()));
        tile->setIconSize(QSize(28, 28));
        tile->setStyleSheet(style);
        tile->setCursor(Qt::PointingHandCursor);
        _tiles->addButton(tile, VCardTemplate::position(t.style));
        strip->addChip(tile);
    }
    // idClicked fires on a user's click but not on setChecked, so _mirror checking a tile does not
    // select again.
    connect(_tiles, &QButtonGroup::idClicked, this, [this](int id) { _controller.select(static_cast<VCardStyle>(id)); });
    return strip;
}

void VCardGenerator::shareCard()
{
    // The capture is the preview drawn at three times its logical size, taken only when the
    // controller calls the function.
    _controller.shareCard([this] { return _preview->capture(3.0); });
}

void VCardGenerator::_mirror()
{
    // Without an active business the message page shows, and the preview keeps whatever card it
    // last had.
    const std::optional<BusinessProfile> business = _controller.activeBusiness();
    _pages->setCurrentIndex(business ? 1 : 0);
    if (business) _preview->setCard(*business, _controller.selectedTemplate());
    // button() gives null for a position with no tile, and then no tile is checked.
    if (QAbstractButton* tile = _tiles->button(VCardTemplate::position(_controller.selectedStyle())))
        tile->setChecked(true); // the strip shows its chosen tile whole
    const bool busy = _controller.isBusy();
    _share->setText(busy ? QStringLiteral("Generating...") : QStringLiteral("SHARE BUSINESS CARD"));
    _share->setEnabled(!busy);
}

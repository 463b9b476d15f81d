// See promo_post_generator.h.
#include "promo_post_generator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/app_icons.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/snack_bar.h"
#include "features/marketing/widgets/promo_post_preview.h"
#include "features/marketing/widgets/studio_page.h"
#include "providers/business_provider.h"

namespace {

// Styles one template button: the selected one is filled and bordered in its template's colour
// with bold white text, and the others sit on a neutral ground (card and divider colours in dark
// settings, light greys otherwise) with the template's colour kept only for the focus border.
void styleTemplateButton(QPushButton* button, const PromoTemplate& t, bool selected)
{
    if (selected)
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid %1; color: white; "
                                             "font-weight: bold; border-radius: 10px; min-height: 40px; padding: 0 6px; }")
                                  .arg(t.color.name()));
    else
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; color: %3; "
                                             "font-weight: normal; border-radius: 10px; min-height: 40px; padding: 0 6px; }"
                                             "QPushButton:focus { border: 2px solid %4; }")
                                  .arg(SettingsColors::dark() ? SettingsColors::card().name() : QStringLiteral("#F5F5F5"),
                                       SettingsColors::dark() ? SettingsColors::divider().name() : QStringLiteral("#E0E0E0"),
                                       SettingsColors::text().name(), t.color.name()));
}

} // namespace

// Builds the tab from top to bottom (product selector, template buttons, then the hint and the
// post section), then wires the controller's signals and starts its read.
PromoPostGenerator::PromoPostGenerator(AppScope& scope, QWidget* parent) : QWidget(parent), _controller(scope)
{
    setObjectName(QStringLiteral("promoPostGenerator"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* column = nullptr;
    // scrollingPage hands back, through the out-parameter, the column the rest of the tab fills;
    // that column's parent widget is the scrolled body, which parents every widget added below.
    outer->addWidget(StudioPage::scrollingPage(this, "postScroll", &column));
    QWidget* body = column->parentWidget();

    column->addWidget(StudioPage::heading(body, "selectProductHeading", QStringLiteral("1. Select Product")));
    column->addSpacing(10);
    _loading = new QProgressBar(body);
    _loading->setObjectName(QStringLiteral("itemsLoading"));
    // A range of 0 to 0 makes the bar run without a value, since it only stands for the items not
    // being read yet.
    _loading->setRange(0, 0);
    _loading->setTextVisible(false);
    _loading->setFixedHeight(4);
    column->addWidget(_loading);
    _items = new QComboBox(body);
    _items->setObjectName(QStringLiteral("productSelector"));
    _items->setPlaceholderText(QStringLiteral("Pick a product"));
    _items->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid %1; border-radius: 10px; }")
                              .arg(SettingsColors::faint(StudioPage::grey(), 0.5).name(QColor::HexArgb)));
    // The rows are the controller's, replaced when a read lands: a change of product or template
    // only moves the selector's current row.
    _items->setModel(_controller.itemChoices());
    // Sized to a set length, as the other long choices (the checkout's parties): sized to its
    // contents, the box measured every item's name before it could show.
    _items->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _items->setMinimumContentsLength(12);
    // Only a user's pick emits activated, so the row that _mirrorItems sets never feeds back into
    // the controller. The controller selects by the row's id under IdRole, and an index of -1 is
    // ignored.
    connect(_items, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) _controller.selectItem(_items->itemData(index, RowListModel::IdRole).toString());
    });
    column->addWidget(_items);
    column->addSpacing(24);

    column->addWidget(StudioPage::heading(body, "chooseTemplateHeading", QStringLiteral("2. Choose Template")));
    column->addSpacing(10);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    // The loop index is both the object name suffix and the value passed to selectTemplate, and
    // _mirror pairs _templates[i] with PromoTemplate::all().at(i), so the list must keep this
    // order.
    for (int i = 0; i < PromoTemplate::all().size(); ++i) {
        auto* button = new QPushButton(PromoTemplate::all().at(i).name, body);
        button->setObjectName(QStringLiteral("postTemplate%1").arg(i));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumWidth(0);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, i] { _controller.selectTemplate(i); });
        buttons->addWidget(button, 1);
        _templates.append(button);
    }
    column->addLayout(buttons);
    column->addSpacing(24);

    // The hint and the post section are alternatives: _mirror shows only the hint while no product
    // is selected and only the section once one is.
    _hint = StudioPage::note(body, "postHint", QStringLiteral("Select a product to see the preview"), Qt::AlignCenter);
    column->addWidget(_hint);

    _postSection = new QWidget(body);
    _postSection->setObjectName(QStringLiteral("postSection"));
    auto* section = new QVBoxLayout(_postSection);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(0);
    section->addWidget(StudioPage::heading(_postSection, "previewHeading", QStringLiteral("Preview")));
    section->addSpacing(12);
    _preview = new PromoPostPreview(_postSection);
    _preview->setObjectName(QStringLiteral("postPreview"));
    section->addWidget(_preview, 0, Qt::AlignHCenter);
    section->addSpacing(24);
    _share = StudioPage::actionButton(_postSection, "sharePostButton", AppIcons::icon(AppIcons::Name::Share, Qt::white));
    connect(_share, &QPushButton::clicked, this, &PromoPostGenerator::sharePost);
    section->addWidget(_share);
    column->addWidget(_postSection);
    column->addStretch(1);

    // Data changes go through _mirrorItems, which also re-syncs the selector, while busy and
    // business changes only restyle through _mirror; each failure becomes an error snack bar over
    // this tab.
    connect(&_controller, &ScreenController::changed, this, &PromoPostGenerator::_mirrorItems);
    connect(&_controller, &ScreenController::busyChanged, this, &PromoPostGenerator::_mirror);
    connect(&_controller, &ScreenController::failed, this,
            [this](const QString& message) { SnackBar::show(this, message, SnackBar::Kind::Error); });
    // scope.business may be null, and then the tab refreshes on controller signals alone.
    if (scope.business) connect(scope.business, &BusinessProvider::changed, this, &PromoPostGenerator::_mirror);
    // Mirrored once before load, so the progress bar shows and the selector hides while isLoaded
    // is false; the read's results then arrive through changed.
    _mirrorItems();
    _controller.load();
}

void PromoPostGenerator::sharePost()
{
    // The capture is passed as a function rather than an image, so it happens only when the
    // controller calls it; at a ratio of 3 the 300 × 300 post becomes 900 × 900 pixels.
    _controller.sharePost([this] { return _preview->capture(3.0); });
}

void PromoPostGenerator::_mirrorItems()
{
    _loading->setVisible(!_controller.isLoaded());
    _items->setVisible(_controller.isLoaded());
    // The blocker keeps setCurrentIndex from emitting the box's change signals while the
    // controller's row is copied in; a row of -1 leaves the box on its placeholder.
    QSignalBlocker quiet(_items);
    _items->setCurrentIndex(_controller.selectedRow());
    _mirror();
}

void PromoPostGenerator::_mirror()
{
    const PromoTemplate& current = _controller.selectedTemplate();
    // Every button is restyled on every pass, because the selection and the settings colours may
    // both have changed; only the button at templateIndex is drawn as selected.
    for (int i = 0; i < _templates.size(); ++i) styleTemplateButton(_templates[i], PromoTemplate::all().at(i), i == _controller.templateIndex());
    const std::optional<Item>& item = _controller.selectedItem();
    _hint->setVisible(!item);
    _postSection->setVisible(item.has_value());
    // The preview is fed only while an item exists; with none selected it keeps its last post,
    // hidden along with the section.
    if (item) _preview->setPost(*item, current, _controller.activeBusiness());
    const bool busy = _controller.isBusy();
    _share->setText(busy ? QStringLiteral("Generating...") : QStringLiteral("SHARE ON SOCIALS"));
    _share->setEnabled(!busy);
    // The share button takes the current template's colour, so it matches the post it shares.
    StudioPage::colourButton(_share, current.color, Qt::white);
}

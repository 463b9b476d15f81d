/*
 * Builds the bulk import page in a scrolling column: a heading and an intro line, then two framed
 * tiles wired straight to the controller's importItems and importParties, then a status label and
 * a progress bar in busy mode. Every controller change runs _mirror. While an import runs, _mirror
 * disables both tiles and shows the bar. It hides the status when it is empty and colours it red
 * for an error, orange when the controller reports something left out, and green otherwise.
 * retranslate only mirrors, because the texts are fixed.
 */
#include "data_import_screen.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/link_tile.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/settings_page.h"

const QString DataImportScreen::kItemColumns =
    QStringLiteral("Required Columns: Name, Category, Current Stock, Sale Price, Unit");
const QString DataImportScreen::kPartyColumns =
    QStringLiteral("Required Columns: Name, Phone, Type (Customer/Supplier), Balance, GSTIN, Address");

DataImportScreen::DataImportScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("dataImportScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage(QStringLiteral("Bulk Data Import"));
    QVBoxLayout* layout = page();

    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = SettingsPage::scrollingColumn(this, 720, QMargins(AppBar::kPageMargin, 24, AppBar::kPageMargin, 24), &column);
    QWidget* body = column->parentWidget();

    auto* heading = plainLabel(body, "importHeading");
    heading->setText(QStringLiteral("Import Data from Excel"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    column->addWidget(heading);
    auto* intro = plainLabel(body, "importIntro");
    intro->setText(QStringLiteral("Easily move your data from other applications to Quillora."));
    intro->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsColors::grey().name()));
    column->addWidget(intro);
    column->addSpacing(12);

    // Each card gets the same look: its icon in a teal circle, an upload arrow at the end, a
    // frame, and the title over the column list. The card is added to the column as it is made.
    auto card = [&](const char* objectName, AppIcons::Name icon, const QString& title, const QString& subtitle) {
        auto* tile = new LinkTile(icon, SettingsColors::teal, AppIcons::Name::Upload, body);
        tile->setObjectName(QLatin1String(objectName));
        tile->setFramed(true);
        tile->setCircled(true);
        tile->setTitle(title);
        tile->setSubtitle(subtitle);
        column->addWidget(tile);
        return tile;
    };
    _items = card("importItemsCard", AppIcons::Name::Inventory, QStringLiteral("Import Inventory Items"), kItemColumns);
    _parties = card("importPartiesCard", AppIcons::Name::People, QStringLiteral("Import Parties (Customers/Suppliers)"), kPartyColumns);
    // The tiles call the controller directly, and _mirror disables both tiles while an import
    // runs.
    connect(_items, &LinkTile::clicked, &_controller, &DataImportController::importItems);
    connect(_parties, &LinkTile::clicked, &_controller, &DataImportController::importParties);
    column->addSpacing(12);

    _status = plainLabel(body, "importStatus");
    _status->setAlignment(Qt::AlignCenter);
    _status->setAttribute(Qt::WA_StyledBackground);
    column->addWidget(_status);
    _progress = new QProgressBar(body);
    _progress->setObjectName(QStringLiteral("importProgress"));
    // A range of 0 to 0 puts the bar in busy mode, which moves without showing a percentage.
    _progress->setRange(0, 0);
    _progress->setTextVisible(false);
    _progress->setMaximumHeight(6);
    column->addWidget(_progress);
    column->addStretch(1);
    layout->addWidget(scroll, 1);

    connect(&_controller, &ScreenController::changed, this, &DataImportScreen::_mirror);
    setDefaultFocus(_items);
    // The first _mirror sets the starting state: tiles enabled, bar hidden, and the status hidden
    // unless the controller already holds one.
    retranslate();
}

void DataImportScreen::retranslate()
{
    _mirror();
}

void DataImportScreen::_mirror()
{
    const bool busy = _controller.isImporting();
    _items->setEnabled(!busy);
    _parties->setEnabled(!busy);
    _progress->setVisible(busy);
    const QString status = _controller.status();
    // An empty status hides the label, so no coloured box shows before the first import.
    _status->setVisible(!status.isEmpty());
    _status->setText(status);
    // The error test comes first, so a status that is an error and also left something out shows
    // red.
    const QColor color = _controller.statusIsError() ? SettingsColors::red()
        : _controller.leftSomethingOut()             ? SettingsColors::orange()
                                                      : SettingsColors::green();
    // The text takes the chosen colour, and the background is a tint of that same colour from
    // faint at 0.10, written with its alpha as #AARRGGBB.
    _status->setStyleSheet(QStringLiteral("QLabel#importStatus { color: %1; background-color: %2; border-radius: 12px; "
                                          "padding: 14px; font-weight: bold; }")
                               .arg(color.name(), SettingsColors::faint(color, 0.10).name(QColor::HexArgb)));
}

#include "party_ledger_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_ring.h"
#include "core/widgets/report_marks.h"
#include "core/widgets/snack_bar.h"
#include "features/parties/controllers/party_ledger_export_controller.h"
#include "features/parties/widgets/party_ledger_view.h"
#include "providers/app_theme.h"

namespace {
// The ring's size and the room around it, in logical pixels.
constexpr int kRing = 20;
constexpr int kRingMargin = 16;
} // namespace

PartyLedgerScreen::PartyLedgerScreen(AppScope& scope, const Party& party, QWidget* parent) : Screen(scope, parent)
{
    setObjectName(QStringLiteral("partyLedgerScreen"));
    _appBar = startPage(party.name + QStringLiteral(" Ledger"));
    QVBoxLayout* layout = page();
    // This page's bar is teal with white text in both themes: the light theme's primary colour,
    // not the palette's highlight, which the dark theme makes indigo.
    const AppTheme brand = AppTheme::forMode(false);
    _appBar->setStyleSheet(QStringLiteral("QWidget#appBar { background-color: %1; } QLabel#appBarTitle { color: %2; }")
                               .arg(brand.primary().name(), brand.onPrimary().name()));

    _exporter = new PartyLedgerExportController(scope, party, this);
    _export = _appBar->addAction(QStringLiteral("exportLedgerButton"), QStringLiteral("Export Ledger"));
    _export->setIcon(AppIcons::icon(AppIcons::Name::Download, Qt::white));
    _export->setIconSize(QSize(24, 24));
    _export->setToolButtonStyle(Qt::ToolButtonIconOnly);
    _export->setPopupMode(QToolButton::InstantPopup);
    // No menu arrow: the download icon alone is the button.
    _export->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    _export->setMinimumSize(kRing + 2 * kRingMargin, kRing + 2 * kRingMargin);
    auto* menu = new QMenu(_export);
    menu->setObjectName(QStringLiteral("exportMenu"));
    QAction* pdf = menu->addAction(ReportMarks::icon(ReportMarks::Mark::Pdf, QColor(0xD3, 0x2F, 0x2F)), QStringLiteral("Export as PDF"));
    pdf->setObjectName(QStringLiteral("exportPdf"));
    QAction* excel = menu->addAction(ReportMarks::icon(ReportMarks::Mark::Table, QColor(0x2E, 0x7D, 0x32)), QStringLiteral("Export as Excel"));
    excel->setObjectName(QStringLiteral("exportExcel"));
    connect(pdf, &QAction::triggered, _exporter, [this] { _exporter->exportLedger(QStringLiteral("pdf")); });
    connect(excel, &QAction::triggered, _exporter, [this] { _exporter->exportLedger(QStringLiteral("excel")); });
    _export->setMenu(menu);
    // While an export runs, the ring sits where the button's icon was and the button is off.
    _exportRing = new BusyRing(Qt::white, kRing, 2, _export);
    _exportRing->setObjectName(QStringLiteral("exportProgress"));
    _exportRing->hide();
    auto* centre = new QHBoxLayout(_export);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(_exportRing, 0, Qt::AlignCenter);
    connect(_exporter, &PartyLedgerExportController::exportingChanged, this, &PartyLedgerScreen::_mirrorExport);
    connect(_exporter, &PartyLedgerExportController::progressChanged, this, &PartyLedgerScreen::_mirrorProgress);
    connect(_exporter, &PartyLedgerExportController::exportFailed, this,
            [this](const QString& message) { SnackBar::show(this, message, SnackBar::Kind::Error); });

    // How far a long export has come, in words, under the bar while it runs.
    _exportText = new QLabel(this);
    _exportText->setObjectName(QStringLiteral("exportProgressText"));
    _exportText->setAlignment(Qt::AlignCenter);
    _exportText->setContentsMargins(16, 6, 16, 6);
    _exportText->hide();
    layout->addWidget(_exportText);

    _view = new PartyLedgerView(scope, party, this);
    layout->addWidget(_view, 1);
    setDefaultFocus(_view);
}

void PartyLedgerScreen::_mirrorExport(bool exporting)
{
    _export->setEnabled(!exporting);
    // A blank icon rather than none, which would show the button's text in its place.
    QPixmap blank(_export->iconSize());
    blank.fill(Qt::transparent);
    _export->setIcon(exporting ? QIcon(blank) : AppIcons::icon(AppIcons::Name::Download, Qt::white));
    _exportRing->setVisible(exporting);
    _mirrorProgress();
}

void PartyLedgerScreen::_mirrorProgress()
{
    _exportRing->setProgress(_exporter->progress());
    const QString text = _exporter->isExporting() ? _exporter->progressText() : QString();
    _exportText->setText(text);
    _exportText->setVisible(!text.isEmpty());
    _exportRing->setAccessibleDescription(text);
}

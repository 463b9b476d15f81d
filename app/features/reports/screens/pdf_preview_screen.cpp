/*
 * Previews a PDF held by PdfPreviewController in a multi-page QPdfView that reads the bytes
 * through a QBuffer. The zoom is chosen in _fitPages() when the document reaches Ready and again
 * whenever the viewport is resized. The buttons forward to the controller, and _mirror() reflects
 * its orientation after each change. makePdfPreview is registered in the pdfview module table,
 * through which the reports' routes build this screen.
 */
#include "pdf_preview_screen.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPdfDocument>
#include <QEvent>
#include <QGuiApplication>
#include <QPdfView>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/utils/app_module.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "features/reports/screens/report_viewer_modules.h"

namespace {

// Pages narrower than this (roll receipts) are shown at a fixed zoom instead of the view's width,
// where a 58 mm page would be blown up to a few words per line; on a view too narrow for that zoom
// (a phone) they fit its width, so no figure is cut off at the side.
constexpr double kNarrowPagePoints = 300;
// Narrow pages are shown at this zoom factor.
constexpr double kNarrowPageZoom = 2.0;

// Shows text beside the theme icon, or text only when the icon theme has no such icon. Strong
// focus lets the button be reached by keyboard.
QToolButton* actionButton(QWidget* parent, const char* objectName, const char* iconName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(QIcon::fromTheme(QLatin1String(iconName)));
    button->setToolButtonStyle(button->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Uses one text for the label, the tooltip and the accessible name.
void label(QToolButton* button, const QString& text)
{
    button->setText(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
}

} // namespace

// The title-bar share uses the document's title as its file name, while the bottom share uses
// kShareFileName.
PdfPreviewScreen::PdfPreviewScreen(AppScope& scope, const QByteArray& pdfBytes, const QString& title, QWidget* parent)
    : Screen(scope, parent), _controller(scope, pdfBytes, title)
{
    setObjectName(QStringLiteral("pdfPreviewScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage(title);
    QVBoxLayout* layout = page();
    _titleShare = _appBar->addAction(QStringLiteral("titleShareButton"), QString());
    _titleShare->setIcon(QIcon::fromTheme(QStringLiteral("document-send")));
    connect(_titleShare, &QToolButton::clicked, &_controller, [this] { _controller.share(_controller.title()); });

    _document = new QPdfDocument(this);
    // The buffer gets the controller's bytes and is opened read-only before the document loads
    // from it.
    _buffer.setData(_controller.pdfBytes());
    _buffer.open(QIODevice::ReadOnly);
    _view = new QPdfView(this);
    _view->setObjectName(QStringLiteral("pdfView"));
    _view->setPageMode(QPdfView::PageMode::MultiPage);
    _view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    _view->setDocument(_document);
    _view->viewport()->installEventFilter(this);
    // Connected before load(), so the first Ready status already fits the pages.
    connect(_document, &QPdfDocument::statusChanged, this, &PdfPreviewScreen::_fitPages);
    _document->load(&_buffer);
    layout->addWidget(_view, 1);

    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("actionBar"));
    actions->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(actions);
    // Print and share buttons are created only when the controller reports the platform supports
    // them; otherwise their pointers stay null.
    if (_controller.canPrint()) {
        _print = actionButton(actions, "printButton", "document-print");
        connect(_print, &QToolButton::clicked, &_controller, &PdfPreviewController::print);
        row->addWidget(_print);
    }
    if (_controller.canShare()) {
        _share = actionButton(actions, "shareButton", "document-send");
        connect(_share, &QToolButton::clicked, &_controller,
                [this] { _controller.share(QLatin1String(PdfPreviewController::kShareFileName)); });
        row->addWidget(_share);
    }
    _orientation = actionButton(actions, "orientationButton", "object-rotate-right");
    // The check state is not toggled by the click; _mirror() sets it from the controller's
    // isLandscape().
    _orientation->setCheckable(true);
    connect(_orientation, &QToolButton::clicked, &_controller, &PdfPreviewController::switchOrientation);
    row->addWidget(_orientation);
    row->addStretch(1);
    layout->addWidget(actions);

    connect(&_controller, &ScreenController::changed, this, &PdfPreviewScreen::_mirror);
    setDefaultFocus(_view);
    retranslate();
}

// The event filter is removed first, so viewport events during teardown no longer reach
// _fitPages().
PdfPreviewScreen::~PdfPreviewScreen()
{
    _view->viewport()->removeEventFilter(this);
    // The view must let go of the document before the buffer it reads from goes away.
    _view->setDocument(nullptr);
    _document->close();
}

bool PdfPreviewScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The zoom depends on the viewport's width, so each resize picks it again.
    if (watched == _view->viewport() && event->type() == QEvent::Resize) _fitPages();
    return Screen::eventFilter(watched, event);
}

// Only the first page's width decides the zoom. For example, a 58 mm roll is about 164 points
// wide. At 96 dpi that is 1.333 pixels per point, so zoom 2 needs about 438 pixels of room. With
// that much room it uses zoom 2, otherwise fit-to-width. An A4 page at 595 points is always fit to
// width.
void PdfPreviewScreen::_fitPages()
{
    if (_document->status() != QPdfDocument::Status::Ready || _document->pageCount() == 0) return;
    const double pageWidth = _document->pagePointSize(0).width();
    // The view draws a point as this many pixels at zoom 1.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 dpi when there is no primary screen.
    const double pixelsPerPoint = (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    const QMargins margins = _view->documentMargins();
    // Room is the viewport's width minus the view's document margins at the sides.
    const double room = _view->viewport()->width() - margins.left() - margins.right();
    if (pageWidth < kNarrowPagePoints && pageWidth * kNarrowPageZoom * pixelsPerPoint <= room) {
        _view->setZoomMode(QPdfView::ZoomMode::Custom);
        _view->setZoomFactor(kNarrowPageZoom);
    } else {
        _view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }
}

// Print and share are labelled only when they exist. The call ends with _mirror() to relabel the
// orientation button.
void PdfPreviewScreen::retranslate()
{
    const QString language = l10n().languageCode();
    using KitTexts::Word;
    label(_titleShare, KitTexts::text(Word::Share, language));
    if (_print) label(_print, KitTexts::text(Word::Print, language));
    if (_share) label(_share, KitTexts::text(Word::Share, language));
    _mirror();
}

// The orientation button's check state and its Landscape or Portrait label both follow the
// controller.
void PdfPreviewScreen::_mirror()
{
    const QString language = l10n().languageCode();
    _orientation->setChecked(_controller.isLandscape());
    label(_orientation, KitTexts::text(_controller.isLandscape() ? KitTexts::Word::Landscape : KitTexts::Word::Portrait, language));
}

namespace {
// Builds the preview screen without a parent, so whoever calls the module owns it.
QWidget* makePdfPreview(AppScope& scope, const QByteArray& pdfBytes, const QString& title)
{
    return new PdfPreviewScreen(scope, pdfBytes, title);
}
} // namespace

// Binds makePdfPreview as the pdfview module's factory.
QUILLORA_MODULE_TABLE(pdfview, PdfViewModule, &makePdfPreview)

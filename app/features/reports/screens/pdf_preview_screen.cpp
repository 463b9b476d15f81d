// See pdf_preview_screen.h.
#include "pdf_preview_screen.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

#include "core/utils/app_exception.h"
#include "platform/platform_services.h"
#include "services/pdf_temp_file.h"

namespace {

// Pages narrower than this (roll receipts) are shown at a fixed zoom instead of the view's width,
// where a 58 mm page would be blown up to a few words per line.
constexpr double kNarrowPagePoints = 300;
constexpr double kNarrowPageZoom = 2.0;

QToolButton* actionButton(QWidget* parent, const char* objectName, const char* iconName, const QString& fallback)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    const QIcon icon = QIcon::fromTheme(QLatin1String(iconName));
    if (icon.isNull()) {
        button->setText(fallback);
    } else {
        button->setIcon(icon);
        button->setToolTip(fallback);
    }
    button->setAccessibleName(fallback);
    return button;
}

QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Exception: unknown error");
    }
}

} // namespace

PdfPreviewScreen::PdfPreviewScreen(const QByteArray& pdfBytes, const QString& title, QWidget* parent)
    : QWidget(parent),
      _pdfBytes(pdfBytes),
      _title(title),
      _pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
{
    setObjectName(QStringLiteral("pdfPreviewScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title bar.
    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    auto* titleRow = new QHBoxLayout(titleBar);
    auto* titleLabel = new QLabel(_title, titleBar);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    titleRow->addWidget(titleLabel, 1);
    auto* titleShare = actionButton(titleBar, "titleShareButton", "document-send", QStringLiteral("Share"));
    connect(titleShare, &QToolButton::clicked, this, [this] { _share(_title); });
    titleRow->addWidget(titleShare);
    layout->addWidget(titleBar);

    // The pages.
    _document = new QPdfDocument(this);
    _buffer.setData(_pdfBytes);
    _buffer.open(QIODevice::ReadOnly);
    _view = new QPdfView(this);
    _view->setObjectName(QStringLiteral("pdfView"));
    _view->setPageMode(QPdfView::PageMode::MultiPage);
    _view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    _view->setDocument(_document);
    connect(_document, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status status) {
        if (status == QPdfDocument::Status::Ready && _document->pageCount() > 0
            && _document->pagePointSize(0).width() < kNarrowPagePoints) {
            _view->setZoomMode(QPdfView::ZoomMode::Custom);
            _view->setZoomFactor(kNarrowPageZoom);
        }
    });
    _document->load(&_buffer);
    layout->addWidget(_view, 1);

    _errorLabel = new QLabel(this);
    _errorLabel->setObjectName(QStringLiteral("errorLabel"));
    _errorLabel->setTextFormat(Qt::PlainText);
    _errorLabel->setWordWrap(true);
    _errorLabel->hide();
    layout->addWidget(_errorLabel);

    // Action bar.
    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("actionBar"));
    auto* actionRow = new QHBoxLayout(actions);
    const PlatformServices& platform = PlatformServices::instance();
    if (platform.printing) {
        auto* print = actionButton(actions, "printButton", "document-print", QStringLiteral("Print"));
        connect(print, &QToolButton::clicked, this, [this] { _print(); });
        actionRow->addWidget(print);
    }
    if (platform.share) {
        auto* share = actionButton(actions, "shareButton", "document-send", QStringLiteral("Share"));
        connect(share, &QToolButton::clicked, this, [this] { _share(QStringLiteral("document.pdf")); });
        actionRow->addWidget(share);
    }
    _orientationButton = actionButton(actions, "orientationButton", "object-rotate-right", QStringLiteral("Portrait"));
    _orientationButton->setCheckable(true);
    connect(_orientationButton, &QToolButton::clicked, this, [this] { _switchOrientation(); });
    actionRow->addWidget(_orientationButton);
    actionRow->addStretch(1);
    layout->addWidget(actions);
}

PdfPreviewScreen::~PdfPreviewScreen()
{
    // The view must let go of the document before the buffer it reads from goes away.
    _view->setDocument(nullptr);
    _document->close();
}

void PdfPreviewScreen::_share(const QString& fileName)
{
    Share* share = PlatformServices::instance().share;
    if (!share) return;
    _errorLabel->hide();
    try {
        // Held by the answer callback: the file lives until the share facility has answered,
        // even when this screen has been closed meanwhile.
        std::shared_ptr<PdfTempFile> file = PdfTempFile::write(_pdfBytes, fileName);
        share->shareFiles({file->path()}, QString(), [file](bool) mutable { file.reset(); });
    } catch (...) {
        _showError(errorText(std::current_exception()));
    }
}

void PdfPreviewScreen::_print()
{
    Printing* printing = PlatformServices::instance().printing;
    if (!printing) return;
    _errorLabel->hide();
    try {
        printing->printPdf(_pdfBytes, QStringLiteral("Document"), [](bool) {});
    } catch (...) {
        _showError(errorText(std::current_exception()));
    }
}

void PdfPreviewScreen::_switchOrientation()
{
    const bool landscape = _pageLayout.orientation() == QPageLayout::Portrait;
    _pageLayout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    _orientationButton->setChecked(landscape);
    const QString label = landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
    if (_orientationButton->icon().isNull()) _orientationButton->setText(label);
    _orientationButton->setToolTip(label);
    _orientationButton->setAccessibleName(label);
}

void PdfPreviewScreen::_showError(const QString& message)
{
    _errorLabel->setText(message);
    _errorLabel->show();
}

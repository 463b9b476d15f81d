/*
 * Builds the attachment screen from route arguments and keeps it in step with
 * AttachmentViewerController. The constructor puts two bodies in a stack: an image page with zoom
 * buttons and a PDF panel. It hands the stack to a StateView, which can also show loading or an
 * error. It connects the controller's changed signal to _mirror and then starts the controller.
 * _mirror reads the controller's body and image state and chooses what the StateView and the stack
 * show. retranslate resets icons and tooltips and then calls _mirror as well.
 */
#include "attachment_viewer_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/state_view.h"
#include "core/widgets/app_icons.h"
#include "features/reports/widgets/zoomable_image_view.h"

namespace {

using Glyph = AppIcons::Name;

// Gives a value only when the argument holds a non-empty string. A missing key, a value of another
// type or an empty text all become nullopt, so the controller gets one form of "none" for each of
// them.
std::optional<QString> textArgument(const QVariantMap& arguments, const char* key)
{
    const QVariant v = arguments.value(QLatin1String(key));
    if (v.typeId() != QMetaType::QString || v.toString().isEmpty()) return std::nullopt;
    return v.toString();
}

// Draws the glyph once, as a size-by-size pixmap in the given colour, on a centred label. Changing
// the colour later needs a new pixmap.
QLabel* glyphLabel(QWidget* parent, const char* name, Glyph glyph, const QColor& color, int size)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(AppIcons::icon(glyph, color).pixmap(size, size));
    return label;
}

} // namespace

// billNumber is read with toString, so a missing value becomes an empty string. The two attachment
// locations go through textArgument and can be nullopt.
AttachmentViewerScreen* AttachmentViewerScreen::fromArguments(AppScope& scope, const QVariantMap& arguments)
{
    return new AttachmentViewerScreen(scope, textArgument(arguments, "attachmentPath"), textArgument(arguments, "attachmentUrl"),
                                      arguments.value(QStringLiteral("billNumber")).toString());
}

AttachmentViewerScreen::AttachmentViewerScreen(AppScope& scope, const std::optional<QString>& attachmentPath,
                                               const std::optional<QString>& attachmentUrl, const QString& billNumber,
                                               QWidget* parent)
    : Screen(scope, parent), _controller(scope, attachmentPath, attachmentUrl, billNumber)
{
    setObjectName(QStringLiteral("attachmentViewerScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage(_controller.title());
    QVBoxLayout* layout = page();
    // The share button starts with no text. Its icon, tooltip and accessible name are set by
    // retranslate, which runs near the end of the constructor.
    _share = _appBar->addAction(QStringLiteral("shareButton"), QString());
    connect(_share, &QToolButton::clicked, &_controller, &AttachmentViewerController::share);

    _bodies = new QStackedWidget(this);
    _bodies->setObjectName(QStringLiteral("attachmentBody"));

    _imagePage = new QWidget(_bodies);
    _imagePage->setObjectName(QStringLiteral("imagePage"));
    auto* imageLayout = new QVBoxLayout(_imagePage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    _image = new ZoomableImageView(_imagePage);
    _image->setObjectName(QStringLiteral("imageView"));
    imageLayout->addWidget(_image, 1);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->setContentsMargins(8, 4, 8, 8);
    zoomRow->addStretch(1);
    _zoomOut = new QToolButton(_imagePage);
    _zoomOut->setObjectName(QStringLiteral("zoomOutButton"));
    _zoomIn = new QToolButton(_imagePage);
    _zoomIn->setObjectName(QStringLiteral("zoomInButton"));
    // Both zoom buttons get the same flat look and icon size. They sit between two stretches, so
    // they stay centred under the image.
    for (QToolButton* b : {_zoomOut, _zoomIn}) {
        b->setAutoRaise(true);
        b->setIconSize(QSize(24, 24));
        zoomRow->addWidget(b);
    }
    zoomRow->addStretch(1);
    imageLayout->addLayout(zoomRow);
    connect(_zoomIn, &QToolButton::clicked, _image, &ZoomableImageView::zoomIn);
    connect(_zoomOut, &QToolButton::clicked, _image, &ZoomableImageView::zoomOut);
    // A button is disabled once the zoom reaches the limit in its direction. At kMaxZoom zoom-in
    // turns off while zoom-out stays on, and the reverse happens at kMinZoom.
    connect(_image, &ZoomableImageView::zoomChanged, this, [this](double zoom) {
        _zoomIn->setEnabled(zoom < ZoomableImageView::kMaxZoom);
        _zoomOut->setEnabled(zoom > ZoomableImageView::kMinZoom);
    });
    _bodies->addWidget(_imagePage);

    _pdfPage = new QWidget(_bodies);
    _pdfPage->setObjectName(QStringLiteral("pdfPage"));
    auto* pdfLayout = new QVBoxLayout(_pdfPage);
    pdfLayout->addStretch(1);
    // The PDF panel does not render the document. It holds an icon, a heading, the file name and a
    // button that asks the controller to open the file.
    pdfLayout->addWidget(glyphLabel(_pdfPage, "pdfIcon", Glyph::PdfFile, QColor(0xE5, 0x39, 0x35), 96));
    auto* heading = new QLabel(QStringLiteral("PDF Document"), _pdfPage);
    heading->setObjectName(QStringLiteral("pdfHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    pdfLayout->addWidget(heading);
    _pdfName = new QLabel(_pdfPage);
    _pdfName->setObjectName(QStringLiteral("pdfFileName"));
    _pdfName->setTextFormat(Qt::PlainText);
    _pdfName->setAlignment(Qt::AlignCenter);
    _pdfName->setWordWrap(true);
    pdfLayout->addWidget(_pdfName);
    _openPdf = new QPushButton(QStringLiteral("Open PDF Viewer"), _pdfPage);
    _openPdf->setObjectName(QStringLiteral("openPdfButton"));
    connect(_openPdf, &QPushButton::clicked, &_controller, &AttachmentViewerController::openPdf);
    pdfLayout->addWidget(_openPdf, 0, Qt::AlignHCenter);
    pdfLayout->addStretch(1);
    _bodies->addWidget(_pdfPage);

    _state = new StateView(_bodies, this);
    // The error icon is added only when the StateView has a child named stateError. It goes in at
    // position 1 of that child's layout, and the static_cast requires that layout to be a
    // QVBoxLayout.
    if (auto* error = _state->findChild<QWidget*>(QStringLiteral("stateError"))) {
        auto* icon = glyphLabel(error, "errorIcon", Glyph::Error, QColor(0xE5, 0x39, 0x35), 64);
        static_cast<QVBoxLayout*>(error->layout())->insertWidget(1, icon);
    }
    layout->addWidget(_state, 1);

    // The connection is made before start, so any change the controller reports while starting
    // reaches _mirror.
    connect(&_controller, &ScreenController::changed, this, &AttachmentViewerScreen::_mirror);
    retranslate();
    _controller.start();
}

void AttachmentViewerScreen::retranslate()
{
    // Icons are redrawn in the palette's current text colour on every call, so this also recolours
    // them after a palette change. Only the share text depends on the language; the zoom texts are
    // fixed.
    const QString language = l10n().languageCode();
    const QColor ink = palette().color(QPalette::WindowText);
    const QString share = KitTexts::text(KitTexts::Word::Share, language);
    _share->setIcon(AppIcons::icon(Glyph::Share, ink));
    _share->setToolTip(share);
    _share->setAccessibleName(share);
    _zoomIn->setIcon(AppIcons::icon(Glyph::ZoomIn, ink));
    _zoomIn->setToolTip(QStringLiteral("Zoom in"));
    _zoomIn->setAccessibleName(QStringLiteral("Zoom in"));
    _zoomOut->setIcon(AppIcons::icon(Glyph::ZoomOut, ink));
    _zoomOut->setToolTip(QStringLiteral("Zoom out"));
    _zoomOut->setAccessibleName(QStringLiteral("Zoom out"));
    _openPdf->setIcon(AppIcons::icon(Glyph::Eye, palette().color(QPalette::ButtonText)));
    // Ends with _mirror, so the share button and the body follow the controller once the texts are
    // set.
    _mirror();
}

void AttachmentViewerScreen::_mirror()
{
    using Body = AttachmentViewerController::Body;
    using ImageState = AttachmentViewerController::ImageState;
    // The share button follows canShare on every change, whatever the body is.
    _share->setVisible(_controller.canShare());
    const QString failed = QStringLiteral("Failed to load attachment");
    // Downloading and Failed only switch the StateView to loading or error. They leave the stack's
    // current page untouched.
    switch (_controller.body()) {
    case Body::Downloading:
        _state->showLoading(QStringLiteral("Loading attachment from cloud..."));
        return;
    case Body::Failed:
        _state->showError(failed, QString(), nullptr);
        return;
    case Body::Pdf:
        _pdfName->setText(_controller.fileName());
        _bodies->setCurrentWidget(_pdfPage);
        _state->showContent();
        setDefaultFocus(_openPdf);
        return;
    case Body::Image:
    case Body::NetworkImage:
        switch (_controller.imageState()) {
        case ImageState::Ready: {
            // The image's cache key decides whether the view needs it. Only a key different from
            // the last one shown is passed to setImage, so a repeated changed signal with the same
            // image does not hand it to the view again.
            const qint64 key = _controller.image().cacheKey();
            if (key != _shownImageKey) {
                _shownImageKey = key;
                _image->setImage(_controller.image());
            }
            _bodies->setCurrentWidget(_imagePage);
            _state->showContent();
            setDefaultFocus(_image);
            return;
        }
        case ImageState::Failed:
            _state->showError(failed, QString(), nullptr);
            return;
        // Loading and None both show the indicator without text, unlike the cloud download, which
        // shows a message.
        case ImageState::Loading:
        case ImageState::None:
            _state->showLoading(QString());
            return;
        }
    }
}

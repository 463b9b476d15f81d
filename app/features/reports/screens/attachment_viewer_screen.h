// The attachment of a bill: "Bill: " and its number in the title bar, with a share button while a
// local file is known, and one body: a progress indicator while the cloud copy downloads, the
// image (fitted, zoomable 0.5 to 4 times, with zoom buttons), a panel for a PDF whose button opens
// the print dialog, or an error icon above "Failed to load attachment". The screen's texts are
// fixed. The rules are AttachmentViewerController's.
#pragma once

#include <QString>

#include <optional>

#include "core/widgets/screen.h"
#include "features/reports/controllers/attachment_viewer_controller.h"

class AppBar;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class StateView;
class ZoomableImageView;

class AttachmentViewerScreen : public Screen {
    Q_OBJECT
public:
    AttachmentViewerScreen(AppScope& scope, const std::optional<QString>& attachmentPath,
                           const std::optional<QString>& attachmentUrl, const QString& billNumber, QWidget* parent = nullptr);

    // Arguments by route: "attachmentPath", "attachmentUrl" (text, absent or empty for none), "billNumber".
    static AttachmentViewerScreen* fromArguments(AppScope& scope, const QVariantMap& arguments);

    AttachmentViewerController& controller() { return _controller; }
    ZoomableImageView* imageView() const { return _image; }

    void retranslate() override;

private:
    void _mirror();

    AttachmentViewerController _controller;
    AppBar* _appBar = nullptr;
    QToolButton* _share = nullptr;
    StateView* _state = nullptr;
    QStackedWidget* _bodies = nullptr;
    QWidget* _imagePage = nullptr;
    ZoomableImageView* _image = nullptr;
    QToolButton* _zoomIn = nullptr;
    QToolButton* _zoomOut = nullptr;
    QWidget* _pdfPage = nullptr;
    QLabel* _pdfName = nullptr;
    QPushButton* _openPdf = nullptr;
    qint64 _shownImageKey = 0;
};

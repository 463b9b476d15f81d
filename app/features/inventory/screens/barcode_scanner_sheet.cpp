/*
 * Builds the item form's barcode scan sheet. The sheet's body holds a hidden notice label, a
 * camera view inserted above it when a camera is given, and a centring hint at the bottom. Frames
 * from the view's video sink go to the BarcodeScanner, and its detections come back to
 * takeDetection, which stops the camera, emits scanned() and accepts the sheet. With no camera, or
 * after a camera error, the notice takes the view's place. The module table exposes a free
 * scanBarcode that opens the sheet over the system's video inputs and routes scanned() to a
 * caller's callback.
 */
#include "barcode_scanner_sheet.h"

#include <QCamera>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoSink>
#include <QVideoWidget>

#include "core/utils/app_module.h"
#include "features/inventory/screens/scanner_module.h"

namespace {
const QString kNoCamera = QStringLiteral("No camera was found on this device. Type the barcode into the field instead.");
}

BarcodeScannerSheet* BarcodeScannerSheet::open(
    QWidget* anywhere, const QList<QCameraDevice>& cameras, const AppLocalizations& texts)
{
    auto* sheet = new BarcodeScannerSheet(anywhere, cameras, texts);
    // The static open() hides QDialog::open inside this class, so the base call must be qualified.
    // It shows the sheet without blocking; the value arrives later through scanned().
    sheet->QDialog::open();
    return sheet;
}

BarcodeScannerSheet::BarcodeScannerSheet(
    QWidget* anywhere, const QList<QCameraDevice>& cameras, const AppLocalizations& texts)
    : BottomSheet(anywhere, kHeightShare, texts.scanBarcode(), QStringLiteral("Close"))
{
    setObjectName(QStringLiteral("barcodeScannerSheet"));
    _notice = new QLabel(this);
    _notice->setObjectName(QStringLiteral("scannerNotice"));
    _notice->setTextFormat(Qt::PlainText);
    _notice->setWordWrap(true);
    _notice->setAlignment(Qt::AlignCenter);
    // Kept hidden while the camera shows, so notice() returns an empty string then.
    _notice->hide();
    body()->addWidget(_notice, 1);

    auto* hint = new QLabel(texts.centerBarcode(), this);
    hint->setObjectName(QStringLiteral("scannerHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);

    // Connected before the camera starts, so detections from the first frames already reach
    // takeDetection.
    connect(&_scanner, &BarcodeScanner::detected, this, &BarcodeScannerSheet::takeDetection);
    // Only the first camera in the list is used. With none, the hint is hidden because there is
    // nothing to centre.
    if (cameras.isEmpty()) {
        _showNotice(kNoCamera);
        hint->hide();
    } else {
        _startCamera(cameras.first());
    }
    // Added last, so the hint sits below the notice or the camera view.
    body()->addWidget(hint);
}

void BarcodeScannerSheet::_startCamera(const QCameraDevice& device)
{
    auto* view = new QVideoWidget(this);
    view->setObjectName(QStringLiteral("cameraView"));
    view->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    _view = view;
    // Index 0 puts the view above the notice, with the same stretch, so it fills the sheet while
    // the notice stays hidden.
    body()->insertWidget(0, view, 1);
    _camera = new QCamera(device, this);
    _session = new QMediaCaptureSession(this);
    _session->setCamera(_camera);
    _session->setVideoOutput(view);
    // The frames the view shows are the frames the scanner reads.
    connect(view->videoSink(), &QVideoSink::videoFrameChanged, &_scanner, &BarcodeScanner::takeFrame);
    // A NoError report is ignored. Any other error hides the view and shows the camera's own text
    // in the notice.
    connect(_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
        if (error != QCamera::NoError) _showNotice(QStringLiteral("The camera could not be used: ") + text);
    });
    _camera->start();
}

void BarcodeScannerSheet::_showNotice(const QString& text)
{
    // _view stays null when the sheet was opened without a camera.
    if (_view) _view->hide();
    _notice->setText(text);
    _notice->show();
}

QString BarcodeScannerSheet::notice() const
{
    return _notice->isHidden() ? QString() : _notice->text();
}

void BarcodeScannerSheet::takeDetection(const QList<DetectedBarcode>& barcodes)
{
    const std::optional<QString> value = BarcodeScanner::chosenValue(barcodes);
    // A detection with no chosen value is ignored. So is any detection that arrives after the
    // sheet was accepted, which keeps a later frame from emitting scanned() a second time.
    if (!value || result() == QDialog::Accepted) return;
    // Stopped first, so no further frames reach the scanner while the sheet closes.
    if (_camera) _camera->stop();
    emit scanned(*value);
    accept();
}

namespace {
BottomSheet* scanBarcode(QWidget* anywhere, const AppLocalizations& texts, QObject* receiver,
                         std::function<void(const QString&)> scanned)
{
    BarcodeScannerSheet* sheet = BarcodeScannerSheet::open(anywhere, QMediaDevices::videoInputs(), texts);
    // The receiver is the connection's context, so the callback is dropped once the receiver is
    // destroyed.
    QObject::connect(sheet, &BarcodeScannerSheet::scanned, receiver, std::move(scanned));
    return sheet;
}
} // namespace

QUILLORA_MODULE_TABLE(scanner, ScannerModule, &scanBarcode)

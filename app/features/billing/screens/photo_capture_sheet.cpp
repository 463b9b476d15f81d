/*
 * Shows the chosen camera's live picture in a bottom sheet and writes one captured frame to a
 * temporary JPEG. The constructor joins the camera, the image capture and the video widget in a
 * QMediaCaptureSession, and the shoot button follows the capture's readiness. The first outcome
 * wins: the captured-image handler and _fail both set _done, so a later frame or error is dropped,
 * and taken() or failed() is emitted at most once, followed by accept() or reject(). takePhoto
 * picks the first video input and connects the sheet's signals to the caller's callbacks.
 */
#include "photo_capture_sheet.h"

#include <QCamera>
#include <QDir>
#include <QImageCapture>
#include <QImageWriter>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "core/utils/app_exception.h"
#include "core/utils/app_module.h"
#include "core/widgets/themed_icon.h"
#include "features/billing/screens/photo_module.h"

PhotoCaptureSheet* PhotoCaptureSheet::open(QWidget* anywhere, const QCameraDevice& camera, const AppLocalizations& texts)
{
    auto* sheet = new PhotoCaptureSheet(anywhere, camera, texts);
    // Qualified because the static open() declared here hides QDialog::open(); the sheet shows
    // without blocking, so the caller can connect its signals after this returns.
    sheet->QDialog::open();
    return sheet;
}

PhotoCaptureSheet::PhotoCaptureSheet(QWidget* anywhere, const QCameraDevice& camera, const AppLocalizations& texts)
    : BottomSheet(anywhere, kHeightShare, texts.takePhotoCamera(), texts.close())
{
    setObjectName(QStringLiteral("photoCaptureSheet"));
    auto* view = new QVideoWidget(this);
    view->setObjectName(QStringLiteral("cameraView"));
    view->setAspectRatioMode(Qt::KeepAspectRatio);
    body()->addWidget(view, 1);
    _shoot = new QPushButton(texts.takePhotoCamera(), this);
    _shoot->setObjectName(QStringLiteral("takePhotoButton"));
    _shoot->setMinimumHeight(44);
    // Stays disabled until readyForCaptureChanged reports true.
    _shoot->setEnabled(false);
    ThemedIcon::follow(_shoot, AppIcons::Name::Camera, Tone::Normal);
    body()->addWidget(_shoot);

    _camera = new QCamera(camera, this);
    _capture = new QImageCapture(this);
    _session = new QMediaCaptureSession(this);
    _session->setCamera(_camera);
    _session->setImageCapture(_capture);
    _session->setVideoOutput(view);
    connect(_capture, &QImageCapture::readyForCaptureChanged, _shoot, &QPushButton::setEnabled);
    connect(_shoot, &QPushButton::clicked, this, [this] {
        // Disabled at once, so a second click cannot start another capture before the first frame
        // arrives.
        _shoot->setEnabled(false);
        _capture->capture();
    });
    connect(_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage& photo) {
        if (_done) return;
        _done = true;
        // The camera stops before the file is written, so no further frames come in while the
        // photo is saved.
        _camera->stop();
        try {
            const QString path = writePhoto(photo);
            emit taken(path);
            accept();
        } catch (const AppException& e) {
            emit failed(e.message());
            reject();
        }
    });
    connect(_capture, &QImageCapture::errorOccurred, this,
        [this](int, QImageCapture::Error, const QString& text) { _fail(text); });
    connect(_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
        // Only a real error closes the sheet; NoError is ignored.
        if (error != QCamera::NoError) _fail(text);
    });
    if (camera.isNull() || !_camera->isAvailable()) {
        // Told once the caller has heard of the sheet, as a camera's own error would be.
        QMetaObject::invokeMethod(
            this, [this] { _fail(QStringLiteral("The camera is not available")); }, Qt::QueuedConnection);
        // The camera is never started in this case; the queued _fail does the closing.
        return;
    }
    _camera->start();
}

QString PhotoCaptureSheet::writePhoto(const QImage& photo)
{
    // Each photo gets a fresh UUID file name in the system temp folder, so repeated captures do
    // not share a path.
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("bill-photo-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
                                 + QStringLiteral(".jpg"));
    QImageWriter writer(path, "jpg");
    writer.setQuality(kJpegQuality);
    // A null image or a failed write throws, with the writer's error text appended to the message.
    if (photo.isNull() || !writer.write(photo))
        throw AppException(QStringLiteral("The photo could not be saved: ") + writer.errorString());
    return path;
}

void PhotoCaptureSheet::_fail(const QString& error)
{
    // Returns when an outcome was already told, so a burst of camera and capture errors yields one
    // failed().
    if (_done) return;
    _done = true;
    if (_camera) _camera->stop();
    emit failed(error);
    reject();
}

namespace {
void takePhoto(QWidget* anywhere, const AppLocalizations& texts, QObject* receiver,
               std::function<void(const QString&)> taken, std::function<void(const QString&)> failed)
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty()) {
        // With no video input the sheet never opens, and failed() is called before takePhoto
        // returns.
        failed(QStringLiteral("No camera was found on this device"));
        return;
    }
    PhotoCaptureSheet* sheet = PhotoCaptureSheet::open(anywhere, cameras.first(), texts);
    // The receiver is the connection's context, so these callbacks stop being called once it is
    // destroyed.
    QObject::connect(sheet, &PhotoCaptureSheet::taken, receiver, std::move(taken));
    QObject::connect(sheet, &PhotoCaptureSheet::failed, receiver, std::move(failed));
}
} // namespace

QUILLORA_MODULE_TABLE(photo, PhotoModule, &takePhoto)

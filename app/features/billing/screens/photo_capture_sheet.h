// The photo of a supplier's bill taken with the camera: a sheet titled "Take Photo (Camera)" with
// the camera's live picture and a button that takes the photo. The photo is written as a JPEG of
// quality 80 to a temporary file, whose path taken() gives; the caller copies it into the
// attachment store and removes it. A camera that is not available, or a camera or capture that
// fails, closes the sheet with failed() and the error. The camera is given by the caller (the checkout passes the first of
// QMediaDevices::videoInputs(), and says there is none without opening the sheet).
#pragma once

#include <QCameraDevice>

#include "core/widgets/bottom_sheet.h"
#include "generated/app_localizations.h"

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QPushButton;

class PhotoCaptureSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.75;
    static constexpr int kJpegQuality = 80;

    static PhotoCaptureSheet* open(QWidget* anywhere, const QCameraDevice& camera, const AppLocalizations& texts);

    // Writes the photo as the sheet does: a JPEG of quality 80 in the temporary folder; the path,
    // or an error (AppException) when it cannot be written.
    static QString writePhoto(const QImage& photo);

signals:
    void taken(const QString& path);
    void failed(const QString& error);

private:
    PhotoCaptureSheet(QWidget* anywhere, const QCameraDevice& camera, const AppLocalizations& texts);
    void _fail(const QString& error);

    QCamera* _camera = nullptr;
    QImageCapture* _capture = nullptr;
    QMediaCaptureSession* _session = nullptr;
    QPushButton* _shoot = nullptr;
    bool _done = false; // taken or failed: told once
};

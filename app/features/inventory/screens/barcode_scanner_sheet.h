// The barcode scan of the item form: a sheet of 60 % of the window titled "Scan Barcode" with a
// close button, the live view of the camera and the hint to centre the barcode. Every frame the
// camera shows goes to a BarcodeScanner; the first detection whose first barcode has a value
// closes the sheet with it (scanned()). Closed any other way it reports nothing.
//
// Without a camera (the list of cameras is empty) the sheet says so in place of the view; a camera
// that fails shows its error there too. The cameras are given by the caller (the item form passes
// QMediaDevices::videoInputs()).
#pragma once

#include <QCameraDevice>
#include <QList>

#include "core/widgets/bottom_sheet.h"
#include "features/inventory/controllers/barcode_scanner.h"
#include "generated/app_localizations.h"

class QCamera;
class QLabel;
class QMediaCaptureSession;

class BarcodeScannerSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.6;

    static BarcodeScannerSheet* open(QWidget* anywhere, const QList<QCameraDevice>& cameras, const AppLocalizations& texts);

    BarcodeScanner& scanner() { return _scanner; }
    // The notice shown in place of the camera view; empty while the camera shows.
    QString notice() const;
    // What the scanner found in one frame (connected to BarcodeScanner::detected).
    void takeDetection(const QList<DetectedBarcode>& barcodes);

signals:
    void scanned(const QString& value);

private:
    BarcodeScannerSheet(QWidget* anywhere, const QList<QCameraDevice>& cameras, const AppLocalizations& texts);
    void _startCamera(const QCameraDevice& device);
    void _showNotice(const QString& text);

    BarcodeScanner _scanner;
    QLabel* _notice = nullptr;
    QWidget* _view = nullptr;
    QCamera* _camera = nullptr;
    QMediaCaptureSession* _session = nullptr;
};

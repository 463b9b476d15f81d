// The camera side of the barcode scan, without widgets: it takes the frames the camera delivers
// and reads them for barcodes (services/barcode_reader.h) off the UI thread, one frame at a time;
// a frame that arrives while another is being read is dropped, so a fast camera never queues work.
// Each read reports what it found (possibly nothing) with detected(); the scan itself ends with
// the first detection whose first barcode carries a value (chosenValue).
#pragma once

#include <QImage>
#include <QList>
#include <QObject>

#include <optional>

#include "services/barcode_reader.h"

class QVideoFrame;

class BarcodeScanner : public QObject {
    Q_OBJECT
public:
    explicit BarcodeScanner(QObject* parent = nullptr) : QObject(parent) {}

    // A camera frame (what QVideoSink::videoFrameChanged delivers).
    void takeFrame(const QVideoFrame& frame);
    // A picture to read; dropped when a read is under way. True when it was taken.
    bool takeImage(const QImage& image);
    bool isReading() const { return _reading; }
    int framesRead() const { return _framesRead; }

    // What a detection scans: the first barcode's value, when the list has one and it has a value.
    static std::optional<QString> chosenValue(const QList<DetectedBarcode>& barcodes);

signals:
    void detected(const QList<DetectedBarcode>& barcodes);

private:
    bool _reading = false;
    int _framesRead = 0;
};

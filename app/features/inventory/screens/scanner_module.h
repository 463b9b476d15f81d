// The barcode scan of the item form lives in a module of its own (core/utils/app_module.h): it
// brings Qt Multimedia and the barcode reader, which the program loads only at the first scan.
#pragma once

#include <QString>

#include <functional>

class AppLocalizations;
class BottomSheet;
class QObject;
class QWidget;

struct ScannerModule {
    static constexpr const char* kName = "scanner";

    // Opens the scan sheet (barcode_scanner_sheet.h) on the cameras of the machine; the value it
    // scans goes to `scanned`, never once `receiver` is gone.
    BottomSheet* (*scanBarcode)(QWidget* anywhere, const AppLocalizations& texts, QObject* receiver,
                                std::function<void(const QString&)> scanned);
};

// The camera photo of the checkout lives in a module of its own (core/utils/app_module.h): it
// brings Qt Multimedia, which the program loads only when the camera is first chosen.
#pragma once

#include <QString>

#include <functional>

class AppLocalizations;
class QObject;
class QWidget;

struct PhotoModule {
    static constexpr const char* kName = "photo";

    // Opens the photo sheet (photo_capture_sheet.h) on the first camera. The photo's temporary
    // path goes to `taken`, an error to `failed`, "No camera was found on this device" at once
    // when there is none; neither is called once `receiver` is gone.
    void (*takePhoto)(QWidget* anywhere, const AppLocalizations& texts, QObject* receiver,
                      std::function<void(const QString&)> taken, std::function<void(const QString&)> failed);
};

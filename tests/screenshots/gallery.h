// The screens the screenshot tool renders. Each area adds its entries in a gallery_<area>.cpp of
// this folder with a static GalleryRegistration: a name, how to build the screen in a harness, and
// optionally when it is ready to be photographed (a document loaded, a list read).
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class ScreenHarness;

struct GalleryEntry {
    QString name;
    std::function<QWidget*(ScreenHarness&)> build;
    std::function<bool(ScreenHarness&)> ready; // may be empty
    // Whether views that draw in the background (the PDF pages) are waited for once it is ready
    // (0: no); a screen that moves on by itself (the splash) is photographed at once.
    int settleMs = 1200;
    // Whether the picture waits for the application to be at rest (every read answered); a
    // screen photographed while it reads does not.
    bool atRest = true;
};

QList<GalleryEntry>& galleryEntries();

struct GalleryRegistration {
    explicit GalleryRegistration(GalleryEntry entry) { galleryEntries().append(std::move(entry)); }
};

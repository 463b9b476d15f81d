/*
 * Checks and loads the pictures the user picks. readInto carries every check: the file must exist,
 * the decoder's allocation is capped, the format must be readable, the declared size must stay
 * within kMaxSide, and the decode must succeed. problem and load both call it, one without a
 * target image and one with. pick runs problem on the chosen path before handing it on.
 */
#include "picked_image.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include "core/app_scope.h"
#include "platform/file_picker.h"
#include "platform/platform_services.h"

namespace {

// A reader that decodes nothing larger than the limits.
std::optional<QString> readInto(const QString& path, QImage* image)
{
    if (!QFileInfo(path).isFile()) return QStringLiteral("The file could not be found.");
    QImageReader reader(path);
    reader.setAllocationLimit(PickedImage::kAllocationLimitMb);
    if (!reader.canRead()) return QStringLiteral("This file is not an image. Please choose a PNG or JPEG picture.");
    const QSize size = reader.size();
    // The size check runs only when the reader can tell the size without decoding; otherwise the
    // decode itself, under the allocation limit, decides.
    if (size.isValid() && (size.width() > PickedImage::kMaxSide || size.height() > PickedImage::kMaxSide))
        return QStringLiteral("This image is too large. Please choose one under %1 × %1 pixels.").arg(PickedImage::kMaxSide);
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return QStringLiteral("This image could not be read: ") + reader.errorString();
    if (image) *image = decoded;
    return std::nullopt;
}

} // namespace

QStringList PickedImage::extensions()
{
    return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
        QStringLiteral("bmp"), QStringLiteral("gif")};
}

std::optional<QString> PickedImage::problem(const QString& path)
{
    return readInto(path, nullptr);
}

QImage PickedImage::load(const QString& path)
{
    QImage image;
    // Any problem yields a null image, and its reason is dropped.
    return readInto(path, &image) ? QImage() : image;
}

void PickedImage::pick(AppScope& scope, QObject* guard, const QString& title,
    std::function<void(const QString& path)> accepted, std::function<void(const QString& problem)> refused)
{
    FilePicker* picker = scope.services().filePicker;
    if (!picker) {
        refused(QStringLiteral("No file dialog is available."));
        return;
    }
    // The dialog may answer after the guard is destroyed; the QPointer is null then, and neither
    // function is called.
    QPointer<QObject> alive(guard);
    picker->pickFile(title, extensions(), [alive, accepted, refused](std::optional<QString> path) {
        if (!alive || !path) return;
        if (const std::optional<QString> why = problem(*path)) return refused(*why);
        accepted(*path);
    });
}

// A picture the user picked for a business (logo, signature or stamp). Only its path is stored, so
// the file is checked before that: it must decode as an image within the size limits, or it is
// refused with a message. Pictures are read back under the same limits, so a file swapped for a
// huge one after it was picked draws nothing rather than exhausting memory.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

#include <optional>

class QObject;
struct AppScope;

namespace PickedImage {

constexpr int kMaxSide = 8000;          // pixels, either side
constexpr int kAllocationLimitMb = 128; // what the decoder may allocate

// The file name patterns the picker offers.
QStringList extensions();
// Why the file cannot serve as a picture, or nothing when it decodes.
std::optional<QString> problem(const QString& path);
// The picture, or a null image when it cannot be read within the limits.
QImage load(const QString& path);

// Asks the platform's file dialog for one picture. A picked file that decodes goes to `accepted`
// with its path; one that does not goes to `refused` with the reason; a cancelled pick calls
// neither. Nothing is called once `guard` is gone.
void pick(AppScope& scope, QObject* guard, const QString& title, std::function<void(const QString& path)> accepted,
    std::function<void(const QString& problem)> refused);

} // namespace PickedImage

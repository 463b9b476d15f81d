// The share of a studio image (a business card, a promotional post) as one guarded run:
//   idle → capturing (the view draws the image, on the event loop) → writing (encoded as PNG into
//   the file of that name in the program's temporary folder, replacing an earlier one, on a pool
//   thread) → sharing (the share sheet has it) → idle.
// While a share runs, another is refused (the busy flag), and the flag is cleared after success,
// cancel and failure alike. A failure of any step is reported once as the prefix followed by its
// text; a cancel by the user is no failure. The text that goes with the file is asked for only
// once the file is written, so it reflects the business active at that moment.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

#include "core/screen_controller.h"

class ImageShare : public ScreenController {
    Q_OBJECT
public:
    ImageShare(AppScope& scope, QString fileName, QString failurePrefix, QObject* parent = nullptr);

    // Runs one share; false when one is already running. capture may throw (AppException); a
    // null picture fails the share.
    bool share(const std::function<QImage()>& capture, const std::function<QString()>& text);

    const QString& fileName() const { return _fileName; }

private:
    void _fail(const QString& message);

    QString _fileName;
    QString _failurePrefix;
};

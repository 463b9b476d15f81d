// CheckoutAttachment: the bill's attachment (a purchase bill's photo or document), kept in the
// form as a local copy in the attachment store and, once synced, its cloud address. A picked file
// is copied into the store and replaces the attachment; a file that cannot be copied or a picker
// that fails changes nothing and is told as "Error picking attachment: " and the reason. Part of
// CheckoutController, which owns it; it tells the views through the controller's signals.
#pragma once

#include <QString>

#include <optional>

class ScreenController;
struct CheckoutForm;

class CheckoutAttachment {
public:
    // Where the attachment comes from: a photo taken now, a picture, or a document.
    enum class Source { camera, gallery, file };

    CheckoutAttachment(ScreenController& host, CheckoutForm& form);

    // Nothing attached, "Bill Attached: " and the local file's name, or the cloud copy only.
    QString text() const;
    void set(const std::optional<QString>& path, const std::optional<QString>& url);
    bool attachFile(const QString& pickedPath);
    // The file-open dialog for a picture (jpg, jpeg, png) or a document (pdf, jpg, jpeg, png);
    // the camera is the view's.
    void pickFile(Source source);
    void pickFailed(const QString& error);

private:
    ScreenController& _host;
    CheckoutForm& _form;
};

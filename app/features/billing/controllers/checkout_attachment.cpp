// CheckoutAttachment: see checkout_attachment.h.
#include "checkout_attachment.h"

#include <QFileInfo>
#include <QPointer>

#include "checkout_form.h"
#include "core/screen_controller.h"
#include "core/services/attachment_service.h"
#include "platform/platform_services.h"

// Keeps references to the controller and its form, so both must outlive this part.
CheckoutAttachment::CheckoutAttachment(ScreenController& host, CheckoutForm& form) : _host(host), _form(form)
{
}

void CheckoutAttachment::set(const std::optional<QString>& path, const std::optional<QString>& url)
{
    // Writes the path and the address together, so passing nullopt for one clears it.
    _form.attachmentPath = path;
    _form.attachmentUrl = url;
    // Emitting changed() lets the view redraw the attachment tile from the form.
    emit _host.changed();
}

QString CheckoutAttachment::text() const
{
    const AppLocalizations texts = _host.scope().l10n();
    // The local copy wins: when both a path and an address are set, the tile names the local file.
    if (_form.attachmentPath) return texts.billAttached(QFileInfo(*_form.attachmentPath).fileName());
    if (_form.attachmentUrl) return texts.billAttachedCloud();
    return texts.uploadAttachVendorBill();
}

bool CheckoutAttachment::attachFile(const QString& pickedPath)
{
    try {
        // When copyIn throws, set() is never reached, so the form keeps its earlier attachment.
        const QString stored = AttachmentService::copyIn(pickedPath);
        set(stored, std::nullopt); // a cloud copy of an earlier attachment no longer counts
        return true;
    } catch (...) {
        pickFailed(AppError::current().message());
        return false;
    }
}

void CheckoutAttachment::pickFile(Source source)
{
    // A camera request does nothing here.
    if (source == Source::camera) return;
    // With no platform in scope there is no picker, and the failure is reported instead.
    FilePicker* picker = _host.scope().platform ? _host.scope().services().filePicker : nullptr;
    if (!picker) {
        pickFailed(QStringLiteral("No file dialog is available"));
        return;
    }
    const QStringList extensions = source == Source::gallery
        ? QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")}
        : QStringList{QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
    const AppLocalizations texts = _host.scope().l10n();
    const QString title = source == Source::gallery ? texts.pickImageGallery() : texts.selectFilePdf();
    // The part lives as long as its controller, so the controller's pointer guards both.
    QPointer<ScreenController> host(&_host);
    try {
        // The callback may run after the controller is destroyed; host is then null and nothing is
        // touched. A cancelled dialog passes nullopt, which changes nothing.
        picker->pickFile(title, extensions, [this, host](std::optional<QString> path) {
            if (host && path) attachFile(*path);
        });
    } catch (...) {
        pickFailed(AppError::current().message());
    }
}

void CheckoutAttachment::pickFailed(const QString& error)
{
    qWarning().noquote() << QStringLiteral("Error picking attachment: ") + error;
    emit _host.failed(_host.scope().l10n().errorPickingAttachment(error));
}

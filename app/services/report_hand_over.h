// Handing a finished document to the platform, the one way every screen prints or shares one: a
// PDF to the print dialog under a document name (made safe as a file name, which "Print to File"
// offers), or a file to the share sheet. A facility the platform does not offer throws
// AppException (the caller shows it as a failure); otherwise `done` answers with the outcome:
// done, cancelled by the user (nothing to say), or failed with the reason. reportTo() is the usual
// `done` of a screen's controller.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "platform/platform_outcome.h"

class AppLocalizations;
class ScreenController;
class Share;
struct AppScope;

namespace ReportHandOver {

// The text every failed export starts with: "Export failed: " + the reason, in the language of the
// catalogue.
QString failedText(const AppLocalizations& l10n, const QString& reason);

void print(AppScope& scope, const QByteArray& pdf, const QString& documentName,
           std::function<void(const PlatformOutcome&)> done);
// Writes the bytes to a private temporary file of that name (removed once the share sheet has
// answered) and shares it.
void shareTemporary(AppScope& scope, const QByteArray& bytes, const QString& fileName,
                    std::function<void(const PlatformOutcome&)> done);
// The same, through a share facility held by a service rather than a scope.
void shareTemporary(Share& share, const QByteArray& bytes, const QString& fileName,
                    std::function<void(const PlatformOutcome&)> done);
// Shares a file that stays where it is, with a text.
void shareFile(AppScope& scope, const QString& path, const QString& text,
               std::function<void(const PlatformOutcome&)> done);
// Shares a text alone.
void shareText(AppScope& scope, const QString& text, std::function<void(const PlatformOutcome&)> done);

// An answer that reports a failure to the controller as a failure of `what` (prefix + reason),
// and nothing once the controller is gone (its screen closed).
std::function<void(const PlatformOutcome&)> reportTo(ScreenController* controller, const char* what,
                                                     const QString& prefix = QString());

} // namespace ReportHandOver

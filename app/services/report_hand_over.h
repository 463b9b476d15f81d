// Handing a finished report document to the platform: a PDF to the print dialog under a document
// name, or a file to the share sheet. A facility the platform does not offer throws AppException
// (the caller shows it as a failed export); otherwise `done` answers with the outcome: done,
// cancelled by the user (nothing to say), or failed with the reason.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "platform/platform_outcome.h"

struct AppScope;

namespace ReportHandOver {

// The text every failed export starts with: "Export failed: " + the reason.
QString failedText(const QString& reason);

void print(AppScope& scope, const QByteArray& pdf, const QString& documentName,
           std::function<void(const PlatformOutcome&)> done);
// Writes the bytes to a private temporary file of that name (removed once the share sheet has
// answered) and shares it.
void shareTemporary(AppScope& scope, const QByteArray& bytes, const QString& fileName,
                    std::function<void(const PlatformOutcome&)> done);
// Shares a file that stays where it is, with a text.
void shareFile(AppScope& scope, const QString& path, const QString& text,
               std::function<void(const PlatformOutcome&)> done);

} // namespace ReportHandOver

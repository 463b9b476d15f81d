// How far an export has come, as the user reads it beside the busy ring: "120 of 2,001 pages
// written" or "12,000 of 1,00,038 rows written" in the user's language (figures grouped the
// Indian way), or nothing while the writer has not told pages or rows yet.
#pragma once

#include <QString>

#include <optional>

#include "services/export_progress.h"

class AppLocalizations;

namespace ExportProgressText {

QString of(const std::optional<ExportProgress>& progress, const AppLocalizations& l10n);

} // namespace ExportProgressText

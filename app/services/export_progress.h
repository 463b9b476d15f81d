// ExportProgress: how far a long export has come, as its writer tells it: the share of the work
// done (0 to 1) and, once the writer knows them, how many of its pages (a statement) or rows (a
// workbook) are written of how many. A statement's pages are known once they are laid out, so
// its first words carry the share alone.
#pragma once

#include <QtGlobal>

#include <functional>

struct ExportProgress {
    enum class Unit { None, Pages, Rows };

    double done = 0;
    Unit unit = Unit::None;
    qint64 written = 0;
    qint64 total = 0;
};

using ExportProgressHeard = std::function<void(const ExportProgress&)>;

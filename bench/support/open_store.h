// A DatabaseHelper on a benchmark file with the generated business active, preferences in a
// file of the benchmark folder and the system clock, as the program runs it; and, for the reads
// that the program runs on its store reader's thread (lists, reports, the dashboard), a reading
// helper on the same file pinned to that business, with the reader's connection settings.
#pragma once

#include <QDir>

#include <memory>

#include "core/database/database_helper.h"
#include "core/settings/file_preferences.h"
#include "platform/clock.h"
#include "scale_store.h"

struct OpenStore {
    // With the system clock unless another is given (it must outlive the store).
    explicit OpenStore(const QString& path, const Clock* fixedClock = nullptr)
        : prefs(QDir::temp().filePath(QStringLiteral("quillora-bench/prefs.ini"))),
          helper(path, &prefs, fixedClock ? fixedClock : &clock)
    {
        helper.setActiveBusinessId(QString::fromLatin1(ScaleStore::kBusinessId));
        helper.database();
    }
    DatabaseHelper& reader()
    {
        if (!_reader) {
            _reader = DatabaseHelper::openReader(helper.databasePath(), helper.clock());
            _reader->pinForReading(helper.getActiveBusinessId(), std::nullopt, std::nullopt);
        }
        return *_reader;
    }
    FilePreferences prefs;
    SystemClock clock;
    DatabaseHelper helper;

private:
    std::unique_ptr<DatabaseHelper> _reader;
};

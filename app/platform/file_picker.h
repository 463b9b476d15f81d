// The file-open dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "service_keys.h"

class FilePicker {
public:
    static constexpr const char* kServiceKey = platform_keys::kFilePicker;
    virtual ~FilePicker() = default;
    // extensions without dots ("xlsx", "png"); an empty list allows every file.
    virtual void pickFile(const QString& title, const QStringList& extensions,
                          std::function<void(std::optional<QString> path)> done) = 0;
};

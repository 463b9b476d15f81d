// A file dialog that answers with the path the test chose (none: the user cancelled), and
// records the title and extensions it was opened with.
#pragma once

#include <QStringList>

#include <optional>

#include "platform/file_picker.h"

class FakeFilePicker : public FilePicker {
public:
    void pickFile(const QString& title, const QStringList& extensions,
                  std::function<void(std::optional<QString> path)> done) override
    {
        titles << title;
        lastExtensions = extensions;
        done(answer);
    }

    std::optional<QString> answer;
    QStringList titles;
    QStringList lastExtensions;
};

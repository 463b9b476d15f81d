// The spreadsheet import: "Bulk Data Import" with a heading, a line of explanation, the two import
// cards (items and parties, each naming the columns it reads) and, under them, the status of the
// last import (red for an error, green otherwise) with a progress bar while one runs. Both cards are
// disabled meanwhile. Its texts read as written in every language. The rules are
// DataImportController's.
#pragma once

#include "core/widgets/screen.h"
#include "features/settings/controllers/data_import_controller.h"

class AppBar;
class LinkTile;
class QLabel;
class QProgressBar;

class DataImportScreen : public Screen {
    Q_OBJECT
public:
    static const QString kItemColumns;  // the columns the item import reads
    static const QString kPartyColumns;

    explicit DataImportScreen(AppScope& scope, QWidget* parent = nullptr);

    DataImportController& controller() { return _controller; }
    void retranslate() override;

private:
    void _mirror();

    DataImportController _controller;
    AppBar* _appBar = nullptr;
    LinkTile* _items = nullptr;
    LinkTile* _parties = nullptr;
    QLabel* _status = nullptr;
    QProgressBar* _progress = nullptr;
};

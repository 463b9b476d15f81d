// The workbook writer: one sheet of rows encoded as an .xlsx workbook with libxlsxwriter. A module
// of its own (core/utils/app_module.h), loaded with the first spreadsheet export; ExcelService lays
// out the sheets and is what the rest of the program calls.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <variant>

using WorkbookCell = std::variant<QString, double>;
using WorkbookRow = QList<WorkbookCell>;

struct WorkbookWriterModule {
    static constexpr const char* kName = "workbooks";

    // The workbook of one sheet whose rows `next` gives one at a time into its argument (false
    // after the last): rows down from the first row, cells across from the first column, a text
    // or a number each (an empty text is left out). Each row goes to the file as it comes (a
    // text is kept in its cell, not in a table of the workbook's texts), so a sheet of any length
    // takes the memory of one row. The sheet name is made valid first
    // (ExcelService::validSheetName). Throws AppException when the library refuses or fails, and
    // passes on what `next` throws.
    QByteArray (*writeSheet)(const QString& sheetName, const std::function<bool(WorkbookRow&)>& next);
};

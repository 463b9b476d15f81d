// Reads a workbook back the way a spreadsheet program would, through openpyxl (Debian's
// python3-openpyxl, run by the system's python3): the sheet names and, per sheet, every row as
// cells of a kind ("s" text, "n" number, "-" empty) and a value.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class WorkbookProbe {
public:
    struct Cell {
        QString kind; // "s", "n" or "-"
        QString text;
        double number = 0;
    };

    explicit WorkbookProbe(const QByteArray& bytes)
    {
        const QString path = _dir.filePath("book.xlsx");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        static const char* script = R"py(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": book.sheetnames, "rows": []}
for row in book[book.sheetnames[0]].iter_rows(values_only=True):
    cells = []
    for v in row:
        if v is None: cells.append(["-", ""])
        elif isinstance(v, str): cells.append(["s", v])
        else: cells.append(["n", float(v)])
    out["rows"].append(cells)
print(json.dumps(out))
)py";
        QProcess p;
        p.start("/usr/bin/python3", {"-c", script, path});
        p.waitForFinished(30000);
        _error = QString::fromUtf8(p.readAllStandardError());
        const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        for (const QJsonValue& name : doc.value("sheets").toArray()) _sheets << name.toString();
        for (const QJsonValue& row : doc.value("rows").toArray()) {
            QList<Cell> cells;
            for (const QJsonValue& c : row.toArray()) {
                const QJsonArray pair = c.toArray();
                Cell cell{pair.at(0).toString(), {}, 0};
                if (cell.kind == "n") cell.number = pair.at(1).toDouble();
                else cell.text = pair.at(1).toString();
                cells << cell;
            }
            // openpyxl pads rows to the widest; trailing empty cells are not part of a row.
            while (!cells.isEmpty() && cells.last().kind == "-") cells.removeLast();
            _rows << cells;
        }
    }

    const QStringList& sheets() const { return _sheets; }
    const QList<QList<Cell>>& rows() const { return _rows; }
    const QString& error() const { return _error; }

    // A row as one line: text as it is, numbers as the shortest form, empty as "_", "|" between.
    QString row(int r) const
    {
        QStringList out;
        for (const Cell& c : _rows.value(r))
            out << (c.kind == "n" ? QString::number(c.number) : c.kind == "s" ? c.text : QStringLiteral("_"));
        return out.join('|');
    }
    QStringList allRows() const
    {
        QStringList out;
        for (int r = 0; r < _rows.size(); ++r) out << row(r);
        return out;
    }

private:
    QTemporaryDir _dir;
    QStringList _sheets;
    QList<QList<Cell>> _rows;
    QString _error;
};

// Reads the "key=value" report that the probe application writes (argument values hex-encoded).
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <vector>

// Parses the whole file once and keeps every pair in file order, duplicates included, so values()
// lists each "arg" or "plugin" line in the order it was written.
class ProbeReport {
public:
    explicit ProbeReport(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty report, which waitUntil polls past until the
        // probe writes.
        if (!f.open(QIODevice::ReadOnly)) return;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const int eq = line.indexOf('=');
            // Skips lines with no '=' or an empty key, such as the empty piece after the last
            // newline.
            if (eq <= 0) continue;
            const QByteArray key = line.left(eq);
            QByteArray value = line.mid(eq + 1);
            // For example, "6f6e65" becomes "one".
            if (key == "arg") value = QByteArray::fromHex(value);
            _lines.emplace_back(key.toStdString(), value.toStdString());
        }
    }
    bool has(const std::string& key) const { return !values(key).empty(); }
    std::string value(const std::string& key) const
    {
        auto v = values(key);
        return v.empty() ? std::string() : v.front();
    }
    std::vector<std::string> values(const std::string& key) const
    {
        std::vector<std::string> out;
        for (const auto& [k, v] : _lines)
            if (k == key) out.push_back(v);
        return out;
    }

private:
    std::vector<std::pair<std::string, std::string>> _lines;
};

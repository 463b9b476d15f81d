// Reads generated documents back the way a reader would see them: page count and size through
// Qt Pdf, the text of each page (with the position of every word) through poppler's pdftotext,
// the embedded fonts through pdffonts, the embedded images through pdfimages, and pages rendered
// to images through Qt Pdf.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QFile>
#include <QList>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class PdfProbe {
public:
    struct Word {
        QString text;
        QRectF box; // points, from the page's top left
    };

    explicit PdfProbe(const QByteArray& bytes) : _bytes(bytes)
    {
        _path = _dir.filePath("doc.pdf");
        QFile f(_path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        _buffer.setData(_bytes);
        _buffer.open(QIODevice::ReadOnly);
        _doc.load(&_buffer);
    }

    bool valid() const { return _doc.status() == QPdfDocument::Status::Ready; }
    int pageCount() const { return _doc.pageCount(); }
    QSizeF pageSize(int page = 0) const { return _doc.pagePointSize(page); }

    // The page's text in reading layout (1-based page as pdftotext counts; 0 = all pages).
    QString text(int page = 0) const
    {
        QStringList args{"-layout"};
        if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
        return run("pdftotext", args << _path << "-");
    }

    // Every word of a page (0-based) with its box.
    QList<Word> words(int page) const
    {
        const QString html = run("pdftotext", {"-bbox", "-f", QString::number(page + 1), "-l",
                                               QString::number(page + 1), _path, "-"});
        static const QRegularExpression re(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        QList<Word> out;
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
            out << Word{unescape(m.captured(5)),
                        QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0)};
        }
        return out;
    }

    // The first word on a page equal to `text`; an empty box when there is none.
    QRectF find(int page, const QString& text) const
    {
        for (const Word& w : words(page)) {
            if (w.text == text) return w.box;
        }
        return {};
    }

    QString fonts() const { return run("pdffonts", {_path}); }
    QString images() const { return run("pdfimages", {"-list", _path}); }

    // The page rendered at `dpi`, white background.
    QImage render(int page, double dpi) const
    {
        const QSizeF pt = pageSize(page);
        const QSize px((pt.width() * dpi / 72.0), (pt.height() * dpi / 72.0));
        QImage img = const_cast<QPdfDocument&>(_doc).render(page, px);
        QImage out(img.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(0, 0, img);
        return out;
    }

    // Layout text with runs of blanks folded to one, so that it can be matched phrase by phrase.
    static QString flat(QString text) { return text.replace(QRegularExpression("[ \\t]+"), " "); }

    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    static QString unescape(QString s)
    {
        return s.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
    }

    QByteArray _bytes;
    QTemporaryDir _dir;
    QString _path;
    QBuffer _buffer;
    QPdfDocument _doc;
};

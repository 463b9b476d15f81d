// The preview of a finished PDF document with print and share. It is given the document's bytes
// and a title and builds nothing itself: the title bar shows the title and a share action that
// hands the document on under the title as its file name; the body shows the pages one below the
// other, with an action bar along the bottom: print (job name "Document"), share (file name
// "document.pdf") and a portrait/landscape switch. Print and share appear only where the
// platform offers them (PlatformServices). The document never changes: the switch only records
// the page orientation asked for.
//
// Shared documents are written to a private temporary file (PdfTempFile), whose name is the
// title made safe for a file name; the file is removed once the share facility answers. A
// failure of the share or print facility is shown on the screen, which stays open.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QWidget>

class QLabel;
class QPdfDocument;
class QPdfView;
class QToolButton;

class PdfPreviewScreen : public QWidget {
    Q_OBJECT
public:
    PdfPreviewScreen(const QByteArray& pdfBytes, const QString& title, QWidget* parent = nullptr);
    ~PdfPreviewScreen() override;

    const QByteArray& pdfBytes() const { return _pdfBytes; }
    const QString& title() const { return _title; }
    // The page format the preview asks for: A4, portrait until switched.
    const QPageLayout& pageLayout() const { return _pageLayout; }
    QPdfDocument* document() const { return _document; }

private:
    void _share(const QString& fileName);
    void _print();
    void _switchOrientation();
    void _showError(const QString& message);

    const QByteArray _pdfBytes;
    const QString _title;
    QPageLayout _pageLayout;
    QBuffer _buffer;
    QPdfDocument* _document = nullptr;
    QPdfView* _view = nullptr;
    QToolButton* _orientationButton = nullptr;
    QLabel* _errorLabel = nullptr;
};

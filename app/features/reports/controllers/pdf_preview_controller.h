// The rules of the PDF preview: it holds the finished document and its title for its whole life and
// builds nothing. Sharing writes the bytes to a private temporary file under the name asked for
// (the title from the title bar, "document.pdf" from the action bar), which is removed once the
// share facility answers; printing hands the bytes to the printer under the title made a file name,
// which "Print to File" proposes, so the file of one bill is never offered for another's.
// The orientation switch only records the page format asked for; the document never changes.
// A failure of the share or print facility is reported (failed) and the screen stays open; a
// cancel says nothing.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include "core/screen_controller.h"
#include "platform/platform_outcome.h"

class PdfPreviewController : public ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kShareFileName = "document.pdf";

    PdfPreviewController(AppScope& scope, const QByteArray& pdfBytes, const QString& title, QObject* parent = nullptr);

    const QByteArray& pdfBytes() const { return _pdfBytes; }
    const QString& title() const { return _title; }
    const QPageLayout& pageLayout() const { return _pageLayout; }
    bool isLandscape() const { return _pageLayout.orientation() == QPageLayout::Landscape; }

    bool canPrint() const;
    bool canShare() const;

    void share(const QString& fileName);
    void print();
    void switchOrientation();

private:

    const QByteArray _pdfBytes;
    const QString _title;
    QPageLayout _pageLayout;
};

// The preview of a finished PDF document: the title bar with the title and a share action (the
// document under the title as its file name), the pages one below the other, and an action bar
// along the bottom: print, share ("document.pdf") and a portrait/landscape switch. Print and share
// appear only where the platform offers them. The rules are PdfPreviewController's; this view
// shows them and forwards the user's actions.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include "core/widgets/screen.h"
#include "features/reports/controllers/pdf_preview_controller.h"

class AppBar;
class QPdfDocument;
class QPdfView;
class QToolButton;

class PdfPreviewScreen : public Screen {
    Q_OBJECT
public:
    PdfPreviewScreen(AppScope& scope, const QByteArray& pdfBytes, const QString& title, QWidget* parent = nullptr);
    ~PdfPreviewScreen() override;

    PdfPreviewController& controller() { return _controller; }
    const QByteArray& pdfBytes() const { return _controller.pdfBytes(); }
    const QString& title() const { return _controller.title(); }
    QPdfDocument* document() const { return _document; }

    void retranslate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _mirror();
    void _fitPages();

    PdfPreviewController _controller;
    QBuffer _buffer;
    AppBar* _appBar = nullptr;
    QPdfDocument* _document = nullptr;
    QPdfView* _view = nullptr;
    QToolButton* _titleShare = nullptr;
    QToolButton* _print = nullptr;
    QToolButton* _share = nullptr;
    QToolButton* _orientation = nullptr;
};

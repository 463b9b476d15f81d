/*
 * Builds the attachment source sheet from a table of three choices, one flat, left-aligned button
 * with an icon for each. Each button emits chosen() with its source and then accepts the sheet.
 */
#include "attachment_source_sheet.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/themed_icon.h"

AttachmentSourceSheet* AttachmentSourceSheet::open(QWidget* anywhere, const AppLocalizations& texts)
{
    auto* sheet = new AttachmentSourceSheet(anywhere, texts);
    sheet->QDialog::open();
    return sheet;
}

AttachmentSourceSheet::AttachmentSourceSheet(QWidget* anywhere, const AppLocalizations& texts)
    : BottomSheet(anywhere, kHeightShare, texts.attachPurchaseBill(), texts.close())
{
    setObjectName(QStringLiteral("attachmentSourceSheet"));
    using Source = CheckoutController::AttachmentSource;
    // Adding a source means adding a row to this table; each row's object name is given to its
    // button.
    const struct {
        const char* objectName;
        QString text;
        AppIcons::Name icon;
        Source source;
    } choices[] = {
        {"takePhotoChoice", texts.takePhotoCamera(), AppIcons::Name::Camera, Source::camera},
        {"pickImageChoice", texts.pickImageGallery(), AppIcons::Name::Image, Source::gallery},
        {"selectFileChoice", texts.selectFilePdf(), AppIcons::Name::PdfFile, Source::file},
    };
    for (const auto& c : choices) {
        auto* button = new QPushButton(c.text, this);
        button->setObjectName(QLatin1String(c.objectName));
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setIconSize(QSize(24, 24));
        button->setMinimumHeight(48);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 12px;"));
        ThemedIcon::follow(button, c.icon, Tone::Accent);
        // The source is copied out so the lambda captures a value, not a reference into the local
        // table, which ends with the constructor.
        const Source source = c.source;
        connect(button, &QPushButton::clicked, this, [this, source] {
            // chosen() is emitted before accept(), so listeners run while the sheet is still open.
            emit chosen(source);
            accept();
        });
        body()->addWidget(button);
    }
    // The stretch keeps the buttons at the top of the sheet's body.
    body()->addStretch(1);
}

// Where the purchase bill's attachment comes from: a sheet titled "Attach Purchase Bill" with three
// choices, "Take Photo (Camera)", "Pick Image (Gallery)" and "Select File (PDF/Doc)". A choice
// closes the sheet and is told by chosen(); closed otherwise it tells nothing.
#pragma once

#include "core/widgets/bottom_sheet.h"
#include "features/billing/controllers/checkout_controller.h"
#include "generated/app_localizations.h"

class AttachmentSourceSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.36;

    static AttachmentSourceSheet* open(QWidget* anywhere, const AppLocalizations& texts);

signals:
    void chosen(CheckoutController::AttachmentSource source);

private:
    AttachmentSourceSheet(QWidget* anywhere, const AppLocalizations& texts);
};

// Registration entry of the printing plug-in: publishes the desktop's print dialog printing.
#include "plugin_registrations.h"
#include "plugin_support.h"
#include "printing/dialog_pdf_printing.h"

void PrintingPluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<Printing>(registrar, new DialogPdfPrinting);
}

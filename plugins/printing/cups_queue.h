// The system's print queue (CUPS): a job is handed over as the PDF document itself, which the
// queue accepts for every printer and turns into what that printer speaks, so the printer draws
// the document's own text and lines rather than a picture of them. Blocks while it talks to the
// print service: call it off the UI thread.
#pragma once

#include <QString>

struct PrintJob;

class CupsQueue {
public:
    // Queues the job; the empty text once the queue has the whole document, else the reason it
    // refused (the job is then withdrawn).
    static QString submit(const PrintJob& job);
};

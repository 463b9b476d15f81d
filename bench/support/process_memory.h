// The memory of this process as the kernel counts it (/proc/self/status): the resident size now
// and its peak since the process began or since resetPeak(), which starts the peak again
// (/proc/self/clear_refs), so a benchmark reports its own peak and not that of earlier work.
#pragma once

class ProcessMemory {
public:
    static double residentMb(); // VmRSS
    static double peakMb();     // VmHWM
    // False when the kernel does not allow it; the peak then counts from the process's start.
    static bool resetPeak();
};

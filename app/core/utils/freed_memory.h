// Memory freed by one list read, kept by the allocator for the next one (every connection to a
// store asks for it as it opens).
//
// A list read builds a map per row (5,000 parties, 10,000 items: tens of thousands of small
// blocks) and the screen lets the last rows go when the next arrive. The C library's allocator
// hands the freed top of its heap back to the system once it passes 128 KiB, so every read of a
// list had the system give it the same pages again, one fault per page: about 1,700 faults and a
// fifth of the party list's read at 200k bills, on a machine where a fault is dear. Keeping up
// to 64 MiB of freed memory per heap costs nothing in peak memory (the pages were in use a
// moment before) and lets a list read reuse them. Blocks of 32 MiB and more are still mapped of
// their own and given back, as the allocator's own rule would have it at most.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>

inline void keepFreedMemoryForReuse() noexcept
{
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)done;
}

#else

inline void keepFreedMemoryForReuse() noexcept {}

#endif

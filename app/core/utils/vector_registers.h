// The upper halves of the AVX registers, cleared before work that runs on plain SSE code.
//
// Qt's seeded hash of a string (any QHash or QSet keyed by text: a statement cache, a style, a
// route) leaves the upper halves of the AVX registers in use on the thread that ran it, and
// nothing clears them again. While they are in use, every SSE instruction of code built for plain
// x86-64 waits on them; SQLite is built that way, and a grouped sum over six months of bills took
// twice as long. Clearing them is one instruction, done where a long run of such code starts.
// Header-only, so that the plug-ins, which do not link the application library, use it as well.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace vector_registers_detail {

// Built for AVX whatever the rest of the program is built for: called only where it exists.
__attribute__((target("avx"))) inline void zeroUpper() noexcept
{
    _mm256_zeroupper();
}

inline bool hasAvx() noexcept
{
    // The processor has it and the system saves its registers (the check reads both).
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}

} // namespace vector_registers_detail

// Clears them on a processor that has them; does nothing on any other.
inline void clearVectorUpperHalves() noexcept
{
    if (vector_registers_detail::hasAvx()) vector_registers_detail::zeroUpper();
}

#else

inline void clearVectorUpperHalves() noexcept {}

#endif

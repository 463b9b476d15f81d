#include "vector_registers.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

// Built for AVX whatever the rest of the program is built for: called only where it exists.
__attribute__((target("avx"))) void zeroUpper() noexcept
{
    _mm256_zeroupper();
}

bool hasAvx() noexcept
{
    // The processor has it and the system saves its registers (the check reads both).
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}

} // namespace

void clearVectorUpperHalves() noexcept
{
    if (hasAvx()) zeroUpper();
}

#else

void clearVectorUpperHalves() noexcept {}

#endif

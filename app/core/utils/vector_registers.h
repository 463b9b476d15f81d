// The upper halves of the AVX registers, cleared before work that runs on plain SSE code.
//
// Qt's seeded hash of a string (any QHash or QSet keyed by text: a statement cache, a style, a
// route) leaves the upper halves of the AVX registers in use on the thread that ran it, and
// nothing clears them again. While they are in use, every SSE instruction of code built for plain
// x86-64 waits on them; SQLite is built that way, and a grouped sum over six months of bills took
// twice as long. Clearing them is one instruction, done where a long run of such code starts.
#pragma once

// Clears them on a processor that has them; does nothing on any other.
void clearVectorUpperHalves() noexcept;

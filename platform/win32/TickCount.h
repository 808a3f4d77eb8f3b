#pragma once

#include <cstdint>

// The Windows millisecond tick counter: milliseconds of a steady clock, wrapping at 2^32.
// Thread-safe.
uint32_t GetTickCount();

// Replaces the clock that GetTickCount reads, so that tests can script it; null restores
// the steady clock. The source must be callable from any thread.
void SetTickCountSource(uint32_t (*pfnSource)());

#pragma once

// Marks the helpers of the kernel loops, which must fold into the variant that uses
// them: the variants are leaf routines that call nothing.
#define KERNEL_INLINE inline __attribute__((always_inline))

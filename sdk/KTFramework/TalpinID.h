#pragma once

#include <cstdint>

// The maker's unique-id service. Thread-safe.

// A new 64-bit id that no live id equals; never 0 (0 stands for "no object" in stored records).
uint64_t QueryUniqueID();

// Gives an id back. Releasing an id that is not live changes nothing.
void ReleaseUniqueID(uint64_t nId);

// Whether the id is live (handed out and not yet released). For tests.
bool IsUniqueIDLive(uint64_t nId);

// How many times ReleaseUniqueID was called so far, live ids or not. For tests.
uint64_t GetUniqueIDReleaseCount();

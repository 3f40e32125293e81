#pragma once
// The processor's caches emptied between the samples of a cold measurement.

// Sweeps a buffer twice the size of the last-level cache (32 MiB on the
// measuring machine), so that what a measurement reads next comes from memory:
// its data, its code, and its page translations too (the sweep touches 16,384
// pages, more than the processor's TLBs hold), as for a user's first lookup
// after the machine has done other work for a while. The file pages stay in
// the page cache and mapped, as they do while the program is open.
void EvictCaches();

#pragma once
// The processor's caches emptied between the samples of a cold measurement.

// Sweeps a buffer twice the size of the last-level cache (32 MiB on the
// measuring machine), so that what a measurement reads next comes from memory.
void EvictCaches();

#pragma once
// How many processors the program may run on at once, for sizing the work
// done in parts on threads of their own.

// The processors this process may be scheduled on (its CPU affinity, as
// `taskset` sets it) where the system tells them, rather than every
// processor of the machine, which std::thread::hardware_concurrency and
// QThread::idealThreadCount count: more threads than processors to run
// them only wait for each other. At least 1.
unsigned UsableProcessors();

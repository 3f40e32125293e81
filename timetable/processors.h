#pragma once
// How many processors the program may run on at once, for sizing the work
// done in parts on threads of their own.

// The processors this process may be scheduled on (its CPU affinity, as
// `taskset` sets it) where the system tells them, rather than every
// processor of the machine, which std::thread::hardware_concurrency and
// QThread::idealThreadCount count: more threads than processors to run
// them only wait for each other. At least 1.
unsigned UsableProcessors();

// Lets the calling thread, one that works beside the window's own, run
// behind it on fewer than four processors: at a lower scheduling priority
// (nice), so that the window's thread, and those it waits for, run first
// and this one on what they leave. The threads it starts afterwards
// inherit it. A thread's priority once lowered cannot be raised again:
// only for a thread of its own, never the window's.
void RunBehindTheWindow();

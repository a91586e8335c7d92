#pragma once

#include <optional>
#include <string>

namespace startup {

// The GLIBC_TUNABLES value that adds the huge page heap to `current` (which may be null),
// or nothing when `current` already says something about it.
std::optional<std::string> tunablesWithHugePages(const char* current);

// One heap for all threads: a tree read on a worker would otherwise come from a heap of
// the thread's own, which grows in small steps (five times slower for ten million nodes).
void useOneHeap();

// Asks glibc's malloc to back the heap with transparent huge pages (the tunable
// glibc.malloc.hugetlb=1). A large tree then costs a few hundred page faults instead of
// tens of thousands, which on a virtual machine is most of the time of reading a large
// code file. glibc reads its tunables only when a program starts, so the first call runs
// the program again (same arguments, the tunable added to GLIBC_TUNABLES, a variable of
// its own marking the second run) and does not return. The call in the new run puts the
// environment back as the user gave it, so that child processes inherit neither; there,
// in a setuid program, or when the program cannot be run again, it only makes all threads
// allocate from that one heap (useOneHeap).
void useHugePageHeap(char** argv);

} // namespace startup

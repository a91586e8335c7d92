/*
 * Hands out byte buffers either from the heap or as a private mapping advised for huge pages.
 * MemoryRelease carries the mapped length, so the deleter knows which of the two to undo.
 */
#include "HugePageMemory.h"

#include "AlignedMapping.h"

#include <sys/mman.h>

namespace model {

std::unique_ptr<char[], MemoryRelease> allocateOnHugePages(std::size_t bytes)
{
    if (bytes < HugePageBytes)
        return std::unique_ptr<char[], MemoryRelease>(new char[bytes]);
    // E.g. 3 MiB rounds up to a 4 MiB mapping, and that whole length goes into the deleter for
    // munmap.
    const std::size_t mapped = wholeHugePages(bytes);
    char* memory = static_cast<char*>(mapAligned(mapped, HugePageBytes));
    if (!memory)
        return std::unique_ptr<char[], MemoryRelease>(new char[bytes]);
    ::madvise(memory, mapped, MADV_HUGEPAGE);
    return {memory, MemoryRelease{mapped}};
}

void MemoryRelease::operator()(char* bytes) const
{
    if (mappedBytes > 0)
        ::munmap(bytes, mappedBytes);
    else
        delete[] bytes;
}

} // namespace model

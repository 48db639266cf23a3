// What glibc's tunable glibc.malloc.hugetlb=1 does, which only the environment at start sets:
// the heap grows at once by a large pad, which is advised to use transparent huge pages, and
// keeps what is freed at its top, so that the advised range stays the heap's.
#include "cli/hugeheap.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc

#if defined(__linux__) && defined(__GLIBC__)
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void UseHugePagesForTheHeap()
{
    constexpr size_t HugePage = size_t(2) << 20;
    constexpr size_t Pad = size_t(256) << 20; // address space only, until it is touched
    if (!mallopt(M_TOP_PAD, int(Pad)) || !mallopt(M_TRIM_THRESHOLD, int(2 * Pad))
        || !mallopt(M_MMAP_THRESHOLD, int(HugePage)))
        return;
    // A block larger than the heap's free top makes it grow by the pad; a malloc of its own
    // (as under a sanitizer) leaves the break where it is, and nothing is advised.
    char* const before = static_cast<char*>(sbrk(0));
    void* volatile const grow = std::malloc(HugePage / 2); // kept, or the compiler drops the pair
    char* const after = static_cast<char*>(sbrk(0));
    std::free(grow);
    const uintptr_t start = (reinterpret_cast<uintptr_t>(before) + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(after) & ~(HugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
#else
void UseHugePagesForTheHeap() { }
#endif

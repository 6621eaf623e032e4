#include "memoryreuse.h"

// The header comes first: it is what defines __GLIBC__, which says the settings exist.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks up to 64 MB come from the heap, not from a mapping of their own that each free
    // unmaps; free memory above the heap's top is handed back only past 128 MB. Setting these
    // also stops the allocator from moving the limits by itself.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

#pragma once

// Asks the C library's allocator to keep memory a program frees for its own later use rather
// than hand it back to the system at once. Passes over a big event (an import of 100,000
// competitors, a compaction) allocate and free tens of megabytes each; memory handed back comes
// again as fresh pages, each page a fault on its first touch. Call it first thing in main.
// Does nothing where the allocator offers no such setting.
void KeepFreedMemoryForReuse();

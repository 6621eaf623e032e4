#include "memoryreuse.h"

#include <QTest>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVANTA_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANTA_SANITIZED_ALLOCATOR 1
#endif

class TestMemoryReuse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The passes that matter allocate on worker threads; the C library's defaults hand a
    // worker's freed memory back to the system at once, so the next pass faults it in again.
    void memoryFreedOnAWorkerStaysWithTheProcess() {
#if !defined(__GLIBC__) || defined(ORVANTA_SANITIZED_ALLOCATOR)
        QSKIP("only the GNU C library's own allocator has these settings");
#else
        KeepFreedMemoryForReuse();
        constexpr int Blocks = 40000; // 500 bytes each: about 20 MB
        size_t held = 0, kept = 0;
        std::thread worker([&] {
            std::vector<void *> blocks(Blocks);
            for (void *&block : blocks) {
                block = std::malloc(500);
                std::memset(block, 1, 500);
            }
            held = mallinfo2().arena;
            for (void *block : blocks)
                std::free(block);
            kept = mallinfo2().arena;
        });
        worker.join();
        QVERIFY(held > size_t(Blocks) * 500);
        QCOMPARE(kept, held);
#endif
    }
};

QTEST_GUILESS_MAIN(TestMemoryReuse)
#include "test_memoryreuse.moc"

// Linked into the test programs of the tsan preset only.
//
// QProcess starts a child with a vfork-like clone (the child shares the parent's memory until it
// calls exec). clang 14's ThreadSanitizer runtime intercepts clone as if it were fork and updates
// its per-thread state from inside the child, which corrupts the parent's state: the parent then
// aborts with "CHECK failed: ... thr->slot". The runtime's clone is a weak symbol; this strong
// one takes its place and hands the call straight to the C library. The child only runs Qt's
// start-up code and exec, so nothing is lost to the race detector.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...) {
    va_list rest;
    va_start(rest, arg);
    pid_t *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    pid_t *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
    static const auto libcClone = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return libcClone(fn, stack, flags, arg, parentTid, tls, childTid);
}

/*
 * Counts heap calls and mutex locks on a thread while a RealtimeGuard is alive, by defining the C
 * allocation and lock functions in the test binary itself. Each replacement bumps a thread-local
 * counter when that thread is watching, then hands the call to glibc's own entry point. The
 * guard's constructor resets both counters and starts watching, and its destructor stops. Counts
 * are read while it is still alive. Under address, thread or memory sanitizers no replacements are
 * compiled and the counters stay at zero.
 */
#include "RealtimeGuard.h"

#include <cerrno>
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC marks sanitizer builds with these macros, while Clang exposes them through __has_feature,
// hence the two tests.
#define VELORA_REALTIME_GUARD 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VELORA_REALTIME_GUARD 0
#endif
#endif
#ifndef VELORA_REALTIME_GUARD
#define VELORA_REALTIME_GUARD 1
#endif

namespace
{
// Thread-local, so calls on other threads never count toward a guard on this one.
thread_local bool watching = false;
thread_local std::size_t heapCalls = 0;
thread_local std::size_t locks = 0;
} // namespace

#if VELORA_REALTIME_GUARD
// glibc's own entry points, so the interposed functions below can hand every call on unchanged.
extern "C" {
// These glibc internals reach the real allocator without going back through the replacements
// below, which would otherwise recurse.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
int velora_real_pthread_mutex_lock (pthread_mutex_t*);
int velora_real_pthread_mutex_trylock (pthread_mutex_t*);
}
// Binds the local names to glibc's versioned lock symbols so that the wrappers below can call the
// real implementation.
__asm__(".symver velora_real_pthread_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
__asm__(".symver velora_real_pthread_mutex_trylock, __pthread_mutex_trylock@GLIBC_2.2.5");

namespace
{
inline void countHeapCall() noexcept
{
    if (watching)
        ++heapCalls;
}

inline void countLock() noexcept
{
    if (watching)
        ++locks;
}
} // namespace

extern "C" {
void* malloc (std::size_t size)
{
    countHeapCall();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    countHeapCall();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size)
{
    countHeapCall();
    return __libc_realloc (pointer, size);
}

void free (void* pointer)
{
    // Freeing a null pointer does nothing and is not counted as a heap call.
    if (pointer != nullptr)
        countHeapCall();
    __libc_free (pointer);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    countHeapCall();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    // Forwarded to the glibc memalign entry point, like memalign itself.
    countHeapCall();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    countHeapCall();
    *result = __libc_memalign (alignment, size);
    // A null result is an error only when memory was requested; for a zero size, null still
    // reports success.
    return *result != nullptr || size == 0 ? 0 : ENOMEM;
}

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // The try-lock is counted like a lock, whether or not it succeeds.
    countLock();
    return velora_real_pthread_mutex_lock (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    countLock();
    return velora_real_pthread_mutex_trylock (mutex);
}
}
#endif

RealtimeGuard::RealtimeGuard() noexcept
{
    // The counts are reset before watching starts, so each guard reports only the calls made
    // during its own lifetime.
    heapCalls = 0;
    locks = 0;
    watching = true;
}

RealtimeGuard::~RealtimeGuard()
{
    // Only watching is cleared; the counters keep their values.
    watching = false;
}

std::size_t RealtimeGuard::getHeapCalls() const noexcept
{
    return heapCalls;
}

std::size_t RealtimeGuard::getLocks() const noexcept
{
    return locks;
}

bool RealtimeGuard::isAvailable() noexcept
{
    // True unless the sanitizer checks above turned the replacements off.
    return VELORA_REALTIME_GUARD != 0;
}

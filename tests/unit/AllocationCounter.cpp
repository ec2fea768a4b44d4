/*
 * Counts every allocation made through the replaced global operator new, per thread, in a
 * thread_local counter that the allocation helpers increment before passing the request on to
 * malloc or posix_memalign. The throwing forms wrap these helpers and throw std::bad_alloc on a
 * null result. Every operator delete frees with std::free. An AllocationCounter records the
 * thread's count when it is constructed, and getCount subtracts that, so only the later
 * allocations on the same thread are counted.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replacements for every global operator new and delete of C++17, so that a test can see whether code allocates.
// Allocation goes to malloc / posix_memalign as the standard library's own versions do; only the counting is added.

namespace
{
// Constant-initialised and trivially destructible, so reading it inside operator new needs no allocation itself.
thread_local std::size_t allocationsOnThisThread = 0;

void* allocate (std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    // A request for zero bytes asks malloc for 1, so that malloc(0), which may return null, never
    // turns a valid request into bad_alloc.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    ++allocationsOnThisThread;
    // posix_memalign needs an alignment of at least sizeof(void*); an alignment of 4 on a 64-bit
    // target is raised to 8.
    const auto align =
        static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*) : static_cast<std::size_t> (alignment);
    void* memory = nullptr;
    // On failure the result is null, which the throwing forms turn into std::bad_alloc.
    return posix_memalign (&memory, align, size == 0 ? 1 : size) == 0 ? memory : nullptr;
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* memory = allocate (size))
        return memory;

    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* memory = allocateAligned (size, alignment))
        return memory;

    throw std::bad_alloc();
}
} // namespace

AllocationCounter::AllocationCounter() noexcept
    : countAtStart (allocationsOnThisThread)
{
}

std::size_t AllocationCounter::getCount() const noexcept
{
    // The thread's counter only grows, so read on the constructing thread the difference never
    // wraps.
    return allocationsOnThisThread - countAtStart;
}

void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}

void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}

// Every form below frees with std::free, whatever size or alignment it is given, since both
// allocators above hand out memory that std::free releases.
void operator delete (void* memory) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory, std::size_t) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, const std::nothrow_t&) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory, const std::nothrow_t&) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::align_val_t) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory, std::align_val_t) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (memory);
}

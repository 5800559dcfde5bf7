/*
 * Replaces every global operator new and delete so that each allocation made through them raises a
 * counter kept per thread, which allocationsOnThisThread reads. Plain, array and nothrow forms go
 * through allocate, and aligned forms go through allocateAligned. Every delete form passes the
 * pointer to free, which releases both malloc and aligned_alloc blocks; frees are not counted.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Thread-local, so the delivery worker's allocations never show up in a
// measurement of the hook thread.
thread_local std::uint64_t allocationCount = 0;

void* allocate(std::size_t size) {
    ++allocationCount;
    // A request for zero bytes still gets a real block, because operator new must return a
    // distinct non-null pointer.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocationCount;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // Size 10 at alignment 16 rounds up to 16, while size 0 rounds to 0 and is raised to one full
    // alignment.
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
    throw std::bad_alloc();
}

}  // namespace

std::uint64_t allocationsOnThisThread() { return allocationCount; }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The count rises even when malloc fails, and the bad_alloc is turned into the null result that
// nothrow callers expect.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

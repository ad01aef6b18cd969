/*
 * Replaces the program's global operator new and delete so that a running total of requested bytes
 * rises and falls with the blocks, and its highest value is kept. StartPeak copies that total into
 * both base and peak, and PeakSinceStart subtracts the one from the other, so a measurement begins
 * with StartPeak.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<std::size_t> g_base{0};

void Count(std::size_t size) {
    const std::size_t now = g_live.fetch_add(size) + size;
    std::size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a value at
    // least as high as now.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

namespace testsupport {

void StartPeak() {
    g_base.store(g_live.load());
    g_peak.store(g_base.load());
}

std::size_t PeakSinceStart() {
    return g_peak.load() - g_base.load();
}

}  // namespace testsupport

// Each block carries its size in front, so that a delete can count it out.
void* operator new(std::size_t size) {
    // The prefix is a whole max_align_t, wider than the size needs, so that the address handed out
    // keeps malloc's alignment.
    auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    Count(size);
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

// The form the library's temporary buffers use (std::stable_sort's).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* pointer) noexcept {
    if (!pointer)
        return;
    char* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
    g_live.fetch_sub(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    operator delete(pointer);
}

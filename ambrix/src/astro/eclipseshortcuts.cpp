/*
 * Keeps one atomic flag, which threads may set and read concurrently.
 */
#include "astro/eclipseshortcuts.h"

#include <atomic>

namespace ambrix::internal {

namespace {

std::atomic<bool> shortcuts{true};

} // namespace

// Relaxed order: the store publishes no other data.
void setEclipseSearchShortcuts(bool on) { shortcuts.store(on, std::memory_order_relaxed); }

bool isEclipseSearchShortcuts() { return shortcuts.load(std::memory_order_relaxed); }

} // namespace ambrix::internal

#include "base/heap_pages.h"

#include <cstdlib>  // defines __GLIBC__ under glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace r36 {

namespace {

// Above the largest skin picture (4096 x 4096 pixels of 3 bytes is 48 MiB, which then gets a
// mapping of its own); a fixed threshold also stops glibc from moving it by itself.
constexpr int HEAP_BLOCK_LIMIT_BYTES = 32 * 1024 * 1024;

}  // namespace

void SetUpHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, HEAP_BLOCK_LIMIT_BYTES);
  // A heap of its own for the thread that decodes the pictures would keep what that thread
  // freed out of the others' reach (0.5 MiB more at the start).
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnFreeHeapPages() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace r36

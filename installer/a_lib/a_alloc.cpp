// The tracked allocator, its exit report and the log file.
#include "installer/a_lib/a_alloc.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "platform/msgbox.h"

namespace {

// Hands out malloc blocks with an eight-byte header in front, and keeps the address of each live
// block in a set. a_alloc_block and a_free_block do the work and update the shared counters;
// a_alloc and a_free1 wrap them and log a failure with the caller's source and line. The first
// successful allocation registers the exit report, which compares the counters and shows a box for
// each pair that differs.
constexpr uint32_t kTag = 0xAAAA;
constexpr size_t kHeader = 8;

long g_live = 0, g_allocs = 0, g_frees = 0;
uint64_t g_alloc_bytes = 0, g_free_bytes = 0;
bool g_report_registered = false;
int g_busy = 0;

// The live blocks: a release is checked against this set before its header is read, so a block that
// is not ours (or was released already) is refused without touching freed memory.
std::unordered_set<void*>& LiveBlocks() {
  static auto* set = new std::unordered_set<void*>();  // never destroyed: used by the exit report
  return *set;
}

void Box(const char* caption, const char* text) { plat::MessageBox(caption, text, plat::MsgButtons::Ok); }

}  // namespace

void* a_alloc_block(size_t size) {
  while (g_busy++ != 0) {
    --g_busy;
    usleep(1000);
  }
  // The header stores the size in 32 bits, so a larger request is refused like a failed malloc;
  // 4294967287 is the largest size that still leaves room for the header.
  void* raw = size <= UINT32_MAX - kHeader ? std::malloc(size + kHeader) : nullptr;
  if (!raw) {
    char text[96];
    std::snprintf(text, sizeof text, "size=%d an=%d as=%d", static_cast<int>(size), static_cast<int>(g_live),
                  static_cast<int>(g_allocs));
    Box("alloc failure", text);
    --g_busy;
    return nullptr;
  }
  ++g_live;
  ++g_allocs;
  auto* h = static_cast<uint32_t*>(raw);
  h[0] = kTag;
  h[1] = static_cast<uint32_t>(size);
  // Header bytes count on both sides: a block of 100 adds 108 here and 108 again at its release,
  // so the totals match when nothing leaks.
  g_alloc_bytes += size + kHeader;
  if (!g_report_registered) {
    g_report_registered = true;
    std::atexit(a_alloc_report);
  }
  // Callers get the address after the header: raw 0x1000 gives block 0x1008, and a_free_block
  // steps back the same 8 bytes.
  void* block = static_cast<char*>(raw) + kHeader;
  LiveBlocks().insert(block);
  --g_busy;
  return block;
}

int a_free_block(void* block) {
  if (g_live > 0 && block && LiveBlocks().count(block)) {
    auto* h = reinterpret_cast<uint32_t*>(static_cast<char*>(block) - kHeader);
    if (h[0] == kTag) {
      g_free_bytes += h[1] + kHeader;
      ++g_frees;
      --g_live;
      h[0] = 0;
      LiveBlocks().erase(block);
      // free must get h, the address malloc returned, not the caller's block.
      std::free(h);
      return 1;
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, "ptr:%x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)));
  Box("free unknown memory", text);
  return 0;
}

void* a_alloc(size_t size, const char* source, int line) {
  void* p = a_alloc_block(size);
  if (!p) {
    std::printf("alloc fail in %s %d\n", source, line);
    a_log_printf("error!! a_alloc(%d,%s,%d)", static_cast<int>(size), source, line);
  }
  return p;
}

int a_free1(void* block, const char* source, int line) {
  int r = a_free_block(block);
  if (!r) {
    std::printf("free fail in %s %d\n", source, line);
    a_log_printf("error!! a_free1(%x,%s,%d)", static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)), source, line);
  }
  return r;
}

void a_alloc_report() {
  char text[128];
  if (g_allocs != g_frees) {
    std::snprintf(text, sizeof text, "alloc_count=%ld\nfree_count=%ld", g_allocs, g_frees);
    Box("alloc_sum != free_sum", text);
  }
  if (g_alloc_bytes != g_free_bytes) {
    std::snprintf(text, sizeof text, "alloc_size=%llu\nfree_size=%llu", static_cast<unsigned long long>(g_alloc_bytes),
                  static_cast<unsigned long long>(g_free_bytes));
    Box("alloc_size != free_size", text);
  }
}

a_alloc_counts a_alloc_get_counts() { return {g_live, g_allocs, g_frees, g_alloc_bytes, g_free_bytes}; }

int a_log_printf(const char* format, ...) {
  // Opening and closing the file for each line hands the line to the system at once, so it stays
  // if the program ends abruptly later.
  FILE* f = std::fopen("log.txt", "a");
  if (!f) return 0;
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputc('\n', f);
  return std::fclose(f) == 0 ? 1 : 0;
}

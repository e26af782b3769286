// a_alloc: the installer's tracked allocator. Every block carries an 8-byte header (tag 0xAAAA and the
// requested size); counts of blocks and bytes are kept, and a report at exit shows leaks.
// Also the library's log file "log.txt" (a_log_printf).
#pragma once
#include <cstddef>
#include <cstdint>

void* a_alloc_block(size_t size);
int a_free_block(void* block);
// Every caller passes its own source file and line (A_ALLOC / A_FREE do).
void* a_alloc(size_t size, const char* source, int line);
int a_free1(void* block, const char* source, int line);
void a_alloc_report();

#define A_ALLOC(n) a_alloc((n), __FILE__, __LINE__)
#define A_FREE(p) a_free1((p), __FILE__, __LINE__)

struct a_alloc_counts {
  long live;
  long allocations;
  long frees;
  uint64_t allocated_bytes;
  uint64_t freed_bytes;
};
a_alloc_counts a_alloc_get_counts();

// Appends one formatted line to "log.txt" in the current folder; returns the close result (0 when the
// file could not be opened).
int a_log_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The PKGF file layer: whole data files loaded into memory blocks, from loose files under the game
// folder or from a "C4" package in the first of 4 package slots, and read through 4 file handles that
// mirror the runtime's buffered-file functions. Paths are game paths (Big5, backslashes, any case).
#pragma once
#include <cstdint>

// One open file: the whole file in memory and a read position.
struct PkgfFile {
  int16_t flags = 0;  // 0x1000 in use; 0x1001 binary mode; 0x1002 text mode
  int32_t position = 0;
  int32_t size = 0;
  uint8_t* memory = nullptr;
};

constexpr int kPkgfSlots = 4;
constexpr int kPkgfHandles = 4;

int PKGFinit();
void PKGFterm();
// Mounts a package file of the game folder (name) or, with none, loose-file mode; slot 1-4, or 0.
int PKGFmount(const char* name);
int PKGFunmount(int slot);
// Loads a whole file: 0, 2 not in the package, 3 out of memory, 4 cannot open. *block is zero-filled
// memory of *size bytes, freed with PKGFfree.
int PKGFload(const char* path, uint8_t** block, int32_t* size);
int PKGFload2(const char* path, uint8_t** block, int32_t* size);
int32_t PKGFgetLoadSize();
int PKGFfree(uint8_t* block);

PkgfFile* PKGFfopen(const char* path, const char* mode);
char* PKGFfgets(char* dst, int len, PkgfFile* file);
int PKGFfread(void* dst, int item_size, int count, PkgfFile* file);
int PKGFfseek(PkgfFile* file, int32_t offset, int origin);
int32_t PKGFftell(PkgfFile* file);
int PKGFfeof(PkgfFile* file);
int PKGFclose(PkgfFile* file);

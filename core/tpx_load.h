// Pictures into the texture pool: TPXload / TPXloadAt read a picture file through the package layer
// (name rule and ".bm" header in tpx_load_format.h), decode it and make the slot's texture at the
// next powers of two, the picture at its top-left; TPXdumpInfo lists the pool for the debug report.
#pragma once
#include <cstddef>
#include <cstdint>

int TPXload(int32_t* handle, const char* name);
int TPXloadAt(int index, const char* name);
// Appends the pool listing to the zero-terminated text in buffer, cut to fit size bytes.
void TPXdumpInfo(char* buffer, size_t size);

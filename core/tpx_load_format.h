// The picture files of the texture pool: the name rule (no short extension -> ".bm", ".tga" -> ".bm")
// and the ".bm" form, a TGA whose first two bytes read "BM" and whose bytes 2-15 pass a fixed byte
// transform. The loader undoes it; the picture tool writes it with TpxWriteBm.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
struct Image;
}

// The file name TPXload reads for a picture name.
std::string TpxPictureName(const std::string& name);
// True when a file name ends in ".bm" (any case): only those carry the disguised header.
bool TpxIsBmName(const std::string& file_name);

// The header transform over bytes 2-15 (fewer when the data is shorter); each undoes the other.
void TpxDisguiseHeader(uint8_t* data, size_t size);  // TGA -> ".bm": bytes 0-1 become "BM"
void TpxRestoreHeader(uint8_t* data, size_t size);   // ".bm" -> TGA: bytes 0-1 become zero

// An uncompressed 32-bit TGA (type 2, top-left origin, 8 alpha bits) of the image.
std::vector<uint8_t> TpxWriteTga(const plat::Image& image);
// The same TGA with the disguised header: the ".bm" picture file.
std::vector<uint8_t> TpxWriteBm(const plat::Image& image);

// Decodes a picture file as the texture loader does: a ".bm" file that starts with "BM" has its
// header restored first (in place); other data goes to the decoders unchanged.
bool TpxDecodePicture(const std::string& file_name, uint8_t* data, size_t size, plat::Image* out);

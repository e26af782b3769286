// The single call through which the picture layers and the cell animations load a picture file into
// the texture pool. Tests may install their own loader (null restores the pool's).
#pragma once
#include <cstdint>

// Loads the picture `name` into a new pool slot: 0 and *handle, or the pool's failure code and handle 0.
int TexBaseLoadPicture(int32_t* handle, const char* name);

using TexBasePictureLoader = int (*)(int32_t* handle, const char* name);
TexBasePictureLoader SetTexBasePictureLoader(TexBasePictureLoader loader);  // returns the previous one

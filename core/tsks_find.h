// Finding a live task by its code as one of the narrow link interfaces it implements.
#pragma once

#include "core/tsks.h"
#include "core/tsks_task.h"

// The live task of `code` (lowest slot) as a T, or null when there is none or it is no T.
template <class T>
T* FindTaskAs(int code) {
  Tsks_task* t = nullptr;
  if (!cTsks || cTsks->Search(code, &t) != 0) return nullptr;
  return dynamic_cast<T*>(t);
}

// Placeholder bodies of the item calls used so far; replaced when the manager is built.
// Nothing creates an ItemMan yet, so these are never reached.
#include "model/item_man.h"

int ItemRecord::GetPrice() const { return 0; }
int ItemMan::GetRecord(int, ItemRecord** out) {
  if (out) *out = nullptr;
  return 0xffff;
}
int ItemMan::SlipOnItem(int) { return 0xffff; }
int ItemMan::Clear() { return 0xffff; }
int ItemMan::AddItem(int, int) { return 0xffff; }
int ItemMan::Save(ByteWriter&) const { return 0xffff; }
int ItemMan::Load(ByteReader&) { return 0xffff; }

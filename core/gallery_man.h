// GalleryMan, the unlock registry: the collectable pictures of the album read from "et\11.b" and one
// unlock flag per entry. The flags are not saved with a game; they travel in the settings file.
#pragma once
#include <cstdint>

#include "core/flag_array.h"

class ByteReader;
class ByteWriter;

class GalleryMan {
 public:
  static constexpr int kMaxEntries = 144;
  static constexpr int kNameSize = 32;
  static constexpr int kNotFound = 0xFFFE;

  GalleryMan();  // reads "et\11.b"; a missing table leaves the registry empty
  ~GalleryMan();
  GalleryMan(const GalleryMan&) = delete;
  GalleryMan& operator=(const GalleryMan&) = delete;

  // 0, or kNotFound when no entry has that name or the first one that has it is already unlocked.
  int Unlock(const char* name);
  int IsOpen(int id) const;
  // Outputs may be null; the given ones are cleared first. name takes kNameSize bytes.
  int GetEntry(int id, char* name, int* size_class, int* flag) const;
  int IndexOf(int id) const;
  int NextOpen(int id, int step) const;
  int GetLastIds(int* last1, int* last2, int* last3) const;
  int CountOpen(int* open1, int* open2, int* open3) const;

  // The flags' save form (int32 count, a byte per flag) at the stream's position.
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);

  int Total() const { return total_; }
  const FlagArray& Flags() const { return flags_; }

 private:
  struct Entry {
    int16_t flag_index;
    int16_t id;
    int16_t size_class;  // 3 L, 2 M, 1 S, 0 anything else
    char name[kNameSize];
  };
  void ReadTable();
  int FindFirst(int id) const;  // table position of the first entry with the id, or -1

  int32_t first_[3];
  int32_t count_[3];
  int32_t total_ = 0;
  FlagArray flags_;
  Entry entries_[kMaxEntries] = {};
};

extern GalleryMan* cGalleryMan;  // null until created at start-up

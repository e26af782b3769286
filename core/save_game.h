// The save container: the 80 save files of the game folder, the 48-byte header the save screen shows
// without loading, the eight blocks in their fixed order, loading all or nothing, and the reset of
// the game state for a new game.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int kSaveSlots = 80;
constexpr int kSaveFailed = 0x10000000;
constexpr size_t kSaveHeaderSize = 48;
constexpr size_t kSaveNameField = 32;

// The header at the start of every save file (little-endian).
struct SaveHeader {
  char magic[2];              // "C5"
  char version;               // 'C' for files this program writes
  char zero;                  //
  int16_t age;                // the daughter's
  int16_t sign;               // her birthday sign
  int16_t blood;              // her blood type
  int16_t month;              // the calendar's date
  int16_t day;                //
  int16_t term;               // the school term, 9 from week 417 on
  char name[kSaveNameField];  // "family given", zero-terminated, zeros after
};
static_assert(sizeof(SaveHeader) == kSaveHeaderSize);

// Formats the game path of a slot's save file into buffer (of cap bytes); returns its length.
int SaveMakeName(char* buffer, size_t cap, int slot);
std::string SaveMakeName(int slot);

// Writes the slot's file: the header and the eight blocks, built in memory and then put in place of
// the old file only once all of it is written (a failed save leaves the old file as it was).
// 0, or kSaveFailed when the slot is not 1-80 or the file cannot be written.
int SaveGame(int slot);

// Loads the slot's file. The whole file is read and its header checked first; then the blocks are
// taken in their order, and when any block is short or refused, or bytes are left over, the blocks
// already taken are put back as they were, so a refused file changes nothing. LastSaveVersion follows
// the header as read. The room's posters and the custom status window are refreshed in every case.
// 0, or kSaveFailed.
int LoadGame(int slot);

// The checks LoadGame makes on the slot's file, with nothing kept: the running game stays as it was.
// 0 when LoadGame would take the file, else kSaveFailed.
int SaveCheckFile(int slot);

// The header and blocks of the running game, as SaveGame writes them.
std::vector<uint8_t> SaveGameBytes();
// The header check of LoadGame on a file's bytes: 0 and the version, or kSaveFailed.
int SaveCheckHeader(std::span<const uint8_t> file, int* version);

// Resets the game state for a new game.
void NewGameReset();

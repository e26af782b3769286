// The save container: save names, the header, the block order, saving through a replacement file,
// loading all or nothing with the refreshes after it, and the new-game reset.
#include "core/save_game.h"

#include <cstdio>
#include <cstring>

#include "core/app.h"
#include "core/byte_stream.h"
#include "core/save_transfer.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/cvx_yotei.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/room_scene.h"
#include "model/sch_man.h"
#include "model/spot_man.h"
#include "platform/file_replace.h"
#include "platform/paths.h"
#include "script/meve_sys.h"
#include "windows/win_man.h"

namespace {

// One block of the file: its owner writes and reads it. An owner that does not exist has no block.
struct SaveBlockRow {
  const char* name;
  bool (*present)();
  int (*save)(ByteWriter& w);
  int (*load)(ByteReader& r);
};

constexpr SaveBlockRow kBlocks[] = {
    {"calendar", [] { return cCalendar != nullptr; }, [](ByteWriter& w) { return cCalendar->Save(w); },
     [](ByteReader& r) { return cCalendar->Load(r); }},
    {"characters", [] { return cCharaMan != nullptr; }, [](ByteWriter& w) { return cCharaMan->Save(w); },
     [](ByteReader& r) { return cCharaMan->Load(r); }},
    {"items", [] { return cItemMan != nullptr; }, [](ByteWriter& w) { return cItemMan->Save(w); },
     [](ByteReader& r) { return cItemMan->Load(r); }},
    {"work area", [] { return cMeveSys != nullptr; }, [](ByteWriter& w) { return cMeveSys->SaveWork(w); },
     [](ByteReader& r) { return cMeveSys->LoadWork(r); }},
    {"schedule", [] { return cSchMan != nullptr; }, [](ByteWriter& w) { return cSchMan->SaveExtra(w); },
     [](ByteReader& r) { return cSchMan->LoadExtra(r); }},
    {"status layout", [] { return cWinMan != nullptr; }, [](ByteWriter& w) { return cWinMan->SaveCstWin(w); },
     [](ByteReader& r) { return cWinMan->LoadCstWin(r); }},
    {"places", [] { return cSpotMan != nullptr; }, [](ByteWriter& w) { return cSpotMan->Save(w); },
     [](ByteReader& r) { return cSpotMan->Load(r); }},
    {"adventure", [] { return cBouData != nullptr; }, [](ByteWriter& w) { return cBouData->Save(w); },
     [](ByteReader& r) { return cBouData->Load(r); }},
};

bool SlotOk(int slot) { return slot >= 1 && slot <= kSaveSlots; }

void WriteHeader(ByteWriter& w) {
  SaveHeader h{};
  h.magic[0] = 'C';
  h.magic[1] = '5';
  h.version = static_cast<char>('@' + kSaveVersionWritten);
  if (cMusume) {
    int age = 0, sign = 0, blood = 0;
    cMusume->GetAge(&age);
    cMusume->GetSeiza(&sign);
    cMusume->GetBlood(&blood);
    h.age = static_cast<int16_t>(age);
    h.sign = static_cast<int16_t>(sign);
    h.blood = static_cast<int16_t>(blood);
    // Both names are at most 14 bytes, so the text always fits; the rest of the field stays zero.
    std::snprintf(h.name, sizeof h.name, "%s %s", cMusume->FamilyName(), cMusume->GivenName());
  }
  if (cCalendar) {
    int year = 0, month = 0, day = 0, term = 0;
    cCalendar->GetDate(&year, &month, &day);
    cCalendar->GetTerm(&term);
    h.month = static_cast<int16_t>(month);
    h.day = static_cast<int16_t>(day);
    h.term = static_cast<int16_t>(cCalendar->GetWeekCount() >= 417 ? 9 : term);
  }
  w.Write(&h, sizeof h);
}

void WriteBlocks(ByteWriter& w) {
  for (const SaveBlockRow& b : kBlocks)
    if (b.present()) b.save(w);
}

// Takes every block from r; false at the first block that is short or refused.
bool ReadBlocks(ByteReader& r) {
  for (const SaveBlockRow& b : kBlocks)
    if (b.present() && (b.load(r) != 0 || r.Failed())) return false;
  return true;
}

int LoadFile(int slot) {
  if (!SlotOk(slot)) return kSaveFailed;
  std::vector<uint8_t> file;
  if (!plat::ReadWholeFile(plat::ResolvePath(SaveMakeName(slot)), &file)) return kSaveFailed;
  int version = 0;
  const int checked = SaveCheckHeader(file, &version);
  App.LastSaveVersion = version;
  if (checked != 0) return kSaveFailed;
  // The state as it stands, written as this program writes it, is what a refused file puts back.
  ByteWriter before;
  WriteBlocks(before);
  ByteReader r(std::span<const uint8_t>(file).subspan(kSaveHeaderSize), version);
  if (ReadBlocks(r) && r.Remaining() == 0) return 0;
  ByteReader back(before.Bytes(), kSaveVersionWritten);
  ReadBlocks(back);
  return kSaveFailed;
}

}  // namespace

int SaveMakeName(char* buffer, size_t cap, int slot) {
  const int n = std::snprintf(buffer, cap, "%sCVX%02d.SAV", GameFolder, slot);
  return n < 0 ? 0 : n;
}

std::string SaveMakeName(int slot) {
  char buffer[kGameFolderSize + 16];
  SaveMakeName(buffer, sizeof buffer, slot);
  return buffer;
}

std::vector<uint8_t> SaveGameBytes() {
  ByteWriter w;
  WriteHeader(w);
  WriteBlocks(w);
  return std::move(w.Bytes());
}

int SaveGame(int slot) {
  if (!SlotOk(slot)) return kSaveFailed;
  const std::vector<uint8_t> bytes = SaveGameBytes();
  return plat::ReplaceFileContents(plat::ResolvePath(SaveMakeName(slot)), bytes) ? 0 : kSaveFailed;
}

int SaveCheckFile(int slot) {
  const int32_t version = App.LastSaveVersion;
  ByteWriter before;
  WriteBlocks(before);
  const int result = LoadFile(slot);
  if (result == 0) {
    ByteReader back(before.Bytes(), kSaveVersionWritten);
    ReadBlocks(back);
  }
  App.LastSaveVersion = version;
  return result;
}

int SaveCheckHeader(std::span<const uint8_t> file, int* version) {
  int v = 0;
  int result = kSaveFailed;
  if (file.size() >= kSaveHeaderSize) {
    if (file[0] == 'c' && file[1] == 'X') {
      // The older form of the file: only its '7' edition is read.
      if (file[2] == '7') result = 0;
    } else if (file[0] == 'C' && file[1] == '5') {
      v = file[2] - 64;
      if (v >= 1 && v <= 26) result = 0;
    }
    // Any other start is not a save file.
  }
  if (version) *version = v;
  return result;
}

int LoadGame(int slot) {
  const int result = LoadFile(slot);
  // Whatever happened, the room and the status window show the game as it now stands.
  if (cRoomScene) cRoomScene->UpdatePosters(1);
  if (cWinMan) cWinMan->RefreshCstWin();
  return result;
}

void NewGameReset() {
  if (cCharaMan) cCharaMan->Reset();
  if (cMeveSys) cMeveSys->ClearWork();
  if (cItemMan) {
    cItemMan->Clear();
    cItemMan->AddItem(80, 1);
    cItemMan->AddItem(81, 1);
  }
  if (cCalendar) {
    cCalendar->SetDate(2001, 4, 8);
    cCalendar->SetHour(10);
  }
  if (cSchMan) {
    cSchMan->ResetItems();
    cSchMan->ClearEventTable();
    cSchMan->ResetPlan();
    CvxYotei* yotei = nullptr;
    if (cSchMan->GetYotei(&yotei) == 0 && yotei) yotei->Setup();
  }
  if (cWinMan) cWinMan->ResetCstWin();
  // Visits of an earlier play-through do not carry into the new one.
  if (cSpotMan) cSpotMan->ClearCounters();
}

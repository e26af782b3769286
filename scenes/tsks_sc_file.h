// The save and load screen (task 0x1040): the save file window over the other home screens, the
// script "sys\file" that greets, confirms a save or a load and tells of an empty or unreadable slot,
// the save itself with the helper's word that it was kept, and the slot handed back to the caller.
#pragma once
#include <cstdint>

#include "scenes/file_mode_link.h"
#include "scenes/scene_task.h"

class FileWin;

class Tsks_sc_file : public SceneTask, public FileModeLink {
 public:
  static constexpr int kSaveMode = 0, kLoadMode = 1;
  static constexpr int32_t kCancelled = 0xFFFF;
  static constexpr int32_t kChosen = 0x1000;  // | slot: loaded may go on, or saved

  ~Tsks_sc_file() override;
  int GetCode() override { return 0x1040; }
  int Main(Tsks* scheduler) override;

  // 0 save, 1 load (the default); the same link sets the schedule information's mode.
  int SetMode(int mode) override {
    mode_ = mode;
    return 0;
  }
  // The caller's result word, cleared by the caller first and polled: 0xFFFF cancelled, else 0x1000 |
  // slot. The caller keeps it alive until this task has gone.
  int SetResultPtr(int32_t* result) override {
    result_ = result;
    return 0;
  }
  int Mode() const { return mode_; }
  int Slot() const { return slot_; }

 private:
  FileWin* Window() const;
  void CloseWindow(int32_t& handle);
  void Finish(int32_t result);
  // Runs a labelled part of the script with the window's top locked.
  void RunPart(const char* label);
  void OpenNotice(const char* text);

  int32_t file_ = 0;
  int32_t face_ = 0;
  int32_t balloon_ = 0;
  int mode_ = kLoadMode;
  int32_t* result_ = nullptr;
  int slot_ = 0;
  bool save_failed_ = false;
  const char* notice_ = nullptr;  // the balloon's text, put in once it has opened
};

// FaceWin, the speaker's face (kind 17): a cell animation from the face folder (bank 0 the face,
// bank 1 the talking mouth) with a name plate under it. A left and a right face may stand together.
#pragma once
#include <string>

#include "windows/base_win.h"

class WMparts_StaticText;

class FaceWin : public StdWin {
 public:
  static constexpr int kW = 144, kH = 192;
  static constexpr int kMaxName = 30;
  static constexpr int kPlateId = 1, kNameId = 2;

  ~FaceWin() override;
  int Open(WinOpenParam& p) override;
  int Move(int x, int y) override;
  int ToggleFold() override;
  int SetActive(int) override { return 0; }
  int SetDepth(int depth) override;
  int SetText(const char*) override { return 0; }
  int Restore() override;

  // The name on the plate: null empties the kept name only; otherwise at most 30 bytes, centred.
  int SetName(const char* text);
  int StartTalk();
  int StopTalk();

  // The face code after the expression rule, e.g. "a012".
  const std::string& Code() const { return code_; }
  const std::string& Name() const { return name_; }
  int32_t MimeHandle() const { return mime_; }
  // Whether the face's picture and cells were read.
  bool Loaded() const { return loaded_; }
  WMparts_StaticText* NamePart() const;

  // The face code with a '*' expression replaced from the daughter's state.
  static std::string ResolveCode(const char* code);

 private:
  void DrawName();
  int32_t mime_ = 0;
  bool loaded_ = false;
  std::string code_;
  std::string name_;
};

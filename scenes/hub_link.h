// The narrow link from a home sub-task to the holiday hub (task 0x03) it runs beside: the request word
// the hub acts on after the sub-task (load a slot, back to the title, free action) and the day flags.
// The hub implements this next to its task base; sub-tasks find it with FindHub.
#pragma once
#include <cstdint>

struct HubLink {
  static constexpr int kHubCode = 0x03;
  // Request words: 0x200 | slot loads that save slot; these two stand alone.
  static constexpr int32_t kRequestNone = 0;
  static constexpr int32_t kRequestLoad = 0x200;
  static constexpr int32_t kRequestFreeAction = 0x400;
  static constexpr int32_t kRequestTitle = 0xF00;

  virtual ~HubLink() = default;
  virtual int SetRequest(int32_t word) = 0;  // 0
  virtual int SetFlags(int32_t bits) = 0;    // ORs into the day flags; 0
};

// The hub when a task of code 0x03 runs and implements the link; null otherwise.
HubLink* FindHub();

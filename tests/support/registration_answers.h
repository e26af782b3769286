// The new-game registration's answers as a player clicks them on the sample game: a name typed on the
// character grid (changing tabs as needed), a birthday picked, a blood type. Shared by the fixtures
// that register: each says how it clicks and lets frames pass.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/big5.h"
#include "windows/inp_sel_birthday.h"
#include "windows/inp_sel_strings.h"

struct RegistrationAnswers {
  std::function<void(int x, int y)> tap;  // a click, then the frames for the panel to take it
  std::function<void(int frames)> wait;

  void Name(std::initializer_list<const char*> chars) const {
    int tab = 1;
    wait(2);
    for (const char* utf8 : chars) {
      const std::string big5 = B5(utf8);
      const int code = static_cast<uint8_t>(big5[0]) << 8 | static_cast<uint8_t>(big5[1]);
      for (int t = 1; t <= 3; ++t)
        for (int r = 0; r < 6; ++r)
          for (int c = 0; c < 18; ++c)
            if (InpSelStrings::CodeAt(t, r, c) == code) {
              if (t != tab) tap(176 + 64 * (t - 1) + 10, 100);
              tab = t;
              tap(216 + 24 * c + 12, 192 + 24 * r + 12);
            }
    }
    tap(640, 100);  // OK
  }
  void Birthday(int month, int day) const {
    int x = 0, y = 0;
    wait(2);
    InpSelBirthday::MonthCell(month, &x, &y);
    tap(x + 10, y + 10);
    InpSelBirthday::DayCell(day, &x, &y);
    tap(x + 10, y + 10);
    tap(530, 300);
  }
  void Blood(int type) const {
    wait(2);
    tap(296 + 28 + 40 * type + 10, 216 + 50);
  }
};

// The CV5_INPUT reader: parses the timed input lines and posts each frame's events into the message
// queue as the same records the window system's events become.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/test_settings.h"

namespace plat {
namespace {

struct KeyName {
  const char* name;
  int scan;
};
// DirectInput scan codes of the keys the game reads.
constexpr KeyName kKeyNames[] = {
    {"Up", 0xC8},    {"Down", 0xD0},  {"Left", 0xCB}, {"Right", 0xCD}, {"Space", 0x39},    {"Esc", 0x01},
    {"Tab", 0x0F},   {"F1", 0x3B},    {"F2", 0x3C},   {"F12", 0x58},   {"Return", 0x1C},   {"PageUp", 0xC9},
    {"LCtrl", 0x1D}, {"RCtrl", 0x9D}, {"End", 0xCF},  {"Home", 0xC7},  {"AltEnter", 0x1C},
};

// The words are views into the line, not copies, so they last only as long as the script text.
// Counting '\r' as a blank lets files with CRLF line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// errno needs no check: on overflow strtol returns the limit of long, which lies outside every
// range the callers pass.
bool Int(std::string_view s, long min, long max, long* out) {
  std::string t(s);
  if (t.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (*end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

int ButtonOf(std::string_view s) {
  if (s == "left") return 0;
  if (s == "right") return 1;
  if (s == "middle") return 2;
  return -1;
}

}  // namespace

// Names match with exact case. 0 can mean "unknown" because no table entry has that code. Return
// and AltEnter share 0x1C, so the code alone cannot tell them apart; Parse records that in
// alt_enter.
int ScanCodeOfKeyName(std::string_view name) {
  for (const KeyName& k : kKeyNames)
    if (name == k.name) return k.scan;
  return 0;
}

// Replaces any script parsed before. Each line is cut into words, checked by its verb and appended
// as events; the first bad line empties the list again, so a failed parse never leaves half a
// script.
bool InputScript::Parse(std::string_view text, std::string* error) {
  events_.clear();
  int number = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // line in the file.
    ++number;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      events_.clear();
      return false;
    };
    long frame = 0;
    if (!Int(w[0], 0, 1000000000, &frame)) return bad("a frame number must come first");
    if (w.size() < 2) return bad("an event must follow the frame number");
    std::string_view verb = w[1];
    // Cannot wrap, since at least two words are present by now. Each branch tests argc before it
    // reads w[2] or w[3].
    size_t argc = w.size() - 2;
    InputEvent e;
    e.frame = frame;
    long x = 0, y = 0;
    if (verb == "key") {
      if (argc != 2 || (w[2] != "down" && w[2] != "up")) return bad("use key down NAME or key up NAME");
      int scan = ScanCodeOfKeyName(w[3]);
      if (!scan) return bad("unknown key '" + std::string(w[3]) + "'");
      e.kind = w[2] == "down" ? InputEvent::KeyDown : InputEvent::KeyUp;
      e.a = scan;
      e.alt_enter = w[3] == "AltEnter";
      events_.push_back(e);
    } else if (verb == "move" || verb == "click") {
      if (argc != 2 || !Int(w[2], -100000, 100000, &x) || !Int(w[3], -100000, 100000, &y))
        return bad("use " + std::string(verb) + " X Y");
      e.kind = InputEvent::Move;
      e.a = static_cast<int>(x);
      e.b = static_cast<int>(y);
      events_.push_back(e);
      // "10 click 5 6" becomes a move at frame 10, a left press at 11 and its release at 12. These
      // later frames can run ahead of the lines that follow, one reason for the sort at the end.
      if (verb == "click") {
        InputEvent press{frame + 1, InputEvent::ButtonDown, 0, 0, false};
        InputEvent release{frame + 2, InputEvent::ButtonUp, 0, 0, false};
        events_.push_back(press);
        events_.push_back(release);
      }
    } else if (verb == "down" || verb == "up") {
      int button = argc == 1 ? ButtonOf(w[2]) : -1;
      if (button < 0) return bad("use " + std::string(verb) + " left|right|middle");
      e.kind = verb == "down" ? InputEvent::ButtonDown : InputEvent::ButtonUp;
      e.a = button;
      events_.push_back(e);
    } else if (verb == "wheel") {
      // A plain "1" is accepted as "+1".
      if (argc != 1 || (w[2] != "+1" && w[2] != "-1" && w[2] != "1")) return bad("use wheel +1 or wheel -1");
      e.kind = InputEvent::Wheel;
      e.a = w[2] == "-1" ? -1 : 1;
      events_.push_back(e);
    } else if (verb == "menu") {
      if (argc != 1 || !Int(w[2], 0, 65535, &x)) return bad("use menu ID (0-65535)");
      e.kind = InputEvent::Menu;
      e.a = static_cast<int>(x);
      events_.push_back(e);
    } else if (verb == "app") {
      if (argc != 1 || !Int(w[2], 0, 0x3FFF, &x)) return bad("use app N (0-16383)");
      e.kind = InputEvent::App;
      e.a = static_cast<int>(x);
      events_.push_back(e);
    } else if (verb == "close") {
      if (argc != 0) return bad("close takes nothing");
      e.kind = InputEvent::Close;
      events_.push_back(e);
    } else if (verb == "activate") {
      if (argc != 1 || (w[2] != "0" && w[2] != "1")) return bad("use activate 0 or activate 1");
      e.kind = InputEvent::Activate;
      e.a = w[2] == "1";
      events_.push_back(e);
    } else {
      return bad("unknown event '" + std::string(verb) + "'");
    }
  }
  // PostFrame searches by frame and needs this order; the script's lines may come in any order.
  // The sort must be stable to keep script order within a frame: after "10 click 5 6", a line "11
  // key down Up" posts its key behind the click's press.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return true;
}

// Finds the frame's first event by binary search and posts until the frame number changes. Nothing
// is consumed, so a second call with the same frame posts the same events again.
void InputScript::PostFrame(long frame) const {
  auto first =
      std::lower_bound(events_.begin(), events_.end(), frame, [](const InputEvent& e, long f) { return e.frame < f; });
  for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
    const InputEvent& e = *it;
    switch (e.kind) {
      case InputEvent::KeyDown:
        // The AltEnter press is dropped, while its release below goes out as the system key-up.
        if (!e.alt_enter) PostMessage(kMsgKeyDown, static_cast<uintptr_t>(e.a));
        break;
      case InputEvent::KeyUp: PostMessage(e.alt_enter ? kMsgSysKeyUp : kMsgKeyUp, static_cast<uintptr_t>(e.a)); break;
      case InputEvent::Move: {
        // x may be negative; going through intptr_t keeps the sign, so -5 comes back as -5 when
        // the receiver casts it back.
        PostMessage(kMsgMouseMove, static_cast<uintptr_t>(static_cast<intptr_t>(e.a)), e.b);
        // Each move is followed by a cursor message telling whether the point is inside the 800 by
        // 600 area: 799,599 is inside, 800,599 is not.
        bool client = e.a >= 0 && e.b >= 0 && e.a < 800 && e.b < 600;
        PostMessage(kMsgSetCursor, client ? kHitClient : kHitOther);
        break;
      }
      // Press and release share one message; the last argument, 1 or 0, tells them apart.
      case InputEvent::ButtonDown: PostMessage(kMsgMouseButton, static_cast<uintptr_t>(e.a), 1); break;
      case InputEvent::ButtonUp: PostMessage(kMsgMouseButton, static_cast<uintptr_t>(e.a), 0); break;
      case InputEvent::Wheel: PostMessage(kMsgMouseWheel, 0, e.a); break;
      case InputEvent::Menu: PostMessage(kMsgCommand, static_cast<uintptr_t>(e.a)); break;
      case InputEvent::Close: PostMessage(kMsgSysCommand, kSysCmdClose); break;
      case InputEvent::Activate: PostMessage(kMsgActivate, static_cast<uintptr_t>(e.a)); break;
      case InputEvent::App: PostMessage(kMsgApp + e.a); break;
    }
  }
}

}  // namespace plat

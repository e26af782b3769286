// The message-box dispatcher, its log line and the CV5_MSGBOX scripted answers.
#include "platform/msgbox.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/big5.h"
#include "platform/test_settings.h"
#include "platform/text_trim.h"

namespace plat {
namespace {

// Sends each message box to the installed handler or, when there is none, to answers scripted in
// the test settings, then logs the result. MessageBox is the entry point; its default path goes
// through DefaultHandler to one process-wide ScriptedAnswers, which keeps its place in the script
// from box to box. Scripted answers are checked against the box's buttons before they are used.
std::optional<MsgAnswer> ParseAnswer(std::string_view s) {
  if (s == "ok") return MsgAnswer::Ok;
  if (s == "cancel") return MsgAnswer::Cancel;
  if (s == "yes") return MsgAnswer::Yes;
  if (s == "no") return MsgAnswer::No;
  return std::nullopt;
}

// The script is parsed once, on first use, and a malformed one ends the program with code 2.
// Without a script the object stays empty and boxes get their default button.
ScriptedAnswers& EnvAnswers() {
  static ScriptedAnswers answers = [] {
    ScriptedAnswers a;
    const std::optional<std::string>& env = GetTestSettings().msgbox;
    std::string error;
    if (env && !a.Parse(*env, &error)) {
      std::fprintf(stderr, "CV5_MSGBOX: %s\n", error.c_str());
      std::exit(2);
    }
    return a;
  }();
  return answers;
}

MsgAnswer DefaultHandler(std::string_view caption, std::string_view, MsgButtons buttons) {
  return EnvAnswers().Answer(Big5ToUtf8(caption), buttons);
}

// Guards g_handler.
std::mutex g_lock;
MsgBoxHandler g_handler;

}  // namespace

const char* AnswerName(MsgAnswer a) {
  switch (a) {
    case MsgAnswer::Ok: return "ok";
    case MsgAnswer::Cancel: return "cancel";
    case MsgAnswer::Yes: return "yes";
    case MsgAnswer::No: return "no";
  }
  return "?";
}

MsgAnswer DefaultAnswer(MsgButtons b) { return b == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok; }

bool ButtonsAllow(MsgButtons b, MsgAnswer a) {
  switch (b) {
    case MsgButtons::Ok: return a == MsgAnswer::Ok;
    case MsgButtons::YesNo: return a == MsgAnswer::Yes || a == MsgAnswer::No;
    case MsgButtons::OkCancel: return a == MsgAnswer::Ok || a == MsgAnswer::Cancel;
  }
  return false;
}

// Replaces any earlier script. The last '=' splits an entry, so "a=b=yes" answers yes to the
// caption "a=b"; a caption cannot contain a comma. Empty items are skipped.
bool ScriptedAnswers::Parse(std::string_view script, std::string* error) {
  keyed_.clear();
  ordered_.clear();
  next_ = 0;
  defaults_ = 0;
  while (!script.empty()) {
    size_t comma = script.find(',');
    std::string_view item = Trim(script.substr(0, comma));
    script = comma == std::string_view::npos ? std::string_view{} : script.substr(comma + 1);
    if (item.empty()) continue;
    size_t eq = item.rfind('=');
    std::string_view word = eq == std::string_view::npos ? item : Trim(item.substr(eq + 1));
    auto answer = ParseAnswer(word);
    if (!answer) {
      if (error) *error = "unknown answer '" + std::string(word) + "' (use ok, cancel, yes, no)";
      return false;
    }
    if (eq == std::string_view::npos) {
      ordered_.push_back(*answer);
    } else {
      keyed_.push_back({std::string(Trim(item.substr(0, eq))), *answer});
    }
  }
  return true;
}

// The first matching caption wins and is not used up, while an ordered answer is consumed even if
// the box lacks that button: "ok" on a YesNo box gives Yes. Only boxes that no entry covers raise
// defaults_.
MsgAnswer ScriptedAnswers::Answer(std::string_view caption_utf8, MsgButtons buttons) {
  for (const Keyed& k : keyed_)
    if (k.caption == caption_utf8) return ButtonsAllow(buttons, k.answer) ? k.answer : DefaultAnswer(buttons);
  if (next_ < ordered_.size()) {
    MsgAnswer a = ordered_[next_++];
    return ButtonsAllow(buttons, a) ? a : DefaultAnswer(buttons);
  }
  ++defaults_;
  return DefaultAnswer(buttons);
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
  std::lock_guard<std::mutex> guard(g_lock);
  MsgBoxHandler old = std::move(g_handler);
  g_handler = std::move(handler);
  return old;
}

MsgAnswer MessageBox(std::string_view caption, std::string_view text, MsgButtons buttons) {
  MsgBoxHandler handler;
  {
    // The handler is copied here and called after the lock is released, so it may itself show a
    // box or install another handler without deadlock.
    std::lock_guard<std::mutex> guard(g_lock);
    handler = g_handler;
  }
  MsgAnswer answer = handler ? handler(caption, text, buttons) : DefaultHandler(caption, text, buttons);
  // Keeps the logged text on one line: carriage returns are dropped.
  std::string shown;
  for (char c : Big5ToUtf8(text)) {
    if (c == '\n') {
      shown += "\\n";
    } else if (c != '\r') {
      shown += c;
    }
  }
  std::fprintf(stderr, "msgbox: %s: %s -> %s\n", Big5ToUtf8(caption).c_str(), shown.c_str(), AnswerName(answer));
  // A scripted run that keeps meeting boxes nobody answers fails, after logging the last one.
  if (!handler && EnvAnswers().DefaultCount() >= 100) {
    std::fprintf(stderr, "msgbox: 100 boxes answered by default, giving up\n");
    std::fflush(stderr);
    std::exit(3);
  }
  return answer;
}

}  // namespace plat

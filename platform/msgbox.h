// Message boxes: one replaceable handler behind MessageBox().
// Promises: every box shown is logged to standard error as "msgbox: CAPTION: TEXT -> ANSWER" (UTF-8,
// line feeds shown as \n), whatever handler answers it. Caption and text are Big5 bytes.
// The default handler answers from CV5_MSGBOX (see ScriptedAnswers); the window layer installs the
// on-screen form when it runs with a display; unit tests install their own recorder.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class MsgButtons { Ok, YesNo, OkCancel };
// The answers keep the classic numeric ids so that callers comparing results stay readable.
enum class MsgAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

using MsgBoxHandler = std::function<MsgAnswer(std::string_view caption, std::string_view text, MsgButtons)>;

// Installs a handler; an empty one restores the default (CV5_MSGBOX) handler. Returns the previous one.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// Shows a box through the current handler, logs it and returns the answer.
MsgAnswer MessageBox(std::string_view caption, std::string_view text, MsgButtons buttons);

const char* AnswerName(MsgAnswer a);
MsgAnswer DefaultAnswer(MsgButtons b);  // the first button
bool ButtonsAllow(MsgButtons b, MsgAnswer a);

// The CV5_MSGBOX answer script: "CAPTION=ANSWER" entries answer every box with that caption (UTF-8);
// bare answers are used in order by the others; then the default button. The 100th box answered by
// default ends the program with exit code 3, so a scripted run that loops on a box fails.
class ScriptedAnswers {
 public:
  // Returns false (and sets error) on a malformed script.
  bool Parse(std::string_view script, std::string* error = nullptr);
  MsgAnswer Answer(std::string_view caption_utf8, MsgButtons buttons);
  int DefaultCount() const { return defaults_; }

 private:
  struct Keyed {
    std::string caption;
    MsgAnswer answer;
  };
  std::vector<Keyed> keyed_;
  std::vector<MsgAnswer> ordered_;
  size_t next_ = 0;
  int defaults_ = 0;
};

}  // namespace plat

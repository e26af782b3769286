// A scripted message-box handler for unit tests: records every box and answers from a queue
// (then the default button); boxes with a caption set aside are kept apart, answered by default.
// Installed for its lifetime, restoring the previous handler after.
#pragma once
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/big5.h"
#include "platform/msgbox.h"

struct RecordedBox {
  std::string caption;  // Big5
  std::string text;     // Big5
  plat::MsgButtons buttons;
  std::string CaptionUtf8() const { return plat::Big5ToUtf8(caption); }
  std::string TextUtf8() const { return plat::Big5ToUtf8(text); }
};

class MsgBoxRecorder {
 public:
  MsgBoxRecorder() {
    previous_ = plat::SetMsgBoxHandler([this](std::string_view c, std::string_view t, plat::MsgButtons b) {
      if (set_aside.count(std::string(c))) {
        aside.push_back({std::string(c), std::string(t), b});
        return plat::DefaultAnswer(b);
      }
      boxes.push_back({std::string(c), std::string(t), b});
      if (!answers.empty()) {
        plat::MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
      }
      return plat::DefaultAnswer(b);
    });
  }
  ~MsgBoxRecorder() { plat::SetMsgBoxHandler(previous_); }
  MsgBoxRecorder(const MsgBoxRecorder&) = delete;
  MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;

  std::vector<RecordedBox> boxes;
  std::deque<plat::MsgAnswer> answers;
  std::set<std::string> set_aside;  // captions (Big5) of boxes kept in `aside` instead
  std::vector<RecordedBox> aside;

 private:
  plat::MsgBoxHandler previous_;
};

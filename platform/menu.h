// The window's menu stand-in: a menu bar of popups, command items and separators, built in code, with
// ticks and greyed items set by item id. The GUI host draws it (menu_bar_draw.cpp); a chosen command
// is posted to the window as a command message.
// Promises: texts are UTF-8; ids are unique among the command items; setting the state of an id that
// the menu does not hold changes nothing and reports false.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct MenuItem {
  enum Kind { Popup, Command, Separator };
  Kind kind = Command;
  std::string text_utf8;
  int id = 0;  // Command only
  bool checked = false;
  bool enabled = true;
  std::vector<MenuItem> children;  // Popup only
};

class Menu {
 public:
  void SetBar(std::vector<MenuItem> bar) { bar_ = std::move(bar); }
  const std::vector<MenuItem>& Bar() const { return bar_; }
  bool Empty() const { return bar_.empty(); }
  void Clear() { bar_.clear(); }

  bool Check(int id, bool checked);
  bool Enable(int id, bool enabled);
  // The item of a command id, or null.
  const MenuItem* Find(int id) const;

 private:
  MenuItem* FindMutable(int id);
  std::vector<MenuItem> bar_;
};

// The main window's menu.
Menu& WindowMenu();

}  // namespace plat

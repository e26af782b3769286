// The window menu's items and their tick and grey states.
#include "platform/menu.h"

namespace plat {

namespace {

// Looks up command items by id, going depth first through nested popups and taking the first
// match, and changes their tick and enabled flags in place.
MenuItem* FindIn(std::vector<MenuItem>& items, int id) {
  for (MenuItem& item : items) {
    if (item.kind == MenuItem::Command && item.id == id) return &item;
    if (item.kind == MenuItem::Popup)
      if (MenuItem* found = FindIn(item.children, id)) return found;
  }
  return nullptr;
}

}  // namespace

MenuItem* Menu::FindMutable(int id) { return FindIn(bar_, id); }

// The cast only lets both lookups share FindIn, which writes nothing; the item goes back out as
// const.
const MenuItem* Menu::Find(int id) const { return FindIn(const_cast<std::vector<MenuItem>&>(bar_), id); }

bool Menu::Check(int id, bool checked) {
  MenuItem* item = FindMutable(id);
  if (!item) return false;
  item->checked = checked;
  return true;
}

bool Menu::Enable(int id, bool enabled) {
  MenuItem* item = FindMutable(id);
  if (!item) return false;
  item->enabled = enabled;
  return true;
}

Menu& WindowMenu() {
  static Menu menu;
  return menu;
}

}  // namespace plat

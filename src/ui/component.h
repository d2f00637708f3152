// What every form keeps about each of its parts, in creation order: the language
// files walk exactly this list, reading and writing captions and hints.
#pragma once

#include <string>

namespace norvane::ui {

class Form;

enum class ComponentKind {
  Label, Button, CheckBox, GroupBox, Memo, Edit, ListView, CheckListBox, ListBox,
  PageControl, Page, Panel, StatusBar, ProgressBar, Picture, MenuItem, Timer,
};

// Hint text that tells the language files to leave a component alone.
inline constexpr const char* kNoTranslationHint = "-1";

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  ComponentKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  virtual std::string Caption() const { return {}; }
  virtual void SetCaption(const std::string&) {}

  std::string hint;
  bool showHint = false;

 protected:
  void Register(Form& form, ComponentKind kind, const std::string& name);
  Form* form_ = nullptr;
  ComponentKind kind_ = ComponentKind::Label;
  std::string name_;
};

struct Bounds {
  int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace norvane::ui

// The Select language window: lists the language files of the "Languages"
// folder, applies one to the windows and the message texts and remembers it,
// goes back to the built-in English texts ("Default", which restarts the
// program), and saves the current texts as a translator's template.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/language_file.h"
#include "app/shared_objects.h"
#include "ui/form.h"
#include "ui/list_box.h"

namespace norvane {

class TFormL : public ui::Form {
 public:
  TFormL(ui::Interaction& interaction, SharedObjects& shared);
  static ui::FormOptions Options();

  // Every text a language file carries, in its order: set by the program's windows.
  std::function<std::vector<LanguageText>()> languageTexts;
  // Ends the process at once ("Default" restarts the program); tests replace it.
  std::function<void(int exitCode)> endProcess;

  // Replaces the captions and message texts as the file at path gives them.
  // Throws DataFileError when the file cannot be read.
  void ApplyLanguageFile(const std::string& path);
  // Writes the current texts as a template; true when the whole file was written.
  bool WriteLanguageTemplate(const std::string& path);
  // Start-up: lists the language files (at once when the window has its
  // controls, otherwise when it gets them) and applies the stored language.
  // Never throws.
  void LoadStartupLanguage();

  std::string LanguagesFolder() const { return shared_.programFolder + "Languages\\"; }
  // "English" until a language is applied.
  const std::string& CurrentLanguage() const { return currentLanguage_; }

  void List1Click();
  void xpButton1Click();
  void xpButton2Click();
  void xpButton3Click();

  ui::ListBox List1;
  ui::Button xpButton1, xpButton2, xpButton3;

 protected:
  void CreateControls() override;
  void FormCreate() override;
  void FormShow() override;

 private:
  void FillList();
  std::vector<LanguageText> Texts() const;

  SharedObjects& shared_;
  std::string currentLanguage_ = "English";
};

}  // namespace norvane

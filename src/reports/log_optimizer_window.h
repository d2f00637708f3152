// The Log Optimizer: which sections the full report log covers, and "Build
// log", which asks, writes "Information.txt" through the report log builder
// and opens it with the shell. While a log is built, "Build log" (reached
// through the main window's "Abort log") aborts it instead.
#pragma once

#include <functional>
#include <string>

#include "base/message_texts.h"
#include "reports/report_log_builder.h"
#include "ui/control.h"
#include "ui/form.h"

namespace norvane {

class TForm12 : public ui::Form {
 public:
  // log is the program-wide report log; abortRequest the abort request that
  // the scan honours too.
  TForm12(ui::Interaction& interaction, const MessageTexts& texts, ReportLog& log, bool& abortRequest);
  static ui::FormOptions Options();

  // Set by the program before the first build.
  ReportLogSteps* steps = nullptr;
  std::string logPath;  // "Information.txt" in the program's folder
  // The main window while a log is built: "Abort log" and the scan and update
  // buttons off (true), or back as they were (false).
  std::function<void(bool building)> showBuilding;
  // Disables and enables the main window around the error box.
  std::function<void(bool enabled)> enableMainWindow;

  // The section flags: all set at start, each following its check box.
  const ReportSections& Sections() const { return sections_; }
  // A log is being written (also after an abort, until the build has closed its file).
  bool Building() const { return log_.Open(); }

  // Handlers, named as designed.
  void xpButton1Click();
  void xpButton2Click();
  void xpCheckBox1Click();
  void xpCheckBox2Click();
  void xpCheckBox3Click();
  void xpCheckBox4Click();

  ui::GroupBox GroupBox1;
  ui::CheckBox xpCheckBox4, xpCheckBox3, xpCheckBox1, xpCheckBox2;
  ui::Button xpButton1, xpButton2;

 protected:
  void CreateControls() override;
  void FormShow() override;

 private:
  void Build();
  void AbortBuild();
  // The build is over (or was never started, or was aborted): the flag goes
  // and the main window's buttons come back.
  void EndOfBuild();

  const MessageTexts& texts_;
  ReportLog& log_;
  bool& abortRequest_;
  ReportSections sections_;
};

}  // namespace norvane

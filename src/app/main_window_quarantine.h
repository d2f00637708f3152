// "Add to Quarantine" as the main window runs it: the question first, then the
// alerts' files are copied into the program's quarantine, reporting through
// the fix's window sink (rows, scan log memo, status panel 0, boxes), and the
// fix's own question follows at once.
#pragma once

#include "app/shared_objects.h"

namespace norvane {

class MainWindowFix;
class TForm1;

class MainWindowQuarantine {
 public:
  // The fix's window sink reports the copying too.
  MainWindowQuarantine(TForm1& form, SharedObjects& shared, MainWindowFix& fix);

  void Run();

 private:
  TForm1& form_;
  SharedObjects& shared_;
  MainWindowFix& fix_;
};

}  // namespace norvane

// The scan's program-wide state: it lives from start-up to exit, a scan fills
// it and the fix, the quarantine and the log upload read it afterwards.
#pragma once

#include "scan/alert_list.h"
#include "scan/infected_summary.h"

namespace norvane {

struct ScanState {
  AlertList alerts;
  InfectedSummary summary;
  // Set by the Abort button; every loop of the scan, the fix and the report
  // log tests it before its next step.
  bool abortRequested = false;
  int foundCount = 0;
  bool found = false;
  // Set by the update check from the server's list: a clean scan then offers
  // to upload the log.
  bool sendLogOffer = false;
};

}  // namespace norvane

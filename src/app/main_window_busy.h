// The scan page's buttons while a scan, a fix or the adding to the quarantine
// runs: only Abort works and Back is hidden, so nothing else starts meanwhile.
// Whether Fix is offered afterwards is each caller's own decision, made before
// or after its boxes, so leaving the busy state leaves Fix alone.
#pragma once

namespace norvane {

class TForm1;

// Fix and Quick scan off, Abort on, Back hidden.
void EnterBusy(TForm1& form);
// Quick scan on, Abort off, Back shown; Fix keeps what the caller set.
void LeaveBusy(TForm1& form);

}  // namespace norvane

// The log upload as the scan and the fix call it after the user said Yes: only
// while the update list allows it, with a box and a status text either way.
#pragma once

namespace norvane {

class TForm1;
struct SharedObjects;

// Blocks the window until the server has answered. A successful upload clears
// the offer flag; a failed one leaves it set.
void SendLog(TForm1& form, SharedObjects& shared);

}  // namespace norvane

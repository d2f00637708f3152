// What adding one file to the quarantine came to. Apart from the store, so
// that engines which only read the answer need none of its file work.
#pragma once

namespace norvane {

enum class AddResult {
  Added,
  AlreadyInQuarantine,
  IndexUnreadable,     // "Quarantine.info" exists but cannot be read: adding would drop its entries
  CannotCreateFolder,
  CannotCopy,          // the source cannot be read or the copy cannot be written; nothing is left behind
  IndexNotSaved,       // the index could not be written; the copy was taken back out
};

}  // namespace norvane

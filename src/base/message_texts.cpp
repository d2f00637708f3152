/*
 * Holds the built-in English texts, the working copy that the program reads, and the order in
 * which a language file replaces them. A table starts empty, AssignDefaults copies the built-in
 * texts into it, and a language then overwrites single slots through Set. The slot number is a
 * text's identity for the code, while its index in LanguageSequence is its place in a language
 * file; the two differ for many slots. Reads and writes outside the table are harmless: they give
 * empty text or do nothing.
 */
#include "base/message_texts.h"

#include <utility>

namespace norvane {

// The extern declaration in the header gives these constants external linkage. A const at
// namespace scope is otherwise local to its file, and other files could not link to it.
const char* const ProgramVersionText = "Norvane Pro v7 - SE (Build date: 20.10.2011)";
const char* const ApplicationTitle = "Norvane Pro v4 - SE";

namespace {

// Byte 146 in slot 104 is the Windows-1252 right single quotation mark.
const char* const kDefaults[MessageTexts::kSlotCount] = {
    /* 0 */ "Sending log...",
    /* 1 */ "Cannot send log file!",
    /* 2 */ "Error",
    /* 3 */ "Log error...",
    /* 4 */ "Detail report: (",
    /* 5 */ ": Infected file (",
    /* 6 */ ": Cannot open file (",
    /* 7 */ ": Scanning, please wait...",
    /* 8 */ "Scanning...",
    /* 9 */ "Initialize some settings, please wait...",
    /* 10 */ "Initialize error...",
    /* 11 */ "Infected with ",
    /* 12 */ ": Infected directory ",
    /* 13 */ "You have some viruses in your computer.",
    /* 14 */ "Please Scan your computer with Norvane Pro to remove discovered viruses.",
    /* 15 */ "Virus list:",
    /* 16 */ "Checking ",
    /* 17 */ " Dangerous files have been found on your computer.",
    /* 18 */ "Click on \"Fix\" button to fix selected tasks.",
    /* 19 */ "You have ",
    /* 20 */ " dangerous viruses & worms in your computer by quick report.",
    /* 21 */ "Alert",
    /* 22 */ "Click on \"Fix\" button to fix selected tasks by quick report!",
    /* 23 */ "Information",
    /* 24 */ ": Your computer is clean!",
    /* 25 */ "Your computer is clean...",
    /* 26 */ "Your computer is clean from this kind of viruses!",
    /* 27 */ "Do you wish to send us your log file for analyze and statistics?",
    /* 28 */ "Question",
    /* 29 */ "Scan process aborted.",
    /* 30 */ "Scan process finished.",
    /* 31 */ "Cleaning please wait...",
    /* 32 */ "Cleaning ",
    /* 33 */ ": Cleaning ",
    /* 34 */ "Cleaning...",
    /* 35 */ "Clean...[%f sec]",
    /* 36 */ ": File cleaned ",
    /* 37 */ ": Cannot clean file.",
    /* 38 */ "Cannot clean file ",
    /* 39 */ " please try to delete this file manually.",
    /* 40 */ ": Directory removed ",
    /* 41 */ "Clean...",
    /* 42 */ ": Cannot remove directory ",
    /* 43 */ " Cleaning process finished!",
    /* 44 */ " alerts have been cleaned!",
    /* 45 */ "Do you wish to send us your log file for further analyze and statistics?",
    /* 46 */ ": Cleaning process aborted!",
    /* 47 */ "If you wish Click on \"Quick Scan\" button to start scan again.",
    /* 48 */ "Fix process aborted.",
    /* 49 */ "Fix process finished.",
    /* 50 */ "Adding alerts to Quarantine, please wait...",
    /* 51 */ "Add in Quarantine ",
    /* 52 */ ": Add in Quarantine ",
    /* 53 */ ": File added ",
    /* 54 */ ": Cannot add file, it might be already in quarantine ",
    /* 55 */ " Current process finished!",
    /* 56 */ " To Fix tasks click on Fix button!",
    /* 57 */ " alerts have been added to quarantine!",
    /* 58 */ "Process finished.",
    /* 59 */ "Would you like to scan your computer for Viruses, Malwares, Worms, Spyware & Adware?",
    /* 60 */ "Do you wish to fix selected alerts?",
    /* 61 */ "Norvane Pro v4 only supports Microsoft Windows XP, Vista and Win7 platform.",
    /* 62 */ "Last Update: ",
    /* 63 */ "Your version is already upgraded!",
    /* 64 */ "Successfully upgraded!",
    /* 65 */ "Do you want to terminate selected processes?",
    /* 66 */ "Cannot delete process ",
    /* 67 */ "Do you want to delete selected values?",
    /* 68 */ "Cannot delete value ",
    /* 69 */ "Key value ",
    /* 70 */ " does not exists!",
    /* 71 */ "Selected values successfully deleted!",
    /* 72 */ "Active processes (",
    /* 73 */ "Running processes: (",
    /* 74 */ "Scan your computer for viruses.",
    /* 75 */ "",
    /* 76 */ "Update virus database via internet.",
    /* 77 */ "Manage active processes.",
    /* 78 */ "Manage Windows startup files.",
    /* 79 */ "Build full report log file.",
    /* 80 */ "Exit program.",
    /* 81 */ "About Norvane Pro.",
    /* 82 */ "Scan your computer for viruses.",
    /* 83 */ "Abort scanning.",
    /* 84 */ "Fix alerts.",
    /* 85 */ "Back to main window.",
    /* 86 */ "Terminate selected tasks.",
    /* 87 */ "Refresh task list.",
    /* 88 */ "Delete selected startup values.",
    /* 89 */ "Refresh Windows startup list.",
    /* 90 */ "Database updated, database date: ",
    /* 91 */ "Database updated last update date is ",
    /* 92 */ "Finished ",
    /* 93 */ " bytes.",
    /* 94 */ "Cannot update database...",
    /* 95 */ "Cannot update database, check your internet connection or retry later!",
    /* 96 */ "Report bug.",
    /* 97 */ "Report virus.",
    /* 98 */ " dangerous files in your computer, click \"Fix\" button to fix this tasks!",
    /* 99 */ " Scan process abort.",
    /* 100 */ "Your program version is out of date, do you want to upgrade it?",
    /* 101 */ "Your version is ",
    /* 102 */ "New version is ",
    /* 103 */ "Cannot upgrade database until Norvane Pro is not upgraded to latest version!",
    /* 104 */ "Your database is out of date, do you wan\x92\x92" "t to upgrade it?",
    /* 105 */ "Download database updating ",
    /* 106 */ "Updating database...",
    /* 107 */ "Downloading ",
    /* 108 */ "Do you want to add selected alerts in Quarantine?",
    /* 109 */ "Quarantine",
    /* 110 */ "Add alerts to quarantine.",
    /* 111 */ "Can not get Service List!",
    /* 112 */ "Running",
    /* 113 */ "Stopped",
    /* 114 */ "Details!",
    /* 115 */ "Refresh Services list!",
    /* 116 */ "Restart service list!",
    /* 117 */ "Stop selected service!",
    /* 118 */ "Start selected service!",
    /* 119 */ "",
    /* 120 */ "Manage services.",
    /* 121 */ "File has been sent!",
    /* 122 */ "Complete",
    /* 123 */ "Log file successfully sent, Thank you!",
    /* 124 */ "Log sent...",
    /* 125 */ "Cannot send log file!",
    /* 126 */ "Log error...",
    /* 127 */ "Select language.",
    /* 128 */ "Would you like to scan all files on your computer for complete cleaning (This might take few minutes).",
    /* 129 */ "Note:",
    /* 130 */ "",
    /* 131 */ "Notes:",
    /* 132 */ "1. If some viruses has not been cleaned please try to delete those files manually or restart your computer in Safe Mode then Scan again.",
    /* 133 */ "",
    /* 134 */ "Important note:",
    /* 135 */ "Before scanning please close Internet Explorer/Internet Browsers and all Active Applications.",
    /* 136 */ "Note:",
    /* 137 */ "To Clean reported tasks please click on Fix Button",
    /* 138 */ "Suspicious file ",
    /* 139 */ " (File not readable)",
    /* 140 */ ": Suspicious file (",
    /* 141 */ "This file can be dangerous for your computer because it is in memory And it is not readable and it might have unknown random filename.",
    /* 142 */ "Do you want to abort full scan process?",
    /* 143 */ "If aborting without full scan process your computer might not be cleaned 100%!",
    /* 144 */ "Norvane Pro Scan alert",
    /* 145 */ "Do you want to clean active virus alerts?",
    /* 146 */ "Scan drives ",
    /* 147 */ "Some dangerous files has been found on your computer. For safely reasons please click on <Scan> button for full scan process of all drives And files in you computer. Note: This might take couple of minutes.",
    /* 148 */ "Finished...",
    /* 149 */ "Norvane Pro is upgraded!",
    /* 150 */ "Finished",
    /* 151 */ "Do you want to abort current process?",
    /* 152 */ "Do you want to restore selected tasks?",
    /* 153 */ "Restoring...",
    /* 154 */ "Restoring ",
    /* 155 */ "File restored...",
    /* 156 */ "Cannot restore file!",
    /* 157 */ "Selected tasks have been restored!",
    /* 158 */ "Do you want to clear quarantine?",
    /* 159 */ "Quarantine cleared!",
    /* 160 */ "Do you want to delete selected tasks?",
    /* 161 */ "Deleting",
    /* 162 */ "Deleting ",
    /* 163 */ "Task removed!",
    /* 164 */ "Cannot remove task!",
    /* 165 */ "Selected tasks have been removed!",
    /* 166 */ "File added to Quarantine, you can safely delete it!",
    /* 167 */ "Cannot add file to Quarantine!",
    /* 168 */ "File already exists in Quarantine!",
    /* 169 */ "",
    /* 170 */ "Do you want to build full report?",
    /* 171 */ "Abort log",
    /* 172 */ " full information log file.",
    /* 173 */ "Generated at: ",
    /* 174 */ " on ",
    /* 175 */ "Error writing log file!",
    /* 176 */ "Log process aborted!",
    /* 177 */ "Full report log",
    /* 178 */ "Welcome",
    /* 179 */ "Build log about",
    /* 180 */ "Startup ",
    /* 181 */ "Service ",
    /* 182 */ "Proc ",
    /* 183 */ "Startup folder: (",
    /* 184 */ "Startup name: ",
    /* 185 */ "Command: ",
    /* 186 */ "Win.ini Startup: (",
    /* 187 */ "Path: ",
    // Not the Win.ini title: the report log's System.ini section says what it lists.
    /* 188 */ "System.ini Startup: (",
    /* 189 */ "Keyboard drivers: (",
    /* 190 */ "Win.ini Startup: (",
    /* 191 */ "Name: ",
    /* 192 */ " (No file)",
    /* 193 */ "Services: (",
    /* 194 */ "Service Name: ",
    /* 195 */ "Win.ini Startup: (",
    /* 196 */ "Name: ",
    /* 197 */ " (No file)",
    /* 198 */ "Services: (",
    // Texts of our own. Each group keeps a few spare slots, so that groups can grow
    // without moving each other; spare slots stay empty and out of the sequence.
    // The scan.
    /* 199 */ "Scan aborted! Database records checked: ",
    /* 200 */ " (protected system file, not touched)",
    /* 201 */ "Protected folder, not scanned: ",
    /* 202 */ "Record skipped, it names too many files. Database line: ",
    /* 203 */ " of ",
    /* 204 */ "", /* 205 */ "", /* 206 */ "",
    // The fix and the quarantine.
    /* 207 */ "The quarantine folder or its index cannot be written!",
    /* 208 */ " alerts could not be added to quarantine and were unticked: ",
    /* 209 */ " of the selected tasks could not be restored!",
    /* 210 */ "Some quarantine files could not be deleted: ",
    /* 211 */ "The quarantine index cannot be read!",
    /* 212 */ "The file cannot be read!",
    /* 213 */ "The earlier copy in quarantine is missing or differs from the file!",
    /* 214 */ "", /* 215 */ "", /* 216 */ "",
    // The system tools.
    /* 217 */ "The value no longer exists in its key, the row was removed: ",
    /* 218 */ "", /* 219 */ "", /* 220 */ "",
    // The data files.
    /* 221 */ "The threat database is damaged!",
    /* 222 */ "", /* 223 */ "", /* 224 */ "",
    // The updates.
    /* 225 */ "The downloaded upgrade is not signed by the maker and was deleted. Norvane Pro was not upgraded!",
    /* 226 */ "Cannot replace norvane.exe, the old program is kept: ",
    /* 227 */ "", /* 228 */ "",
    // The full scan.
    /* 229 */ "Malware often leaves copies of itself under other names. Would you like to search every fixed drive for copies of the files found? This might take a few minutes.",
    /* 230 */ "", /* 231 */ "", /* 232 */ "",
};

// Builds the list that turns a place in a language file into a slot number. The original slots
// fill indexes 0 to 178, which is the 179 of kLanguageSlotCount, and the texts from kFirstOwnSlot
// on follow from index 179. Slots 180 to 198 are not listed, so a language applied in this order
// leaves them in English. Moving, adding or dropping an entry shifts the texts after it, and
// existing language files would then fill the wrong slots.
std::vector<int> BuildLanguageSequence() {
  std::vector<int> seq;
  // Both ends are included, so range(0, 20) adds 21 slots.
  auto range = [&seq](int from, int to) {
    for (int i = from; i <= to; ++i) seq.push_back(i);
  };
  range(0, 20);
  // Slot 128 takes index 21, which pushes slot 21 to index 22. From here to slot 127, index and
  // slot number no longer agree.
  seq.push_back(128);
  range(21, 26);
  // Slot 130 is empty by default but still holds a place, as slots 75, 119 and 133 do. A language
  // file needs an entry for each of them, or its later texts move up by one.
  seq.insert(seq.end(), {129, 130});
  range(27, 44);
  seq.insert(seq.end(), {131, 132, 133});
  range(45, 57);
  // These six are deliberately out of numeric order: slot 136 is at index 64, slot 58 at 66 and
  // slot 134 at 68. Sorting them would exchange their translations.
  seq.insert(seq.end(), {136, 137, 58, 59, 134, 135});
  range(60, 127);
  // The slots pulled forward are now used up, so index and slot number agree again: slot 138 is at
  // index 138, and so on up to 168.
  range(138, 168);
  // Slot 169 is skipped, so slot 170 is at index 169 and slot 179 closes the original part at
  // index 178.
  range(170, 179);
  // Spare slots are recognised by their empty default, not by number, so a new text joins the
  // sequence as soon as it is written into the table. It also moves the texts after it: slot 199
  // is at index 179 and slot 207 at 184, but filling spare slot 204 would put that one at 184 and
  // slot 207 at 185. With the present 17 texts the whole sequence has 196 entries.
  for (int slot = MessageTexts::kFirstOwnSlot; slot < MessageTexts::kSlotCount; ++slot)
    if (*kDefaults[slot] != '\0') seq.push_back(slot);
  return seq;
}

// operator[] returns a reference, so its out-of-range answer needs a string that outlives the
// call; a temporary would leave the caller with a dangling reference.
const std::string kEmpty;

}  // namespace

// Built at the first call and kept until exit, so callers may hold on to the reference. It depends
// only on the built-in texts, never on the language in use.
const std::vector<int>& MessageTexts::LanguageSequence() {
  static const std::vector<int> seq = BuildLanguageSequence();
  return seq;
}

// Reads the built-in table rather than slots_, so the answer stays English after Set and is still
// there after Clear. Slots such as -1 and 233 give empty text.
const char* MessageTexts::DefaultText(int slot) {
  return slot >= 0 && slot < kSlotCount ? kDefaults[slot] : "";
}

// Overwrites the whole table, so it also undoes a language applied earlier; it must run before the
// language is set, not after.
void MessageTexts::AssignDefaults() {
  // The table needs an entry for every slot. One left out at the end would be a null pointer,
  // which neither this assignment nor the language sequence can take.
  for (int slot = 0; slot < kSlotCount; ++slot) slots_[slot] = kDefaults[slot];
}

// The slots remain and only their text goes, so a read after this gives empty text rather than
// failing.
void MessageTexts::Clear() {
  for (auto& s : slots_) s.clear();
}

// The reference leads to the slot itself, not to a copy: text held this way changes with a later
// Set or Clear. Callers that need the old wording must copy it.
const std::string& MessageTexts::operator[](int slot) const {
  return slot >= 0 && slot < kSlotCount ? slots_[slot] : kEmpty;
}

// An out-of-range slot is ignored without a sign to the caller. An empty text is stored as given
// and does not bring back the default.
void MessageTexts::Set(int slot, std::string text) {
  if (slot >= 0 && slot < kSlotCount) slots_[slot] = std::move(text);
}

}  // namespace norvane

/*
 * Builds the update tree under DIR/updr2 from database texts and an optional program file. The
 * command line is parsed and checked into one PublishOptions before anything is written, and that
 * struct then steers each later step. Every payload is turned into its final bytes, written under
 * its served name and signed by running openssl on the written file. The list is written after all
 * of them, so an error on the way leaves an earlier list in place.
 */
#include "nvdb_publish.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/message_texts.h"
#include "database/data_file.h"
#include "database/database_text.h"
#include "platform/atomic_file.h"
#include "run_program.h"
#include "update/update_list.h"

namespace nvdb {
namespace {

namespace fs = std::filesystem;

struct PublishOptions {
  std::string dir;
  std::string databaseText;
  std::string privateKey;
  std::string version = norvane::ProgramVersionText;
  std::string oldest;
  // These defaults make an empty range, so the loop over the updates does not run when --updates
  // is absent.
  long long firstUpdate = 0, lastUpdate = -1;
  std::string partsDir;
  std::string exe;
  bool sendLog = false;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open \"" + path + "\"");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Zero and negative numbers are refused, and so is text for which DecimalOrZero gives 0. The what
// argument names the offending option in the message.
long long SerialArgument(const std::string& text, const char* what) {
  const long long n = norvane::DecimalOrZero(text);
  if (n <= 0) throw std::invalid_argument(std::string(what) + " must be a positive number: \"" + text + "\"");
  return n;
}

PublishOptions ParseOptions(const std::vector<std::string>& args) {
  PublishOptions o;
  bool haveUpdates = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the option and moves i onto it, so the loop's own step then passes over
    // it. The word is taken as it is, even when it begins with a dash.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--db") o.databaseText = value();
    else if (a == "--key") o.privateKey = value();
    else if (a == "--version") o.version = value();
    else if (a == "--oldest") o.oldest = value();
    else if (a == "--parts") o.partsDir = value();
    else if (a == "--exe") o.exe = value();
    else if (a == "--send-log") o.sendLog = true;
    else if (a == "--updates") {
      const std::string range = value();
      // For "12..15" dots is 2: the first two characters give 12, and the text from position 4
      // gives 15. Both ends belong to the range, so "12..12" is one update.
      const auto dots = range.find("..");
      if (dots == std::string::npos) throw std::invalid_argument("--updates needs FIRST..LAST");
      o.firstUpdate = SerialArgument(range.substr(0, dots), "FIRST");
      o.lastUpdate = SerialArgument(range.substr(dots + 2), "LAST");
      if (o.lastUpdate < o.firstUpdate) throw std::invalid_argument("--updates: LAST is below FIRST");
      haveUpdates = true;
    } else if (!a.empty() && a[0] == '-') throw std::invalid_argument("unknown option " + a);
    else if (o.dir.empty()) o.dir = a;
    else throw std::invalid_argument("publish takes one DIR");
  }
  if (o.dir.empty() || o.databaseText.empty() || o.privateKey.empty())
    throw std::invalid_argument("publish needs DIR, --db and --key");
  // Compares two truths: a range was given, and a parts folder was given. Either one without the
  // other is an error.
  if (haveUpdates != !o.partsDir.empty()) throw std::invalid_argument("--updates and --parts go together");
  // Checked for its value only; the list later carries the text as it was typed. When the option
  // is absent, its line in the list is empty.
  if (!o.oldest.empty()) SerialArgument(o.oldest, "--oldest");
  return o;
}

// Writes the detached signature of file to file's name with ".sig" in place of
// its extension, through a temporary name so no half signature is ever served.
void Sign(const PublishOptions& o, const fs::path& file, const fs::path& signature) {
  const fs::path temporary = signature.string() + ".tmp";
  const int status = RunProgram({"openssl", "dgst", "-sha256", "-sign", o.privateKey, "-out", temporary.string(),
                                 file.string()});
  if (status != 0) {
    // Taking the error code keeps a failed removal from throwing, which would hide the openssl
    // error reported below.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw std::runtime_error(status < 0 ? "cannot run openssl" : "openssl could not sign \"" + file.string() + "\"");
  }
  // Both names are in the same folder, and the rename replaces a signature left by an earlier run.
  fs::rename(temporary, signature);
}

// The file must be written first, because openssl reads it back from disk to sign it.
void WriteSigned(const PublishOptions& o, const fs::path& file, const std::vector<std::uint8_t>& bytes,
                 const fs::path& signature) {
  norvane::WriteFileAtomically(file.string(), bytes.data(), bytes.size());
  Sign(o, file, signature);
}

std::vector<std::uint8_t> PlainOf(const std::string& path) {
  try {
    return norvane::DatabaseTextToPlain(ReadText(path));
  } catch (const norvane::DatabaseTextError& e) {
    // Publishing may read many part texts, so the message has to say which one is wrong.
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace

int Publish(const std::vector<std::string>& args) {
  const PublishOptions o = ParseOptions(args);
  const fs::path root = fs::path(o.dir) / "updr2";
  // Creates root on the way and accepts folders that already exist, so a tree can be published
  // over an earlier one.
  fs::create_directories(root / "upd");

  const auto database = PlainOf(o.databaseText);
  // The header goes into the list without its last two bytes, since the list puts its own CR LF
  // after it.
  const std::string header(database.begin(), database.begin() + norvane::kHeaderBytes - 2);
  WriteSigned(o, root / "files2.htm", norvane::EncodePlainDataFile(norvane::CompressPlain(database)),
              root / "files2.sig");

  // Update 12 is read from 12.txt in the parts folder and becomes upd/12.htm and upd/12.sig. The
  // parts are encoded without compression, as pack --update does, because updates are merged
  // without being decompressed. A part that cannot be opened stops the run before the list is
  // written.
  for (long long n = o.firstUpdate; n <= o.lastUpdate; ++n) {
    const std::string name = std::to_string(n);
    const auto part = PlainOf((fs::path(o.partsDir) / (name + ".txt")).string());
    WriteSigned(o, root / "upd" / (name + ".htm"), norvane::EncodePlainDataFile(part),
                root / "upd" / (name + ".sig"));
  }

  if (!o.exe.empty()) {
    const std::string exe = ReadText(o.exe);
    // The program's bytes are served unchanged, without the data file encoding.
    WriteSigned(o, root / "remxt.htm", std::vector<std::uint8_t>(exe.begin(), exe.end()), root / "remxt.sig");
  }

  // The list last: a server that serves the tree meanwhile names only what is there.
  const std::string list = std::string(norvane::kUpdateListMark) + "\r\n" + header + "\r\n" + o.version +
                           "\r\n\r\n" + (o.sendLog ? "1" : "0") + "\r\n" + o.oldest + "\r\n";
  // After the header come the version, an empty line, 1 or 0 for --send-log, and the oldest
  // number, each ended by CR LF. An option left out keeps its line, so the positions stay fixed.
  norvane::WriteFileAtomically((root / "list.htm").string(), list);
  return 0;
}

}  // namespace nvdb

// nvdb: packs and unpacks the data files of Norvane Pro for the people who
// produce threat databases, updates and language files.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/language_file.h"
#include "database/data_file.h"
#include "database/database_text.h"
#include "platform/atomic_file.h"
#include "nvdb_publish.h"

namespace {

const char kUsage[] =
    "usage: nvdb pack [--plain] TEXT OUT    database text -> data file\n"
    "                                       (bzip2-compressed unless --plain)\n"
    "       nvdb pack --update TEXT OUT     partial update text -> update file (always plain)\n"
    "       nvdb unpack IN TEXT             data file (either form) -> text\n"
    "       nvdb merge DB UPDATE OUT        apply a partial update to a database\n"
    "       nvdb publish DIR --db TEXT --key PRIVATE.pem [--version TEXT] [--oldest N]\n"
    "                    [--updates FIRST..LAST --parts PARTDIR] [--exe FILE] [--send-log]\n"
    "                                       signed update tree under DIR/updr2/ (signs with openssl)\n"
    "       nvdb lang pack TEXT OUT.vlng    translator's template -> language file\n"
    "       nvdb lang unpack IN.vlng TEXT   language file -> template text\n";

// Reads the whole file in binary mode, since text mode on Windows would turn CR LF into LF, and
// language file images come through here as well as texts. An empty file gives an empty string;
// only a failed open throws.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open \"" + path + "\"");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  norvane::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// Turns the text into the plain record bytes, compresses them unless a flag forbids it, and
// encodes the result as a data file. OUT is written last, so a text that does not parse leaves it
// untouched.
int Pack(const std::vector<std::string>& args) {
  // The program merges updates without decompressing them: an update is plain.
  bool plain = false;
  std::vector<std::string> files;
  for (const auto& a : args) {
    // Flags may stand anywhere among the names: "A --plain B" leaves A and B in files, in that
    // order. Both flags have the same effect here.
    if (a == "--plain" || a == "--update") plain = true;
    else files.push_back(a);
  }
  if (files.size() != 2) throw std::invalid_argument("pack needs TEXT and OUT");
  std::vector<std::uint8_t> payload;
  try {
    payload = norvane::DatabaseTextToPlain(ReadFile(files[0]));
  } catch (const norvane::DatabaseTextError& e) {
    // Rethrown as a runtime_error so that the message names the file, and so that main answers
    // with exit code 1 and no usage text.
    throw std::runtime_error(files[0] + ": " + e.what());
  }
  // The only step where the two forms differ; EncodePlainDataFile wraps either payload.
  if (!plain) payload = norvane::CompressPlain(payload);
  WriteFile(files[1], norvane::EncodePlainDataFile(payload));
  return 0;
}

// LoadDataFile leaves the decompressed bytes in stream.bytes, whichever form IN had, so no flag is
// needed here.
int Unpack(const std::vector<std::string>& args) {
  if (args.size() != 2) throw std::invalid_argument("unpack needs IN and TEXT");
  norvane::DatabaseStream stream;
  norvane::LoadDataFile(stream, args[0]);
  norvane::WriteFileAtomically(args[1], norvane::PlainToDatabaseText(stream.bytes));
  return 0;
}

// The three calls share one stream and must keep this order: the database is loaded, the update is
// applied to it in memory, and the result is saved. DB itself stays as it was unless OUT names the
// same file.
int Merge(const std::vector<std::string>& args) {
  if (args.size() != 3) throw std::invalid_argument("merge needs DB, UPDATE and OUT");
  norvane::DatabaseStream stream;
  norvane::LoadDataFile(stream, args[0]);
  norvane::MergeUpdateFile(stream, args[1]);
  norvane::SaveDataFile(stream, args[2]);
  return 0;
}

int Language(const std::vector<std::string>& args) {
  // The size is tested first, so args[0] is not touched when the list is empty. The word pack or
  // unpack counts as one of the three.
  if (args.size() != 3 || (args[0] != "pack" && args[0] != "unpack")) {
    throw std::invalid_argument("lang needs pack TEXT OUT.vlng or unpack IN.vlng TEXT");
  }
  if (args[0] == "pack") {
    std::vector<std::uint8_t> image;
    try {
      image = norvane::PackLanguageTemplate(ReadFile(args[1]));
    } catch (const norvane::LanguageTextError& e) {
      throw std::runtime_error(args[1] + ": " + e.what());
    }
    WriteFile(args[2], image);
    return 0;
  }
  const std::string image = ReadFile(args[1]);
  norvane::WriteFileAtomically(args[2], norvane::UnpackLanguageImage({image.begin(), image.end()}));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  // With a command and nothing after it, argc is 2 and both pointers are equal, which gives an
  // empty list; each command then checks its own count.
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "pack") return Pack(args);
    if (command == "unpack") return Unpack(args);
    if (command == "merge") return Merge(args);
    if (command == "publish") return nvdb::Publish(args);
    if (command == "lang") return Language(args);
    std::cerr << "nvdb: unknown command \"" << command << "\"\n" << kUsage;
    // Exit code 2 means a wrong command line, 1 a failure during the work.
    return 2;
  } catch (const std::invalid_argument& e) {
    // This handler must stand before the one for std::exception, its base class, which would
    // otherwise take these errors too and drop the usage text.
    std::cerr << "nvdb: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "nvdb: " << e.what() << "\n";
    return 1;
  }
}

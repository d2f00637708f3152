#include "scan/file_tests.h"

#include <windows.h>

#include <vector>

#include "platform/unique_handle.h"
#include "scan/local_dos_time.h"
#include "scan/md5_text.h"

namespace norvane {

namespace {

bool FoundBySearch(const std::string& path) {
  WIN32_FIND_DATAA entry;
  UniqueFindHandle find(FindFirstFileA(path.c_str(), &entry));
  if (!find) return false;
  return !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && FitsDosDateTime(entry.ftLastWriteTime);
}

// Opened the way the runtime's read-only default mode opens an untyped file.
UniqueFileHandle OpenReadOnly(const std::string& path, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return UniqueFileHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, flags, nullptr));
}

// The low 32 bits of the size, as a signed count; nothing when it cannot be asked.
bool SizeOf(HANDLE file, std::int32_t& size) {
  LARGE_INTEGER whole;
  if (!GetFileSizeEx(file, &whole)) return false;
  size = static_cast<std::int32_t>(whole.LowPart);
  return true;
}

bool OpensWithMoreThanTenBytes(const std::string& path) {
  const UniqueFileHandle file = OpenReadOnly(path);
  std::int32_t size = 0;
  return file && SizeOf(file.Get(), size) && size > 10;
}

// Reading into one reused buffer of a few megabytes is the fastest way to the
// bytes under Wine: a fresh mapping pays a page fault for every 4 KiB, which
// makes it about a quarter slower. Files below kMd5LargeFile, the programs a
// scan hashes, are read in smaller blocks: the few more reads cost little,
// and a buffer of megabytes would raise the program's peak memory each time.
constexpr std::uint64_t kMd5ReadBlock = 2u << 20;
constexpr std::uint64_t kMd5SmallFileBlock = 256u << 10;
constexpr std::uint64_t kMd5LargeFile = 32u << 20;

enum class ReadOutcome { Read, Locked, Failed };

// Hashes the first length bytes of file (fewer when it ends sooner). A range
// that another handle has locked refuses ReadFile, which a mapping reads past.
ReadOutcome Md5TextByReading(HANDLE file, std::uint64_t length, std::string& text) {
  const std::uint64_t block = length < kMd5LargeFile ? kMd5SmallFileBlock : kMd5ReadBlock;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(length < block ? length : block));
  Md5Digest digest;
  for (std::uint64_t done = 0; done < length;) {
    const std::uint64_t left = length - done;
    const DWORD want = static_cast<DWORD>(left < buffer.size() ? left : buffer.size());
    DWORD got = 0;
    if (!ReadFile(file, buffer.data(), want, &got, nullptr)) {
      return GetLastError() == ERROR_LOCK_VIOLATION ? ReadOutcome::Locked : ReadOutcome::Failed;
    }
    if (got == 0) break;
    digest.Feed(buffer.data(), got);
    done += got;
  }
  text = digest.FinishText();
  return ReadOutcome::Read;
}

// The way through a read-only mapping, for files ReadFile cannot read whole.
std::optional<std::string> Md5TextThroughMapping(HANDLE file, std::uint64_t length) {
  const UniqueKernelHandle mapping(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping) return std::nullopt;
  // Mapped a window at a time: a 32-bit process has no room to map a file of a
  // gigabyte or more in one piece.
  constexpr std::uint64_t kWindow = 64u << 20;   // a multiple of the allocation granularity
  Md5Digest digest;
  for (std::uint64_t offset = 0; offset < length; offset += kWindow) {
    const std::uint64_t n = length - offset < kWindow ? length - offset : kWindow;
    const void* view = MapViewOfFile(mapping.Get(), FILE_MAP_READ, static_cast<DWORD>(offset >> 32),
                                     static_cast<DWORD>(offset), static_cast<SIZE_T>(n));
    if (view == nullptr) return std::nullopt;
    digest.Feed(view, static_cast<std::size_t>(n));
    UnmapViewOfFile(view);
  }
  return digest.FinishText();
}

}  // namespace

bool FilePresentByBothArms(const std::string& path) {
  return FoundBySearch(path) || OpensWithMoreThanTenBytes(path);
}

bool FilePresent(const std::string& path) {
  if (CannotNameFile(path)) return false;
  if (!HasWildcardCharacters(path)) {
    // Without wildcards the find-first query can only return the entry the
    // attribute query describes, so its answer follows from these attributes:
    // missing stays missing, a folder fails both arms (it is no file and does
    // not open as one), and a file with a time that fits passes the first arm.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
      if (FitsDosDateTime(data.ftLastWriteTime)) return true;
    } else {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    }
  }
  return FilePresentByBothArms(path);
}

std::int32_t FileSize(const std::string& path) {
  const UniqueFileHandle file = OpenReadOnly(path);
  std::int32_t size = 0;
  if (!file || !SizeOf(file.Get(), size)) return 0;
  return size;
}

std::int32_t FileSizeBySearch(const std::string& path) {
  WIN32_FIND_DATAA entry;
  const UniqueFindHandle find(FindFirstFileA(path.c_str(), &entry));
  if (!find) return -1;
  return static_cast<std::int32_t>(entry.nFileSizeLow);
}

std::optional<std::string> ReadFileMd5Text(const std::string& path) {
  const UniqueFileHandle file = OpenReadOnly(path, FILE_FLAG_SEQUENTIAL_SCAN);
  std::int32_t size = 0;
  if (!file || !SizeOf(file.Get(), size)) return std::nullopt;
  if (size == 0) return std::string(kEmptyMd5Text);
  // The digest covers the low 32 bits of the size, read as unsigned.
  const std::uint64_t length = static_cast<std::uint32_t>(size);
  std::string text;
  switch (Md5TextByReading(file.Get(), length, text)) {
    case ReadOutcome::Read: return text;
    case ReadOutcome::Locked: return Md5TextThroughMapping(file.Get(), length);
    case ReadOutcome::Failed: break;
  }
  return std::nullopt;
}

// A file that cannot be read gives the empty-input digest, as a failed whole
// mapping did.
std::string FileMd5Text(const std::string& path) { return ReadFileMd5Text(path).value_or(kEmptyMd5Text); }

}  // namespace norvane

// The log upload's request body: a multipart form of two fields, "filename" and
// "file", the file's content in Base64 broken into lines of 64 characters. The
// server's form reader expects exactly this text, boundary included.
#pragma once

#include <string>
#include <vector>

namespace norvane {

inline constexpr const char* kUploadPath = "/uploads.php";
inline constexpr const char* kUploadBoundary = "-----------------------------7cf87224d2020a";
inline constexpr const char* kUploadContentType =
    "multipart/form-data; boundary=-----------------------------7cf87224d2020a";

// Standard Base64 with "=" fill, a carriage return after every 64th character
// (also after the last one when the length is a multiple of 64).
std::string Base64Lines(const std::string& data);

// "uploads/" + user name + number (0 to 9999) + ".txt".
std::string UploadFileName(const std::string& userName, int number);

struct FormField {
  std::string name;
  std::string value;
};
// Each field: delimiter line, Content-Disposition line, empty line, value;
// then the closing delimiter. Every line ends with CR LF.
std::string MultipartBody(const std::vector<FormField>& fields);

// The whole upload: "filename" then "file" (the log's content in Base64 lines).
std::string LogUploadBody(const std::string& fileName, const std::string& logContent);

}  // namespace norvane

namespace norvane {
class FileInventory;
class InfectedSummary;

// The content of "SendLog.txt": the infected summary's lines merged into the
// file inventory (in sorted place, duplicates dropped; they stay there until the
// inventory is rebuilt), one line each, ending with CR LF.
std::string SendLogText(FileInventory& inventory, const InfectedSummary& summary);
}  // namespace norvane

/*
 * Builds the upload's text from the inside out: the merged log lines become Base64, the Base64
 * becomes a form field, and the fields become one multipart body. Nothing here touches disk or
 * network; the one lasting effect is on the inventory passed in.
 */
#include "update/log_upload_form.h"

#include "scan/file_inventory.h"
#include "scan/infected_summary.h"

namespace norvane {

std::string Base64Lines(const std::string& data) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  constexpr std::size_t kLineLength = 64;
  std::string out;
  std::size_t onLine = 0;
  auto put = [&](char c) {
    out += c;
    // Counts characters already written, so 48 input bytes end in a carriage return, while 49 give
    // 64 characters, the return and 4 more.
    if (++onLine == kLineLength) {
      out += '\r';
      onLine = 0;
    }
  };
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t left = data.size() - i;
    // Missing bytes count as zero bits: a lone "A" (0x41) gives the indexes 16 and 16, then two
    // fills, "QQ==".
    unsigned bits = static_cast<unsigned char>(data[i]) << 16;
    if (left > 1) bits |= static_cast<unsigned char>(data[i + 1]) << 8;
    if (left > 2) bits |= static_cast<unsigned char>(data[i + 2]);
    put(kAlphabet[(bits >> 18) & 63]);
    put(kAlphabet[(bits >> 12) & 63]);
    put(left > 1 ? kAlphabet[(bits >> 6) & 63] : '=');
    put(left > 2 ? kAlphabet[bits & 63] : '=');
  }
  return out;
}

std::string UploadFileName(const std::string& userName, int number) {
  return "uploads/" + userName + std::to_string(number) + ".txt";
}

std::string MultipartBody(const std::vector<FormField>& fields) {
  const std::string delimiter = std::string("--") + kUploadBoundary;
  std::string body;
  for (const auto& field : fields) {
    body += delimiter + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + field.name + "\"\r\n";
    body += "\r\n";
    body += field.value + "\r\n";
  }
  body += delimiter + "--\r\n";
  return body;
}

std::string LogUploadBody(const std::string& fileName, const std::string& logContent) {
  return MultipartBody({{"filename", fileName}, {"file", Base64Lines(logContent)}});
}

std::string SendLogText(FileInventory& inventory, const InfectedSummary& summary) {
  // Merging comes first because the text is then taken from the inventory alone.
  for (const auto& line : summary.Lines()) inventory.Add(line);
  std::string text;
  for (const auto& line : inventory.Lines()) text += line + "\r\n";
  return text;
}

}  // namespace norvane

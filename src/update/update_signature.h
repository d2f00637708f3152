// Detached signatures of downloads: the raw RSA signature bytes, as
// "openssl dgst -sha256 -sign" writes them (big-endian, the modulus's length).
// Outside input: portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvane {

// Keys are RSA of 2048 bits or more; 8192 bits bound what a file may claim.
inline constexpr std::size_t kMinSignatureBytes = 256;
inline constexpr std::size_t kMaxSignatureBytes = 1024;

// A saved download's signature lies beside it: "remxt.exe" -> "remxt.exe.sig".
inline std::string SignaturePathOf(const std::string& downloadPath) { return downloadPath + ".sig"; }

// The signature in the byte order CryptoAPI wants (little-endian, so reversed),
// or nothing when the file cannot hold an RSA signature of an accepted size.
std::optional<std::vector<std::uint8_t>> ReadSignatureFile(const std::vector<std::uint8_t>& file);

}  // namespace norvane

// Checks a download against the maker's key: RSA, SHA-256, PKCS#1 v1.5, through
// the system's CryptoAPI (no big-number code of our own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

// True when signatureFile holds a valid signature of data under publicKeyDer (a
// DER SubjectPublicKeyInfo). A key CryptoAPI cannot read, or a key under 2048
// bits, verifies nothing.
bool SignatureMatches(const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& signatureFile,
                      const std::vector<std::uint8_t>& publicKeyDer);

// The same for two files on disk; a file that cannot be read fails.
bool FileSignatureMatches(const std::string& path, const std::string& signaturePath,
                          const std::vector<std::uint8_t>& publicKeyDer);

// The key to check downloads with: the DER file the setting UpdateKeyFile names,
// relative to the program folder, or the built-in maker key when the setting is
// empty. A named file that cannot be read gives an empty key, which verifies
// nothing: a broken setting never falls back to trusting less.
std::vector<std::uint8_t> MakerKeyFor(const std::string& updateKeyFile, const std::string& programFolder);

// The whole file, or nothing when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, bool* ok = nullptr);

}  // namespace norvane

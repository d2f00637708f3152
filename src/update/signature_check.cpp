/*
 * Verifies a file against a detached RSA signature and refuses at the first step that fails. The
 * signature's form is checked first, then the key is decoded, imported and measured, and only then
 * is the data hashed and compared. The file variant loads both files whole and hands them to the
 * same check, and the key lookup supplies the DER bytes that check takes.
 */
#include "update/signature_check.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "update/maker_key.h"
#include "update/update_signature.h"

namespace norvane {
namespace {

// These holders release their handles on every early return. Locals are destroyed in reverse
// order, so the hash and the key go before the provider they belong to.
struct CryptContext {
  HCRYPTPROV handle = 0;
  ~CryptContext() {
    if (handle) CryptReleaseContext(handle, 0);
  }
};
struct CryptKey {
  HCRYPTKEY handle = 0;
  ~CryptKey() {
    if (handle) CryptDestroyKey(handle);
  }
};
struct CryptHash {
  HCRYPTHASH handle = 0;
  ~CryptHash() {
    if (handle) CryptDestroyHash(handle);
  }
};
struct LocalMemory {
  void* pointer = nullptr;
  ~LocalMemory() {
    if (pointer) LocalFree(pointer);
  }
};

constexpr DWORD kMinKeyBits = 2048;

}  // namespace

bool SignatureMatches(const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& signatureFile,
                      const std::vector<std::uint8_t>& publicKeyDer) {
  const auto signature = ReadSignatureFile(signatureFile);
  if (!signature || publicKeyDer.empty()) return false;

  LocalMemory decoded;
  DWORD decodedSize = 0;
  // With the allocation flag CryptoAPI reserves the output itself, and the caller must release it
  // with LocalFree, which LocalMemory does.
  if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, publicKeyDer.data(),
                           static_cast<DWORD>(publicKeyDer.size()), CRYPT_DECODE_ALLOC_FLAG, nullptr,
                           &decoded.pointer, &decodedSize))
    return false;
  CryptContext provider;
  // Verifying needs no private key, so no stored key container is opened.
  if (!CryptAcquireContextA(&provider.handle, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return false;
  CryptKey key;
  if (!CryptImportPublicKeyInfo(provider.handle, X509_ASN_ENCODING,
                                static_cast<CERT_PUBLIC_KEY_INFO*>(decoded.pointer), &key.handle))
    return false;
  DWORD bits = 0, bitsSize = sizeof bits;
  if (!CryptGetKeyParam(key.handle, KP_KEYLEN, reinterpret_cast<BYTE*>(&bits), &bitsSize, 0) || bits < kMinKeyBits)
    return false;
  // A signature is exactly as long as the modulus: a 3072-bit key takes 384 bytes and nothing
  // else.
  if (signature->size() != bits / 8) return false;

  CryptHash hash;
  if (!CryptCreateHash(provider.handle, CALG_SHA_256, 0, 0, &hash.handle)) return false;
  // CryptHashData takes 32-bit lengths: feed large files in pieces.
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t at = 0; at < data.size(); at += kPiece) {
    // The last piece is the remainder: 2.5 MiB is fed as 1, 1 and 0.5 MiB.
    const DWORD n = static_cast<DWORD>(std::min(kPiece, data.size() - at));
    if (!CryptHashData(hash.handle, data.data() + at, n, 0)) return false;
  }
  return CryptVerifySignatureA(hash.handle, signature->data(), static_cast<DWORD>(signature->size()), key.handle,
                               nullptr, 0) != FALSE;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  // Tells an empty file from one that could not be opened, since both return no bytes.
  if (ok) *ok = static_cast<bool>(in);
  if (!in) return {};
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool FileSignatureMatches(const std::string& path, const std::string& signaturePath,
                          const std::vector<std::uint8_t>& publicKeyDer) {
  bool dataRead = false, signatureRead = false;
  const auto data = ReadFileBytes(path, &dataRead);
  const auto signature = ReadFileBytes(signaturePath, &signatureRead);
  return dataRead && signatureRead && SignatureMatches(data, signature, publicKeyDer);
}

std::vector<std::uint8_t> MakerKeyFor(const std::string& updateKeyFile, const std::string& programFolder) {
  if (updateKeyFile.empty()) return BuiltInMakerKey();
  // "C:\k.der" and "\\server\k.der" are used as they stand; "keys\k.der" is taken from the program
  // folder.
  const bool absolute = updateKeyFile.size() > 1 && (updateKeyFile[1] == ':' || updateKeyFile[0] == '\\');
  return ReadFileBytes(absolute ? updateKeyFile : programFolder + updateKeyFile);
}

}  // namespace norvane

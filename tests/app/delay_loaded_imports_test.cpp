// The libraries the program loads at the first call into them: each listed
// function must be found in its library when first called (a wrong name or
// argument size in cmake/DelayLoad.cmake only shows then, as a crash), and
// none of the libraries may be loaded before.
#include <windows.h>
#include <commdlg.h>
#include <wincrypt.h>
#include <wininet.h>

#include <gtest/gtest.h>

namespace {

bool Loaded(const char* dll) { return GetModuleHandleA(dll) != nullptr; }

TEST(DelayLoadedImports, EachLibraryLoadsAtItsFirstCallAndEveryFunctionIsFound) {
  EXPECT_FALSE(Loaded("comdlg32.dll"));
  EXPECT_FALSE(Loaded("crypt32.dll"));
  EXPECT_FALSE(Loaded("wininet.dll"));

  // Calls that fail on their arguments: only reaching the function matters.
  OPENFILENAMEA dialog{};
  EXPECT_FALSE(GetOpenFileNameA(&dialog));
  EXPECT_FALSE(GetSaveFileNameA(&dialog));
  EXPECT_TRUE(Loaded("comdlg32.dll"));

  const BYTE emptySequence[] = {0x30, 0x00};
  void* decoded = nullptr;
  DWORD decodedSize = 0;
  EXPECT_FALSE(CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, emptySequence, sizeof emptySequence,
                                   CRYPT_DECODE_ALLOC_FLAG, nullptr, &decoded, &decodedSize));
  HCRYPTPROV provider = 0;
  ASSERT_TRUE(CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT));
  CERT_PUBLIC_KEY_INFO noKey{};
  noKey.Algorithm.pszObjId = const_cast<LPSTR>(szOID_RSA_RSA);
  HCRYPTKEY key = 0;
  EXPECT_FALSE(CryptImportPublicKeyInfo(provider, X509_ASN_ENCODING, &noKey, &key));
  CryptReleaseContext(provider, 0);
  EXPECT_TRUE(Loaded("crypt32.dll"));

  HINTERNET session = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(Loaded("wininet.dll"));
  DWORD timeoutMs = 1000;
  EXPECT_TRUE(InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeoutMs, sizeof timeoutMs));
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = 1;
  EXPECT_TRUE(InternetCrackUrlA("http://127.0.0.1:9/x", 0, 0, &parts));
  // Port 9 (discard) has no listener: the request fails, the functions answer.
  HINTERNET connection = InternetConnectA(session, "127.0.0.1", 9, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  ASSERT_NE(connection, nullptr);
  HINTERNET request = HttpOpenRequestA(connection, "GET", "/x", nullptr, nullptr, nullptr, 0, 0);
  ASSERT_NE(request, nullptr);
  EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  char status[16] = {};
  DWORD statusSize = sizeof status;
  HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, status, &statusSize, nullptr);
  DWORD read = 0;
  InternetReadFile(request, status, 1, &read);
  EXPECT_TRUE(InternetCloseHandle(request));
  EXPECT_TRUE(InternetCloseHandle(connection));
  EXPECT_TRUE(InternetCloseHandle(session));
}

}  // namespace

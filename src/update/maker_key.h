// The maker's release public key, built in: a DER SubjectPublicKeyInfo of an RSA
// key of 3072 bits. Downloads of the program and the database must carry a
// signature made with its private half, which never enters the repository. The
// setting UpdateKeyFile names a DER file that replaces it (mirrors, tests).
#pragma once

#include <cstdint>
#include <vector>

namespace norvane {

const std::vector<std::uint8_t>& BuiltInMakerKey();

}  // namespace norvane

#include "engine/data/CacheFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/data/ContentHash.h"

namespace engine {
namespace {

constexpr uint32_t kByteOrder = 0x01020304;
// Magic, version, byte order, key, payload size, payload hash.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 8;
// Larger than any cache this program makes; a damaged size cannot ask for more.
constexpr uint64_t kMaxPayload = uint64_t{1} << 31;

template <class T>
T Take(const char*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

template <class T>
void Put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

bool CacheFile::Read(const std::string& path, const char* magic, uint32_t version, uint64_t key,
                     std::vector<uint8_t>& payload, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "not made yet";
    return false;
  }
  char header[kHeaderBytes];
  if (!in.read(header, sizeof header)) {
    problem = "damaged (shorter than its header)";
    return false;
  }
  const char* p = header;
  if (std::memcmp(p, magic, 8) != 0) {
    problem = "not a cache of this kind";
    return false;
  }
  p += 8;
  const uint32_t fileVersion = Take<uint32_t>(p);
  const uint32_t order = Take<uint32_t>(p);
  if (fileVersion != version || order != kByteOrder) {
    problem = "written by another version";
    return false;
  }
  if (Take<uint64_t>(p) != key) {
    problem = "made from other sources";
    return false;
  }
  const uint64_t size = Take<uint64_t>(p);
  const uint64_t hash = Take<uint64_t>(p);
  if (size > kMaxPayload) {
    problem = "damaged (impossible size)";
    return false;
  }
  payload.resize(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(size))) {
    problem = "damaged (shorter than its header says)";
    return false;
  }
  if (in.peek() != std::char_traits<char>::eof()) {
    problem = "damaged (longer than its header says)";
    return false;
  }
  if (ContentHash::Of(payload.data(), payload.size()) != hash) {
    problem = "damaged (its contents do not match their hash)";
    return false;
  }
  return true;
}

bool CacheFile::Write(const std::string& path, const char* magic, uint32_t version, uint64_t key,
                      const std::vector<uint8_t>& payload, std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    problem = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  std::string header;
  header.append(magic, 8);
  Put(header, version);
  Put(header, kByteOrder);
  Put(header, key);
  Put(header, static_cast<uint64_t>(payload.size()));
  Put(header, ContentHash::Of(payload.data(), payload.size()));
  // Several programs may fill the same cache at once: each creates a temporary file of its own
  // ("x": only if no such file exists yet).
  std::string temporary;
  std::FILE* out = nullptr;
  for (int attempt = 0; attempt < 16 && !out; ++attempt) {
    temporary = path + ".tmp" + std::to_string(attempt);
    out = std::fopen(temporary.c_str(), "wbx");
  }
  if (!out) {
    problem = "cannot create a temporary file beside " + path;
    return false;
  }
  bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
                 std::fwrite(payload.data(), 1, payload.size(), out) == payload.size();
  written = std::fclose(out) == 0 && written;
  if (!written) {
    fs::remove(temporary, ec);
    problem = "cannot write " + temporary;
    return false;
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    problem = "cannot replace " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine

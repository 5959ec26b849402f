/*
 * Writes and reads a 40-byte header followed by a hashed payload. The writer collects the payload
 * as parts, hashes them in order, then puts header and parts in a temporary file that it renames
 * over the target. A reader calls Open, reads the fields in the order they were added and ends
 * with Finish. Each read feeds the running hash and lowers the count of bytes left; a failed one
 * sets a fault that stays set, so a caller can check once at the end.
 */
#include "engine/data/CacheFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Stored in the machine's own order, so a machine of the opposite order reads 0x04030201 and Open
// refuses the file.
constexpr uint32_t kByteOrder = 0x01020304;
// Magic, version, byte order, key, payload size, payload hash.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 8;

// Copies the bytes out because p may not be aligned for T, and moves p on, so calls must follow
// the header's order.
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

bool CacheFile::Reader::Open(const std::string& path, const char* magic, uint32_t version,
                             uint64_t key, std::string& problem) {
  in_.open(path, std::ios::binary);
  if (!in_) {
    problem = "not made yet";
    return false;
  }
  char header[kHeaderBytes];
  if (!in_.read(header, sizeof header)) {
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
  left_ = Take<uint64_t>(p);
  expected_ = Take<uint64_t>(p);
  // A size the file cannot hold is found out by the reads: they stop at its end.
  return true;
}

void CacheFile::Reader::Into(void* out, size_t size) {
  // A refused read leaves out untouched, which is why U32 and F32 then return their initial zero.
  if (!ok_ || size > left_) {
    ok_ = false;
    return;
  }
  if (size == 0) return;
  if (!in_.read(static_cast<char*>(out), static_cast<std::streamsize>(size))) {
    ok_ = false;
    return;
  }
  hash_.Add(out, size);
  left_ -= size;
}

std::string CacheFile::Reader::Text(size_t size) {
  // Checked before the string is allocated, so a count beyond the remaining payload costs no
  // memory.
  if (!ok_ || size > left_) {
    ok_ = false;
    return {};
  }
  std::string s(size, '\0');
  Into(s.data(), size);
  return s;
}

bool CacheFile::Reader::Fail(const std::string& what, std::string& problem) {
  ok_ = false;
  problem = "damaged (" + what + ")";
  return false;
}

bool CacheFile::Reader::Finish(std::string& problem) {
  if (!ok_) return Fail("shorter than its contents", problem);
  if (left_ != 0) return Fail("longer than its contents", problem);
  if (in_.peek() != std::char_traits<char>::eof())
    return Fail("longer than its header says", problem);
  if (hash_.Digest() != expected_) return Fail("its contents do not match their hash", problem);
  return true;
}

void CacheFile::Writer::Small(const void* data, size_t size) {
  // Neighbouring small fields share one part, and a large block closes it: U32, F32, a 100-byte
  // Large, then U32 gives parts of 8, 100 and 4 bytes.
  if (parts_.empty() || parts_.back().external) parts_.emplace_back();
  Part& part = parts_.back();
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) part.owned.push_back(p[i]);
  part.size = part.owned.size();
}

void CacheFile::Writer::Large(const void* data, size_t size) {
  Part part;
  part.external = static_cast<const uint8_t*>(data);
  part.size = size;
  parts_.push_back(std::move(part));
}

bool CacheFile::Writer::Write(const std::string& path, const char* magic, uint32_t version,
                              uint64_t key, std::string& problem) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    problem = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  // The header precedes the payload, so the parts are walked twice and large blocks must not
  // change in between. The digest must not depend on how the bytes are split, since the reader
  // adds them field by field.
  ContentHash hash;
  uint64_t size = 0;
  for (const Part& part : parts_) {
    hash.Add(part.external ? part.external : part.owned.data(), part.size);
    size += part.size;
  }
  std::string header;
  header.append(magic, 8);
  Put(header, version);
  Put(header, kByteOrder);
  Put(header, key);
  Put(header, size);
  Put(header, hash.Digest());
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
  bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
  for (const Part& part : parts_)
    written = written && std::fwrite(part.external ? part.external : part.owned.data(), 1,
                                     part.size, out) == part.size;
  // fclose comes first so that it runs even after a failed write; it also flushes, so its own
  // failure counts.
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

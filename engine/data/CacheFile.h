#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

// One file of something the program made and keeps to skip making it again (the packed atlas,
// synthesised sounds). Its header names the kind (an 8-character magic) and format version,
// marks the byte order, and carries the key of what it was made from, the payload's size and
// the payload's ContentHash. Read accepts the file only when all of them match and the payload
// hashes the same; anything else is a miss with its reason, never an error: the caller makes
// the thing again and writes a fresh file.
class CacheFile {
 public:
  static bool Read(const std::string& path, const char* magic, uint32_t version, uint64_t key,
                   std::vector<uint8_t>& payload, std::string& problem);
  // Creates the folder, writes a temporary file beside the target and renames it over the
  // target, so concurrent readers and writers only ever see whole files.
  static bool Write(const std::string& path, const char* magic, uint32_t version, uint64_t key,
                    const std::vector<uint8_t>& payload, std::string& problem);

  // Builds a payload.
  class Writer {
   public:
    void U32(uint32_t v) { Bytes(&v, sizeof v); }
    void F32(float v) { Bytes(&v, sizeof v); }
    void Bytes(const void* data, size_t size) {
      if (size == 0) return;
      const size_t at = bytes_.size();
      bytes_.resize(at + size);
      std::memcpy(bytes_.data() + at, data, size);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

   private:
    std::vector<uint8_t> bytes_;
  };

  // Takes a payload apart; reading past its end sets a fault instead of reading garbage.
  class Reader {
   public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint32_t U32() {
      uint32_t v = 0;
      Copy(&v, sizeof v);
      return v;
    }
    float F32() {
      float v = 0.0f;
      Copy(&v, sizeof v);
      return v;
    }
    void Bytes(std::vector<uint8_t>& out, size_t size) {
      if (!Fits(size)) return;
      out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
      at_ += size;
    }
    template <class T>
    void Values(std::vector<T>& out, size_t count) {
      if (count > (bytes_.size() - at_) / sizeof(T)) {
        ok_ = false;
        return;
      }
      out.resize(count);
      Copy(out.data(), count * sizeof(T));
    }
    std::string Text(size_t size) {
      if (!Fits(size)) return {};
      std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), size);
      at_ += size;
      return s;
    }
    bool ok() const { return ok_; }
    // False with the problem set.
    bool Fail(const std::string& what, std::string& problem) {
      ok_ = false;
      problem = "damaged (" + what + ")";
      return false;
    }
    // True when everything was read and nothing is left over.
    bool Finish(std::string& problem) {
      if (!ok_) return Fail("shorter than its contents", problem);
      if (at_ != bytes_.size()) return Fail("longer than its contents", problem);
      return true;
    }

   private:
    bool Fits(size_t size) {
      if (!ok_ || size > bytes_.size() - at_) ok_ = false;
      return ok_;
    }
    void Copy(void* out, size_t size) {
      if (!Fits(size)) return;
      std::memcpy(out, bytes_.data() + at_, size);
      at_ += size;
    }

    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
    bool ok_ = true;
  };
};

}  // namespace engine

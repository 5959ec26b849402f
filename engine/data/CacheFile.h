#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/ContentHash.h"

namespace engine {

// One file of something the program made and keeps to skip making it again (the packed atlas).
// Its header names the kind (an 8-character magic) and format version, marks the byte order,
// and carries the key of what it was made from, the payload's size and the payload's
// ContentHash. A reader accepts the file only when all of them match, the payload hashes the
// same and nothing follows it; anything else is a miss with its reason, never an error: the
// caller makes the thing again and writes a fresh file. Both sides stream, so a large payload
// goes straight between the file and its final place in memory.
class CacheFile {
 public:
  // Reads a payload field by field.
  class Reader {
   public:
    // False with the reason in problem: missing, another kind or version, another key, or a
    // header that cannot be read.
    bool Open(const std::string& path, const char* magic, uint32_t version, uint64_t key,
              std::string& problem);
    uint32_t U32() {
      uint32_t v = 0;
      Into(&v, sizeof v);
      return v;
    }
    float F32() {
      float v = 0.0f;
      Into(&v, sizeof v);
      return v;
    }
    std::string Text(size_t size);
    // Reading past the payload's end sets a fault instead of reading on.
    void Into(void* out, size_t size);
    // Payload bytes not read yet: the most any count read from the file may ask for.
    uint64_t left() const { return left_; }
    bool ok() const { return ok_; }
    // False with the problem set.
    bool Fail(const std::string& what, std::string& problem);
    // True when the whole payload was read, hashes as the header says and nothing follows.
    bool Finish(std::string& problem);

   private:
    std::ifstream in_;
    ContentHash hash_;
    uint64_t expected_ = 0;
    uint64_t left_ = 0;
    bool ok_ = true;
  };

  // Builds a payload; large blocks are only pointed at and must outlive Write.
  class Writer {
   public:
    void U32(uint32_t v) { Small(&v, sizeof v); }
    void F32(float v) { Small(&v, sizeof v); }
    void Small(const void* data, size_t size);
    void Large(const void* data, size_t size);
    // Creates the folder, writes a temporary file beside the target and renames it over the
    // target, so concurrent readers and writers only ever see whole files. False with the
    // reason when the folder or file cannot be written.
    bool Write(const std::string& path, const char* magic, uint32_t version, uint64_t key,
               std::string& problem) const;

   private:
    struct Part {
      const uint8_t* external = nullptr;  // a large block, or null for owned bytes
      size_t size = 0;
      std::vector<uint8_t> owned;
    };
    std::vector<Part> parts_;
  };
};

}  // namespace engine

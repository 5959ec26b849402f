#pragma once

#include <map>
#include <string>

namespace engine {

// What a backend found when asked for its table.
struct PreferenceRead {
  enum class Status {
    Ok,          // values hold the table
    Missing,     // nothing stored yet: a first start
    Damaged,     // something is stored but is not a table; it can be set aside
    Unreadable,  // something is stored but cannot be read (no permission, I/O error)
  };
  Status status = Status::Missing;
  std::map<std::string, std::string> values;
  std::string problem;  // what was wrong, for the log (empty when Ok or Missing)
};

// Where the preference store keeps its values between runs: a file on desktop, localStorage on
// the web, memory in tests. The store holds everything in memory and hands the whole table over
// on Save, so a backend only ever reads or replaces the full set; it never sees single keys.
// What to do about a damaged or unreadable table is the store's decision, the same on every
// platform; a backend only reports what it found and does what it is told. None of these throw.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;

  virtual PreferenceRead Read() = 0;
  // Replaces the stored table with `values`. On failure the previous table stays as it was, one
  // error is logged and false comes back.
  virtual bool Store(const std::map<std::string, std::string>& values) = 0;
  // Keeps what is stored now under a new name of its own ("prefs.json.damaged-3"), never over
  // an earlier one, so a save that could not be read, or had to be mended, can still be
  // recovered; only the newest few are kept. Gives the name in `where`; false when it could not
  // be kept (then nothing may be written over it).
  virtual bool SetAside(std::string& where) = 0;
  // Waits until every Store handed over so far has reached the disk (for backends that write in
  // the background). True when all of them succeeded.
  virtual bool Flush() { return true; }
};

}  // namespace engine

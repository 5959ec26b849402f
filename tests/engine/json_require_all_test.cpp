/*
 * Checks the two ways a JsonReader can treat absent fields: with requireAll the first one missing
 * is an error naming its path, without it the field keeps the value it had. Outer nests an Inner
 * directly and in a list, so the paths cover objects and array elements.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"

namespace {

struct Inner {
  int health = 1;
  void Fields(engine::FieldVisitor& v) { v("health", health); }
};

struct Outer {
  float speed = 2.0f;
  Inner inner;
  std::vector<Inner> list;
  void Fields(engine::FieldVisitor& v) {
    v("speed", speed);
    v("inner", inner);
    v("list", list);
  }
};

// Returns the error text, or an empty string when all went well. Finish comes after Fields has
// visited the members; on an error, out may be partly filled.
std::string Read(const std::string& text, bool requireAll, Outer& out) {
  try {
    nlohmann::json j = engine::ParseJsonText(text, "t.json");
    engine::JsonReader reader(j, "t.json", "", nullptr, {}, requireAll);
    out.Fields(reader);
    reader.Finish();
  } catch (const engine::DataError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonRequireAllTest, StrictReadingNamesEveryAbsentFieldWhileTheDefaultKeepsValues) {
  struct Row {
    const char* text;
    std::string strict;  // the error with requireAll; the default mode reads every row
  } rows[] = {
      {R"({"speed": 3, "inner": {"health": 4}, "list": [{"health": 5}]})", ""},
      {R"({"inner": {"health": 4}, "list": []})", "t.json: /speed: missing field"},
      {R"({"speed": 3, "inner": {}, "list": []})", "t.json: /inner/health: missing field"},
      {R"({"speed": 3, "inner": {"health": 4}})", "t.json: /list: missing field"},
      {R"({"speed": 3, "inner": {"health": 4}, "list": [{"health": 5}, {}]})",
       "t.json: /list/1/health: missing field"},
      {R"({"speed": 3})", "t.json: /inner: missing field"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    Outer strict;
    EXPECT_EQ(Read(r.text, true, strict), r.strict);
    Outer lenient;
    EXPECT_EQ(Read(r.text, false, lenient), "");
  }
  // Speed is absent at the top and health inside a present but empty object; both keep their
  // initializers.
  Outer kept;
  Read(R"({"inner": {}})", false, kept);
  EXPECT_FLOAT_EQ(kept.speed, 2.0f);
  EXPECT_EQ(kept.inner.health, 1);
}

}  // namespace

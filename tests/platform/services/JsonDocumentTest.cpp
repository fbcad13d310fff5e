// Where a refusal points: the line of a syntax error and of the key or element at fault.
#include <gtest/gtest.h>

#include "platform/services/JsonDocument.h"

namespace zv {
namespace {

using Pointer = JsonDocument::Pointer;

TEST(JsonDocument, ASyntaxErrorNamesTheFileAndTheLineOfTheOffendingByte) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"", 1},
      {"{\n  \"a\": 1,\n  \"b\": \n}", 4},
      {"{\n  \"a\": [1, 2,\n  ]\n}", 3},
      {"{\"a\": 1}\n\n garbage", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      JsonDocument::Parse(c.text, "data/x.json");
      FAIL() << "parsed";
    } catch (const ConfigError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(std::string(e.what()).rfind("data/x.json:" + std::to_string(c.line) + ": ", 0), 0u)
          << e.what();
    }
  }
}

TEST(JsonDocument, KeysAndArrayElementsKnowTheirLines) {
  const JsonDocument doc = JsonDocument::Parse(
      "{\n"
      "  \"a\": {\n"
      "    \"b/c\": 1\n"
      "  },\n"
      "  \"list\": [\n"
      "    {\"x\": 1},\n"
      "    7\n"
      "  ]\n"
      "}\n",
      "f.json");
  EXPECT_EQ(doc.LineOf(Pointer("/a")), 2);
  EXPECT_EQ(doc.LineOf(Pointer("/a/b~1c")), 3);
  EXPECT_EQ(doc.LineOf(Pointer("/list/0")), 6);
  EXPECT_EQ(doc.LineOf(Pointer("/list/0/x")), 6);
  EXPECT_EQ(doc.LineOf(Pointer("/list/1")), 7);
  EXPECT_EQ(doc.LineOf(Pointer("/list/5")), 5);  // no such element: its array's line
  EXPECT_EQ(doc.root().begin().key(), "a");      // file order kept
}

}  // namespace
}  // namespace zv

#pragma once
// A small writer of JSON text for r36ctl's --json output: objects, arrays, strings,
// numbers and booleans, with commas and escapes handled.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace r36::cli {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The key of the next value inside an object.
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view utf8);
  JsonWriter& String(std::u16string_view text);
  JsonWriter& Number(std::int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& Text() const { return text_; }

 private:
  void BeforeValue();
  std::string text_;
  std::vector<bool> first_;  // per open container: no element written yet
  bool afterKey_ = false;
};

// A JSON string of the text; bytes that are not UTF-8 are written as U+FFFD.
std::string JsonEscape(std::string_view text);

}  // namespace r36::cli

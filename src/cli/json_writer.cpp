/*
 * Builds JSON text step by step for the command-line output. Each value-writing method first calls
 * BeforeValue, which puts a comma between siblings using a stack of per-container "nothing written
 * yet" flags. Right after Key it skips that step once, so the value follows the colon directly.
 * Begin calls push a flag and End calls pop it, so Begin and End calls must pair up. JsonEscape
 * quotes strings after a round trip through UTF-16.
 */
#include "cli/json_writer.h"

#include <cstdio>

#include "base/utf.h"

namespace r36::cli {

std::string JsonEscape(std::string_view text) {
  // Bytes that are not UTF-8 (a file name can hold any) become U+FFFD, so that strict
  // readers take the document.
  const std::string utf8 = Utf16ToUtf8(Utf8ToUtf16(text));
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += code;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// A value right after Key clears afterKey_ and gets no comma, because the key already filled the
// comma slot. Otherwise the first element of the open container clears its flag, and later
// elements are preceded by ','. At top level, with an empty stack, nothing is added.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) text_ += ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  text_ += '{';
  first_.push_back(true);
  return *this;
}

// Closing adds no comma and counts as no value for the parent; the parent recorded this container
// when it began.
JsonWriter& JsonWriter::EndObject() {
  text_ += '}';
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  text_ += '[';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  text_ += ']';
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  text_ += JsonEscape(key) + ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  text_ += JsonEscape(utf8);
  return *this;
}

JsonWriter& JsonWriter::String(std::u16string_view text) { return String(Utf16ToUtf8(text)); }

JsonWriter& JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  text_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
  return *this;
}

}  // namespace r36::cli

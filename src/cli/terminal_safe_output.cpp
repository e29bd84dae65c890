/*
 * Escapes terminal control characters in everything written to std::cout and std::cerr.
 * EscapeForTerminal walks its text one UTF-8 sequence at a time. EscapingBuffer takes the place of
 * a stream's buffer, collects text until a line ends or the stream is flushed, and passes it
 * through EscapeForTerminal to the buffer it replaced. TerminalSafeOutput owns one such buffer per
 * stream and keeps the original standard output buffer in rawOut, so that Raw can write unescaped
 * after flushing.
 */
#include "cli/terminal_safe_output.h"

#include <cstdio>
#include <iostream>
#include <streambuf>

#include "base/utf.h"

namespace r36::cli {

namespace {

// Carriage return counts as a control and is escaped, which is why the progress bar writes through
// Raw.
bool IsControl(char32_t cp) { return (cp < 0x20 && cp != '\n' && cp != '\t') || (cp >= 0x7F && cp < 0xA0); }

std::string Escape(const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::streambuf* rawOut = nullptr;

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    // A length of zero marks a byte that does not start a valid sequence; it is escaped alone and
    // the walk resumes at the next byte.
    if (length == 0) {
      out += Escape("\\x%02x", static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    const std::u16string unit = Utf8ToUtf16(text.substr(at, length));
    // Only a sequence that gives one UTF-16 unit can be a control; anything that needs a surrogate
    // pair is copied as it is.
    if (unit.size() == 1 && IsControl(unit[0]))
      out += Escape("\\u%04x", unit[0]);
    else
      out.append(text, at, length);
    at += length;
  }
  return out;
}

// Holds output until a line ends or the stream is flushed, so that a character is never
// split between two escapes, then writes it escaped to the original buffer.
class TerminalSafeOutput::EscapingBuffer : public std::streambuf {
 public:
  // rdbuf(this) installs this buffer and returns the one it replaces, which becomes the target.
  EscapingBuffer(std::ostream& stream) : stream_(stream), target_(stream.rdbuf(this)) {}
  // Pending text is written before the stream gets its own buffer back.
  ~EscapingBuffer() override {
    WritePending();
    stream_.rdbuf(target_);
  }
  std::streambuf* Target() const { return target_; }

 protected:
  int_type overflow(int_type c) override {
    // An end-of-file value carries no character and is answered as success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') WritePending();
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    // Once the pending text holds a line feed, all of it is written, including any text after that
    // line feed.
    if (pending_.find('\n') != std::string::npos) WritePending();
    return count;
  }
  int sync() override {
    WritePending();
    return target_->pubsync();
  }

 private:
  void WritePending() {
    if (pending_.empty()) return;
    const std::string escaped = EscapeForTerminal(pending_);
    target_->sputn(escaped.data(), static_cast<std::streamsize>(escaped.size()));
    pending_.clear();
  }

  std::ostream& stream_;
  std::streambuf* target_;
  std::string pending_;
};

TerminalSafeOutput::TerminalSafeOutput()
    : out_(std::make_unique<EscapingBuffer>(std::cout)), err_(std::make_unique<EscapingBuffer>(std::cerr)) {
  rawOut = out_->Target();
}

TerminalSafeOutput::~TerminalSafeOutput() {
  // Flushes while the escaping buffers still exist, since the members are destroyed after this
  // body, and stops Raw from using the saved buffer.
  std::cout.flush();
  rawOut = nullptr;
}

std::ostream& TerminalSafeOutput::Raw() {
  // A stream with no buffer of its own. Each call points it at the saved original buffer, or at
  // std::cout's current buffer when no TerminalSafeOutput lives.
  static std::ostream raw(nullptr);
  std::cout.flush();
  raw.rdbuf(rawOut != nullptr ? rawOut : std::cout.rdbuf());
  return raw;
}

}  // namespace r36::cli

#pragma once
// Outcome of an operation on outside data: a value, or a message that says what went
// wrong and where (file, offset, line).

#include <string>
#include <utility>
#include <variant>

namespace r36 {

struct Error {
  std::string Message;
};

template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool Ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return Ok(); }
  const T& Value() const& { return std::get<T>(state_); }
  T& Value() & { return std::get<T>(state_); }
  T&& Value() && { return std::get<T>(std::move(state_)); }
  const std::string& ErrorText() const { return std::get<Error>(state_).Message; }

 private:
  std::variant<T, Error> state_;
};

// Success or an error message, for operations without a value.
class Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error.Message)), failed_(true) {}

  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  const std::string& ErrorText() const { return error_; }

 private:
  std::string error_;
  bool failed_ = false;
};

}  // namespace r36

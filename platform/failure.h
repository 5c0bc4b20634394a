#pragma once
// Failures are raised as exceptions carrying the number of the error handler's table;
// the common trap decides what becomes of them.
#include <stdexcept>
#include <string>

namespace fd {

namespace failure {
inline constexpr int invalid_argument = 5;
inline constexpr int overflow = 6;
inline constexpr int out_of_memory = 7;
inline constexpr int out_of_text_space = 14;
inline constexpr int device_timeout = 24;
inline constexpr int device_fault = 25;
inline constexpr int out_of_paper = 27;
inline constexpr int bad_file_number = 52;
inline constexpr int file_not_found = 53;
inline constexpr int device_io_error = 57;
inline constexpr int file_already_exists = 58;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int bad_record_number = 63;
inline constexpr int bad_file_name = 64;
inline constexpr int permission_denied = 70;
inline constexpr int path_file_access_error = 75;
inline constexpr int path_not_found = 76;

// The classes the error trap tells apart.
constexpr bool is_minor(int n) {  // 1-6: the failing step is skipped
  return n < out_of_memory;
}
constexpr bool is_printer(int n) {  // 24-28: the printer dialog, then the step again
  return n >= device_timeout && n <= 28;
}
constexpr bool is_file(int n) {  // 50 and above: file and device failures
  return n >= 50;
}
}  // namespace failure

struct Failure : std::runtime_error {
  int number;
  explicit Failure(int n, const std::string& what = {})
      : std::runtime_error(what.empty() ? "failure " + std::to_string(n) : what), number(n) {}
};

// A scripted keyboard has no key left for a read that waits: the run ends (status 3).
struct KeysExhausted {};

}  // namespace fd

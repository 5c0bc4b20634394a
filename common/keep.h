#pragma once
// A value put back as it was when the guard goes, on every way out (a failure unwinding
// included): what a routine changes for a while and must leave as it found it.
#include <utility>

namespace fd {

template <class T>
class Keep {
 public:
  explicit Keep(T& value) : value_(value), was_(value) {}
  ~Keep() { value_ = std::move(was_); }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;

  const T& was() const { return was_; }

 private:
  T& value_;
  T was_;
};

}  // namespace fd

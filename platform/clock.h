#pragma once
#include <optional>
#include <string_view>

namespace fd {

struct DateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() = 0;
};

class SystemClock : public Clock {
 public:
  DateTime now() override;
};

// A clock that stands still, for reproducible runs (FUELDESK_CLOCK).
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime t) : t_(t) {}
  DateTime now() override { return t_; }
  void set(DateTime t) { t_ = t; }

 private:
  DateTime t_;
};

// "YYYY-MM-DD HH:MM:SS" (the time part may be left off); nullopt when malformed.
std::optional<DateTime> parse_clock_setting(std::string_view text);

}  // namespace fd

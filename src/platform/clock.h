#pragma once

#include <memory>

#include "base/date.h"

namespace tribolex::platform {

// Today's date. The program asks a Clock instead of the system so tests can
// pin the date.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Today() const = 0;
};

// The local calendar date of the machine.
class SystemClock final : public Clock {
 public:
  Date Today() const override;
};

// Always the date it was given.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(Date today) : today_(today) {}
  Date Today() const override { return today_; }
  void set_today(Date today) { today_ = today; }

 private:
  Date today_;
};

}  // namespace tribolex::platform

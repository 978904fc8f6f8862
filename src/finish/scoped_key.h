#pragma once

#include <utility>

#include "shell/screen.h"

namespace tribolex::finish {

// A key bound to an action for the lifetime of the object, unbound when it
// goes, however the screen leaves.
class ScopedKey {
 public:
  ScopedKey(shell::Screen& s, int key, shell::KeyAction action) : s_(s), key_(key) {
    s_.SetKey(key_, std::move(action));
  }
  ~ScopedKey() { s_.UnsetKey(key_); }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

 private:
  shell::Screen& s_;
  int key_;
};

}  // namespace tribolex::finish

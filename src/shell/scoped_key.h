#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "shell/screen.h"

namespace tribolex::shell {

// Binds `key` to `action` (or unbinds it when the action is empty) for the
// life of the object, then gives the key back the binding it had before:
// lets a window opened from a field take Esc, "+" or Insert for itself
// without losing the form's own bindings.
class ScopedKey {
 public:
  ScopedKey(Screen& s, int key, KeyAction action) : s_(s), key_(key) {
    if (const KeyAction* bound = s.KeyBinding(key)) saved_ = *bound;
    if (action) {
      s.SetKey(key, std::move(action));
    } else {
      s.UnsetKey(key);
    }
  }
  ~ScopedKey() {
    if (saved_) {
      s_.SetKey(key_, *saved_);
    } else {
      s_.UnsetKey(key_);
    }
  }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

 private:
  Screen& s_;
  int key_;
  std::optional<KeyAction> saved_;
};

// Binds each of `keys` to `action` for the life of the object, then leaves
// them unbound, whatever they were before. For the prompts between forms
// ("¿ ELEMENTO ?", "¿ FAMILIA ?"), whose keys must not keep a binding a
// field left behind (the calculator's "+", a skip "."): restoring it would
// turn the next "+" typed into the calculator.
class BoundKeys {
 public:
  BoundKeys(Screen& s, std::vector<int> keys, const KeyAction& action)
      : s_(s), keys_(std::move(keys)) {
    for (int k : keys_) s_.SetKey(k, action);
  }
  ~BoundKeys() {
    for (int k : keys_) s_.UnsetKey(k);
  }
  BoundKeys(const BoundKeys&) = delete;
  BoundKeys& operator=(const BoundKeys&) = delete;

 private:
  Screen& s_;
  std::vector<int> keys_;
};

}  // namespace tribolex::shell

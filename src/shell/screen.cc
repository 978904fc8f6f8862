#include "shell/screen.h"

#include <algorithm>

#include "platform/cp850.h"

namespace tribolex::shell {

Screen::Screen(platform::Console& console, RunState& run, Settings& settings)
    : console_(console), run_(run), settings_(settings) {
  ResetConfirm();
}

platform::ColorPair Screen::Color(Tone tone) const {
  if (settings_.MMEMCOLOR != "+") return {};
  switch (tone) {
    case Tone::kNormal:
      return platform::ParseColorPair("N/W");
    case Tone::kTitle:
      return platform::ParseColorPair("B/W");
    case Tone::kEdit:
      return platform::ParseColorPair("GR+/B+");
    case Tone::kField:
      return platform::ParseColorPair("W/B");
  }
  return {};
}

void Screen::Say(int row, int col, std::string_view cp850, Tone tone) {
  console_.Write(row, col, cp850, Color(tone));
}

void Screen::Box(int top, int left, int bottom, int right, std::string_view frame, Tone tone) {
  console_.DrawFrame(top, left, bottom, right, frame, Color(tone));
}

void Screen::Blank(int top, int left, int bottom, int right) {
  Box(top, left, bottom, right, run_.MBORRAR);
}

void Screen::ClearMessage() { Blank(kMessageRow, 1, kMessageRow, 78); }

void Screen::Refuse(std::string_view reason) {
  ClearRefusal();
  refusal_ = platform::Utf8ToCp850(reason);
  ShowRefusal();
  Beep();
}

void Screen::ShowRefusal() {
  if (refusal_.empty()) return;
  const int width = std::min<int>(static_cast<int>(refusal_.size()) + 1, 78);
  const int left = 79 - width;
  refusal_under_ = console_.Save(kMessageRow, left, kMessageRow, 78);
  Say(kMessageRow, left, " " + refusal_.substr(0, static_cast<size_t>(width - 1)));
}

void Screen::ClearRefusal() {
  if (refusal_.empty()) return;
  console_.Restore(refusal_under_);
  refusal_.clear();
}

void Screen::Beep() {
  ++beep_count_;
  for (char c : settings_.MMEMAVISO) {
    if (c == '\a') console_.Bell();
  }
}

int Screen::ReadKey() {
  last_key_ = console_.ReadKey();
  return last_key_;
}

void Screen::SetKey(int key, KeyAction action) { keys_[key] = std::move(action); }

void Screen::UnsetKey(int key) { keys_.erase(key); }

const KeyAction* Screen::KeyBinding(int key) const {
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : &it->second;
}

void Screen::ShowField(const Field& field) {
  Say(field.row(), field.col(), field.DisplayText(four_digit_years_), Tone::kField);
}

}  // namespace tribolex::shell

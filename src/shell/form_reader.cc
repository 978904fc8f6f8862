// Screen::Read: the form engine. Each field is edited in a buffer laid out
// by its picture; the buffer goes to the variable when the cursor leaves the
// field or before a key action runs.
#include <algorithm>

#include "platform/key_codes.h"
#include "shell/screen.h"

namespace tribolex::shell {

namespace key = platform::key;

namespace {

// How the cursor left a field.
enum class Exit { kNext, kFilled, kDown, kUp, kPage, kEnded };

}  // namespace

class FormReader {
 public:
  FormReader(Screen& s, bool& end) : s_(s), end_(end) {}

  ReadEnd ReadAll(Form& form) {
    const int n = static_cast<int>(form.size());
    for (int i = 0; i < n; ++i) s_.ShowField(form[i]);
    int i = 0, dir = 1;
    bool edited_any = false;
    while (true) {
      if (end_) return ReadEnd::kEnded;
      if (i < 0) i = 0, dir = 1;
      if (i >= n) return edited_any ? ReadEnd::kCompleted : ReadEnd::kNoFields;
      Field& field = form[i];
      if (field.when() && !field.when()()) {
        i += dir;
        continue;
      }
      s_.ShowRefusal();
      if (end_) return ReadEnd::kEnded;
      edited_any = true;
      const Exit exit = Edit(field);
      if (exit == Exit::kEnded || end_) {
        s_.ShowField(field);
        return ReadEnd::kEnded;
      }
      const int beeps = s_.beep_count();
      const bool ok = !field.valid() || field.valid()();
      if (end_) {
        s_.ShowField(field);
        return ReadEnd::kEnded;
      }
      if (!ok) {
        if (s_.beep_count() == beeps) s_.Beep();
        continue;
      }
      s_.ShowField(field);
      s_.ClearRefusal();
      switch (exit) {
        case Exit::kNext:
        case Exit::kFilled:
          if (i == n - 1) return ReadEnd::kCompleted;
          ++i, dir = 1;
          break;
        case Exit::kDown:
          if (i < n - 1) ++i, dir = 1;
          break;
        case Exit::kUp:
          if (i > 0) --i, dir = -1;
          break;
        case Exit::kPage:
          return ReadEnd::kPage;
        case Exit::kEnded:
          return ReadEnd::kEnded;
      }
    }
  }

 private:
  // Loads the buffer from the variable.
  void Load(const Field& field) {
    picture_ = field.MakePicture(s_.four_digit_years());
    buf_ = field.DisplayText(s_.four_digit_years());
    buf_.resize(static_cast<size_t>(picture_.width()), ' ');
    if (picture_.kind() == ValueKind::kText) {
      for (int i = 0; i < picture_.width(); ++i) {
        if (!picture_.IsSlot(i)) buf_[i] = picture_.mask()[i];
      }
    }
    fresh_ = picture_.kind() == ValueKind::kNumber;
    pos_ = FirstSlot();
  }

  // Stores the buffer in the variable; false for an impossible date.
  bool Store(const Field& field) {
    switch (picture_.kind()) {
      case ValueKind::kText:
        field.SetText(buf_);
        return true;
      case ValueKind::kNumber: {
        auto value = ParseEditedNumber(buf_);
        if (value) field.SetNumber(*value);
        return value.has_value();
      }
      case ValueKind::kDate: {
        auto date = ParseDate(buf_);
        if (date) field.binding().SetDate(*date);
        return date.has_value();
      }
    }
    return true;
  }

  Exit Edit(Field& field) {
    Load(field);
    while (true) {
      Show(field);
      const int k = s_.ReadKey();
      if (const KeyAction* bound = s_.KeyBinding(k)) {
        Store(field);
        KeyAction action = *bound;  // the action may unbind itself
        action(s_, field, k);
        if (end_) return Exit::kEnded;
        Load(field);
        continue;
      }
      std::optional<Exit> exit = HandleKey(k);
      if (!exit) continue;
      if (*exit == Exit::kFilled && s_.confirm()) {
        pos_ = LastSlot();
        continue;
      }
      if (Store(field)) return *exit;
      s_.Refuse(picture_.kind() == ValueKind::kDate ? "Fecha no válida" : "Valor no válido");
      pos_ = FirstSlot();
    }
  }

  std::optional<Exit> HandleKey(int k) {
    switch (k) {
      case key::kEnter:
        return Exit::kNext;
      case key::kTab:
      case key::kDown:
        return Exit::kDown;
      case key::kUp:
        return Exit::kUp;
      case key::kPgDn:
      case key::kPgUp:
      case key::kCtrlW:
        return Exit::kPage;
      case key::kLeft:
        pos_ = PrevSlot(pos_);
        fresh_ = false;
        return std::nullopt;
      case key::kRight:
        pos_ = NextSlot(pos_);
        fresh_ = false;
        return std::nullopt;
      case key::kHome:
        pos_ = FirstSlot();
        fresh_ = false;
        return std::nullopt;
      case key::kEnd:
        pos_ = EndSlot();
        fresh_ = false;
        return std::nullopt;
      case key::kIns:
        s_.set_insert_mode(!s_.insert_mode());
        return std::nullopt;
      case key::kDel:
        DeleteAt(pos_);
        fresh_ = false;
        return std::nullopt;
      case key::kBs:
        if (PrevSlot(pos_) != pos_) {
          pos_ = PrevSlot(pos_);
          DeleteAt(pos_);
        }
        fresh_ = false;
        return std::nullopt;
      case key::kCtrlY:
        for (int i = pos_; i < picture_.width(); ++i) {
          if (picture_.IsSlot(i)) buf_[i] = ' ';
        }
        fresh_ = false;
        return std::nullopt;
      default:
        break;
    }
    if (!key::IsPrintable(k)) return std::nullopt;
    return picture_.kind() == ValueKind::kNumber ? TypeNumber(static_cast<char>(k))
                                                 : TypeText(static_cast<char>(k));
  }

  std::optional<Exit> TypeText(char ch) {
    auto accepted = picture_.Accept(pos_, ch);
    if (!accepted) return std::nullopt;
    if (s_.insert_mode()) InsertAt(pos_);
    buf_[pos_] = *accepted;
    return Advance();
  }

  // A comma is the decimal separator exactly as a point is (the Spanish
  // keypad gives a comma); a second separator is refused with the bell.
  std::optional<Exit> TypeNumber(char ch) {
    if (ch == ',') ch = '.';
    const bool is_digit = ch >= '0' && ch <= '9';
    if (!is_digit && ch != '-' && ch != '.' && ch != ' ') return std::nullopt;
    if (ch == '.' && (picture_.point() < 0 || (!fresh_ && InDecimals()))) {
      s_.Refuse(picture_.point() < 0 ? "Sin decimales" : "Un solo separador decimal");
      return std::nullopt;
    }
    if (fresh_) {
      for (int i = 0; i < picture_.width(); ++i) {
        if (picture_.IsSlot(i) || picture_.mask()[i] == ',') buf_[i] = ' ';
      }
      pos_ = FirstSlot();
      fresh_ = false;
    }
    if (ch == '.') {
      JumpToDecimals();
      return std::nullopt;
    }
    if (s_.insert_mode()) InsertAt(pos_);
    buf_[pos_] = ch;
    return Advance();
  }

  bool InDecimals() const {
    return picture_.point() >= 0 && pos_ > picture_.width() - picture_.point() - 1;
  }

  // Right-aligns the integer digits typed so far and moves to the decimals.
  void JumpToDecimals() {
    if (picture_.point() < 0) return;
    const int point = picture_.width() - picture_.point() - 1;
    std::string typed;
    for (int i = 0; i < point; ++i) {
      if (picture_.IsSlot(i) && buf_[i] != ' ') typed += buf_[i];
    }
    auto value = ParseEditedNumber(typed);
    const std::string int_mask = picture_.mask().substr(0, static_cast<size_t>(point));
    const std::string shown = FormatNumber(value ? *value : Decimal(), int_mask);
    std::copy(shown.begin(), shown.end(), buf_.begin());
    if (typed.empty() || typed == "-") {
      buf_.replace(0, static_cast<size_t>(point), std::string(static_cast<size_t>(point), ' '));
      if (typed == "-") buf_[static_cast<size_t>(point - 1)] = '-';
    }
    pos_ = NextSlot(point);
  }

  // Moves past a typed character; kFilled when it was the last position.
  std::optional<Exit> Advance() {
    const int next = NextSlot(pos_);
    if (next == pos_) return Exit::kFilled;
    pos_ = next;
    return std::nullopt;
  }

  // Section of a numeric buffer holding `pos`: the integer part or the
  // decimals; a text field is one section.
  std::pair<int, int> Section(int pos) const {
    const int w = picture_.width();
    if (picture_.kind() != ValueKind::kNumber || picture_.point() < 0) return {0, w};
    const int point = w - picture_.point() - 1;
    return pos < point ? std::pair{0, point} : std::pair{point + 1, w};
  }

  void DeleteAt(int pos) {
    if (!picture_.IsSlot(pos)) return;
    const auto [begin, end] = Section(pos);
    int at = pos;
    for (int j = NextSlotIn(at, end); j >= 0; at = j, j = NextSlotIn(j, end)) buf_[at] = buf_[j];
    buf_[at] = ' ';
    (void)begin;
  }

  void InsertAt(int pos) {
    const auto [begin, end] = Section(pos);
    (void)begin;
    std::vector<int> slots;
    for (int i = pos; i < end; ++i) {
      if (picture_.IsSlot(i)) slots.push_back(i);
    }
    for (size_t j = slots.size(); j-- > 1;) buf_[slots[j]] = buf_[slots[j - 1]];
  }

  int NextSlotIn(int pos, int end) const {
    for (int i = pos + 1; i < end; ++i) {
      if (picture_.IsSlot(i)) return i;
    }
    return -1;
  }
  int FirstSlot() const {
    for (int i = 0; i < picture_.width(); ++i) {
      if (picture_.IsSlot(i)) return i;
    }
    return 0;
  }
  int LastSlot() const {
    for (int i = picture_.width() - 1; i >= 0; --i) {
      if (picture_.IsSlot(i)) return i;
    }
    return 0;
  }
  int NextSlot(int pos) const {
    const int j = NextSlotIn(pos, picture_.width());
    return j < 0 ? pos : j;
  }
  int PrevSlot(int pos) const {
    for (int i = pos - 1; i >= 0; --i) {
      if (picture_.IsSlot(i)) return i;
    }
    return pos;
  }
  // End: after the last character typed in a text, the last slot elsewhere.
  int EndSlot() const {
    if (picture_.kind() != ValueKind::kText) return LastSlot();
    for (int i = picture_.width() - 1; i >= 0; --i) {
      if (picture_.IsSlot(i) && buf_[i] != ' ') return NextSlot(i);
    }
    return FirstSlot();
  }

  void Show(const Field& field) {
    std::string shown = buf_;
    if (picture_.kind() == ValueKind::kNumber) {
      // Grouping commas appear only between digits while typing.
      bool digit_before = false;
      for (size_t i = 0; i < shown.size(); ++i) {
        if (picture_.mask()[i] == ',' && !digit_before) shown[i] = ' ';
        if (shown[i] >= '0' && shown[i] <= '9') digit_before = true;
      }
    }
    s_.Say(field.row(), field.col(), shown, Tone::kEdit);
    s_.console().MoveCursor(field.row(), field.col() + pos_);
  }

  Screen& s_;
  bool& end_;
  Picture picture_;
  std::string buf_;
  int pos_ = 0;
  bool fresh_ = false;
};

ReadEnd Screen::Read(Form& form) {
  bool end = false;
  read_stack_.push_back(&end);
  struct Pop {
    std::vector<bool*>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{read_stack_};
  FormReader reader(*this, end);
  return reader.ReadAll(form);
}

ReadEnd Screen::Read() {
  Form form = std::move(pending_);
  pending_.Clear();
  return Read(form);
}

void Screen::EndRead() {
  if (!read_stack_.empty()) *read_stack_.back() = true;
}

}  // namespace tribolex::shell

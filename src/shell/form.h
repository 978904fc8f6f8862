#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "base/date.h"
#include "shell/picture.h"
#include "store/decimal.h"

namespace tribolex::shell {

class Screen;

// A typed link between a form field and the variable it edits: a reference
// (std::string&, Decimal&, int&, Date&) or a getter/setter pair for values
// that live elsewhere (an element of an array, a sub-field of a text). The
// variable must outlive the form.
class Binding {
 public:
  Binding(std::string& var);  // NOLINT: implicit, so F_GET(s, r, c, MNOMBRE) reads well
  Binding(Decimal& var);      // NOLINT
  Binding(int& var);          // NOLINT
  Binding(Date& var);         // NOLINT

  static Binding Text(std::function<std::string()> get,
                      std::function<void(const std::string&)> set);
  static Binding Number(std::function<Decimal()> get, std::function<void(Decimal)> set);
  static Binding ForDate(std::function<Date()> get, std::function<void(Date)> set);

  ValueKind kind() const { return kind_; }
  // Wrong-kind reads give blank/zero; wrong-kind writes are ignored.
  std::string GetText() const { return get_text_ ? get_text_() : std::string(); }
  void SetText(const std::string& v) const {
    if (set_text_) set_text_(v);
  }
  Decimal GetNumber() const { return get_number_ ? get_number_() : Decimal(); }
  void SetNumber(Decimal v) const {
    if (set_number_) set_number_(v);
  }
  Date GetDate() const { return get_date_ ? get_date_() : Date(); }
  void SetDate(Date v) const {
    if (set_date_) set_date_(v);
  }
  // Digits an int variable keeps: numbers bound to int drop decimals.
  bool integral() const { return integral_; }

 private:
  Binding() = default;
  ValueKind kind_ = ValueKind::kText;
  bool integral_ = false;
  std::function<std::string()> get_text_;
  std::function<void(const std::string&)> set_text_;
  std::function<Decimal()> get_number_;
  std::function<void(Decimal)> set_number_;
  std::function<Date()> get_date_;
  std::function<void(Date)> set_date_;
};

// Pre-condition or validation of a field: a callable over the run state
// (capture what it needs). An empty one is always true.
using Condition = std::function<bool()>;

// One input field of a form.
class Field {
 public:
  Field(int row, int col, Binding binding, std::string picture, Condition when, Condition valid);

  int row() const { return row_; }
  int col() const { return col_; }
  const Binding& binding() const { return binding_; }
  const std::string& picture_text() const { return picture_text_; }
  const Condition& when() const { return when_; }
  const Condition& valid() const { return valid_; }

  // The variable, for key actions: numeric fields use Number/SetNumber,
  // the others Text/SetText (dates as their display text).
  bool IsNumeric() const { return binding_.kind() == ValueKind::kNumber; }
  Decimal Number() const { return binding_.GetNumber(); }
  void SetNumber(Decimal v) const { binding_.SetNumber(v); }
  std::string Text() const { return binding_.GetText(); }
  void SetText(const std::string& v) const { binding_.SetText(v); }

  // The picture for the current date format.
  Picture MakePicture(bool four_digit_years) const;
  // The variable's value as the field shows it (CP850, picture width).
  std::string DisplayText(bool four_digit_years) const;

 private:
  int row_, col_;
  Binding binding_;
  std::string picture_text_;
  Condition when_, valid_;
};

// An ordered list of fields, read by Screen::Read. Fields are kept in a
// stable container: references returned by Add stay valid until Clear.
class Form {
 public:
  Field& Add(Field field);
  void Clear() { fields_.clear(); }
  bool empty() const { return fields_.empty(); }
  size_t size() const { return fields_.size(); }
  Field& operator[](size_t i) { return fields_[i]; }
  const Field& operator[](size_t i) const { return fields_[i]; }

 private:
  std::deque<Field> fields_;
};

}  // namespace tribolex::shell

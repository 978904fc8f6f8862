#include "shell/visu.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_console.h"
#include "store/table.h"
#include "store/work_areas.h"
#include "support/temp_folder.h"

namespace tribolex::shell {
namespace {

using namespace tribolex::decimal_literals;

// Label lines held in memory, positioned one before the first.
class VectorLabels : public LabelSource {
 public:
  explicit VectorLabels(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  void Skip(int n) override { pos_ += n; }
  std::string Current() override {
    return pos_ >= 1 && pos_ <= static_cast<int>(lines_.size()) ? lines_[pos_ - 1]
                                                                : std::string(80, ' ');
  }

 private:
  std::vector<std::string> lines_;
  int pos_ = 0;
};

// A TEXTO value: one label line padded to 80 characters.
std::string Label(std::string text) {
  text.resize(80, ' ');
  return text;
}

class VisuTest : public ::testing::Test {
 protected:
  VisuTest() : console_({}, nullptr), screen_(console_, run_, settings_) {}

  // Runs `report` in one mode and returns what reached the page (printer
  // and text file) as one string.
  std::string Print(const std::string& impwin, const std::function<void(Visu&)>& report) {
    run_.MOPCION = "3";
    run_.MLIN = 0;
    settings_.MMEMIMPWIN = impwin;
    std::string out;
    PagePrinter page(
        [&](std::string_view b) {
          out += b;
          return Status::Ok();
        },
        impwin == "+" ? "\n" : "\r\n");
    VectorLabels labels(labels_);
    Visu visu(screen_, labels, &page);
    report(visu);
    EXPECT_TRUE(page.Flush().ok());
    return out;
  }

  std::vector<std::string> labels_ = {
      Label("1. Ingresos \x90xtra        .............."),  // É in code page 850 is 0x90
      Label("2. Gastos deducibles    .............."),
      Label("3. Rendimiento neto     .............."),
      Label("4. Retenciones          .............."),
  };
  platform::HeadlessConsole console_;
  RunState run_;
  Settings settings_;
  Screen screen_;
};

TEST_F(VisuTest, ScreenWritesWholeLabelThenValuesOverIt) {
  run_.MOPCION = "2";
  run_.MLIN = 2;
  VectorLabels labels(labels_);
  Visu visu(screen_, labels, nullptr);
  visu.F_VISU(1, 1, 40, 1234.5_d);
  visu.F_VISU(0, 0, 60, std::string("25.00"));
  visu.F_VISU(1, 1, 40, 0_d);  // a zero value shows the label alone
  EXPECT_EQ(run_.MLIN, 4);
  EXPECT_EQ(console_.RowText(3).substr(1, 38), labels_[0].substr(0, 38));
  EXPECT_EQ(console_.RowText(3).substr(40, 11), "   1,234.50");
  EXPECT_EQ(console_.RowText(3).substr(60, 5), "25.00");
  EXPECT_EQ(console_.RowText(4).substr(1, 38), labels_[1].substr(0, 38));
  EXPECT_EQ(console_.RowText(4).substr(40, 11), std::string(11, ' '));
}

TEST_F(VisuTest, PrinterPortWritesTrimmedLabelsAndKeepsFormRowsOnSkip) {
  std::string out = Print("-", [](Visu& v) {
    v.F_VISU(1, 1, 40, 10000000_d);
    v.F_SALTAPAN(2);  // two labels of an empty section: two rows on paper
    v.F_VISU(1, 1, 40, -5.5_d);
  });
  // The É stays code page 850 on the printer port.
  EXPECT_EQ(out,
            "\r\n"
            " 1. Ingresos \x90xtra        ..............10000000.00\r\n"
            "\r\n"
            "\r\n"
            " 4. Retenciones          ..............       -5.50");
}

TEST_F(VisuTest, TextFileWritesConvertedPiecesAndSkipsUseNoRows) {
  std::string out = Print("+", [](Visu& v) {
    v.F_VISU(1, 1, 1, 0_d);  // label alone
    v.F_SALTAPAN(2);         // nothing written
    v.F_VISU(1, 1, 40, 9999999.99_d, LabelPiece{1, 24});
    v.F_VISU(0, 0, 60, std::string("Se\xa4or"), LabelPiece{25, 14});
  });
  EXPECT_EQ(out,
            "\n"
            " 1. Ingresos  xtra        ..............\n"
            " 4. Retenciones          .............. 9999,999.99         Se\xf1or");
}

TEST(TextTableLabelsTest, FirstSkipLandsOnTheBlocksFirstLineEvenAtTheTop) {
  testing::TempFolder dir;
  auto schema = store::Schema::Make(
      {{"CLAVE", store::FieldType::kCharacter, 2}, {"TEXTO", store::FieldType::kCharacter, 80}});
  ASSERT_TRUE(schema.ok());
  ASSERT_TRUE(store::Table::Create(dir / "RENTEXTO.DBF", **schema).ok());
  {
    auto table = store::Table::Open(dir / "RENTEXTO.DBF", store::OpenMode::kExclusive);
    ASSERT_TRUE(table.ok());
    for (auto [clave, texto] : {std::pair{"A ", "a1"}, {"B ", "b1"}, {"B ", "b2"}, {"C ", "c1"}}) {
      store::Record r((*table)->schema_ptr());
      ASSERT_TRUE(r.SetText("CLAVE", clave).ok());
      ASSERT_TRUE(r.SetText("TEXTO", texto).ok());
      ASSERT_TRUE((*table)->Append(r).ok());
    }
  }
  store::WorkAreas areas;
  ASSERT_TRUE(
      areas.Use(2, dir / "RENTEXTO", "TEXTO", {{"RENTEXTO.NDX", *store::IndexSpec::Parse("CLAVE")}})
          .ok());
  TextTableLabels labels(areas.Select(2));
  struct Case {
    const char* clave;
    const char* first;
    const char* second;
  } cases[] = {{"B ", "b1", "b2"}, {"A ", "a1", "b1"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(labels.PositionBefore(c.clave));
    labels.Skip(1);
    EXPECT_EQ(labels.Current().substr(0, 2), c.first) << c.clave;
    labels.Skip(1);
    EXPECT_EQ(labels.Current().substr(0, 2), c.second) << c.clave;
  }
  EXPECT_FALSE(labels.PositionBefore("Z "));
}

TEST(FormatVisuNumberTest, PictureSwitchesAbove9999999_99) {
  struct Case {
    Decimal value;
    const char* text;
  } cases[] = {
      {9999999.99_d, "9999,999.99"},
      {10000000_d, "10000000.00"},  // no thousands comma above the switch
      {123.456_d, "     123.46"},   // half away from zero
      {-1234.5_d, "  -1,234.50"},
      {999.99_d, "     999.99"},
      {100000000_d, "***********"},  // does not fit
  };
  for (const Case& c : cases) EXPECT_EQ(FormatVisuNumber(c.value), c.text) << c.value.ToString();
}

TEST(AlfaminTest, ConvertsSpanishLettersAndBlanksTheRest) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"Ca\xa4"
       "a y Espa\xa5"
       "A   ",
       "Ca\xf1"
       "a y Espa\xd1"
       "A"},  // ñ Ñ, trailing blanks trimmed
      {"\xa0\x82\xa1\xa2\xa3\x80\x87", "\xe1\xe9\xed\xf3\xfa\xc7\xe7"},  // á é í ó ú Ç ç
      {"\x90\xe9^`{|}~\x7f\xcd\x07", "           "},  // É Ú ^ ` { | } ~ DEL ═ BEL
      {"A_b[]\\", "A_b[]\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(F_ALFAMIN(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tribolex::shell

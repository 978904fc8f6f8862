#include "shell/settings_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/file.h"

namespace tribolex::shell {
namespace {

using namespace tribolex::decimal_literals;

// One header built byte by byte from the format table.
std::string Header(const std::string& name, char kind, int b16, int b17) {
  std::string h(32, '\0');
  std::memcpy(h.data(), name.data(), name.size());
  h[11] = static_cast<char>(static_cast<unsigned char>(kind) | 0x80);
  h[16] = static_cast<char>(b16);
  h[17] = static_cast<char>(b17);
  return h;
}

std::string Double(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);  // the test machine is little-endian, as the file
  return s;
}

// A file as an earlier version writes it: ascending names, one of each kind,
// and a variable this program does not know.
std::string Fixture() {
  std::string f;
  f += Header("MMEMCONFIR", 'C', 2, 0) + std::string("+\0", 2);
  f += Header("MMEMCURSOR", 'N', 1, 0) + Double(3.0);
  f += Header("MMEMDISTRI", 'C', 31, 0) + "ASESORIA GARCIA Y ASOCIADOS   " + std::string(1, '\0');
  f += Header("MMEMFECHA", 'D', 1, 0) + Double(2457755.0);
  f += Header("MMEMIVA", 'N', 2, 0) + Double(21.0);
  f += Header("MMEMTASA", 'N', 4, 2) + Double(0.1);
  f += Header("MMEMVIEJO", 'L', 1, 0) + std::string(1, '\1');
  f += "\x1A";
  return f;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("settings_file_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path dir_;
};

TEST_F(SettingsFileTest, FixtureDecodesEveryKindAndReencodesByteForByte) {
  Result<std::vector<MemVariable>> vars = DecodeMem(Fixture(), "RENMEMOR.MEM");
  ASSERT_TRUE(vars.ok()) << vars.status().ToString();
  ASSERT_EQ(vars->size(), 7u);
  EXPECT_EQ((*vars)[0].value.text, "+");
  EXPECT_EQ((*vars)[1].value.number, 3_d);
  EXPECT_EQ((*vars)[2].value.text.size(), 30u);
  EXPECT_EQ((*vars)[3].value.date, (Date{2017, 1, 1}));
  EXPECT_EQ((*vars)[5].value.number, 0.10_d);  // exact, not 0.1000000000000000055
  EXPECT_EQ((*vars)[5].value.width, 4);
  EXPECT_TRUE((*vars)[6].value.logical);

  Result<std::string> again = EncodeMem(*vars);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, Fixture());
}

// A disk that refuses the write (full, a lost share) leaves the saved
// settings as they were and says so; nothing half-written is left behind.
TEST_F(SettingsFileTest, AFailedWriteKeepsTheSavedSettingsWhole) {
  Settings s;
  s.MMEMIVA = 21;
  ASSERT_TRUE(SaveSettings(dir_ / "RENMEMOR.MEM", s).ok());
  const std::string before = Read("RENMEMOR.MEM");
  s.MMEMIVA = 10;
  {
    platform::InjectedWriteFailure full_disk("RENMEMOR.MEM");
    Status saved = SaveSettings(dir_ / "RENMEMOR.MEM", s);
    EXPECT_TRUE(saved.IsIOError()) << saved.ToString();
    EXPECT_NE(saved.message().find("RENMEMOR.MEM"), std::string::npos);
  }
  EXPECT_EQ(Read("RENMEMOR.MEM"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
  Settings loaded;
  ASSERT_TRUE(LoadSettings(dir_ / "RENMEMOR.MEM", loaded).ok());
  EXPECT_EQ(loaded.MMEMIVA, 21);
}

TEST_F(SettingsFileTest, LoadIsAdditiveAndUnknownVariablesSurviveASave) {
  Write("RENMEMOR.MEM", Fixture());
  Settings s;
  ASSERT_TRUE(LoadSettings(dir_ / "RENMEMOR.MEM", s).ok());
  EXPECT_EQ(s.MMEMCONFIR, "+");
  EXPECT_EQ(s.MMEMCURSOR, 3);
  EXPECT_EQ(s.MMEMIVA, 21);
  EXPECT_EQ(s.MMEMFECHA, (Date{2017, 1, 1}));
  EXPECT_EQ(s.MMEMLENGU, "E");  // absent from the file: built-in default
  EXPECT_EQ(s.MMEMDIRWIN, kDefaultViewer);

  ASSERT_TRUE(SaveSettings(dir_ / "RENMEMOR.MEM", s).ok());
  Result<std::vector<MemVariable>> saved = ReadMemFile(dir_ / "RENMEMOR.MEM");
  ASSERT_TRUE(saved.ok());
  for (size_t i = 1; i < saved->size(); ++i) {
    EXPECT_LT((*saved)[i - 1].name, (*saved)[i].name);
  }
  auto find = [&](const std::string& name) -> const MemVariable* {
    for (const MemVariable& v : *saved) {
      if (v.name == name) return &v;
    }
    return nullptr;
  };
  ASSERT_NE(find("MMEMVIEJO"), nullptr);
  EXPECT_TRUE(find("MMEMVIEJO")->value.logical);
  ASSERT_NE(find("MMEMTASA"), nullptr);
  EXPECT_EQ(find("MMEMTASA")->value.number, 0.10_d);
  ASSERT_NE(find("MMEMPUERTO"), nullptr);
  ASSERT_NE(find("MMEMIVA"), nullptr);
  EXPECT_EQ(find("MMEMIVA")->value.kind, 'N');  // a whole number stays a number

  Settings back;
  ASSERT_TRUE(LoadSettings(dir_ / "RENMEMOR.MEM", back).ok());
  EXPECT_EQ(SettingsToVariables(back), SettingsToVariables(s));
}

TEST_F(SettingsFileTest, DefaultViewerPathIsStoredWithLength40) {
  Result<std::string> bytes = EncodeMem({{"MMEMDIRWIN", MemValue::Text(kDefaultViewer)}});
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(kDefaultViewer.size(), 39u);
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[11]), 0xC3);
  EXPECT_EQ((*bytes)[16], 40);
  EXPECT_EQ((*bytes)[17], 0);
  EXPECT_EQ(bytes->size(), 32u + 40u + 1u);
  EXPECT_EQ(bytes->back(), '\x1A');
}

TEST_F(SettingsFileTest, NumberWidthCountsDigitsPointAndDecimals) {
  struct Case {
    Decimal value;
    int decimals;
    int width;
  } cases[] = {
      {72_d, 0, 2},           // integer
      {0_d, 0, 1},            // zero has one digit
      {1234.5_d, 2, 7},       // 4 + point + 2
      {-Decimal(5_d), 0, 2},  // the sign takes a position
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MemValue::Number(c.value, c.decimals).width, c.width) << c.value.ToString();
  }
}

TEST_F(SettingsFileTest, DamagedFilesGiveCorruptionNamingTheVariable) {
  std::string truncated = Fixture().substr(0, 32 + 1);  // MMEMCONFIR's value cut short
  Result<std::vector<MemVariable>> r = DecodeMem(truncated, "RENMEMOR.MEM");
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.status().IsCorruption());
  EXPECT_NE(r.status().message().find("MMEMCONFIR"), std::string::npos);

  std::string bad_kind = Fixture();
  bad_kind[11] = static_cast<char>(0xC1);  // 'A' (an array) is never written
  EXPECT_TRUE(DecodeMem(bad_kind, "RENMEMOR.MEM").status().IsCorruption());

  // Cut inside the last header: the variables before it are not taken for
  // the whole file.
  const std::string whole = Fixture();
  Result<std::vector<MemVariable>> cut = DecodeMem(whole.substr(0, whole.size() - 1 - 20), "R");
  EXPECT_TRUE(cut.status().IsCorruption()) << cut.status().ToString();

  Settings s;
  EXPECT_TRUE(LoadSettings(dir_ / "RENMEMOR.MEM", s).IsNotFound());
  EXPECT_EQ(s.MMEMLENGU, "E");
  std::filesystem::create_directory(dir_ / "RENMEMOR.MEM");  // a folder in its place
  Status folder = LoadSettings(dir_ / "RENMEMOR.MEM", s);
  EXPECT_TRUE(folder.IsIOError()) << folder.ToString();
}

TEST_F(SettingsFileTest, StartValuesForceThePreviousYearFolderAndFindImports) {
  Settings s;
  s.MMEMDIRANT = "VIEJO";
  s.MMEMABR = "X";
  ASSERT_TRUE(SaveSettings(dir_ / "RENMEMOR.MEM", s).ok());
  Settings loaded;
  ASSERT_TRUE(LoadSettings(dir_ / "RENMEMOR.MEM", loaded).ok());
  EXPECT_EQ(loaded.MMEMDIRANT, "VIEJO");

  SetStartValues(dir_, loaded);
  EXPECT_EQ(loaded.MMEMDIRANT, "RENTA16");
  EXPECT_EQ(loaded.MMEMABR, "1 2 3 D ");
  EXPECT_EQ(loaded.MMEMIMPOR, "-");

  Write("AGREM17.TXT", "x");
  SetStartValues(dir_, loaded);
  EXPECT_EQ(loaded.MMEMIMPOR, "+");
}

}  // namespace
}  // namespace tribolex::shell

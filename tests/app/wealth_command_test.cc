// The wealth batch command on families of every profile, against figures
// worked out here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/json_value.h"
#include "support/temp_folder.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

// Holds one command run's exit status and the full text of both streams, so a test can check each
// of them separately.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Each test gets its own fixture instance and therefore its own folder_. The office tables that
// Import creates live under that folder.
class WealthCommandTest : public ::testing::Test {
 protected:
  // Runs any batch command with in-memory streams and returns the status together with everything
  // the command printed.
  Outcome Call(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
               std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = command(args, out, err);
    return {status, out.str(), err.str()};
  }
  // Writes the JSON to family.json in the temporary folder and imports it into the office. The
  // ASSERT_EQ inside this void helper returns only from the helper, so a failed import is reported
  // but the calling test keeps running.
  void Import(const std::string& json) {
    const fs::path file = fs::path(folder_.path().string()) / "family.json";
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the file before RunImport opens it.
    std::ofstream(file) << json;
    Outcome run = Call(RunImport, {"import", Office(), file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // Puts "wealth" and the office path in front of the given arguments, so a test passes only the
  // family number and its flags.
  Outcome Wealth(std::vector<std::string> extra) {
    std::vector<std::string> args = {"wealth", Office()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Call(RunWealth, args);
  }
  // The wealth liquidation as name -> printed value ("A_LIQUIPAT.1", "MCUOING").
  std::map<std::string, std::string> Figures(std::vector<std::string> extra) {
    // Flattens the wealth output into one map. Object members become "name.slot", so slot 1 of
    // A_LIQUIPAT is "A_LIQUIPAT.1". Scalars keep their text. If the output does not parse, the map
    // comes back empty and ExpectFigures fails on the first wanted name.
    Outcome run = Wealth(std::move(extra));
    EXPECT_EQ(run.status, 0) << run.err;
    auto doc = ParseJson(run.out);
    EXPECT_TRUE(doc.ok()) << run.out;
    std::map<std::string, std::string> figures;
    if (!doc.ok()) return figures;
    for (const auto& [name, value] : doc->members) {
      if (value.kind == JsonValue::Kind::kObject) {
        for (const auto& [slot, v] : value.members) figures[name + "." + slot] = v.text;
      } else if (value.kind == JsonValue::Kind::kArray) {
        // Array items are joined with no separator. An A_CLAVE of 24 one-character items therefore
        // compares as a single 24-character string, such as std::string(24, '0').
        std::string list;
        for (const JsonValue& v : value.items) list += v.text;
        figures[name] = list;
      } else {
        figures[name] = value.text;
      }
    }
    return figures;
  }
  // A field of a stored record, from the export: "records[d].NAME".
  std::string Stored(const std::string& family, int declarant, const std::string& field) {
    Outcome run = Call(RunExport, {"export", Office(), family});
    auto doc = ParseJson(run.out);
    if (!doc.ok()) return "?";
    for (const JsonValue& record : doc->Find("records")->items) {
      // The record is matched by comparing the exported DECLANUM text with the decimal form of
      // declarant.
      if (record.Find("DECLANUM")->text != std::to_string(declarant)) continue;
      const JsonValue* value = record.Find(field);
      return value ? value->text : "";
    }
    return "?";
  }
  // Import, Wealth and Stored all pass this path, so they all work on the same office directory.
  std::string Office() const { return (fs::path(folder_.path().string()) / "office").string(); }

  testing::TempFolder folder_;
};

// Checks only the names listed in want; extra figures in got are ignored. ASSERT_NE returns from
// this helper at the first missing name, so the names after it go unchecked. The who label tells
// apart failures from several calls within one test.
void ExpectFigures(const std::map<std::string, std::string>& got,
                   const std::map<std::string, std::string>& want, const std::string& who) {
  for (const auto& [name, value] : want) {
    auto it = got.find(name);
    ASSERT_NE(it, got.end()) << who << ": " << name;
    EXPECT_EQ(it->second, value) << who << ": " << name;
  }
}

// A family with records but no elements. Every liquidation slot is zero and MOBLDEC is "-". With
// no --declarant flag, the command reports declarant 1.
TEST_F(WealthCommandTest, AFamilyWithoutWealthOwesNothing) {
  Import(R"({"family": 1, "records": [
      {"DECLANUM": 0, "DECLANOM": "SIN BIENES", "COMUNIDAD": 12, "ELEDECLAR": "0"},
      {"DECLANUM": 1, "DECLANOM": "SIN BIENES", "COMUNIDAD": 12}]})");
  // --finish is passed so that the finished PATIMPRES mark on the header record can be checked
  // afterwards.
  auto f = Figures({"1", "--finish"});
  ExpectFigures(f,
                {{"family", "1"},
                 {"declarant", "1"},
                 {"A_LIQUIPAT.1", "0.00"},
                 {"A_LIQUIPAT.24", "0.00"},
                 {"A_CLAVE", std::string(24, '0')},
                 {"A_PAGINAPA", "1000000011"},
                 {"MDEDGEN", "700000.00"},
                 {"MBASLIQ", "0.00"},
                 {"MCUOINT", "0.00"},
                 {"MCUOING", "0.00"},
                 {"MOBLDEC", "-"}},
                "no items");
  EXPECT_EQ(Stored("1", 1, "PATOBLIG"), "-");
  EXPECT_EQ(Stored("1", 0, "PATIMPRES"), "-");  // finished ("- ", exported trimmed)
}

// Andalucia, income tax not activated: the income base and quota come from
// the wealth data form (PATGENER 500,000, PATCUOTR 200,000).
TEST_F(WealthCommandTest, TensOfMillionsMeetTheIncomeTaxLimit) {
  Import(R"({"family": 2, "records": [
      {"DECLANUM": 0, "DECLANOM": "RICO", "COMUNIDAD": 1, "ELEDECLAR": "0"},
      {"DECLANUM": 1, "DECLANOM": "RICO", "COMUNIDAD": 1, "PATGENER": 500000,
       "PATCUOTR": 200000, "CUOTAEXT": 20000, "BASEEXT": 1000000}],
    "elements": [
      {"DECLANUM": 1, "CLAVE": "A ", "TEXTO": "PH1234567890", "VALOR": 1200000},
      {"DECLANUM": 1, "CLAVE": "F1", "TEXTO": "ACCIONES COTIZADAS", "VALOR": 25000000},
      {"DECLANUM": 1, "CLAVE": "D ", "TEXTO": "BANCO", "VALOR": 3000000},
      {"DECLANUM": 1, "CLAVE": "C3", "TEXTO": "EMPRESA FAMILIAR", "VALOR": 1000000},
      {"DECLANUM": 1, "CLAVE": "DE", "TEXTO": "HIPOTECA", "VALOR": 200000}]})");
  // Passing only the family number and --finish again reports declarant 1.
  auto f = Figures({"2", "--finish"});
  // Urban 1,200,000 less 300,000 of the dwelling; 900,000 + 25,000,000 +
  // 3,000,000 = 28,900,000 (the exempt business left out); less the debt
  // 28,700,000; less 700,000 = 28,000,000 at the top bracket:
  // 222,242.73 + 17,304,003.94 x 3.03 % (524,311.3194) = 746,554.05.
  // Limit 60 % of 500,000 = 300,000 against 200,000 + 746,554.05: the
  // excess 646,554.05 is cut to 80 % of the quota, 597,243.24; 149,310.81
  // is left. Abroad: 1,000,000 at the average rate 2.67 % = 26,700, more than
  // the 20,000 paid.
  ExpectFigures(f,
                {{"A_LIQUIPAT.1", "900000.00"},
                 {"A_LIQUIPAT.5", "1000000.00"},
                 {"A_LIQUIPAT.9", "25000000.00"},
                 {"A_LIQUIPAT.23", "200000.00"},
                 {"A_CLAVE", "100011001000000000000010"},
                 {"A_PAGINAPA", "1111100111"},
                 {"MTOTBIE", "28900000.00"},
                 {"MSUMVIVEXE", "300000.00"},
                 {"MBASIMP", "28700000.00"},
                 {"MDEDGEN", "700000.00"},
                 {"MBASLIQ", "28000000.00"},
                 {"MCUOINT", "746554.05"},
                 {"MTIPMED", "2.67"},
                 {"MDEDEFE", "597243.24"},
                 {"MCUOEFE", "149310.81"},
                 {"MDEDEXT", "20000.00"},
                 {"MDEDCEU", "0.00"},
                 {"MCUOBONIF", "0.00"},
                 {"MCUOING", "129310.81"},
                 {"MOBLDEC", "+"}},
                "tens of millions");
  // The stored record mirrors the printed figures: IMPOPAT is MBASIMP, BASEPAT is MBASLIQ and
  // CUOTAPAT is MCUOINT. The printed MCUOING of 129,310.81 is MCUOEFE 149,310.81 less MDEDEXT
  // 20,000.
  EXPECT_EQ(Stored("2", 1, "IMPOPAT"), "28700000.00");
  EXPECT_EQ(Stored("2", 1, "BASEPAT"), "28000000.00");
  EXPECT_EQ(Stored("2", 1, "CUOTAPAT"), "746554.05");
  EXPECT_EQ(Stored("2", 1, "PATOBLIG"), "+");
  // The family's header record, DECLANUM 0, also carries the quota. Here only one declarant has
  // wealth, so the figure matches.
  EXPECT_EQ(Stored("2", 0, "CUOTAPAT"), "746554.05");
  EXPECT_EQ(Stored("2", 1, "PATGENER"), "500000.00");  // the income tax was not run
}

// Cataluna, separate income returns with wages large enough that the limit
// does not bite; a flat and an account in common, counted half each.
TEST_F(WealthCommandTest, ACoupleSharesTheCommonItems) {
  // The two flat and account elements belong to DECLANUM 0, the common group, and are split half
  // to each spouse. Each other element belongs to its own declarant.
  Import(R"({"family": 3, "records": [
      {"DECLANUM": 0, "DECLANOM": "PAREJA", "COMUNIDAD": 9, "ELEDECLAR": "S", "CONYUCLA": "+",
       "DECLANAC": "1970-01-01", "CONYUNAC": "1972-01-01"},
      {"DECLANUM": 1, "DECLANOM": "PAREJA UNO", "COMUNIDAD": 9, "BIENCAT": 185000,
       "DECLANAC": "1970-01-01"},
      {"DECLANUM": 2, "DECLANOM": "PAREJA DOS", "COMUNIDAD": 9, "DECLANAC": "1972-01-01"}],
    "elements": [
      {"DECLANUM": 0, "CLAVE": "A ", "TEXTO": "PH VIVIENDA", "VALOR": 900000},
      {"DECLANUM": 0, "CLAVE": "D ", "TEXTO": "CUENTA COMUN", "VALOR": 400000},
      {"DECLANUM": 1, "APARTADO": "A ", "ELEMENTO": 1, "TEXTO": "EMPRESA", "VALOR4": 200000},
      {"DECLANUM": 1, "CLAVE": "F1", "TEXTO": "ACCIONES", "VALOR": 1500000},
      {"DECLANUM": 2, "APARTADO": "A ", "ELEMENTO": 1, "TEXTO": "EMPRESA", "VALOR4": 30000},
      {"DECLANUM": 2, "CLAVE": "J ", "TEXTO": "CUADRO", "VALOR": 300000},
      {"DECLANUM": 2, "CLAVE": "DE", "TEXTO": "PRESTAMO", "VALOR": 100000}]})");
  // Declarant 1: flat 450,000 (300,000 exempt), account 200,000, shares
  // 1,500,000: 1,850,000 taxable, 2,150,000 gross (obliged); less 500,000 =
  // 1,350,000: 8,949.54 + 13,000.49 x 1.365 % (177.4567) = 9,127.00. Bonus:
  // 185,000 / 1,850,000 of it, 912.70 x 0.99 = 903.57.
  ExpectFigures(Figures({"3", "--finish"}),
                {{"declarant", "1"},
                 {"A_LIQUIPAT.1", "150000.00"},
                 {"A_LIQUIPAT.6", "200000.00"},
                 {"MTOTBIE", "1850000.00"},
                 {"MDEDGEN", "500000.00"},
                 {"MBASLIQ", "1350000.00"},
                 {"MCUOINT", "9127.00"},
                 {"MDEDEFE", "0.00"},
                 {"MCUOBONIF", "903.57"},
                 {"MCUOING", "8223.43"},
                 {"MOBLDEC", "+"}},
                "declarant 1");
  // Declarant 2: 150,000 + 200,000 + 300,000 = 650,000 less the debt
  // 100,000; 50,000 liquidable at 0.21 %.
  ExpectFigures(Figures({"3", "--declarant", "2"}),
                {{"declarant", "2"},
                 {"MTOTBIE", "650000.00"},
                 {"MBASIMP", "550000.00"},
                 {"MBASLIQ", "50000.00"},
                 {"MCUOINT", "105.00"},
                 {"MDEDEFE", "0.00"},
                 {"MCUOING", "105.00"},
                 {"MOBLDEC", "+"}},
                "declarant 2");
  // The header record sums both spouses: IMPOPAT is 1,850,000 for declarant 1 (no debt) plus
  // 550,000 for declarant 2, giving 2,400,000.
  EXPECT_EQ(Stored("3", 0, "IMPOPAT"), "2400000.00");
  // CUOTAPAT is 9,127.00 + 105.00 = 9,232.00, the two integral quotas added before any bonus.
  EXPECT_EQ(Stored("3", 0, "CUOTAPAT"), "9232.00");
  // Declarant 2 is stored as obliged even though only the first Figures call used --finish.
  EXPECT_EQ(Stored("3", 2, "PATOBLIG"), "+");
  EXPECT_NE(Stored("3", 1, "PATGENER"), "");  // the income passes ran first
}

// Madrid: a child with an inheritance files a wealth return of its own. The
// child's record has no community; it is the family's, with its bonus.
TEST_F(WealthCommandTest, AChildWithOwnItemsTakesTheFamilysCommunity) {
  // The child's record, DECLANUM 3, has no COMUNIDAD; the expected bonus is the one for the
  // family's community 12. The header marks the child through HIJO1CLA.
  Import(R"({"family": 4, "records": [
      {"DECLANUM": 0, "DECLANOM": "MADRE", "COMUNIDAD": 12, "ELEDECLAR": "0", "HIJO1CLA": "+"},
      {"DECLANUM": 1, "DECLANOM": "MADRE", "COMUNIDAD": 12},
      {"DECLANUM": 3, "DECLANOM": "HIJO"}],
    "elements": [
      {"DECLANUM": 1, "CLAVE": "A ", "TEXTO": "PH CASA", "VALOR": 400000},
      {"DECLANUM": 3, "CLAVE": "D ", "TEXTO": "HERENCIA", "VALOR": 2500000}]})");
  // 2,500,000 less 700,000 = 1,800,000: 8,523.36 + 463,000.49 x 1.30 %
  // (6,019.0064) = 14,542.37; no income: the limit takes 80 %, 11,633.90;
  // Madrid's bonus takes the remaining 2,908.47.
  ExpectFigures(Figures({"4", "--declarant", "3", "--finish"}),
                {{"declarant", "3"},
                 {"MBASLIQ", "1800000.00"},
                 {"MCUOINT", "14542.37"},
                 {"MDEDEFE", "11633.90"},
                 {"MCUOBONIF", "2908.47"},
                 {"MCUOING", "0.00"},
                 {"MOBLDEC", "+"}},
                "child");
  // With no --declarant, the mother, declarant 1, is liquidated. Her 400,000 house becomes
  // A_LIQUIPAT.1 100,000 after 300,000 goes to MSUMVIVEXE, so nothing remains to tax.
  ExpectFigures(Figures({"4"}),
                {{"declarant", "1"},
                 {"A_LIQUIPAT.1", "100000.00"},
                 {"MSUMVIVEXE", "300000.00"},
                 {"MBASLIQ", "0.00"},
                 {"MCUOING", "0.00"},
                 {"MOBLDEC", "-"}},
                "mother");
  EXPECT_EQ(Stored("4", 3, "PATOBLIG"), "+");  // above 2,000,000, though nothing to pay
  // The mother's record is stored as not obliged, while the child's above shows "+".
  EXPECT_EQ(Stored("4", 1, "PATOBLIG"), "-");
  EXPECT_EQ(Stored("4", 3, "PATIMPRES"), "-");
}

// Checks the import-then-export round trip of the wealth fields. Numbers come back with two
// decimals (1000.5 becomes 1000.50, 80 becomes 80.00). Text fields lose their trailing blank ("A "
// becomes "A", "B " becomes "B"). Text-valued fields such as DECLAEXT "3" stay quoted strings.
TEST_F(WealthCommandTest, ImportAndExportCarryTheWealthData) {
  const std::string family = R"({"family": 5, "records": [
      {"DECLANUM": 0, "DECLANOM": "X", "DECLAEXT": "3", "PATIMPRES": "0"},
      {"DECLANUM": 1, "DECLANOM": "X", "BIENEXTR": 1000.5, "BASECEU": 20, "BASENO": 30,
       "PATDIVIR": 40, "BIENCAT": 50, "BIENVAL": 60, "BASAHORRO": 70, "CUOAHORRO": 80,
       "CUOTAEXT": 90, "BASEEXT": 100}],
    "elements": [
      {"DECLANUM": 0, "CLAVE": "A ", "TEXTO": "PHREF", "VALOR": 1000, "VALORANT": 900},
      {"DECLANUM": 1, "APARTADO": "B ", "ELEMENTO": 1, "CLAVE": "A ", "TEXTO": "PV", "VALOR": 5}]})";
  Import(family);
  const std::string exported = Call(RunExport, {"export", Office(), "5"}).out;
  for (const char* piece : {"\"DECLAEXT\": \"3\"", "\"PATIMPRES\": \"0\"", "\"BIENEXTR\": 1000.50",
                            "\"CUOAHORRO\": 80.00", "\"BASEEXT\": 100.00", "\"CLAVE\": \"A\"",
                            "\"VALORANT\": 900.00", "\"APARTADO\": \"B\""}) {
    // Each piece is searched for verbatim, so a change in spacing after the colon in the export
    // output fails this check.
    EXPECT_NE(exported.find(piece), std::string::npos) << piece << "\n" << exported;
  }
}

// The expected codes split in two. Data problems give 1: no tables, an unknown family, a missing
// declarant or a damaged table. The argument forms tried here (declarant 9, --joint, family 0)
// give 2.
TEST_F(WealthCommandTest, WrongFamilyDeclarantTableOrUsage) {
  EXPECT_EQ(Wealth({"1"}).status, 1);  // no tables yet
  Import(R"({"family": 6, "records": [{"DECLANUM": 0, "DECLANOM": "X"},
                                      {"DECLANUM": 1, "DECLANOM": "X"}]})");
  Outcome missing = Wealth({"7"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("family 7 does not exist"), std::string::npos) << missing.err;
  Outcome no_spouse = Wealth({"6", "--declarant", "2"});
  EXPECT_EQ(no_spouse.status, 1);
  EXPECT_NE(no_spouse.err.find("family 6 has no declarant 2"), std::string::npos);
  // Declarant 2 on a single-person family gives 1, as a missing declarant, while declarant 9 gives
  // 2.
  EXPECT_EQ(Wealth({"6", "--declarant", "9"}).status, 2);
  EXPECT_EQ(Wealth({"6", "--joint"}).status, 2);
  EXPECT_EQ(Wealth({"0"}).status, 2);

  // A damaged families table: its header cut short.
  const fs::path lista = fs::path(Office()) / "LISTA17.DBF";
  // Cutting the file to 20 bytes leaves it too short to hold a complete table header.
  fs::resize_file(lista, 20);
  Outcome damaged = Wealth({"6"});
  EXPECT_EQ(damaged.status, 1);
  // The error message must name the damaged table, so a user can tell which file to restore.
  EXPECT_NE(damaged.err.find("LISTA17"), std::string::npos) << damaged.err;
}

}  // namespace
}  // namespace tribolex::shell

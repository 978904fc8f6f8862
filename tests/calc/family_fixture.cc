#include "family_fixture.h"

namespace tribolex::calc::testing {
namespace {

std::shared_ptr<const store::Schema> MustMake(std::vector<store::FieldDef> fields) {
  auto schema = store::Schema::Make(std::move(fields));
  return schema.ok() ? *schema : nullptr;
}

store::FieldDef Num(std::string name, int length = 14, int decimals = 2) {
  return {std::move(name), store::FieldType::kNumeric, length, decimals};
}
store::FieldDef Chr(std::string name, int length) {
  return {std::move(name), store::FieldType::kCharacter, length, 0};
}

}  // namespace

std::shared_ptr<const store::Schema> RentaSchema() {
  static const auto schema = [] {
    std::vector<store::FieldDef> f = {
        Num("RENTANUM", 3, 0), Num("DECLANUM", 1, 0), Chr("APARTADO", 2), Num("ELEMENTO", 3, 0),
        Chr("CLAVE", 2),       Chr("TEXTO", 70),      Num("VALOR"),       Num("VALORANT")};
    for (int n = 1; n <= 70; ++n) f.push_back(Num("VALOR" + std::to_string(n)));
    return MustMake(std::move(f));
  }();
  return schema;
}

std::shared_ptr<const store::Schema> ListaSchema() {
  static const auto schema = [] {
    std::vector<store::FieldDef> f = {Num("RENTANUM", 3, 0),
                                      Num("DECLANUM", 1, 0),
                                      Chr("DECLANOM", 35),
                                      Chr("DECLADIS", 1),
                                      {"DECLANAC", store::FieldType::kDate, 8, 0},
                                      Chr("CONYUCLA", 1),
                                      Num("COMUNIDAD", 2, 0),
                                      Chr("TIPDECLAR", 1),
                                      Chr("RENIMPRES", 2),
                                      Chr("OBLDEC", 1)};
    const store::FieldDef date{"", store::FieldType::kDate, 8, 0};
    auto named = [](store::FieldDef def, std::string name) {
      def.name = std::move(name);
      return def;
    };
    f.push_back(named(date, "CONYUNAC"));
    f.push_back(Chr("CONYUDIS", 1));
    for (int n = 1; n <= 6; ++n) {
      const std::string child = "HIJO" + std::to_string(n);
      for (const char* suffix : {"CLA", "FAM", "DIS", "CON"}) f.push_back(Chr(child + suffix, 1));
      for (const char* suffix : {"NAC", "FAL", "ADO"}) f.push_back(named(date, child + suffix));
    }
    for (const char* name : {"BASEREN", "GANAGEN", "BASEGEN", "ANUHIJOS", "REDULIM", "REDULIQ",
                             "GANAESP", "BASEESP", "RETENCION", "PENSIEXE", "TIPOMED", "CUOTAREN",
                             "CUOTALIQ", "CUOTA", "PATGENER", "PATCUOTR", "CUOTAEFE"}) {
      f.push_back(Num(name));
    }
    // The wealth tax's fields.
    for (const char* name : {"ELEDECLAR", "DECLAEXT", "PATOBLIG"}) f.push_back(Chr(name, 1));
    f.push_back(Chr("PATIMPRES", 2));
    for (const char* name :
         {"BASEPAT", "CUOTAPAT", "IMPOPAT", "BIENEXTR", "CUOTAEXT", "BASEEXT", "BASECEU", "BASENO",
          "PATDIVIR", "BIENCAT", "BIENVAL", "BASAHORRO", "CUOAHORRO"}) {
      f.push_back(Num(name));
    }
    return MustMake(std::move(f));
  }();
  return schema;
}

store::Record Element(int declarant, std::string apartado,
                      std::initializer_list<std::pair<int, Decimal>> values, std::string text,
                      int family) {
  store::Record r(RentaSchema());
  (void)r.SetNumber("RENTANUM", Decimal::FromInt(family));
  (void)r.SetNumber("DECLANUM", Decimal::FromInt(declarant));
  (void)r.SetText("APARTADO", apartado);
  (void)r.SetText("TEXTO", text);
  for (const auto& [n, v] : values) (void)r.SetNumber("VALOR" + std::to_string(n), v);
  return r;
}

std::string TextWith(int pos, char type) {
  std::string text = "ELEMENT";
  text.resize(pos, ' ');
  text[pos - 1] = type;
  return text;
}

store::Record Person(int declarant, std::string decladis, int birth_year, int family) {
  store::Record r(ListaSchema());
  (void)r.SetNumber("RENTANUM", Decimal::FromInt(family));
  (void)r.SetNumber("DECLANUM", Decimal::FromInt(declarant));
  (void)r.SetText("DECLANOM", "PERSON " + std::to_string(declarant));
  (void)r.SetText("DECLADIS", decladis);
  (void)r.SetDate("DECLANAC", Date{birth_year, 6, 15});
  return r;
}

}  // namespace tribolex::calc::testing

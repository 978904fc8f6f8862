#include "entry/cover_page.h"

#include <functional>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "entry/area_cover_tables.h"
#include "entry/cover_record.h"
#include "entry/cover_windows.h"
#include "entry/nif.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/family_select.h"
#include "shell/field_routines.h"
#include "shell/key_actions.h"
#include "shell/program.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"
#include "shell/windows.h"

namespace tribolex::entry {
namespace {

namespace key = platform::key;
using platform::Utf8ToCp850;
using shell::F_GET;
using shell::F_WHEN;
using shell::Screen;

std::string Bangs(int n) { return std::string(n, '!'); }
std::string TrimRight(std::string v) {
  v.erase(v.find_last_not_of(' ') + 1);
  return v;
}

constexpr const char* kNifHelp = ". Cálculo Automático del N.I.F.";
constexpr const char* kDisabilityHelp =
    "Disminuido: [1] >=33% y <65% /[2] Como 1 desplaz.asistido /[3] >=65%+Judic.";
constexpr const char* kCeutaHelp = "Residente en Ceuta/Melilla : [1] <5 años /[2] >=5 años";
constexpr const char* kCommunityHelp = "Código Comunidad Autónoma : 1 a 13 y 16 a 20";

}  // namespace

bool CoverPage::editing() const { return s_.run().MPASA == "-"; }

Date CoverPage::PeriodStart() const {
  return Date::FromDayNumber(s_.run().MRENPERINI.DayNumber() + 1);
}

shell::Condition CoverPage::When(int mode, std::string text) {
  return [this, mode, text = Utf8ToCp850(text)] { return F_WHEN(s_, mode, text); };
}

shell::Condition CoverPage::OneOf(std::string& var, std::string valid) {
  return [this, &var, valid = std::move(valid)] { return shell::F_CODIGO(s_, var, valid); };
}

bool CoverPage::Required(const std::string& text) {
  if (!IsBlank(text)) return true;
  s_.Refuse("Dato obligatorio");
  return false;
}

bool CoverPage::Nif(std::string& nif, bool required) {
  if (IsBlank(nif) && required) return Required(nif);
  if (F_NIF(nif)) return true;
  s_.Refuse("NIF no válido: revise la letra");
  return false;
}

bool CoverPage::Check(const Status& status) {
  if (!status.ok() && error_.ok()) error_ = status;
  return status.ok();
}

// In editing mode the pending form is read, in display mode only shown.
// A help table left open by Esc or "." is closed afterwards.
void CoverPage::ReadOrShow() {
  if (editing()) {
    s_.Read();
  } else {
    s_.pending().Clear();
  }
  s_.UnsetKey('.');
  if (table_open_) {
    shell::F_CIERCUAD(s_);
    table_open_ = false;
  }
}

void CoverPage::BindEsc() {
  s_.SetKey(key::kEsc, [this](Screen& s, shell::Field&, int) {
    s.run().MPASA = "+";
    escaped_ = true;
    s.EndRead();
  });
}

// PgDn and PgUp only beep while a line's required first field is blank.
void CoverPage::BlockPaging(bool block) {
  if (block && editing()) {
    s_.SetKey(key::kPgDn, shell::F_SETMENU);
    s_.SetKey(key::kPgUp, shell::F_SETMENU);
  } else {
    s_.UnsetKey(key::kPgDn);
    s_.UnsetKey(key::kPgUp);
  }
}

void CoverPage::ShowTextPage(int page) {
  Result<std::vector<std::string>> lines = t_.TextPage("1 ", page);
  if (!lines.ok() || lines->empty()) {
    Check(lines.ok() ? Status::NotFound("RENTEXTO: no page of group 1") : lines.status());
    return;
  }
  shell::F_CENTRA(s_, 3, 1, 78, " " + TrimRight((*lines)[0]) + " ");
  for (size_t i = 1; i < lines->size() && i <= 17; ++i) {
    s_.Say(4 + static_cast<int>(i), 1, (*lines)[i].substr(0, 78));
  }
}

void CoverPage::ENTRACAR() {
  shell::RunState& run = s_.run();
  t_.ShowDeleted(true);
  d_ = CoverData();
  d_.MELEDECLAR = " ";
  error_ = Status::Ok();
  if (run.MNUMERO == 999) {
    s_.console().Restore(run.MPANTAMENU);
    s_.Say(1, 1, "Nueva Alta");
    DATOS1();
    if (run.MNUMERO == 999) {
      run.MNUMERO = 0;
    } else {
      store::Record header = t_.BlankRecord();
      if (Check(t_.Read(run.MREGISLIS, &header))) {
        Check(header.SetText("ELEDECLAR", "0"));
        Check(header.SetText("RENIMPRES", "- "));
        Check(header.SetText("PATIMPRES", "0 "));
        Check(t_.Write(run.MREGISLIS, header));
      }
    }
  } else {
    run.MMENSAJE = "";
    DATOS1();
  }
  t_.ShowDeleted(false);
  ReportError();
}

bool CoverPage::LoadExisting() {
  shell::RunState& run = s_.run();
  store::Record header = t_.BlankRecord();
  if (!Check(t_.Read(run.MREGISLIS, &header))) return false;
  LoadFirstScreen(header, PeriodStart(), d_);
  d_.MCOMUNCON = 0;
  if (d_.MCONYUCLA == "+") {
    d_.MCOMUNCON = d_.MCOMUNFAM;
    Result<uint32_t> spouse = t_.FindDeclarant(run.MNUMERO, 2);
    if (!Check(spouse.status())) return false;
    store::Record r = t_.BlankRecord();
    if (*spouse != 0) {
      if (!Check(t_.Read(*spouse, &r))) return false;
      const int code = static_cast<int>(r.GetNumber("COMUNIDAD").IntegerPart());
      if (code != 0) d_.MCOMUNCON = code;
    }
  }
  LoadSecondScreen(header, d_);
  return true;
}

// A coded field whose help table is opened by its pre-condition (once,
// even when the cursor comes back) and closed by its validation.
void CoverPage::TableField(int row, int col, shell::Binding var, const char* picture, int mode,
                           const char* help_text, std::function<bool()> open,
                           shell::Condition valid) {
  shell::Condition help = When(mode, help_text);
  F_GET(
      s_, row, col, std::move(var), picture,
      [this, help, open] {
        // Asked again after a refusal: the table (and its help) stays.
        if (!table_open_) help(), table_open_ = open();
        return true;
      },
      [this, valid] {
        if (!valid()) return false;
        shell::F_CIERCUAD(s_);
        s_.ClearMessage();  // the table's help line reaches beyond its window
        table_open_ = false;
        return true;
      });
}

void CoverPage::CommunityField(int row, int& code) {
  TableField(
      row, 68, code, "99", 1, kCommunityHelp, [this] { return F_COMUNI(s_, 0); },
      [this, &code] {
        if (ValidCommunity(code)) return true;
        s_.Refuse("No válido: 1 a 13 y 16 a 21");
        return false;
      });
}

void CoverPage::FirstScreenForm1() {
  const Date end = s_.run().MRENPERFIN;
  F_GET(s_, 5, 20, d_.MPERIODO, "", When(0, ""),
        [this, end] { return d_.MPERIODO.year == end.year && d_.MPERIODO >= d_.MINICIO; });
  ReadOrShow();
}

void CoverPage::FirstScreenForm2() {
  BlockPaging(IsBlank(d_.MDECLADNI));
  F_GET(s_, 11, 4, d_.MDECLACLA, "#", When(3, " /[.] Salto /[+] Perceptor Rentas"), [this] {
    shell::F_NADA(s_, "[.] Salto");
    return shell::F_CODIGO(s_, d_.MDECLACLA, "+");
  });
  F_GET(s_, 11, 7, d_.MDECLADNI, Bangs(10), When(3, kNifHelp),
        [this] { return Nif(d_.MDECLADNI, true); });
  F_GET(s_, 11, 18, d_.MDECLANOM, Bangs(35), When(3, ""),
        [this] { return Required(d_.MDECLANOM); });
  F_GET(s_, 11, 57, d_.MDECLADIS, "#", When(1, kDisabilityHelp), OneOf(d_.MDECLADIS, " 123"));
  F_GET(s_, 11, 62, d_.MDECLACEU, "#", When(1, kCeutaHelp), OneOf(d_.MDECLACEU, " 12"));
  CommunityField(11, d_.MCOMUNFAM);
  F_GET(s_, 11, 74, d_.MREGIMMAT, "!",
        When(1, "[ ]Soltero /[G]C.Gananc. /[S]C.Sep.Bienes /[3]Viudo /[4]Separado-Divorc."),
        OneOf(d_.MREGIMMAT, " GS34"));
  ReadOrShow();
  BlockPaging(false);
  d_.MDECLACLA = "+";
  s_.Say(11, 4, "+", shell::Tone::kField);
  if (editing()) F_ADICIO(s_, d_.members, 1, d_.MDECLANOM, "DEC");
}

void CoverPage::FirstScreenForm3() {
  F_GET(s_, 14, 2, d_.MCODIGVIA, Bangs(5), When(1, "Tipo nuevo de vía / [.] Salto"),
        [this] { return shell::F_NADA(s_, "[.] Salto"); });
  F_GET(s_, 14, 9, d_.MNOMBRVIA, Bangs(29), When(0, ""));
  F_GET(s_, 14, 40, d_.MNUMERVIA, Bangs(7), When(0, ""));
  F_GET(s_, 14, 49, d_.MESCALVIA, Bangs(2), When(0, ""));
  F_GET(s_, 14, 55, d_.MPISOVIA, Bangs(2), When(0, ""));
  F_GET(s_, 14, 61, d_.MPUERTVIA, Bangs(2), When(0, ""));
  F_GET(s_, 14, 66, d_.MTELEFONO, Bangs(10), When(0, ""));
  F_GET(s_, 16, 4, d_.MCODIGPOS, "99999", When(0, ""));
  F_GET(s_, 16, 12, d_.MMUNIC, Bangs(18), When(0, ""));
  F_GET(s_, 16, 32, d_.MPROVI, Bangs(18), When(0, ""));
  F_GET(s_, 16, 55, d_.MDECLAEXT, "#",
        When(1, "Obliga.Patrimo.: [1] No Resid.Real /[2] No Resid.Personal /[3] Resid.Real"),
        OneOf(d_.MDECLAEXT, " 123"));
  F_GET(s_, 16, 68, d_.MDECLAASI, "#",
        When(1, "Asignación Tribut.: [1] I.Católica /[2] Fin social /[3] Ambas /[4] Ninguna"),
        OneOf(d_.MDECLAASI, " 1234"));
  ReadOrShow();
}

void CoverPage::FirstScreenForm4() {
  BlockPaging(IsBlank(d_.MCONYUCLA));
  F_GET(s_, 20, 4, d_.MCONYUCLA, "#", When(2, " /[+] Cónyuge /[-] No residente sin IRPF"), [this] {
    shell::F_NULO(s_, d_.MCONYUCLA, 20, 7, 20, 78);
    return shell::F_CODIGO(s_, d_.MCONYUCLA, " +-");
  });
  F_GET(s_, 20, 7, d_.MCONYUDNI, Bangs(10), When(3, kNifHelp),
        [this] { return Nif(d_.MCONYUDNI, d_.MCONYUCLA != "-"); });
  F_GET(s_, 20, 18, d_.MCONYUNOM, Bangs(35), When(3, ""),
        [this] { return Required(d_.MCONYUNOM); });
  F_GET(s_, 20, 57, d_.MCONYUDIS, "#", When(1, kDisabilityHelp), OneOf(d_.MCONYUDIS, " 123"));
  F_GET(s_, 20, 62, d_.MCONYUCEU, "#", When(1, kCeutaHelp), OneOf(d_.MCONYUCEU, " 12"));
  CommunityField(20, d_.MCOMUNCON);
  ReadOrShow();
  BlockPaging(false);
  if (d_.MCONYUCLA != " " && d_.MCONYUCLA != "+" && d_.MCONYUCLA != "-") {
    d_.MCONYUCLA = IsBlank(d_.MCONYUNOM) ? " " : "+";
    s_.Say(20, 4, d_.MCONYUCLA, shell::Tone::kField);
    s_.run().MPASA = "-";
  }
  if (editing() && (d_.MCONYUCLA == "+" || d_.MCONYUCLA == "-")) {
    F_ADICIO(s_, d_.members, 2, d_.MCONYUNOM, "CON");
  }
}

CoverPage::Answer CoverPage::AskCorrect() {
  shell::RunState& run = s_.run();
  s_.UnsetKey(key::kEsc);
  if (escaped_) return Answer::kLeave;
  shell::F_CORRECTO(s_, " +-");
  if (run.MOPCION == "-") return Answer::kLeave;
  if (run.MOPCION == "+") {
    run.MPASA = "-";
    return Answer::kReview;
  }
  return Answer::kAccept;
}

void CoverPage::DATOS1() {
  shell::RunState& run = s_.run();
  const bool new_family = run.MNUMERO == 999;
  if (new_family) {
    run.MPASA = "-";
    d_.BlankFirstScreen(PeriodStart(), run.MRENPERFIN);
    for (int n = 1; n <= 6; ++n) d_.A_HIJOCLA[n - 1] = " ", d_.ClearChild(n);
    for (int n = 1; n <= 4; ++n) d_.ClearRelative(n);
    d_.MCUSTODNIF = d_.MREPRESDNI = std::string(10, ' ');
    d_.MCUSTODNOM = d_.MREPRESNOM = std::string(35, ' ');
  } else {
    run.MPASA = "+";
    if (!LoadExisting()) return;
  }
  ShowTextPage(1);
  escaped_ = false;
  while (true) {
    BindEsc();
    s_.ClearMessage();
    FirstScreenForm1();
    if (d_.MCOMUNCON == 0) d_.MCOMUNCON = d_.MCOMUNFAM;
    FirstScreenForm2();
    FirstScreenForm3();
    FirstScreenForm4();
    const Answer answer = AskCorrect();
    if (answer == Answer::kLeave) return;
    if (answer == Answer::kReview) continue;
    if (!editing()) {
      DATOS11(false);
      return;
    }
    break;
  }
  if (new_family && !AllocateNumber()) return;
  if (SaveFirstScreen()) DATOS11(true);
}

bool CoverPage::AllocateNumber() {
  shell::RunState& run = s_.run();
  std::string warning;
  while (true) {
    int MNUMERONUE = 0;
    {
      shell::ScopedKey next(s_, '+', shell::F_SETMENU);
      shell::ScopedKey leave(s_, '-', shell::F_SETMENU);
      s_.Beep();
      s_.ClearMessage();
      s_.Say(23, 4, Utf8ToCp850("Alta Número      (-) Salir / (+) Correlativo") + warning);
      F_GET(s_, 23, 17, MNUMERONUE, "999", {},
            [&MNUMERONUE] { return MNUMERONUE >= 1 && MNUMERONUE <= 998; });
      s_.Read();
    }
    if (MNUMERONUE == -1) {
      s_.Blank(1, 1, 1, 78);
      return false;
    }
    s_.Blank(1, 21, 1, 78);
    if (!Check(t_.LockCounter())) return false;
    Result<int> number = NumberUnderLock(MNUMERONUE, &warning);
    const bool unlocked = Check(t_.UnlockCounter());
    if (!Check(number.status()) || !unlocked) return false;
    if (*number == 0) {
      s_.Beep();
      continue;
    }
    run.MNUMERO = *number;
    return true;
  }
}

Result<int> CoverPage::NumberUnderLock(int typed, std::string* warning) {
  Result<int> counter = t_.ReadCounter();
  if (!counter.ok()) return counter.status();
  int number = typed;
  if (typed == 999) {
    number = *counter + 1;
    Result<bool> taken = t_.FamilyExists(number);
    if (!taken.ok()) return taken.status();
    if (*taken) {
      Result<int> highest = t_.HighestFamily();
      if (!highest.ok()) return highest.status();
      number = *highest + 1;
    }
    if (number >= 999) {
      *warning = Utf8ToCp850("  ¡ NUMERO DEMASIADO ALTO !");
      return 0;
    }
  } else {
    Result<bool> taken = t_.FamilyExists(number);
    if (!taken.ok()) return taken.status();
    if (*taken) {
      *warning = Utf8ToCp850("  ¡ YA EXISTE ESTE NUMERO !");
      return 0;
    }
  }
  if (!t_.ReserveFamily(number).ok()) {  // a batch import is creating it
    *warning = Utf8ToCp850("  ¡ YA EXISTE ESTE NUMERO !");
    return 0;
  }
  if (number > *counter) {
    Status st = t_.WriteCounter(number);
    if (!st.ok()) return st;
  }
  store::Record header = t_.BlankRecord();
  Status st = header.SetNumber("RENTANUM", Decimal::FromInt(number));
  if (st.ok()) st = header.SetNumber("DECLANUM", Decimal::FromInt(0));
  if (st.ok()) st = header.SetText("CARACTER", "R ");
  if (!st.ok()) return st;
  Result<uint32_t> recno = t_.Append(header);
  if (!recno.ok()) return recno.status();
  s_.run().MREGISLIS = *recno;
  return number;
}

void CoverPage::ReportError() {
  if (error_.ok()) return;
  s_.Beep();
  s_.ClearMessage();
  s_.Say(23, 4,
         Utf8ToCp850("¡ ") + shell::FailureText(error_) + Utf8ToCp850(" ! Pulse una tecla ..."));
  s_.ReadKey();
  s_.ClearMessage();
}

Result<uint32_t> CoverPage::DeclarantRecord(int digit, store::Record* record) {
  shell::RunState& run = s_.run();
  Result<uint32_t> found = t_.FindDeclarant(run.MNUMERO, digit);
  if (!found.ok()) return found.status();
  if (*found == 0) {
    *record = t_.BlankRecord();
    Status st = record->SetNumber("RENTANUM", Decimal::FromInt(run.MNUMERO));
    if (st.ok()) st = record->SetNumber("DECLANUM", Decimal::FromInt(digit));
    if (!st.ok()) return st;
    d_.MELEDECLAR = " ";
    d_.MPATIMPRES = " ";
    return t_.Append(*record);
  }
  Status st = t_.Read(*found, record);
  if (!st.ok()) return st;
  record->set_deleted(false);  // recalled when written
  return *found;
}

void CoverPage::DeleteDeclarant(int digit) {
  Result<uint32_t> found = t_.FindDeclarant(s_.run().MNUMERO, digit);
  if (!Check(found.status()) || *found == 0) return;
  store::Record r = t_.BlankRecord();
  if (!Check(t_.Read(*found, &r)) || r.deleted()) return;
  r.set_deleted(true);
  Check(t_.Write(*found, r));
}

bool CoverPage::SaveFirstScreen() {
  if (!Check(t_.BeginSave(s_.run().MNUMERO))) return false;
  const bool written = WriteFirstScreen();
  return Check(t_.EndSave(written)) && written;
}

bool CoverPage::SaveSecondScreen() {
  if (!Check(t_.BeginSave(s_.run().MNUMERO))) return false;
  const bool written = WriteSecondScreen();
  return Check(t_.EndSave(written)) && written;
}

bool CoverPage::WriteFirstScreen() {
  shell::RunState& run = s_.run();
  store::Record header = t_.BlankRecord();
  if (!Check(t_.Read(run.MREGISLIS, &header))) return false;
  DowngradeStatuses(header, "C", false, d_);
  run.MNOMBRE = d_.MDECLANOM;
  run.MCOMUNIDAD = d_.MCOMUNFAM;
  run.MCONYUCOM = d_.MCOMUNCON;
  if (d_.MCONYUCLA == " ") d_.ClearSpouse();
  if (!Check(WriteHeaderFirst(d_, header)) || !Check(t_.Write(run.MREGISLIS, header))) {
    return false;
  }

  run.MMENUDECLA = "1";
  store::Record r = t_.BlankRecord();
  Result<uint32_t> first = DeclarantRecord(1, &r);
  if (!Check(first.status())) return false;
  if (!Check(WriteFirstDeclarant(d_, r)) || !Check(t_.Write(*first, r))) return false;
  DowngradeStatuses(r, "IS", true, d_);

  if (d_.MCONYUCLA == "+") {
    run.MMENUDECLA = "012";
    Result<uint32_t> spouse = DeclarantRecord(2, &r);
    if (!Check(spouse.status())) return false;
    if (!Check(WriteSpouse(d_, r)) || !Check(t_.Write(*spouse, r))) return false;
    DowngradeStatuses(r, "S", true, d_);
  } else {
    DeleteDeclarant(2);
  }
  return FinishSave();
}

bool CoverPage::FinishSave() {
  shell::RunState& run = s_.run();
  store::Record header = t_.BlankRecord();
  if (!Check(t_.Read(run.MREGISLIS, &header))) return false;
  if (!Check(WriteHeaderStatuses(d_, header)) || !Check(t_.Write(run.MREGISLIS, header))) {
    return false;
  }
  if (s_.settings().MMEMDOS == "-") Check(t_.Flush());
  Check(t_.UnlockAll());
  return error_.ok();
}

void CoverPage::NamedPersonLine(int row, std::string& nif, std::string& name, const char* nif_help,
                                const char* name_help) {
  BlockPaging(IsBlank(nif));
  F_GET(s_, row, 18, nif, Bangs(10), When(2, nif_help),
        [this, &nif, row] { return Nif(nif, false) && shell::F_NULO(s_, nif, row, 29, row, 78); });
  F_GET(s_, row, 29, name, Bangs(35), When(3, name_help), [&name] { return !IsBlank(name); });
  ReadOrShow();
  BlockPaging(false);
  if (IsBlank(nif)) name = std::string(35, ' ');
}

void CoverPage::ChildLine(int n) {
  const int i = n - 1;
  const int row = n + 6;
  BlockPaging(IsBlank(d_.A_HIJOCLA[i]));
  F_GET(s_, row, 3, d_.A_HIJOCLA[i], "#", When(2, " /[+] Perceptor /[-] No Declarante"),
        [this, i, row] {
          shell::F_NULO(s_, d_.A_HIJOCLA[i], row, 5, row, 78);
          return shell::F_CODIGO(s_, d_.A_HIJOCLA[i], " +-");
        });
  F_GET(s_, row, 5, d_.A_HIJODNI[i], Bangs(10), When(1, "Cálculo Automático del N.I.F., si tiene"),
        [this, i] { return Nif(d_.A_HIJODNI[i], false); });
  F_GET(s_, row, 16, d_.A_HIJONOM[i], Bangs(35), When(3, ""),
        [this, i] { return !IsBlank(d_.A_HIJONOM[i]); });
  TableField(
      row, 52, d_.A_HIJOFAM[i], "#", 3, ". Relación Familiar. Vale (0)/(2)/(3)/(4)/(6)/(7)",
      [this] { return F_FAMILIAR(s_, 1); },
      [this, i] { return shell::F_CODIGO(s_, d_.A_HIJOFAM[i], "023467"); });
  F_GET(s_, row, 59, d_.A_HIJODIS[i], "#", When(1, kDisabilityHelp),
        OneOf(d_.A_HIJODIS[i], " 123"));
  F_GET(s_, row, 63, d_.A_HIJOCON[i], "#", When(1, text_conv_),
        [this, i] { return shell::F_CODIGO(s_, d_.A_HIJOCON[i], s_.run().MMENUDECLA + "-"); });
  F_GET(s_, row, 68, d_.A_HIJOCEU[i], "#", When(1, kCeutaHelp), OneOf(d_.A_HIJOCEU[i], " 12"));
  ReadOrShow();
  BlockPaging(false);
}

void CoverPage::RelativeLine(int n) {
  const int i = n - 1;
  const int row = n + 14;
  BlockPaging(IsBlank(d_.A_OTRODNI[i]));
  F_GET(s_, row, 5, d_.A_OTRODNI[i], Bangs(10), When(2, kNifHelp), [this, i, row] {
    return Nif(d_.A_OTRODNI[i], false) && shell::F_NULO(s_, d_.A_OTRODNI[i], row, 16, row, 78);
  });
  F_GET(s_, row, 16, d_.A_OTRONOM[i], Bangs(35), When(3, ""),
        [this, i] { return !IsBlank(d_.A_OTRONOM[i]); });
  TableField(
      row, 52, d_.A_OTROFAM[i], "#", 3, ". Relación Familiar. Vale (0)/(1)/(2)/(3)/(4)/(5)/(6)/(7)",
      [this] { return F_FAMILIAR(s_, 2); },
      [this, i] { return shell::F_CODIGO(s_, d_.A_OTROFAM[i], "01234567"); });
  F_GET(s_, row, 59, d_.A_OTRODIS[i], "#", When(1, kDisabilityHelp),
        OneOf(d_.A_OTRODIS[i], " 123"));
  F_GET(s_, row, 63, d_.A_OTROCON[i], "#", When(1, text_conv_),
        [this, i] { return shell::F_CODIGO(s_, d_.A_OTROCON[i], s_.run().MMENUDECLA + "-"); });
  F_GET(s_, row, 68, d_.A_OTRORED[i], "9",
        When(1, "Nº de otros contribuyentes con los que ha convivido"),
        [this, i] { return d_.A_OTRORED[i] >= 0 && d_.A_OTRORED[i] <= 9; });
  ReadOrShow();
  BlockPaging(false);
}

void CoverPage::DATOS11(bool editing_mode) {
  shell::RunState& run = s_.run();
  const bool spouse = d_.MCONYUCLA == "+";
  run.MMENUDECLA = spouse ? "012" : "1";
  text_conv_ = spouse ? "Convivencia : [0] Matrimonio /[1] Declar. /[2] Cónyuge /[-] No deduce"
                      : "Convivencia : [1] Declarante /[-] No deduce";
  shell::ShowFamilyLine(s_);
  ShowTextPage(2);
  s_.ClearMessage();
  run.MPASA = editing_mode ? "-" : "+";
  escaped_ = false;
  while (true) {
    BindEsc();
    run.M_SALTO = "-";
    s_.ClearMessage();
    for (int n = 1; n <= 6; ++n) {
      ChildLine(n);
      if (run.M_SALTO == "+") break;
      const std::string& cls = d_.A_HIJOCLA[n - 1];
      if (cls == " ") d_.ClearChild(n);
      if (editing() && (cls == "+" || cls == "-")) {
        F_ADICIO(s_, d_.members, n + 2, d_.A_HIJONOM[n - 1], d_.A_HIJOFAM[n - 1]);
      }
    }
    run.M_SALTO = "-";
    for (int n = 1; n <= 4; ++n) {
      RelativeLine(n);
      if (run.M_SALTO == "+") break;
      if (IsBlank(d_.A_OTRODNI[n - 1])) {
        d_.ClearRelative(n);
      } else if (editing()) {
        F_ADICIO(s_, d_.members, n + 8, d_.A_OTRONOM[n - 1], d_.A_OTROFAM[n - 1]);
      }
    }
    run.M_SALTO = "-";
    NamedPersonLine(20, d_.MCUSTODNIF, d_.MCUSTODNOM, ". N.I.F./NO TIENE. Otro progenitor hijos",
                    ". Otro progenitor hijos");
    NamedPersonLine(21, d_.MREPRESDNI, d_.MREPRESNOM, kNifHelp, "");
    const Answer answer = AskCorrect();
    if (answer == Answer::kLeave) return;
    if (answer == Answer::kReview) continue;
    if (!editing()) {
      for (int n = 1; n <= 6; ++n) {
        if (d_.A_HIJOCLA[n - 1] == "+") run.MMENUDECLA += static_cast<char>('0' + n + 2);
      }
      return;
    }
    break;
  }
  SaveSecondScreen();
}

bool CoverPage::WriteSecondScreen() {
  shell::RunState& run = s_.run();
  store::Record header = t_.BlankRecord();
  if (!Check(t_.Read(run.MREGISLIS, &header))) return false;
  if (!Check(WriteHeaderSecond(d_, header)) || !Check(t_.Write(run.MREGISLIS, header))) {
    return false;
  }
  for (int n = 1; n <= 6; ++n) {
    if (d_.A_HIJOCLA[n - 1] != "+") {
      DeleteDeclarant(n + 2);
      continue;
    }
    run.MMENUDECLA += static_cast<char>('0' + n + 2);
    store::Record r = t_.BlankRecord();
    Result<uint32_t> child = DeclarantRecord(n + 2, &r);
    if (!Check(child.status())) return false;
    if (!Check(WriteChildDeclarant(d_, n, r)) || !Check(t_.Write(*child, r))) return false;
    DowngradeStatuses(r, "S", true, d_);
  }
  return FinishSave();
}

void ENTRACAR(shell::Screen& s, store::WorkAreas& areas) {
  AreaCoverTables tables(areas);
  CoverPage(s, tables).ENTRACAR();
}

}  // namespace tribolex::entry

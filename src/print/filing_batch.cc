/*
 * Implements the batch over the families table. LockBatch guards record 12 of the texts table.
 * SelectBatch scans families between the limits, marks each chosen header "I" and returns its
 * declarations. MarkBatch later revisits those families by Seek, writes RENIMPRES and clears the
 * mark. A family is the run of records sharing RENTANUM, and its header is the record with
 * DECLANUM 0. Every function leaves the families slot selected.
 */
#include "print/filing_batch.h"

#include <algorithm>

#include "base/text.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"

namespace tribolex::print {
namespace {

using store::Area;

constexpr uint32_t kBatchRecord = 12;
// RECLOCK with a negative time makes one attempt and never waits.
constexpr double kOneAttempt = -1;

bool Finished(const store::Record& r) {
  const std::string e = r.GetText("ELEDECLAR");
  return e == "I" || e == "S" || e == "C";
}

bool Wanted(const store::Record& r, const std::string& classes) {
  const std::string type = r.GetText("TIPDECLAR");
  // A RENIMPRES starting with "+" means already printed. An empty or blank type is never wanted,
  // and with classes "OS" a type "C" is left out.
  return r.GetText("RENIMPRES").substr(0, 1) != "+" && !type.empty() && type != " " &&
         classes.find(type) != std::string::npos;
}

int Number(const store::Record& r) {
  return static_cast<int>(r.GetNumber("RENTANUM").IntegerPart());
}
int Digit(const store::Record& r) {
  return static_cast<int>(r.GetNumber("DECLANUM").IntegerPart());
}

// Sets the first character of CARACTER of the current record under its lock.
Status SetSelected(Area& lista, char mark) {
  std::string c = lista.Get().GetText("CARACTER");
  // Padding to two characters makes index 0 exist for an empty CARACTER; only the first character
  // changes.
  c.resize(2, ' ');
  c[0] = mark;
  return lista.Replace("CARACTER", c);
}

}  // namespace

bool LockBatch(store::WorkAreas& areas) {
  Area& texto = areas.Select(shell::kSlotTexto);
  texto.GoTo(kBatchRecord);
  // If the texts table has no record 12, no lock is tried. A refused lock's error is cleared so
  // later operations do not see it.
  const bool locked = !texto.Eof() && texto.RECLOCK(kOneAttempt);
  if (!locked) texto.ClearError();
  areas.Select(shell::kSlotLista);
  return locked;
}

void UnlockBatch(store::WorkAreas& areas) {
  areas.Select(shell::kSlotTexto).Unlock();
  areas.Select(shell::kSlotLista);
}

Result<BatchSelection> SelectBatch(store::WorkAreas& areas, const BatchLimits& limits) {
  BatchSelection sel;
  Area& lista = areas.Select(shell::kSlotLista);
  // The families in number order, each as the list of its records.
  struct Member {
    uint32_t recno;
    store::Record record;
  };
  std::vector<std::vector<Member>> families;
  // Records join a group only when they follow one of the same number, so a number met again later
  // starts a new group.
  for (lista.GoTop(); !lista.Eof(); lista.Skip()) {
    const store::Record& r = lista.Get();
    if (r.deleted()) continue;
    const int n = Number(r);
    // The limits are clamped to 1..998: the default first 0 becomes 1 and last 999 becomes 998.
    if (n < std::max(limits.first, 1) || n > std::min(limits.last, 998)) continue;
    if (families.empty() || Number(families.back().front().record) != n) families.emplace_back();
    families.back().push_back({lista.RecNo(), r});
  }
  for (const auto& members : families) {
    auto header = std::find_if(members.begin(), members.end(),
                               [](const Member& m) { return Digit(m.record) == 0; });
    // Families without a header or with an unfinished return are skipped and not reported as
    // reserved.
    if (header == members.end() || !Finished(header->record)) continue;
    const int n = Number(header->record);
    if (header->record.GetText("CARACTER").substr(0, 1) == "R") {
      sel.reserved.push_back(n);
      continue;
    }
    std::vector<BatchDeclaration> found;
    // A joint return counts only its header, as digit '0'. Otherwise only declarant records 1 to 8
    // count, never the header.
    if (header->record.GetText("ELEDECLAR") == "C") {
      if (Wanted(header->record, limits.classes)) {
        found.push_back({n, '0', header->record.GetText("TIPDECLAR")});
      }
    } else {
      for (const Member& m : members) {
        const int d = Digit(m.record);
        if (d >= 1 && d <= 8 && Wanted(m.record, limits.classes)) {
          found.push_back({n, static_cast<char>('0' + d), m.record.GetText("TIPDECLAR")});
        }
      }
    }
    // Families with nothing to print are neither locked nor marked.
    if (found.empty()) continue;
    lista.GoTo(header->recno);
    // The lock is tried once; a refusal is reported the same way as a reservation.
    if (!lista.RECLOCK(kOneAttempt)) {
      lista.ClearError();
      sel.reserved.push_back(n);
      continue;
    }
    // Read again under the lock: another workstation may have opened it.
    if (lista.Get().GetText("CARACTER").substr(0, 1) == "R") {
      lista.Unlock();
      sel.reserved.push_back(n);
      continue;
    }
    Status s = SetSelected(lista, 'I');
    lista.Unlock();
    if (!s.ok()) return s;
    sel.families.push_back(n);
    sel.declarations.insert(sel.declarations.end(), found.begin(), found.end());
  }
  return sel;
}

Status MarkBatch(store::WorkAreas& areas, const BatchSelection& selection, int processed,
                 Mark mark) {
  Area& lista = areas.Select(shell::kSlotLista);
  for (int family : selection.families) {
    for (bool found = lista.Seek(Decimal::FromInt(family));
         found && !lista.Eof() && Number(lista.Get()) == family; lista.Skip()) {
      const int digit = Digit(lista.Get());
      // Only the first `processed` declarations count as done, with `processed` capped at the
      // selection's size.
      const auto end = selection.declarations.begin() +
                       std::min<size_t>(processed, selection.declarations.size());
      const auto decl = std::find_if(selection.declarations.begin(), end, [&](const auto& d) {
        return d.family == family && d.digit - '0' == digit;
      });
      // With kUnselectOnly, done is always false. Declarant records are then skipped without a
      // lock, and only the header's CARACTER is cleared.
      const bool done = mark != Mark::kUnselectOnly && decl != end;
      if (digit != 0 && !done) continue;
      // A refused lock stops the pass. Families already handled keep their new state.
      if (!lista.RECLOCK()) {
        return Status::Locked(platform::Utf8ToCp850("¡ FAMILIA ") + Str(family, 3) +
                              " BLOQUEADA POR OTRO USUARIO ! Pulse una tecla ...");
      }
      Status s = Status::Ok();
      if (done) {
        // For example, kPrintedWithClass on a declaration of type "S" writes "+S".
        const std::string state = mark == Mark::kPrinted            ? "+ "
                                  : mark == Mark::kPrintedWithClass ? "+" + decl->type
                                                                    : "- ";
        s = lista.Replace("RENIMPRES", state);
      }
      // The header always has its "I" cleared, also after RENIMPRES was written on it for a joint
      // return.
      if (s.ok() && digit == 0) s = SetSelected(lista, ' ');
      lista.Unlock();
      if (!s.ok()) return s;
    }
  }
  return Status::Ok();
}

char ClassOf(const store::Record& declarant) {
  const std::string t = declarant.GetText("TIPDECLAR");
  // Any other type, blank included, is ordinary.
  return t == "S" ? 'S' : t == "C" ? 'C' : 'O';
}

std::string ClassWord(char MCLASE) {
  // Every word is 12 characters wide so the lists stay aligned.
  return MCLASE == 'S' ? "SIMPLIFICADA" : MCLASE == 'C' ? "MODELO 104  " : "ORDINARIA   ";
}

Status MarkDeclaration(store::WorkAreas& areas, int family, char digit, const std::string& state) {
  Area& lista = areas.Select(shell::kSlotLista);
  for (bool found = lista.Seek(Decimal::FromInt(family));
       found && !lista.Eof() && Number(lista.Get()) == family; lista.Skip()) {
    // The digit character is compared as a number; '0' is the family record.
    if (Digit(lista.Get()) != digit - '0') continue;
    if (!lista.RECLOCK()) {
      return Status::Locked(platform::Utf8ToCp850("¡ FAMILIA ") + std::to_string(family) +
                            " BLOQUEADA POR OTRO USUARIO ! Pulse una tecla ...");
    }
    Status s = lista.Replace("RENIMPRES", state);
    lista.Unlock();
    // Only the first matching record of the family is marked.
    return s;
  }
  return Status::NotFound("declarant " + std::string(1, digit) + " of family " +
                          std::to_string(family));
}

}  // namespace tribolex::print

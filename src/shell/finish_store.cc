#include "shell/finish_store.h"

#include <algorithm>

namespace tribolex::shell {
namespace {

// Copies into `target` the bytes of every field in which `from` differs
// from `base`.
void CopyChangedFields(const store::Record& base, const store::Record& from,
                       store::Record& target) {
  for (const store::FieldDef& f : from.schema().fields()) {
    const auto at = static_cast<size_t>(f.offset);
    const auto n = static_cast<size_t>(f.length);
    if (base.bytes().compare(at, n, from.bytes(), at, n) != 0) {
      target.mutable_bytes().replace(at, n, from.bytes(), at, n);
    }
  }
}

Status LockFailure(store::Area& lista, uint32_t recno) {
  Status error = lista.error();
  lista.ClearError();
  if (!error.ok()) return error;
  return Status::Locked("LISTA17 record " + std::to_string(recno) + " is locked");
}

// Writes the fields changed from `base` to `wanted` over record `recno`.
Status WriteChanges(store::Area& lista, uint32_t recno, const store::Record& base,
                    const store::Record& wanted, double lock_wait) {
  lista.GoTo(recno);
  if (lista.Eof() || !lista.RECLOCK(lock_wait)) return LockFailure(lista, recno);
  store::Record current = lista.Get();
  CopyChangedFields(base, wanted, current);
  return lista.Write(current);
}

}  // namespace

Status StoreFinishedRecords(store::Area& lista, const std::vector<store::Record>& before,
                            const std::vector<store::Record>& after,
                            const std::vector<uint32_t>& recnos, double lock_wait) {
  const size_t n = std::min({before.size(), after.size(), recnos.size()});
  Status status;
  size_t written = 0;
  for (; written < n; ++written) {
    status = WriteChanges(lista, recnos[written], before[written], after[written], lock_wait);
    if (!status.ok()) break;
  }
  if (!status.ok()) {
    // Put back what was written, waiting for the locks as long as needed:
    // they are records of the family this routine just held.
    for (size_t i = 0; i < written; ++i) {
      (void)WriteChanges(lista, recnos[i], after[i], before[i], 0);
    }
  }
  lista.Unlock();
  return status;
}

Status StoreFinishChoice(store::Area& lista, uint32_t header, std::string_view choice,
                         std::string_view suspende, double lock_wait) {
  lista.GoTo(header);
  if (lista.Eof() || !lista.RECLOCK(lock_wait)) return LockFailure(lista, header);
  Status status = lista.Replace("ELEDECLAR", choice);
  if (status.ok()) status = lista.Replace("SUSPENDE", suspende);
  return status;
}

}  // namespace tribolex::shell

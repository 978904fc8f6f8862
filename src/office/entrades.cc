/*
 * Lets one workstation at a time into the office utilities by locking a RENTEXTO record, then runs
 * the screen chosen by the first character of MOPCION.
 */
#include "office/entrades.h"

#include "office/editcirc.h"
#include "office/facturar.h"
#include "office/limicirc.h"
#include "office/limifact.h"
#include "office/modicabe.h"

namespace tribolex::office {
namespace {

constexpr uint32_t kUtilitiesLock = 16;  // RENTEXTO record held while in here

void Dispatch(shell::Program& p) {
  switch (p.run().MOPCION.empty() ? ' ' : p.run().MOPCION[0]) {
    case '1':
      MODICABE(p);
      break;
    case '2':
      FACTURAR(p);
      break;
    case '3':
      EDITCIRC(p);
      break;
    case '4':
    case '5':
      LIMIFACT(p);
      break;
    case '6':
    case '7':
      LIMICIRC(p);
      break;
    default:
      shell::NotAvailable(p);
      break;
  }
}

}  // namespace

void ENTRADES(shell::Program& p) {
  store::Area& texto = p.areas.Select(shell::kSlotTexto);
  texto.GoTo(kUtilitiesLock);
  // A failed lock clears the area's error and returns with the list slot current, as the normal
  // path does.
  if (!texto.RECLOCK(-1)) {
    texto.ClearError();
    shell::ShowFailure(p.screen, "HAY OTRO USUARIO EN UTILIDADES DE DESPACHO");
    p.areas.Select(shell::kSlotLista);
    return;
  }
  Dispatch(p);
  // Slot TEXTO is selected again because the screen that ran may have left another slot current.
  p.areas.Select(shell::kSlotTexto).Unlock();
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::office

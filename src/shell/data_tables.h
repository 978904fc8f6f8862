#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// Slots of the data tables.
inline constexpr int kSlotTexto = 2;  // RENTEXTO, alias TEXTO
inline constexpr int kSlotRenta = 3;  // RENTA17 and its three indexes
inline constexpr int kSlotTabla = 4;  // RENTABLA
inline constexpr int kSlotLista = 5;  // LISTA17, current between operations

// Orders of slot 3.
inline constexpr int kOrderRenta = 1;  // family + declarant + section
inline constexpr int kOrderImpre = 2;  // family + section + declarant
inline constexpr int kOrderPatri = 3;  // family + declarant + wealth key

// Opens RENTEXTO, RENTA17, RENTABLA and LISTA17 of `folder` shared in their
// slots with their index files (missing ones built, damaged ones rebuilt);
// slot 5 is left current. A missing table is NotFound naming the file. A
// replacement of LISTA17 and RENTA17 left halfway is completed first
// (table_replacement.h).
Status OpenDataTables(store::WorkAreas& areas, const std::filesystem::path& folder);

}  // namespace tribolex::shell

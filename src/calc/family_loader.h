#pragma once

#include <cstdint>
#include <vector>

#include "calc/family_data.h"
#include "platform/status.h"
#include "store/table.h"

namespace tribolex::calc {

// A family read from the tables, with the record number in the families
// table of each record of data.lista() (same order), for writing the results
// of the finishing back under each record's lock.
struct StoredFamily {
  FamilyData data;
  std::vector<uint32_t> lista_recnos;
};

// Reads family `number` (1..998) from the families table `lista` (LISTA17)
// and the declaration table `renta` (RENTA17), scanning both in physical
// order; deleted records are left out. NotFound when the families table has
// no record of the family; read errors pass through.
Result<StoredFamily> LoadFamily(store::Table& lista, store::Table& renta, int number);

// The key of a family in the orders of RENTA17 and LISTA17: STR(RENTANUM, 3).
std::string FamilyKey(int family);

}  // namespace tribolex::calc

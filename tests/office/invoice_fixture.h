#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/date.h"
#include "finish/finish_fixture.h"
#include "shell/invoices.h"

namespace tribolex::office::testing {

// A line for StoreInvoice: concept, flags and amount in cents.
shell::InvoiceLine Line(const char* concept_text, bool vat, bool withholding, int64_t cents);

// Stores the invoice of `family`/`declarant` in the working folder
// `folder` as the invoice screen would (number 0: prepared only).
void StoreInvoice(const std::filesystem::path& folder, int family, char declarant, int number,
                  Date date, const std::vector<shell::InvoiceLine>& lines,
                  const std::string& bank = "");

// Imports the clients of the circulars and labels, with the address
// "CALLE MAYOR 5 B", "28001 MADRID MADRID" on each family header: family 12
// (PEREZ GOMEZ JUAN and LOPEZ DIAZ ANA, filing jointly) and family 14 (RUIZ
// SOLA EVA).
void ImportAddressedClients(finish::testing::FinishFixture& f);

}  // namespace tribolex::office::testing

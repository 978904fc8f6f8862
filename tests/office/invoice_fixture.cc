/*
 * Seeds the office tests with invoices and with clients that have an address. StoreInvoice opens
 * the data tables, loads the family's invoice with F_LOCAFACT, and overwrites its number, date,
 * lines and bank. It then writes the invoice back with F_TRASPFAC and closes every area.
 * ImportAddressedClients adds address keys to FamilyJson's documents by text replacement before
 * importing them.
 */
#include "invoice_fixture.h"

#include <gtest/gtest.h>

#include "shell/data_tables.h"

namespace tribolex::office::testing {

shell::InvoiceLine Line(const char* concept_text, bool vat, bool withholding, int64_t cents) {
  shell::InvoiceLine line;
  line.concept_text = concept_text;
  // Padded to 30 characters, the concept's fixed width inside TEXTO.
  line.concept_text.resize(30, ' ');
  line.vat = vat;
  line.withholding = withholding;
  line.amount = Decimal::FromCents(cents);
  return line;
}

void StoreInvoice(const std::filesystem::path& folder, int family, char declarant, int number,
                  Date date, const std::vector<shell::InvoiceLine>& lines,
                  const std::string& bank) {
  store::WorkAreas areas;
  ASSERT_TRUE(shell::OpenDataTables(areas, folder).ok());
  // RENTA is put in kOrderPatri order before F_LOCAFACT, the same order InvoiceStoreTest sets.
  areas.Select(shell::kSlotRenta).SetOrder(shell::kOrderPatri);
  shell::Invoice invoice = shell::F_LOCAFACT(areas, family, declarant, 0, Date());
  invoice.number = number;
  invoice.date = date;
  for (size_t n = 0; n < lines.size(); ++n) {
    // Each loaded slot keeps its recno through the overwrite. Only the first lines.size() slots
    // are replaced, and the rest stay as loaded.
    const uint32_t recno = invoice.lines[n].recno;
    invoice.lines[n] = lines[n];
    invoice.lines[n].recno = recno;
  }
  invoice.bank = bank;
  // The bank text is padded to 60 characters.
  invoice.bank.resize(60, ' ');
  ASSERT_TRUE(shell::F_TRASPFAC(areas, family, declarant, invoice).ok());
  areas.CloseAll();
}

namespace {

// `json`, a family document of FamilyJson, with the address on its header.
std::string WithAddress(std::string json) {
  const std::string header = "{\"DECLANUM\": 0, ";
  // The address keys go in right after the first "DECLANUM": 0 opening, so they join that header
  // object. find must locate it for the replace to be valid.
  json.replace(json.find(header), header.size(),
               header + "\"CODIGVIA\": \"CALLE\", \"NOMBRVIA\": \"MAYOR\", \"NUMERVIA\": \"5\", " +
                   "\"PUERTVIA\": \"B\", \"CODIGPOS\": \"28001\", \"MUNIC\": \"MADRID\", " +
                   "\"PROVI\": \"MADRID\", ");
  return json;
}

}  // namespace

void ImportAddressedClients(finish::testing::FinishFixture& f) {
  using finish::testing::FamilyJson;
  f.Import(WithAddress(FamilyJson(12, "+", {}, {{1, "PEREZ GOMEZ JUAN"}, {2, "LOPEZ DIAZ ANA"}})));
  f.Import(WithAddress(FamilyJson(14, " ", {}, {{1, "RUIZ SOLA EVA"}})));
}

}  // namespace tribolex::office::testing

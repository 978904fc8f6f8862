#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "platform/status.h"
#include "print/paper_form.h"
#include "store/record.h"

namespace tribolex::print {

// The envelope's settings: the language of the forms (MMEMLENGU), the
// program's version (4 characters) and the developer's tax number (9).
struct RenEnvelope {
  std::string language = "E";
  std::string version = "1.00";
  std::string developer_nif;
};

// One computed return. The records are the families-table records of the
// family (DECLANUM 0) and of the declarant (the family record again for the
// joint return); `liq` holds the return's liquidation (calc::Liquidate).
struct RenDeclaration {
  int family = 0;
  char digit = '1';  // '0' the joint return
  const store::Record* header = nullptr;
  const store::Record* declarant = nullptr;
  // The other spouse's record, read for a suspended payment of declarant 1
  // or 2 (SUSPENDE "+"); nullptr when there is none.
  const store::Record* other_spouse = nullptr;
  std::string bank_account;  // 22 characters of the "BA" record, or empty
  const calc::Liquidation* liq = nullptr;
  // The family's elements, for the pages that list items; without it those
  // records are left out.
  const calc::FamilyData* data = nullptr;
  // The rows of the tax-parameter table (module names, farming
  // coefficients); without them those fields are blank.
  const std::vector<store::Record>* tax_parameters = nullptr;
};

// The declaration of `digit` ('0' the joint return) of `family`, computed
// into `liq`: its records and its bank account (the first 22 characters of
// TEXTO of the declarant's element with CLAVE "BA"). The family must have
// the declarant's record.
RenDeclaration DeclarationOf(const calc::FamilyData& family, char digit,
                             const calc::Liquidation& liq);

// "100" + family (3 digits) + "_" + digit + ".REN": 100007_1.REN.
std::string RenFileName(int family, char digit);

// The whole filing file of `decl`: envelope, the records of the pages it
// has data for, the closing tag and CR LF, as one line of Windows-1252
// bytes. Every record has exactly the agency's length.
std::string BuildRenFile(const RenEnvelope& envelope, const RenDeclaration& decl);

// The paper form of one page of `decl` (MMENUCONT's two-character codes:
// "1 " to "20", "D " the payment document, "S " the second-deadline
// document) for the form class `form_class` ('O' ordinary, 'S'
// simplified, 'C' refund request, whose pages print nothing). The page's
// values are placed on `paper`, one printed sheet per sheet of the page.
// `today` (MFECHA) dates the second-deadline document.
void PrintRenPage(const RenDeclaration& decl, std::string_view code, char form_class, Date today,
                  PaperForm& paper);

// Writes `bytes` as `folder`/`name` whole: a temporary name in the same
// folder, then a rename, so a reader never sees half a file. The folder is
// created when missing. A failure is IOError with a Spanish message naming
// the folder as `shown_folder` gives it (for example "\AEAT\100\").
Status WriteRenFile(const std::filesystem::path& folder, const std::string& shown_folder,
                    const std::string& name, const std::string& bytes);

}  // namespace tribolex::print

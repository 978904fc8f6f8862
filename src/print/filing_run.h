#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "platform/drive_roots.h"
#include "platform/status.h"
#include "print/ren_file.h"
#include "store/table.h"

namespace tribolex::print {

// One run of filing files (F_FICHEREN for every declaration of a batch or
// of a direct preparation).
//   kInternet (option 6): files under "\AEAT\100\" of the drive root, each
//     listed in the table INTERREN (field TEXTO) as "\AEAT\100\" + name.
//   kPaper (option 7): files in the working folder, each with a line of
//     PAPELREN (the PDF generator's script, written to PAPELREN.BAT at
//     Finish).
// Every file is written whole (temporary name, then rename) before it is
// listed, so a run killed half-way never lists a half-written file. The
// tables are opened exclusively for the run: a second run on the same
// folder gets Locked.
class FilingRun {
 public:
  enum class Kind { kInternet, kPaper };
  struct Options {
    Kind kind = Kind::kInternet;
    bool delete_previous = false;  // M_COPIA "+": option 6 deletes the files listed
    std::string copy = "N";        // M_COPIA_P: "S" prints an office copy (option 7)
    std::string validate = "N";    // M_VALIDA_P
    RenEnvelope envelope;
  };

  // Opens (creating when missing) INTERREN or PAPELREN in `folder`. Option 6
  // with delete_previous, and option 7 always, delete the files the table
  // lists and empty it; option 7 also writes the empty PAPELREN.BAN.
  static Result<std::unique_ptr<FilingRun>> Start(const std::filesystem::path& folder,
                                                  const platform::DriveRoots& roots,
                                                  const Options& options);

  // "\AEAT\100\" + name for option 6, the bare name for option 7.
  std::string ShownName(int family, char digit) const;

  // F_FICHEREN: writes the filing file of declarant `digit` ('0' the joint
  // return) of `family`, computed into `liq`, and lists it. A folder that
  // cannot be written is IOError naming it; nothing is listed then.
  Status Prepare(const calc::FamilyData& family, char digit, const calc::Liquidation& liq);

  // Option 7: writes PAPELREN.BAT (the table's lines, CR LF each), whole.
  Status Finish();

  // The file names listed by this run, in order.
  const std::vector<std::string>& prepared() const { return prepared_; }

 private:
  FilingRun(const std::filesystem::path& folder, std::filesystem::path target, Options options,
            std::unique_ptr<store::Table> table)
      : folder_(folder),
        target_(std::move(target)),
        options_(std::move(options)),
        table_(std::move(table)) {}

  std::filesystem::path folder_;
  std::filesystem::path target_;  // where the filing files go
  Options options_;
  std::unique_ptr<store::Table> table_;
  std::vector<std::string> prepared_;
};

inline constexpr char kAeatFolder[] = "\\AEAT\\100\\";

}  // namespace tribolex::print

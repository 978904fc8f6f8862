/*
 * Runs one informative listing from the command line with no terminal. ParseRequest turns the
 * arguments into a ListingRequest. RunList then opens the data tables of DIR and builds a headless
 * Program around them, using the settings read from RENMEMOR.MEM. It takes the alphabetical work
 * table and has the Listing print its pages into a string. Nothing reaches `out` until printing
 * has finished, so a listing that fails partway writes nothing to `out`; its reason goes to `err`.
 */
#include "app/list_command.h"

#include <cstdlib>
#include <ostream>

#include "calc/liquidation.h"
#include "lists/alpha_table.h"
#include "lists/listings.h"
#include "platform/cp850.h"
#include "platform/headless_console.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/program.h"
#include "shell/settings_file.h"

namespace tribolex::shell {
namespace {

constexpr const char* kUsage =
    "usage: tribolex list DIR N [--from A] [--to B] [--alpha]   (N: 1 2 4 6 7 8)";

int Fail(std::ostream& err, const std::string& message, int status) {
  err << "tribolex: " << message << "\n";
  return status;
}

// A whole number 0..999, else -1.
int Number(const std::string& text) {
  // Rejects an empty text, more than three characters, or any non-digit, so signs and blanks fail
  // too. Three digits keep atoi within 0..999: "042" gives 42.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::atoi(text.c_str());
}

// Fills `r` from args[2] and the options after it. It returns false on an unknown listing, an
// unknown option, or a --from or --to with no value or a value Number rejects. A repeated option
// overrides the earlier one.
bool ParseRequest(const std::vector<std::string>& args, lists::ListingRequest& r) {
  // args[1] is the folder and args[2] the listing number, so fewer than three arguments is bad
  // usage.
  if (args.size() < 3) return false;
  r.option = Number(args[2]);
  if (!lists::IsListing(r.option)) return false;
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--alpha") {
      r.MALFAB = "+";
    } else if ((a == "--from" || a == "--to") && i + 1 < args.size()) {
      // The pre-increment consumes the value, so the loop resumes after it. A --from or --to at
      // the end has no value and falls to the else branch.
      const int n = Number(args[++i]);
      if (n < 0) return false;
      (a == "--from" ? r.MCLIENINI : r.MCLIENFIN) = n;
    } else {
      return false;
    }
  }
  // --alpha is accepted only for listings 1, 2, 4 and 6; with 7 or 8 this check returns false.
  const bool ordered = r.option == 1 || r.option == 2 || r.option == 4 || r.option == 6;
  return r.MALFAB != "+" || ordered;
}

}  // namespace

int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const platform::Clock& clock) {
  lists::ListingRequest request;
  if (!ParseRequest(args, request)) return Fail(err, kUsage, 2);
  // Checked after parsing, so "--from 5 --to 3" fails with status 2 before any table is opened.
  if (request.MCLIENINI > request.MCLIENFIN) {
    return Fail(err, "--from is above --to (LIMITES NO VALIDOS)", 2);
  }
  const std::filesystem::path dir = args[1];
  store::WorkAreas areas;
  if (Status s = OpenDataTables(areas, dir); !s.ok()) return Fail(err, s.ToString(), 1);

  platform::HeadlessConsole console({}, nullptr);
  RunState run;
  Settings settings;
  (void)LoadSettings(dir / "RENMEMOR.MEM", settings);
  settings.MMEMIMPWIN = "+";  // the text file's form
  Screen screen(console, run, settings);
  run.MFECHA = clock.Today();
  run.MLONG = settings.MMEMPAGINA;
  calc::Liquidation liquidation;
  platform::RecordingViewer viewer;
  // The Program gets a fixed clock set to the date just read, so every reading of its clock during
  // the listing gives that same day.
  platform::FixedClock today(run.MFECHA);
  Program p{screen, areas, liquidation, today, viewer, dir, platform::DriveRoots(dir), {}};

  auto alfab = lists::AlphaTable::Open(areas, dir, areas.Select(kSlotLista).table().schema());
  // A locked alphabetical table means another workstation is printing a listing; that case gets
  // its own message, and every other failure reports the status text.
  if (!alfab.ok()) {
    if (alfab.status().IsLocked()) {
      return Fail(err, "another workstation is printing a listing; try again later", 1);
    }
    return Fail(err, alfab.status().ToString(), 1);
  }
  lists::Listing listing(p, request, **alfab);
  const lists::ListingTexts texts = lists::TextsOf(request.option);
  // An empty family range is not a failure: the listing's own CP850 text is converted for `err`
  // and the status is 0.
  if (!listing.AnyInRange()) {
    err << platform::Cp850ToUtf8(texts.none_in_range) << "\n";
    return 0;
  }
  std::string text;
  // The sink appends each printed chunk to `text` and never reports a failure.
  PagePrinter page(
      [&text](std::string_view bytes) {
        text.append(bytes);
        return Status::Ok();
      },
      "\n");
  run.MOPCION = "3";
  Result<int> items = listing.Print(page);
  if (!items.ok()) return Fail(err, items.status().ToString(), 1);
  // Zero printed items is reported on `err` like an empty range, with status 0, and whatever was
  // collected is not written.
  if (*items == 0) {
    err << platform::Cp850ToUtf8(texts.empty) << "\n";
    return 0;
  }
  (void)page.Flush();
  // A final newline is added only when the collected text lacks one.
  if (!text.empty() && text.back() != '\n') text += '\n';
  out << text;
  // Returns 1 when writing to `out` left the stream in a failed state.
  return out ? 0 : 1;
}

// The same command, dated by the system clock.
int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  platform::SystemClock clock;
  return RunList(args, out, err, clock);
}

}  // namespace tribolex::shell

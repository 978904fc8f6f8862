#pragma once

#include <map>
#include <string>

#include "base/date.h"
#include "store/decimal.h"

namespace tribolex::shell {

// One value of the settings file: text, number, date or logical. Numbers
// keep the width and decimals they were stored with.
struct MemValue {
  char kind = 'C';       // 'C', 'N', 'D' or 'L'
  std::string text;      // C: the characters, code page 850
  Decimal number;        // N
  int width = 0;         // N: digits, point and decimals as stored
  int decimals = 0;      // N
  Date date;             // D (empty = the blank date)
  bool logical = false;  // L

  static MemValue Text(std::string t) {
    MemValue v;
    v.text = std::move(t);
    return v;
  }
  static MemValue Number(Decimal n, int decimals = 0);
  static MemValue OfDate(Date d) {
    MemValue v;
    v.kind = 'D';
    v.date = d;
    return v;
  }
  static MemValue Logical(bool b) {
    MemValue v;
    v.kind = 'L';
    v.logical = b;
    return v;
  }
  bool operator==(const MemValue&) const = default;
};

// The default of the external viewer: "C:\WINDOWS\NOTEPAD" and 21 blanks.
inline const std::string kDefaultViewer = std::string("C:\\WINDOWS\\NOTEPAD") + std::string(21, ' ');

// The office's settings (the MMEM* values of the settings file), held for
// the whole run. Defaults are the built-in ones; the settings file is loaded
// on top of them (see settings_file.h). Settings that only the shipped
// template defines get a sensible fallback here so a missing file still
// gives a usable program.
struct Settings {
  std::string MMEMCONFIR = "-";        // "+": a full field waits for Enter
  std::string MMEMAVISO = "\a";        // notice output: bell or empty
  std::string MMEMCOLOR = "-";         // colour mode
  int MMEMCURSOR = 1;                  // cursor shape 1..4

  int MMEMPAGINA = 72;                 // printed page length, 72 or 66
  std::string MMEMIMPWIN = "+";        // "+": reports go to a text file + viewer
  std::string MMEMDIRWIN = kDefaultViewer;  // program that opens the text files
  std::string MMEMIMPRE = "+";         // "+": test the printer before printing
  std::string MMEMDOS = "+";           // "-": flush changed records after saving
  std::string MMEMFACTUR = "-";        // "+": finishing returns also invoices
  std::string MMEMREFER = "+";         // "PDF nombre Fichero" (stored only)
  std::string MMEMSOLO1 = "-";         // "+": PDF form printing one at a time
  std::string MMEMCOPIA = "-";         // "+": direct printing prints a copy
  std::string MMEMLENGU = "E";         // E, C, G, V: language of regional forms
  std::string MMEMVERSIO = "1.00";      // program version in the filing files (4)
  std::string MMEMNIFDES = "         ";  // developer's tax number there (9)
  std::string MMEMHACI = " ";          // "+": printed status records the class
  std::string MMEMDISTRI = std::string(40, ' ');  // distributor on the title
  std::string MMEMDIRANT = "RENTA16";  // previous-year folder
  std::string MMEMLINEA1 = std::string(30, ' ');  // office header lines
  std::string MMEMLINEA2 = std::string(30, ' ');
  std::string MMEMLINEA3 = std::string(30, ' ');
  std::string MMEMLINEA4 = std::string(30, ' ');
  std::string MMEMLINEA5 = std::string(30, ' ');
  std::string MMEMLINEA6 = std::string(30, ' ');
  std::string MMEMLUGAR = std::string(30, ' ');  // place of issue
  std::string MMEMCABFAC = "-";        // print the header on invoices
  std::string MMEMCABE = "-";          // print the header on circulars
  int MMEMIVA = 21;                    // VAT rate, percent
  int MMEMRET = 15;                    // income-tax withholding rate, percent
  int MMEMNUMERO = 0;                  // last invoice number issued
  Date MMEMFECHA;                      // date of the last invoice
  std::string MMEMIMPOR = "-";         // "+": an import file is present

  // Printer port: a device path ("/dev/usb/lp0"), a spool command after "|"
  // ("|lp -d office", run without a shell), or a plain file path.
  std::string MMEMPUERTO = "|lp";

  // Page-block lists (constants set at every start).
  std::string MMEM1BLO1 = "1 2 3 4 5 6 7 8 9 1011121314D S ";
  std::string MMEM2BLO1 = "1 2 3 4 5 6 7 8 9 1011121314D ";
  std::string MMEM2BLO2 = "S ";
  std::string MMEM3BLO1 = "D 1 2 3 4 5 6 7 8 9 1011121314151617";
  std::string MMEM3BLO2 = "";
  std::string MMEMSIM = "1 2 3 4 5 6 D ";
  std::string MMEMPAD = "1 2 3 4 5 6 ";
  std::string MMEMSIMPEG = "1 2 3 4 5 6 D S ";
  std::string MMEMABR = "1 2 3 D ";
  std::string MMEM1PAT1 = "1 2 3 4 5 6 7 8 9 10D ";
  std::string MMEM2PAT1 = "1 2 3 4 5 6 7 8 9 10D ";
  std::string MMEM2PAT2 = "D ";
  std::string MMEM3PAT1 = "1 2 3 4 5 6 7 8 9 10D ";

  // Variables found in the file that the program does not know (left by
  // another version); written back unchanged when their name is MMEM*.
  std::map<std::string, MemValue> extras;
};

}  // namespace tribolex::shell

#pragma once

#include <array>
#include <string>

#include "base/date.h"

namespace tribolex::entry {

// Per-member data of a family (member 1 first declarant, 2 spouse, 3..8
// children 1..6, 9..12 other relatives 1..4). Indexing is 0-based: member m
// is entry m - 1; A_ADOP/A_FALL entry k - 1 holds child k (k = 1..6) and
// relative k - 6 (k = 7..10).
struct MemberArrays {
  std::array<std::string, 8> A_SEXO;                  // "1" man, "2" woman, blank
  std::array<Date, 12> A_NACI;                        // birth date
  std::array<std::string, 8> A_PAIS;                  // country code, 3 characters
  std::array<std::string, 8> A_CAMB;                  // change of address: "+" or blank
  std::array<std::string, 8> A_PRIM, A_RECT, A_CERT;  // carried flags
  std::array<std::string, 8> A_BORR;                  // carried flag: "0" or "1"
  std::array<Date, 10> A_ADOP;                        // adoption date
  std::array<Date, 10> A_FALL;                        // date of death
  std::array<std::string, 4> A_NIVE;                  // carried level code of a relative

  // The state of a new family: dates empty, countries three blanks, flags
  // blank, A_BORR "0".
  void Blank();
  // Blanks member m's sex, birth date, country, change flag and carried flags.
  void BlankMember(int m);
};

// The working copies of the cover page's two screens: the header fields of
// the family, its declarant and spouse, the children and other relatives,
// the other parent and the representative.
struct CoverData {
  // First screen.
  std::string MDELEG, MADMIN, MCODIGADM;
  int MCOMUNFAM = 0;  // COMUNIDAD of the family
  Date MINICIO;       // start of the tax period
  Date MPERIODO;      // end of the tax period
  std::string MREGIMMAT;
  std::string MCODIGVIA, MNOMBRVIA, MCAMBIVIA, MNUMERVIA, MESCALVIA, MPISOVIA, MPUERTVIA, MTELEFONO,
      MCODIGPOS, MMUNIC, MPROVI;
  std::string MDECLACLA, MDECLADNI, MDECLANOM;
  int MDECLAANO = 0;
  std::string MDECLADIS, MDECLACEU, MDECLAEXT, MDECLAASI;
  std::string MCONYUCLA, MCONYUDNI, MCONYUNOM;
  int MCONYUANO = 0;
  std::string MCONYUDIS, MCONYUCEU;
  int MCOMUNCON = 0;                   // the spouse's community
  std::string MELEDECLAR, MPATIMPRES;  // the family's statuses

  MemberArrays members;

  // Second screen.
  std::array<std::string, 6> A_HIJOCLA, A_HIJODNI, A_HIJONOM, A_HIJOPAR, A_HIJOFAM, A_HIJODIS,
      A_HIJOCON, A_HIJOCEU;
  std::array<std::string, 4> A_OTRODNI, A_OTRONOM, A_OTROPAR, A_OTROFAM, A_OTRODIS, A_OTROCON;
  std::array<int, 4> A_OTRORED{};
  std::string MCUSTODNIF, MCUSTODNOM, MREPRESDNI, MREPRESNOM;

  // First-screen values of a new family (all texts blank at their widths).
  // `period_start` and `period_end` are the tax period (1-1 and 31-12).
  void BlankFirstScreen(Date period_start, Date period_end);
  // Spouse fields and member 2 blank (a family without spouse).
  void ClearSpouse();
  // Child n (1..6): line and personal data blank.
  void ClearChild(int n);
  // Relative n (1..4): line and dates blank.
  void ClearRelative(int n);
};

}  // namespace tribolex::entry

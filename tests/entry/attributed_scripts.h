#pragma once

// Key scripts of the attributed-income and imputation forms, shared by
// their entry tests: each adds one new element from the element prompt.

#include <string>

namespace tribolex::entry::testing {

// "D6": a community of goods: half of it, payments on account 100 and
// instalments 50, capital 1000 less 100 and 50, rents 2000 less 300 with
// 200 + 100 of reductions, activity 5000 less 1000 with 100 + 200 of
// reductions on the cash basis, a gain of 3000 with 500 exempt (urban),
// 400 exempt (life annuity) and 100 reduced, losses of 250.
inline const std::string kCommunity =
    "+COMUNIDAD BIENES<Enter>E1234567850.<Enter>"          // the NIF fills its field
    "100.<Enter>50.<Enter>"                                // row 7: payments
    "1000.<Enter>100.<Enter>50.<Enter><Enter>"             // row 8: 2, 3, 4, net 5
    "<Enter><Enter>"                                       // 6, 7
    "2000.<Enter>300.<Enter>200.<Enter>100.<Enter>"        // 8, 9, window 10 and 14
    "<Enter>"                                              // 11
    "+5000.<Enter>1000.<Enter>"                            // cash basis, 12, 13
    "100.<Enter>200.<Enter><Enter><Enter>"                 // window 31..34
    "<Enter><Enter><Enter>"                                // 15, 16, 17
    "3000.<Enter>500.<Enter><Enter><Enter>400.<Enter>"     // 18, 21, 35, 19, 22
    "<Enter>100.<Enter><Enter><Enter><Enter>250.<Enter>";  // 20, 24, 23, 25, 29, 30

// "E2", "E3" and "E5" first answer the wealth key with a blank.
inline const std::string kGrouping =
    "+<Enter>AGRUPACION UTE<Enter>B12345674<Enter>"  // a company's NIF starts with a letter
    "25000.<Enter>"                                  // year-end criterion (one digit), imputed base
    "100.<Enter>200.<Enter><Enter><Enter>"           // deductions 2..5
    "300.<Enter>";                                   // withholdings
inline const std::string kForeignCompany = "+<Enter>SOCIEDAD PANAMA<Enter>1000.<Enter>250.<Enter>";
inline const std::string kImageRights =
    "+CEDENTE SL<Enter>CLUB DEPORTIVO<Enter>5000.<Enter>900.<Enter>300.<Enter>";
inline const std::string kTaxHavenFund = "+<Enter>FONDO CAIMAN<Enter>100.<Enter>200.<Enter><Enter>";

}  // namespace tribolex::entry::testing

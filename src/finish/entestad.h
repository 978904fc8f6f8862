#pragma once

#include <filesystem>

#include "calc/liquidation.h"
#include "shell/program.h"
#include "shell/visu.h"

namespace tribolex::finish {

// One year's figures of a declarant as the statistic compares them: the
// income-tax slots after F_VISESTAD's adjustment and the wealth slots.
struct YearFigures {
  calc::OneBased<Decimal, 226> A_LIQUI;
  calc::OneBased<Decimal, 24> A_LIQUIPAT;
};

// The adjustment of the income slots before the comparison (both years
// alike): slot 6 less slot 7, slot 27 the general gains balance (91 + 92 -
// 94), slot 28 = 25 + 27, slot 30 plus 148 + 31 + 149, slot 33 = 28 - 30 -
// 32, slot 35 = 93 - 95.
void AdjustForStatistic(calc::OneBased<Decimal, 226>& A_LIQUI);

// Writes the statistic lines through `visu` with the "ES" labels of
// `labels` (positioned one record before the block): the heading, the
// income lines and their total, then the wealth lines, the assets total,
// the debts and the base, each with the previous value (column 39), its
// percentage of the previous total (51), the current value (58), its
// percentage (70) and the change in percent (75); zero percentages are
// blank. On screen the pages end after the line of slot 28 (shown again at
// the top of the next page), before the wealth lines and after wealth slot
// 18; `next_page` is called there and stops the listing when it returns
// false.
void F_VISESTAD(shell::Visu& visu, shell::LabelSource& labels, const YearFigures& previous,
                const YearFigures& current, const std::function<bool()>& next_page);

// The previous year's declaration table: RENTA16.DBF in the folder named by
// MMEMDIRANT from the drive root.
std::filesystem::path PreviousYearTable(shell::Program& p);

// The family menu's option [7] "Visualizar Estadística": for each declarant
// chosen, the statistic on screen or ("+" switches) on the printer port or,
// with Windows printing, in ESTADIS.TXT opened with the viewer. The
// previous year's table is opened in slot 6 with its three indexes (built
// when missing); when it is missing or unreadable the previous year counts
// as zeros and row 23 says so.
void ENTESTAD(shell::Program& p);

}  // namespace tribolex::finish

#include "entry/deduction_rules.h"

#include <array>

#include "calc/gifts.h"

namespace tribolex::entry {
namespace {

using namespace tribolex::decimal_literals;

constexpr Decimal kGiftCap = Decimal::FromInt(120);

const StateLine kStateLines[] = {
    {1, 8, 20_d, 14},   {2, 9, 15_d, 15},     {3, 10, 15_d, 16},  {4, 11, 15_d, 17},
    {5, 12, 20_d, 18},  {6, 13, 10.05_d, 19}, {9, 17, 15_d, 22},  {10, 18, 10_d, 23},
    {11, 19, 20_d, 24}, {12, 20, 80_d, 25},   {13, 21, 75_d, 26},
};

// Entries first..last down column 67 from row `row`.
template <int N>
constexpr std::array<AmountPlace, N> Column(int first, int row) {
  std::array<AmountPlace, N> out{};
  for (int i = 0; i < N; ++i) out[static_cast<size_t>(i)] = {first + i, row + i, 67};
  return out;
}

template <size_t A, size_t B>
constexpr std::array<AmountPlace, A + B> Join(const std::array<AmountPlace, A>& a,
                                              const std::array<AmountPlace, B>& b) {
  std::array<AmountPlace, A + B> out{};
  for (size_t i = 0; i < A; ++i) out[i] = a[i];
  for (size_t i = 0; i < B; ++i) out[A + i] = b[i];
  return out;
}

constexpr auto kFifteen = Column<15>(1, 7);
constexpr auto kEleven = Column<11>(1, 7);
constexpr auto kThirteen = Column<13>(1, 7);
constexpr auto kTwelve = Column<12>(1, 7);
constexpr auto kNine = Column<9>(1, 7);
constexpr auto kSeven = Column<7>(1, 7);
constexpr auto kAragon = Join(
    Column<12>(1, 7), std::array<AmountPlace, 5>{
                          {{13, 19, 36}, {14, 19, 67}, {15, 20, 36}, {16, 20, 67}, {17, 21, 36}}});
constexpr auto kCanarias =
    Join(Column<13>(1, 7),
         std::array<AmountPlace, 4>{{{14, 20, 36}, {15, 20, 67}, {17, 21, 36}, {16, 21, 67}}});
constexpr auto kCantabria =
    Join(Column<8>(1, 7), std::array<AmountPlace, 2>{{{10, 15, 36}, {9, 15, 67}}});
constexpr AmountPlace kCastillaLeon[] = {
    {1, 7, 67},   {2, 8, 67},   {3, 9, 36},   {4, 9, 67},   {5, 10, 67},
    {6, 11, 67},  {7, 12, 67},  {8, 13, 67},  {9, 14, 67},  {10, 15, 67},
    {11, 16, 36}, {12, 16, 67}, {13, 17, 67}, {15, 18, 36}, {14, 18, 67},
    {16, 19, 36}, {17, 19, 67}, {18, 20, 36}, {19, 20, 67}, {20, 21, 67},
};
constexpr AmountPlace kValencia[] = {
    {1, 7, 36},   {2, 7, 67},   {3, 8, 67},   {4, 9, 67},   {5, 10, 36},  {6, 10, 67},
    {7, 11, 36},  {8, 11, 67},  {9, 12, 67},  {10, 13, 36}, {11, 13, 67}, {12, 14, 36},
    {25, 14, 67}, {13, 15, 36}, {14, 15, 67}, {26, 16, 36}, {15, 16, 67}, {16, 17, 36},
    {17, 17, 67}, {18, 18, 36}, {19, 18, 67}, {20, 19, 36}, {21, 19, 67}, {22, 20, 36},
    {23, 20, 67}, {24, 21, 36}, {27, 21, 67},
};

}  // namespace

std::span<const StateLine> StateLines() { return kStateLines; }

bool ValidFirstGiftRate(Decimal rate) { return rate == 35_d || rate == 40_d; }
bool ValidSecondGiftRate(Decimal rate) { return rate == 30_d || rate == 35_d; }

void NormalizeGiftRates(Amounts& a) {
  if (!ValidFirstGiftRate(AmountAt(a, 27))) SetAmount(a, 27, 35_d);
  if (!ValidSecondGiftRate(AmountAt(a, 28))) SetAmount(a, 28, 30_d);
}

void StateDeductionsOf(Amounts& a) {
  for (const StateLine& l : kStateLines) {
    if (l.base >= 12) continue;
    SetAmount(a, l.deduction, Round2(AmountAt(a, l.base) * l.rate / 100_d));
  }
  SetAmount(a, 24, Min(AmountAt(a, 24), kGiftCap));
  calc::GiftBand band;
  SetAmount(a, 25, band.Deduct(calc::kFirstGiftClass, AmountAt(a, 27) == 40_d, AmountAt(a, 12)));
  SetAmount(a, 26, band.Deduct(calc::kSecondGiftClass, AmountAt(a, 28) == 35_d, AmountAt(a, 13)));
}

RegionalForm RegionalFormOf(int community) {
  switch (community) {
    case 1:
    case 3:
      return {15, kFifteen, true};
    case 2:
      return {17, kAragon, true};
    case 4:
      return {11, kEleven, false};
    case 9:
    case 12:
      return {11, kEleven, true};
    case 5:
      return {16, kCanarias, true};
    case 6:
      return {9, kCantabria, true};
    case 7:
    case 11:
      return {13, kThirteen, true};
    case 8:
      return {20, kCastillaLeon, true};
    case 10:
      return {12, kTwelve, true};
    case 13:
      return {9, kNine, false};
    case 16:
      return {7, kSeven, false};
    case 17:
      return {27, kValencia, true};
    default:
      return {};
  }
}

Decimal RegionalSum(const Amounts& a, int lines) { return RoundedSum(a, 1, lines); }

}  // namespace tribolex::entry

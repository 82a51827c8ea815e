// Internal to the core, not part of its interface: the piece and the open bound its tables share.
#pragma once
#include <limits>
#include <string_view>

namespace core {

// One piece of a classification: letters for the end of the formula and their description text.
struct Pieza {
  std::string_view Letras;
  std::string_view Texto;
};

// The upper bound of a table's last band, which holds every value above the band before it.
constexpr long double kSinTope = std::numeric_limits<long double>::infinity();

}  // namespace core

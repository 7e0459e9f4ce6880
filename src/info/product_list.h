// The maker's product list: the file "oaps.dat" in the program directory (INI text, nine slots),
// read into memory, and the address it is downloaded from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/ini.h"

namespace veltrum {

inline constexpr const char* kProductListName = "oaps.dat";
inline constexpr int kProductSlots = 9;

struct ProductSlot {
    int32_t show = 0;  // 1 shows the slot; any other value leaves it hidden
    std::string name;
    std::string description;
    std::string link;
    friend bool operator==(const ProductSlot&, const ProductSlot&) = default;
};
using ProductList = std::array<ProductSlot, kProductSlots>;

// Slots 1 to 9 from the sections "img" (s1..s9), "title" (N1..N9), "txt" (T1..T9) and "link"
// (L1..L9); whatever is missing or not a whole number takes the default.
ProductList readProductList(const IniDocument& file);

// The list's address on the maker's web site.
std::string productListAddress(std::string_view website);

// An http:// or https:// address: the only kind a downloaded list may open (a list must not
// start programs or open files).
bool isWebLink(std::string_view link);

}  // namespace veltrum

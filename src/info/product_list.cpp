/*
 * Turns the INI text of the product list into nine slots, builds the address the list is fetched
 * from, and decides which of its links may be opened. The functions keep no state and report bad
 * input through defaults or false.
 */
#include "info/product_list.h"

#include <cctype>

namespace veltrum {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The cast matters
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

ProductList readProductList(const IniDocument& file) {
    ProductList list;
    for (int i = 0; i < kProductSlots; ++i) {
        // Keys count from 1 and the array from 0: list[0] takes s1, N1, T1 and L1.
        const std::string n = std::to_string(i + 1);
        ProductSlot& slot = list[static_cast<size_t>(i)];
        slot.show = file.readInt("img", "s" + n, 0);
        slot.name = file.readString("title", "N" + n, "");
        slot.description = file.readString("txt", "T" + n, "");
        slot.link = file.readString("link", "L" + n, "");
    }
    return list;
}

std::string productListAddress(std::string_view website) {
    while (!website.empty() && website.back() == '/') website.remove_suffix(1);
    // With its trailing slashes gone, a site given with or without them yields the same address,
    // with one slash before "oapps".
    return std::string(website) + "/oapps/oapps.dat";
}

bool isWebLink(std::string_view link) {
    std::string_view rest;
    if (startsWithNoCase(link, "http://")) {
        rest = link.substr(7);
    } else if (startsWithNoCase(link, "https://")) {
        rest = link.substr(8);
    } else {
        return false;
    }
    // A host must follow, and nothing that a shell would take for more than one argument.
    if (rest.empty() || rest.front() == '/') return false;
    for (const char c : link) {
        // Rejects spaces, tabs and other control characters anywhere in the link. Without the
        // cast, bytes from 0x80 up could count as negative and be refused as well.
        if (static_cast<unsigned char>(c) <= ' ' || c == '"') return false;
    }
    return true;
}

}  // namespace veltrum

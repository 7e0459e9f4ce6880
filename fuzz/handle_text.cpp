// A picker slot's handle text of any kind: nothing for an empty text or one not ending in a
// digit, 0 for one with any other character, else the decimal value modulo 2 to the power 32,
// and a handle's own decimal text gives the handle back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shared/window_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto handle = veltrum::parseHandleText(text);

    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || !digit(text.back())) {
        FUZZ_CHECK(!handle.has_value());
        return 0;
    }
    FUZZ_CHECK(handle.has_value());
    bool allDigits = true;
    uint64_t value = 0;
    for (const char c : text) {
        if (!digit(c)) {
            allDigits = false;
            break;
        }
        value = (value * 10 + static_cast<uint64_t>(c - '0')) % (uint64_t{1} << 32);
    }
    FUZZ_CHECK(*handle == (allDigits ? value : 0));
    FUZZ_CHECK(veltrum::parseHandleText(std::to_string(*handle)) == handle);
    return 0;
}

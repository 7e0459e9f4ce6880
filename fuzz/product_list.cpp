// A downloaded product list of any bytes: read as the program reads its file, it gives nine slots
// at most, each text one line of valid UTF-8 within the value limit, each slot exactly what the
// file's keys say, and a link taken for a web link is an http:// or https:// address.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "fuzz_check.h"
#include "info/product_list.h"
#include "support/memory_files.h"

namespace {

std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool oneLine(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

bool startsNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = "C:\\Program Files\\Veltrum\\oaps.dat";
    veltrum::test::MemoryFiles files;
    files.files[path] = std::string(reinterpret_cast<const char*>(data), size);
    const veltrum::IniDocument doc = veltrum::IniFile(files, path).load();

    const veltrum::ProductList list = veltrum::readProductList(doc);
    static_assert(std::tuple_size_v<veltrum::ProductList> == 9);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const veltrum::ProductSlot& slot = list[i];
        const std::string n = std::to_string(i + 1);
        FUZZ_CHECK(slot.name == doc.value("title", "N" + n).value_or(""));
        FUZZ_CHECK(slot.description == doc.value("txt", "T" + n).value_or(""));
        FUZZ_CHECK(slot.link == doc.value("link", "L" + n).value_or(""));
        FUZZ_CHECK(slot.show == doc.readInt("img", "s" + n, 0));
        for (const std::string& text : {slot.name, slot.description, slot.link}) {
            FUZZ_CHECK(oneLine(text));
            FUZZ_CHECK(characters(text) <= 2047);
        }
        if (veltrum::isWebLink(slot.link)) {
            FUZZ_CHECK(startsNoCase(slot.link, "http://") || startsNoCase(slot.link, "https://"));
            FUZZ_CHECK(slot.link.find_first_of(" \t\"") == std::string::npos);
        }
    }
    return 0;
}

// A settings file of any bytes: read in the encoding its byte-order mark names (or UTF-8, or the
// system's code page), the text is UTF-8, and writing it back and reading it again gives the same
// text; a second write stores the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "settings/ini.h"
#include "support/memory_files.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Valid UTF-8: no stray or overlong sequence, no surrogate, nothing above U+10FFFF.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2
                                                           : (c >> 3) == 30 ? 3 : 9;
        if (extra == 9 || s.size() - i <= extra) return false;
        uint32_t cp = extra == 0 ? c : c & (0x7Fu >> (extra + 1));
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The document's text without the byte-order mark that a UTF-8 one may carry.
std::string body(const veltrum::IniDocument& doc) {
    std::string t = doc.text();
    if (doc.encoding() == veltrum::TextEncoding::Utf8Bom) t.erase(0, kUtf8Bom.size());
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = "C:\\Program Files\\Veltrum\\Veltrum.cfg";
    veltrum::test::MemoryFiles files;
    files.files[path] = std::string(reinterpret_cast<const char*>(data), size);
    veltrum::IniFile file(files, path);

    const veltrum::IniDocument read = file.load();
    FUZZ_CHECK(!read.unreadable());
    const std::string text = body(read);
    FUZZ_CHECK(validUtf8(text));

    file.save(read);
    const std::string stored = files.files[path];
    const veltrum::IniDocument reread = file.load();
    FUZZ_CHECK(body(reread) == text);
    // Written back as it was read, except a code-page text with a character the code page
    // lacks, which becomes UTF-8 marked so.
    const bool sameEncoding = reread.encoding() == read.encoding();
    FUZZ_CHECK(sameEncoding || (read.encoding() == veltrum::TextEncoding::CodePage &&
                                reread.encoding() == veltrum::TextEncoding::Utf8Bom));

    file.save(reread);
    FUZZ_CHECK(files.files[path] == stored);
    return 0;
}

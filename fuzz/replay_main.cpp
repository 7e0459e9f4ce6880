// Replays a fuzz target's corpus without the fuzzer: every file named, or found in a folder named,
// goes through the target once. A broken invariant aborts, naming the rule.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Collects and checks the whole list of inputs first, then feeds each file's bytes to the single
// target linked in with this main.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        if (fs::is_directory(arg)) {
            // Not recursive: files in subfolders are left out.
            for (const auto& entry : fs::directory_iterator(arg)) {
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            }
        } else if (fs::is_regular_file(arg)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 1;
        }
    }
    // Folder iteration order is unspecified, so sorting keeps runs repeatable; a file named twice
    // still runs twice.
    std::sort(inputs.begin(), inputs.end());
    // An empty folder fails here, so a lost corpus cannot pass as a success.
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no inputs to replay\n", argc > 0 ? argv[0] : "replay");
        return 1;
    }
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Printed before the call because a broken check aborts the process: the last name shown
        // is the failing input.
        std::fprintf(stderr, "%s\n", input.string().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: %zu inputs\n", fs::path(argv[0]).filename().string().c_str(), inputs.size());
    return 0;
}

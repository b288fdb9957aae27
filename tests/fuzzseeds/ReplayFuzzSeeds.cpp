// The entry point of a fuzz target built without libFuzzer (any compiler): every file named on
// the command line, and every file in a folder named there (in name order, so that a failing
// run repeats), goes once through the target's LLVMFuzzerTestOneInput, as libFuzzer would run
// it over its seeds. Each input sits in a buffer of its own exact size, so a reader that goes
// past its end reads past an allocation. A target stops the run itself on a finding; a file
// that cannot be read fails the run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional, as it is to libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool Replay(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    const std::unique_ptr<uint8_t[]> input(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
    std::copy(bytes.begin(), bytes.end(), input.get());
    std::fprintf(stderr, "Running %s (%zu bytes)\n", file.string().c_str(), bytes.size());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path named(argv[i]);
        std::error_code error;
        if (!fs::is_directory(named, error)) {
            inputs.push_back(named);
            continue;
        }
        std::vector<fs::path> files;
        for (fs::directory_iterator it(named, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error)) files.push_back(it->path());
        if (error) {
            std::fprintf(stderr, "Cannot list %s: %s\n", named.string().c_str(), error.message().c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "No inputs given\n");
        return 1;
    }
    for (const fs::path& input : inputs)
        if (!Replay(input)) {
            std::fprintf(stderr, "Cannot read %s\n", input.string().c_str());
            return 1;
        }
    std::fprintf(stderr, "Ran %zu inputs\n", inputs.size());
    return 0;
}

#pragma once
// The product file the load benchmarks read: N records of 10 fields (key, three texts, two
// decimals, two dates, a quoted text with a delimiter and doubled quotes, a description),
// about 171 MB for 1,000,000 records. Generated once into the temporary folder.

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Deterministic content, so every run reads the same bytes.
inline std::string GenerateProductFile(int64_t records)
{
    std::string text = "SKU,Name,Colour,Material,Price,Weight,Created,Changed,Note,Description\r\n";
    text.reserve(static_cast<size_t>(records) * 118);
    static const char* const kColours[] = {"red", "green", "stone grey", "oak"};
    static const char* const kMaterials[] = {"linen", "ceramic", "solid oak", "brass"};
    char line[512];
    for (int64_t r = 0; r < records; ++r) {
        const int n = std::snprintf(
            line, sizeof line,
            "TB-%08lld,Product number %lld,%s,%s,%lld.%02lld,%lld.%03lld,2024-%02lld-%02lld,2025-%02lld-%02lld,"
            "\"Size 45 x 45 cm, \"\"washed\"\"\",A hand-made piece for the catalogue in %s and %s\r\n",
            static_cast<long long>(r), static_cast<long long>(r), kColours[r % 4], kMaterials[r % 4],
            static_cast<long long>(r % 1000), static_cast<long long>(r % 100), static_cast<long long>(r % 50),
            static_cast<long long>(r % 1000), static_cast<long long>(r % 12 + 1), static_cast<long long>(r % 28 + 1),
            static_cast<long long>((r + 5) % 12 + 1), static_cast<long long>((r + 9) % 28 + 1), kColours[(r + 1) % 4],
            kMaterials[(r + 2) % 4]);
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

inline std::filesystem::path GeneratedProductFile(int64_t records)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tz-products-" + std::to_string(records) + ".csv");
    if (std::filesystem::exists(file)) return file;
    // Written under a name of this process's own and then renamed into place: a bench started
    // beside this one never reads half a file.
    const std::filesystem::path part = file.string() + "." + std::to_string(::getpid());
    std::ofstream(part, std::ios::binary) << GenerateProductFile(records);
    std::filesystem::rename(part, file);
    return file;
}

inline std::string ReadProductFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process's peak resident memory (VmHWM): run one case per process for its own figure.
inline double PeakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Starts the peak over from what the process holds now, once the memory freed before was
// given back: a case that follows a setup reports its own peak, not the setup's.
inline void RestartPeakResident()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

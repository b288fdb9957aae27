#pragma once
// The product files the load benchmarks read: N records of 10 fields (key, three texts, two
// decimals, two dates, a quoted text with a delimiter and doubled quotes, a description), in
// two shapes, each generated once into the temporary folder:
// - repeating: eight of the ten columns cycle through a few values, about 171 MB for
//   1,000,000 records;
// - distinct: as in a real catalogue, values mostly differ (made-up words and random numbers):
//   every article number, most names, notes and descriptions, prices and weights among some
//   hundred thousand values; colours and materials are a few thousand words, dates a few
//   thousand days; about 120 MB for 1,000,000 records.
// - numeric: a technical or wholesale catalogue's, its own ten columns: an article number, six
//   numbers (integers and two-decimal values: weight, sizes, price, stock, an EAN-like code)
//   nearly all distinct, a name and a description of four to six words of forty, nearly all
//   distinct as combinations, and a group of five values; about 118 MB for 1,000,000 records.
//   Its six numbers are the fields a catalogue maker declares numeric (kNumericProductFields).

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

enum class ProductShape { kRepeating, kDistinct, kNumeric };

inline const char* ProductShapeName(ProductShape shape)
{
    return shape == ProductShape::kNumeric ? "numeric" : shape == ProductShape::kDistinct ? "distinct" : "repeating";
}

// A benchmark's argument as a shape: 0 repeating, 1 distinct, 2 numeric.
inline ProductShape ProductShapeOf(int64_t argument)
{
    return argument == 2 ? ProductShape::kNumeric : argument == 1 ? ProductShape::kDistinct : ProductShape::kRepeating;
}

inline constexpr char kProductFileHeader[] =
    "SKU,Name,Colour,Material,Price,Weight,Created,Changed,Note,Description\r\n";
inline constexpr char kNumericProductFileHeader[] =
    "SKU,Weight,Width,Height,Price,Stock,EAN,Name,Description,Group\r\n";
inline constexpr const char* kNumericProductFields[] = {"Weight", "Width", "Height", "Price", "Stock", "EAN"};

inline const char* ProductFileHeader(ProductShape shape)
{
    return shape == ProductShape::kNumeric ? kNumericProductFileHeader : kProductFileHeader;
}

// Product `r` of the repeating shape; `changed` renames it, as an edit of the catalogue would.
inline void AppendRepeatingProductRow(std::string& text, int64_t r, bool changed = false)
{
    static const char* const kColours[] = {"red", "green", "stone grey", "oak"};
    static const char* const kMaterials[] = {"linen", "ceramic", "solid oak", "brass"};
    char line[512];
    const int n = std::snprintf(
        line, sizeof line,
        "TB-%08lld,%sProduct number %lld,%s,%s,%lld.%02lld,%lld.%03lld,2024-%02lld-%02lld,2025-%02lld-%02lld,"
        "\"Size 45 x 45 cm, \"\"washed\"\"\",A hand-made piece for the catalogue in %s and %s\r\n",
        static_cast<long long>(r), changed ? "New " : "", static_cast<long long>(r), kColours[r % 4], kMaterials[r % 4],
        static_cast<long long>(r % 1000), static_cast<long long>(r % 100), static_cast<long long>(r % 50),
        static_cast<long long>(r % 1000), static_cast<long long>(r % 12 + 1), static_cast<long long>(r % 28 + 1),
        static_cast<long long>((r + 5) % 12 + 1), static_cast<long long>((r + 9) % 28 + 1), kColours[(r + 1) % 4],
        kMaterials[(r + 2) % 4]);
    text.append(line, static_cast<size_t>(n));
}

// The random numbers of product `r`'s row, its own: a row reads the same whatever rows come
// before it.
class ProductRowDraws {
protected:
    explicit ProductRowDraws(uint64_t r) : fState(r * 0xD1B54A32D192ED03ull) {}

    // SplitMix64.
    uint64_t Next()
    {
        uint64_t z = (fState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t Below(uint64_t n) { return Next() % n; }
    void Format(std::string& text, const char* format, uint64_t value)
    {
        char number[32];
        const int n = std::snprintf(number, sizeof number, format, static_cast<unsigned long long>(value));
        text.append(number, static_cast<size_t>(n));
    }

private:
    uint64_t fState;
};

// Product `r` of the distinct shape, every value drawn from the row's own random numbers;
// `changed` renames it.
class DistinctProductRow : ProductRowDraws {
public:
    static void Append(std::string& text, int64_t r, bool changed = false)
    {
        DistinctProductRow row(static_cast<uint64_t>(r));
        // The row's number scrambled one to one: article numbers never repeat nor follow.
        row.Format(text, "A%08llX,", (static_cast<uint64_t>(r) * 2654435761u) & 0xFFFFFFFFu);
        if (changed) text += "New ";
        row.Words(text, 1 + row.Below(3));
        text += ',';
        Word(text, row.Below(3000));
        text += ',';
        Word(text, 3000 + row.Below(2000));
        row.Format(text, ",%llu.", row.Below(5000));
        row.Format(text, "%02llu,", row.Below(100));
        row.Format(text, "%llu.", row.Below(200));
        row.Format(text, "%03llu,", row.Below(1000));
        row.Date(text);
        text += ',';
        row.Date(text);
        row.Format(text, ",\"%llu x ", 1 + row.Below(200));
        row.Format(text, "%llu cm, \"\"", 1 + row.Below(200));
        Word(text, row.Below(1000));
        text += "\"\"\",";
        row.Words(text, 1 + row.Below(4));
        if (row.Below(4) == 0) row.Format(text, " %llu cm", 1 + row.Below(300));
        text += "\r\n";
    }

private:
    explicit DistinctProductRow(uint64_t r) : ProductRowDraws(r) {}

    // Word `n` of made-up words of two or three syllables: numbers below 8,000 give different words.
    static void Word(std::string& text, uint64_t n)
    {
        static const char* const kSyllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "be", "da",
                                                 "fe", "go", "hu", "ja", "li", "mo", "nu", "pa", "ri", "se"};
        text += kSyllables[n % 20];
        text += kSyllables[n / 20 % 20];
        if (n >= 400) text += kSyllables[n / 400 % 20];
    }
    void Words(std::string& text, uint64_t words)
    {
        for (uint64_t w = 0; w < words; ++w) {
            if (w > 0) text += ' ';
            Word(text, Below(8000));
        }
    }
    // A day of twenty years from 2005, each month taken as 28 days long.
    void Date(std::string& text)
    {
        const uint64_t day = Below(336 * 20);
        Format(text, "%04llu-", 2005 + day / 336);
        Format(text, "%02llu-", day / 28 % 12 + 1);
        Format(text, "%02llu", day % 28 + 1);
    }
};

// Product `r` of the numeric shape; `changed` renames it.
class NumericProductRow : ProductRowDraws {
public:
    static void Append(std::string& text, int64_t r, bool changed = false)
    {
        NumericProductRow row(static_cast<uint64_t>(r));
        // Eight digits, the row's number scrambled one to one: they never repeat nor follow.
        row.Format(text, "%08llu,", 10000000 + static_cast<uint64_t>(r) * 7919 % 90000000);
        row.Format(text, "%llu.", row.Below(5000));
        row.Format(text, "%02llu,", row.Below(100));
        row.Format(text, "%llu,", 1 + row.Below(2000));
        row.Format(text, "%llu,", 1 + row.Below(2000));
        row.Format(text, "%llu.", row.Below(20000));
        row.Format(text, "%02llu,", row.Below(100));
        row.Format(text, "%llu,", row.Below(100000));
        row.Format(text, "40%011llu,", row.Below(100000000000ull));
        if (changed) text += "New ";
        row.Words(text);
        text += ',';
        row.Words(text);
        static const char* const kGroups[] = {"Fasteners", "Tools", "Hydraulics", "Electrical", "Safety"};
        text += ',';
        text += kGroups[row.Below(5)];
        text += "\r\n";
    }

private:
    explicit NumericProductRow(uint64_t r) : ProductRowDraws(r) {}

    // Four to six words of forty.
    void Words(std::string& text)
    {
        static const char* const kWords[] = {
            "steel", "bolt",  "hex",   "zinc",  "nut",    "washer", "flat",  "round", "head",  "screw",
            "pan",   "torx",  "brass", "long",  "short",  "heavy",  "light", "fine",  "coarse", "thread",
            "plate", "seal",  "ring",  "clip",  "pin",    "cap",    "socket", "set",  "wood",  "metal",
            "plastic", "black", "white", "grey", "blue",  "red",    "small", "large", "wide",  "narrow"};
        const uint64_t words = 4 + Below(3);
        for (uint64_t w = 0; w < words; ++w) {
            if (w > 0) text += ' ';
            text += kWords[Below(40)];
        }
    }
};

inline void AppendProductRow(std::string& text, ProductShape shape, int64_t r, bool changed = false)
{
    if (shape == ProductShape::kNumeric)
        NumericProductRow::Append(text, r, changed);
    else if (shape == ProductShape::kDistinct)
        DistinctProductRow::Append(text, r, changed);
    else
        AppendRepeatingProductRow(text, r, changed);
}

// Deterministic content, so every run reads the same bytes.
inline std::string GenerateProductFile(int64_t records, ProductShape shape = ProductShape::kRepeating)
{
    std::string text = ProductFileHeader(shape);
    text.reserve(static_cast<size_t>(records) * 118);
    for (int64_t r = 0; r < records; ++r) AppendProductRow(text, shape, r);
    return text;
}

// The file a synchronisation reads after GenerateProductFile(records, shape): every 100th
// product renamed, every 1,000th gone and records / 1,000 new ones at the end.
inline std::string GenerateChangedProductFile(int64_t records, ProductShape shape)
{
    std::string text = ProductFileHeader(shape);
    text.reserve(static_cast<size_t>(records) * 118);
    for (int64_t r = 0; r < records; ++r)
        if (r % 1000 != 500) AppendProductRow(text, shape, r, r % 100 == 7);
    for (int64_t r = records; r < records + records / 1000; ++r) AppendProductRow(text, shape, r);
    return text;
}

// Written under a name of this process's own and then renamed into place: a bench started
// beside this one never reads half a file.
template <typename Generate>
std::filesystem::path GeneratedFileOnce(const std::string& name, Generate generate)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    if (std::filesystem::exists(file)) return file;
    const std::filesystem::path part = file.string() + "." + std::to_string(::getpid());
    std::ofstream(part, std::ios::binary) << generate();
    std::filesystem::rename(part, file);
    return file;
}

inline std::string GeneratedProductFileStem(ProductShape shape)
{
    return shape == ProductShape::kNumeric    ? "tz-numeric-products-"
           : shape == ProductShape::kDistinct ? "tz-distinct-products-"
                                              : "tz-products-";
}

inline std::filesystem::path GeneratedProductFile(int64_t records, ProductShape shape = ProductShape::kRepeating)
{
    return GeneratedFileOnce(GeneratedProductFileStem(shape) + std::to_string(records) + ".csv",
                             [&] { return GenerateProductFile(records, shape); });
}

inline std::filesystem::path GeneratedChangedProductFile(int64_t records, ProductShape shape)
{
    return GeneratedFileOnce(GeneratedProductFileStem(shape) + std::to_string(records) + "-changed.csv",
                             [&] { return GenerateChangedProductFile(records, shape); });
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

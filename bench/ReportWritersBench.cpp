// The report document's XML and comma-separated writers over 10,000 and 100,000 records of 8
// fields, against a plain writer that builds the same kind of text from the same values and
// writes it. The time per record should stay flat; peak memory is shown as a counter.

#include "PlainXMLText.h"
#include "BenchHost.h"

#include "TBLogFile.h"
#include "TBUntranslatable.h"

#include "base/IDFile.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ReportWritersBench {

// NewLog and the two plain writers loop over this same count, so one record holds eight values on
// either side of the comparison.
constexpr int kFields = 8;

BenchHost& Host()
{
    return ProgramHost("reportwriters");
}

// The fourth value of a record carries quotes, a comma and an ampersand, so the escaping of both
// formats has work to do: Value(12, 3) gives Value 12/3 "quoted", & more. The field number here
// starts at 0 while the key names start at 1, so that value stands under "Field 4".
std::string Value(int64_t record, int field)
{
    return "Value " + std::to_string(record) + "/" + std::to_string(field) + (field == 3 ? " \"quoted\", & more" : "");
}

// The eight keys are made once, before the records, and reused for every entry. 10,000 records
// give 80,000 pairs.
std::unique_ptr<TBLogFile> NewLog(int64_t records)
{
    auto log = std::make_unique<TBLogFile>(Untranslatable("Records"));
    std::vector<PMString> keys;
    for (int f = 0; f < kFields; ++f) keys.push_back(Untranslatable(("Field " + std::to_string(f + 1)).c_str()));
    for (int64_t r = 0; r < records; ++r) {
        // AppendToEntry is not told which entry it adds to, so the entry has to be opened before
        // its pairs are appended.
        log->NewEntry(nullptr);
        for (int f = 0; f < kFields; ++f) log->AppendToEntry(keys[f], Untranslatable(Value(r, f).c_str()));
    }
    return log;
}

void PeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is the high-water mark of
    // the whole process, so a benchmark that runs after a hungrier one shows at least that one's
    // peak.
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The log is filled before the timed loop, so the time covers Write alone; the plain writers also
// make their values inside the loop.
void WriteLog(benchmark::State& state, int32 format, const char* name)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const std::unique_ptr<TBLogFile> log = NewLog(state.range(0));
    log->SetOutputFormat(format);
    const std::filesystem::path file = Host().Sandbox() / name;
    // A failed write leaves at once, before the size of a file that may not exist is asked for.
    for (auto _ : state)
        if (!log->Write(IDFile(file), kFalse, kTrue)) return state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    PeakMemory(state);
}

void BM_LogXML(benchmark::State& state)
{
    WriteLog(state, ITBLogFile::kXML, "records.xml");
}
BENCHMARK(BM_LogXML)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LogCSV(benchmark::State& state)
{
    WriteLog(state, ITBLogFile::kCSV, "records.csv");
}
BENCHMARK(BM_LogCSV)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The yardstick: the same entries as text built in one string and written in one go.
void BM_PlainXML(benchmark::State& state)
{
    const std::filesystem::path file = Host().Sandbox() / "plain.xml";
    for (auto _ : state) {
        // The text starts afresh in each pass, so its growth is part of the measured time.
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tabrova title=\"Records\">\n <logentries>\n";
        for (int64_t r = 0; r < state.range(0); ++r) {
            text += "  <entry index=\"" + std::to_string(r + 1) + "\">\n";
            for (int f = 0; f < kFields; ++f) {
                text += "   <keyvalue key=\"Field " + std::to_string(f + 1) + "\" value=\"";
                AppendEscapedXML(text, Value(r, f));
                text += "\"/>\n";
            }
            text += "  </entry>\n";
        }
        text += " </logentries>\n</tabrova>\n";
        // The stream is a temporary, closed at the end of this statement: flushing falls inside
        // the timing, and file_size below sees the whole file.
        std::ofstream(file, std::ios::binary) << text;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    PeakMemory(state);
}
BENCHMARK(BM_PlainXML)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainCSV(benchmark::State& state)
{
    const std::filesystem::path file = Host().Sandbox() / "plain.csv";
    for (auto _ : state) {
        std::string text;
        // The comma goes before every name but the first, giving "Field 1","Field 2" and so on.
        for (int f = 0; f < kFields; ++f) text += (f ? ",\"Field " : "\"Field ") + std::to_string(f + 1) + "\"";
        text += "\r\n";
        for (int64_t r = 0; r < state.range(0); ++r) {
            for (int f = 0; f < kFields; ++f) {
                if (f) text += ',';
                text += '"';
                // A quote inside a value is doubled, so "quoted" becomes ""quoted"". The comma in
                // the same value needs nothing, as the value stands in quotes.
                for (const char c : Value(r, f)) text += c == '"' ? std::string("\"\"") : std::string(1, c);
                text += '"';
            }
            text += "\r\n";
        }
        std::ofstream(file, std::ios::binary) << text;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    PeakMemory(state);
}
BENCHMARK(BM_PlainCSV)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace ReportWritersBench
}  // namespace

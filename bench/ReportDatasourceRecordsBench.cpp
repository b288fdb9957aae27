// The report of a data source's records through the reports service, over 10,000 and 100,000
// records of 8 fields, as XML, as comma-separated values and as the page the browser shows
// (the XML written and turned into HTML), against a plain writer of the same text from the
// same records and xsltproc on the same files. The time per record should stay flat from
// 10,000 to 100,000; peak memory is shown as a counter.

#include "PlainXMLText.h"
#include "BenchHost.h"

#include "../tests/model/project/TBTestProjects.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBReports.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBRecord.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ReportDatasourceRecordsBench {

namespace fs = std::filesystem;

constexpr int kFields = 8;

BenchHost& Host()
{
    return ProgramHost("reportrecords");
}

std::string Value(int64_t record, int field)
{
    return "Value " + std::to_string(record) + "/" + std::to_string(field) + (field == 3 ? " \"quoted\", & more" : "");
}

fs::path ReportsFolder()
{
    return Host().Sandbox() / "workspace" / "Tabrova Zodi Reports";
}

// The project "Records <n>" of `records` records of 8 fields, made once per size; every fourth
// record was changed by the last synchronisation and every third field placed.
UIDRef Project(int64_t records)
{
    static std::map<int64_t, UIDRef> made;
    if (auto found = made.find(records); found != made.end()) return found->second;
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const fs::path home = Host().Sandbox() / "workspace";
    fs::create_directories(home);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(home)));
    // Pages are made when a report is shown, which the headless host's server edition never does.
    InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
        ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);

    const UIDRef ref = OpenTestProject(Untranslatable(("Records " + std::to_string(records)).c_str()));
    InterfacePtr<ITBFieldDefinitionList> definitions(ref, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> list(ref, IID_ITBRECORDLIST);
    for (int f = 0; f < kFields; ++f) {
        auto* definition = new TBFieldDefinition;
        definition->SetName(Untranslatable(("Field " + std::to_string(f + 1)).c_str()));
        definitions->Append(definition);
    }
    list->Reserve(static_cast<int32>(records));
    for (int64_t r = 0; r < records; ++r) {
        auto* record = new TBRecord;
        record->SetUniqueIdentifier(Untranslatable(std::to_string(r).c_str()));
        record->SetIndex(static_cast<int32>(r));
        if (r % 4 == 0) record->SetSynchroniseStatus(ITBRecord::kUpdated);
        for (int f = 0; f < kFields; ++f) {
            auto* field = new TBField;
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
            field->SetContent_Raw(Untranslatable(Value(r, f).c_str()));
            if (f % 3 == 0) {
                field->SetPlacedCount(1);
                field->SetDocState(ITBField::kDocStatePlaced);
            }
            record->AddField(field);
        }
        list->Append(record);
    }
    InterfacePtr<ITBProject>(ref, IID_ITBPROJECT)->RecreateFormattedContent(0);
    made[records] = ref;
    return ref;
}

void SetReportFormat(const char* format)
{
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(Untranslatable("ReportFormat"), Untranslatable(format), Untranslatable("Tabrova"), kFalse);
}

void PeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Report(benchmark::State& state, const char* format, const char* extension, int16 open)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const UIDRef project = Project(state.range(0));
    SetReportFormat(format);
    // What the first report of a kind sets up (the stylesheet, the XML services, the
    // spreadsheet provider's table) is not counted.
    Utils<ITBReports>()->ReportDatasourceRecords(Project(100), open);
    const fs::path file = ReportsFolder() / ("Records " + std::to_string(state.range(0)) + extension);
    for (auto _ : state) {
        fs::remove(file);
        Utils<ITBReports>()->ReportDatasourceRecords(project, open);
        if (!fs::exists(file)) return state.SkipWithError("no report");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    PeakMemory(state);
}

void BM_ReportRecordsXML(benchmark::State& state)
{
    Report(state, "xml", ".xml", 0);
}
BENCHMARK(BM_ReportRecordsXML)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReportRecordsCSV(benchmark::State& state)
{
    Report(state, "csv", ".csv", 0);
}
BENCHMARK(BM_ReportRecordsCSV)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The XML written and shown: turned into the page by the stylesheet beside it.
void BM_ReportRecordsPage(benchmark::State& state)
{
    Report(state, "browser", ".html", 1);
}
BENCHMARK(BM_ReportRecordsPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// xsltproc on the XML and stylesheet the page above was made from.
void BM_XsltprocPage(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const fs::path xml = ReportsFolder() / ("Records " + std::to_string(state.range(0)) + ".xml");
    if (!fs::exists(xml)) return state.SkipWithError("run BM_ReportRecordsPage first");
    const std::string command = "xsltproc -o '" + (ReportsFolder() / "xsltproc.html").string() + "' '" +
                                (ReportsFolder() / "xslt.xml").string() + "' '" + xml.string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) return state.SkipWithError("xsltproc failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(fs::file_size(ReportsFolder() / "xsltproc.html"));
}
BENCHMARK(BM_XsltprocPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The yardsticks: the same entries read from the same records, built in one string and written
// in one go.
void BM_PlainXML(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    InterfacePtr<ITBRecordList> records(Project(state.range(0)), IID_ITBRECORDLIST);
    const fs::path file = Host().Sandbox() / "plain.xml";
    for (auto _ : state) {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<?xml-stylesheet type=\"text/xsl\" href=\"xslt.xml\"?>\n"
            "<tabrova title = \"Records\">\n\t<logentries>\n";
        for (int32 r = 0; r < records->Length(); ++r) {
            const ITBRecord* record = records->GetAt(r);
            text += "\t\t<entry index = \"" + std::to_string(r + 1) + "\" state = \"" +
                    (record->GetSynchroniseStatus() == ITBRecord::kUpdated ? "updated" : "unchanged") + "\">\n";
            for (int16 f = 0; f < kFields; ++f) {
                const ITBField* field = record->GetFieldByIndex(f);
                text += "\t\t\t<keyvalue key = \"";
                AppendEscapedXML(text, field->GetName().GetUTF8String());
                text += "\" value = \"";
                AppendEscapedXML(text, field->GetFormattedContent().GetUTF8String());
                text += field->GetPlacedCount() > 0 ? "\" placecount = \"1\" docstate = \"uptodate\"/>\n" : "\"/>\n";
            }
            text += "\t\t</entry>\n";
        }
        text += "\t</logentries>\n</tabrova>\n";
        std::ofstream(file, std::ios::binary) << text;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    PeakMemory(state);
}
BENCHMARK(BM_PlainXML)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainCSV(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    InterfacePtr<ITBRecordList> records(Project(state.range(0)), IID_ITBRECORDLIST);
    const fs::path file = Host().Sandbox() / "plain.csv";
    for (auto _ : state) {
        std::string text;
        for (int f = 0; f < kFields; ++f) text += (f ? ",\"Field " : "\"Field ") + std::to_string(f + 1) + "\"";
        text += "\r\n\r\n";
        for (int32 r = 0; r < records->Length(); ++r) {
            const ITBRecord* record = records->GetAt(r);
            for (int16 f = 0; f < kFields; ++f) {
                if (f) text += ',';
                text += '"';
                for (const char c : record->GetFieldByIndex(f)->GetFormattedContent().GetUTF8String())
                    text += c == '"' ? std::string("\"\"") : std::string(1, c);
                text += '"';
            }
            text += "\r\n";
        }
        std::ofstream(file, std::ios::binary) << text;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    PeakMemory(state);
}
BENCHMARK(BM_PlainCSV)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace ReportDatasourceRecordsBench
}  // namespace

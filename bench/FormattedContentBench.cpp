// Building the formatted content of 100,000 records of 10 fields: four text fields with
// cleansing pairs and a prefix, three numbers with masks (plain, currency with a negative
// form, an advanced set) and three dates (seconds since 1970, and parsed with an input
// format).

#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBNumericOptions.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace FormattedContentBench {

// Times how one million fields that share ten definitions turn their raw text into formatted
// content. A definition and its text are matched by position alone: entry i of MakeDefinitions
// goes with case i of RawContent, and Records joins the two. The fields are built before the timed
// loop and released after it, so neither cost is measured.
constexpr int kRecords = 100000;

TBFieldDefinition* Text(const char* cleansing, const char* prefix)
{
    auto* definition = new TBFieldDefinition;
    definition->SetType(ITBFieldDefinition::kAlpha);
    definition->GetTextOptionsPtr()->SetCleansingOptions(PMString(cleansing));
    definition->GetTextOptionsPtr()->SetPrefix(PMString(prefix));
    return definition;
}

TBFieldDefinition* Number(const char* mask, TBNumericOptions::eFormatCategory category)
{
    auto* definition = new TBFieldDefinition;
    definition->SetType(ITBFieldDefinition::kNumeric);
    definition->SetNumericOptions(TBNumericOptions(PMString("bench"), PMString(mask), category));
    return definition;
}

TBFieldDefinition* Date(const char* input, const char* output)
{
    auto* definition = new TBFieldDefinition;
    definition->SetType(ITBFieldDefinition::kDateTime);
    definition->SetDateTimeInputFormat(PMString(input));
    definition->SetDateTimeOutputFormat(PMString(output));
    return definition;
}

// The order is a contract with RawContent, which picks its text by index: moving an entry here
// without its case there would hand, say, a date to a currency mask. No reference is taken here;
// the caller does that.
std::vector<TBFieldDefinition*> MakeDefinitions()
{
    return {
        Text("cm=mm;inch=in;", "Size: "),
        Text("&amp;=&;", ""),
        Text("N/A=;", "^t"),
        Text("colour=color;grey=gray;", ""),
        Number("###,###.##", TBNumericOptions::kFormatCategoryNumber),
        Number("$###,###.##;-$###,###.##", TBNumericOptions::kFormatCategoryCurrency),
        Number("[THOUSANDS=.][DECIMAL=,][PRECISION=2][PREFIX=EUR]", TBNumericOptions::kFormatCategoryCustom),
        Date("", "%d.%m.%Y"),
        Date("%Y-%m-%d", "%d %B %Y"),
        Date("", "%Y-%m-%d %H:%M"),
    };
}

std::string RawContent(int field, int record)
{
    const std::string n = std::to_string(record);
    switch (field) {
    case 0: return n + " cm x 12 inch";
    case 1: return "Oak &amp; walnut desk " + n;
    case 2: return record % 7 == 0 ? "N/A" : "Item " + n;
    case 3: return "grey colour, model " + n;
    // The fraction is not padded: record 5 gives "65.5" and record 1234 gives "16042.34".
    case 4: return std::to_string(record * 13) + "." + std::to_string(record % 100);
    // Odd records are negative, so both halves of the currency mask get work: 7 gives "-7.5", 8
    // gives "8.5".
    case 5: return std::to_string(record % 2 ? -record : record) + ".5";
    case 6: return "-" + std::to_string(record) + ".567";
    case 7: return std::to_string(86400LL * (record % 20000));
    // The day stays within 1 to 28, so it exists in February too. Month and day have no leading
    // zero: record 40 gives "2000-5-13".
    case 8: return std::to_string(1990 + record % 30) + "-" + std::to_string(1 + record % 12) + "-" + std::to_string(1 + record % 28);
    default: return std::to_string(1700000000LL + record * 61LL);
    }
}

class Records {
public:
    Records() : fDefinitions(MakeDefinitions())
    {
        // These references, and those taken on the fields below, are the ones the destructor gives
        // back.
        for (TBFieldDefinition* definition : fDefinitions) definition->AddRef();
        fFields.reserve(static_cast<size_t>(kRecords) * fDefinitions.size());
        for (int record = 0; record < kRecords; ++record) {
            for (size_t i = 0; i < fDefinitions.size(); ++i) {
                auto* field = new TBField;
                field->AddRef();
                field->SetFieldDefinition(fDefinitions[i]);
                field->SetContent_Raw(PMString(RawContent(static_cast<int>(i), record)));
                fFields.push_back(field);
            }
        }
    }
    ~Records()
    {
        // Fields go before definitions, so a definition keeps its reference from here while fields
        // set to it are still held.
        for (TBField* field : fFields) field->Release();
        for (TBFieldDefinition* definition : fDefinitions) definition->Release();
    }
    // A copy would hold the same pointers and release them a second time.
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    const std::vector<TBField*>& Fields() const { return fFields; }

private:
    std::vector<TBFieldDefinition*> fDefinitions;
    std::vector<TBField*> fFields;
};

void BM_CreateFormattedContent(benchmark::State& state)
{
    Records records;
    for (auto _ : state) {
        for (TBField* field : records.Fields()) {
            field->CreateFormattedContent(nullptr);
            benchmark::DoNotOptimize(field->GetFormattedContent());
        }
    }
    // Items are fields, not records: 1,000,000 per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.Fields().size()));
}
BENCHMARK(BM_CreateFormattedContent)->Unit(benchmark::kMillisecond);

}  // namespace FormattedContentBench
}  // namespace

// The price-list auto pickup through the text selection over 1,000 to 10,000 lines, a fifth
// of them rows of one table ("Lamp | 2301-k | 1 295:-") and the rest paragraphs
// "2301-k Floor lamp 1 295:-", each price marked under its article; against a plain scan of
// the same story text that finds the same articles and prices and marks nothing, and against
// the same finds marked straight through the marker service with the same placed-count
// refresh (what any pickup of these prices must do); and the customer table pickup by
// character styles over 100 and 1,000 tables of 20 rows.

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProjectUtils.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "TBField.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTextUtils.h"
#include "project/TBTestProjects.h"

#include "BenchHost.h"
#include "base/GridAddress.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PriceListPickupBench {

// The shop holds one record for each article from 0 to kMaxLines - 1, so a price list may not have
// more lines than this: the article of a further line would find no record. The styled tables wrap
// their article numbers at it instead.
constexpr int kMaxLines = 10000;

// Widens char by char with no decoding, so it holds for ASCII text only, which is all its caller
// passes.
std::u16string Units(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}
// Six digits for each i below 900,000: 0 gives "100000" and 9,999 gives "109999". The same
// function names the records and writes the documents, which is what makes the two match.
std::string Article(int i)
{
    return std::to_string(100000 + i);
}

// "Shop": Article_No (key) and Price, one record per line.
InterfacePtr<ITBProject>& Shop()
{
    // Handed out by reference, so that the callback of kKept at the end of the file can empty this
    // very pointer.
    static InterfacePtr<ITBProject> shop;
    // Built by the first benchmark that asks and shared by the later ones. Each asks before its
    // timed loop, so the making of 10,000 records is not in the figures.
    if (shop) return shop;
    ProgramHost("tz-bench-pricelistpickup");
    shop = InterfacePtr<ITBProject>(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(shop.get());
    InterfacePtr<ITBFieldDefinitionList> definitions(shop, IID_ITBFIELDDEFINITIONLIST);
    // Keeps the order of the names above: made[0] is Article_No, which the record loop relies on
    // to tell the key field from the others.
    std::vector<ITBFieldDefinition*> made;
    for (const char* name : {"Article_No", "Price", "Standardprice"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        definition->SetKeyField(std::string(name) == "Article_No" ? kTrue : kFalse);
        definitions->Append(definition);
        made.push_back(definition);
    }
    for (int i = 0; i < kMaxLines; ++i) {
        auto* record = new TBRecord(PMString(Article(i)));
        for (ITBFieldDefinition* definition : made) {
            // Only the key gets a value; Price and Standardprice start empty in each record.
            auto* field = new TBField(definition->GetName(), PMString(definition == made[0] ? Article(i) : ""));
            field->SetFieldDefinition(definition);
            record->AddField(field);
        }
        // Comes after the loop above, when the record has its key field with both value and
        // definition.
        record->BuildUniqueIdentifier();
        project->AddRecord(record);
        record->CreateRegularFieldsFormattedContent();
    }
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(PMString("CustomerVariant"), PMString("Kestrelby"), PMString("Tabrova"), kFalse);
    return shop;
}

// A document "TQ-2301-Spring" of `lines` lines, the last fifth of them table rows.
UIDRef PriceList(int lines, UIDRef& story)
{
    // Whole-number division: 1,000 lines give 200 rows and 800 paragraphs. The rows take articles
    // 0 to rows - 1 and the paragraphs the rest, so each article stands in the document once.
    const int rows = lines / 5;
    std::u16string text;
    // With 1,000 lines the first paragraph is "2301-100200 Floor lamp 1 295:-"; the carriage
    // return ends each one.
    for (int i = rows; i < lines; ++i) text += Units("2301-" + Article(i) + " Floor lamp 1 295:-\r");
    DocumentBuilder builder;
    const UIDRef document = builder.Name(PMString("TQ-2301-Spring"))
                                .Pages(1)
                                .TextFrame(0, PMRect(36, 36, 536, 756), WideString(text))
                                .Build();
    story = builder.GetStory(0);
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    // The table is anchored just before the last character of the primary thread, behind the
    // paragraphs.
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(story, model->GetPrimaryStoryThreadSpan() - 1, rows, 3);
    InterfacePtr<ITableModel> cells(table, IID_ITABLEMODEL);
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 2; c >= 0; --c) {
            int32 start = 0, length = 0;
            // Positions count through the whole story and an insertion moves what follows it, so
            // each cell's start is asked for right before its own text goes in.
            TBTextUtils::GetTableCellStartLength(GridAddress(r, c), cells, start, length);
            // Row 3 reads "Lamp", "2301-100003", "1 295:-": the article and its price stand in
            // different cells, so a reader has to carry the article from one cell to the next.
            const std::string cell = c == 0 ? "Lamp" : c == 1 ? "2301-" + Article(r) : "1 295:-";
            TBTextUtils::InsertText(model, PMString(cell), start);
        }
    return document;
}

// The rate multiplies the lines by the iterations and divides by the time; inverting it gives
// seconds per line. A run of 2 s over 1,000 lines shows 0.002 s, which can be compared between the
// line counts.
void PerLine(benchmark::State& state, int lines)
{
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PriceListPickup(benchmark::State& state)
{
    InterfacePtr<ITBProject>& shop = Shop();
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        UIDRef story;
        // A new document for each iteration, since the pickup changes the story it runs on;
        // building it is kept off the clock.
        const UIDRef document = PriceList(lines, story);
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        // Taken before the pickup, as the check after it works on how much the story has grown.
        const int32 before = text->TotalLength();
        // Leaves out the story's last character. The selection has to be made before the suite is
        // queried, because the suite is that of the active selection.
        Utils<ISelectionUtils>()->SelectText(story, 0, text->TotalLength() - 1);
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        state.ResumeTiming();
        // The pickup is all the work that is timed.
        if (!suite || suite->AutoPickup(shop, PMString(), PMString(), 0) != kSuccess)
            return state.SkipWithError("pickup failed");
        state.PauseTiming();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // Each marked price adds two characters, its start and its end marker, so 1,000 lines must
        // make the story 2,000 longer. This proves the number of markers, not that each stands at
        // the right price.
        if (text->TotalLength() != before + 2 * lines) return state.SkipWithError("not every price was marked");
        // Lets go of the selection's suite before the document it was queried on is closed.
        suite = InterfacePtr<ITBSelectionSuite>();
        DocumentManager::Get().CloseDocument(document);
        // The clock must run again here: the benchmark loop stops it itself when it ends.
        state.ResumeTiming();
    }
    PerLine(state, lines);
}

// The same story read paragraph by paragraph (cells end in their own breaks): the campaign
// code, the digits after it and the price's anchor found in each, nothing marked.
void BM_PlainScanOfTheSameText(benchmark::State& state)
{
    InterfacePtr<ITBProject>& shop = Shop();
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        UIDRef story;
        const UIDRef document = PriceList(lines, story);
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        state.ResumeTiming();
        // Fetching the text is part of the timed work, as any scan has to do it.
        const WideString all = text->GetText(0, text->TotalLength());
        const std::u16string& units = all.Units();
        const std::u16string code = u"2301-";
        int found = 0;
        size_t start = 0;
        while (start < units.size()) {
            size_t end = start;
            while (end < units.size() && units[end] != u'\r' && units[end] != u'\n' && units[end] != 0x1B) ++end;
            const std::u16string_view paragraph(units.data() + start, end - start);
            // In "2301-100200 Floor lamp 1 295:-" the code is at 0 and the digits run from 5 to
            // 11, giving the key "100200". A cell such as "Lamp" has no code and is passed over.
            const size_t at = paragraph.find(code);
            if (at != std::u16string_view::npos) {
                size_t digits = at + code.size();
                while (digits < paragraph.size() && paragraph[digits] >= u'0' && paragraph[digits] <= u'9') ++digits;
                WideString key(paragraph.substr(at + code.size(), digits - at - code.size()));
                // Counts an article only when the shop has its record, so the lookup is part of
                // the measured cost.
                if (key.Length() > 0 && shop->FindRecord(PMString(key))) ++found;
            }
            // The last ":-" of the paragraph counts as a price, with or without an article beside
            // it. Articles and prices are counted apart, so 1,000 lines come to 2,000 finds.
            const size_t price = paragraph.rfind(u":-");
            if (price != std::u16string_view::npos) ++found;
            // Steps over the break as well, so an empty paragraph, where end equals start, still
            // moves the scan on.
            start = end + 1;
        }
        // Uses the count, so that the compiler cannot drop the scan as work without a result.
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    PerLine(state, lines);
}

// The same finds as the plain scan, each price (the digits and spaces before its ":-") marked
// under the last article met, from the story's end back so that earlier places stay where
// they are, in one step; then the placed counts refreshed as the pickup does.
void BM_FindAndMarkTheSameText(benchmark::State& state)
{
    InterfacePtr<ITBProject>& shop = Shop();
    const int lines = static_cast<int>(state.range(0));
    const PMString projectName = shop->GetProjectName();
    const PMString price("Price");
    for (auto _ : state) {
        state.PauseTiming();
        UIDRef story;
        const UIDRef document = PriceList(lines, story);
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        const int32 before = text->TotalLength();
        state.ResumeTiming();
        struct Find {
            PMString fKey;
            int32 fStart, fEnd;
        };
        // The places are those of the unmarked text, so all finds are gathered before the first
        // marker goes in.
        std::vector<Find> finds;
        const WideString all = text->GetText(0, text->TotalLength());
        const std::u16string& units = all.Units();
        const std::u16string code = u"2301-";
        // Lives outside the paragraph loop: a table's price cell has no code of its own and takes
        // the article of the cell before it. An article without a record leaves the earlier key
        // standing.
        PMString key;
        size_t start = 0;
        while (start < units.size()) {
            size_t end = start;
            while (end < units.size() && units[end] != u'\r' && units[end] != u'\n' && units[end] != 0x1B) ++end;
            const std::u16string_view paragraph(units.data() + start, end - start);
            const size_t at = paragraph.find(code);
            if (at != std::u16string_view::npos) {
                size_t digits = at + code.size();
                while (digits < paragraph.size() && paragraph[digits] >= u'0' && paragraph[digits] <= u'9') ++digits;
                WideString found(paragraph.substr(at + code.size(), digits - at - code.size()));
                if (found.Length() > 0 && shop->FindRecord(PMString(found))) key = PMString(found);
            }
            const size_t sign = paragraph.rfind(u":-");
            // A price met before the first known article has no record to go under and is left
            // out.
            if (sign != std::u16string_view::npos && !key.IsEmpty()) {
                // Goes back over digits and spaces, then forward over the leading spaces. In
                // "2301-100200 Floor lamp 1 295:-" the sign is at 28, the way back stops at 22
                // behind "lamp", and the space there is skipped: first is 23, so "1 295:-" is
                // taken.
                size_t first = sign;
                while (first > 0 &&
                       ((paragraph[first - 1] >= u'0' && paragraph[first - 1] <= u'9') || paragraph[first - 1] == u' '))
                    --first;
                while (first < sign && paragraph[first] == u' ') ++first;
                // The end lies behind the two characters of ":-", so the sign is inside the
                // markers.
                finds.push_back(Find{key, static_cast<int32>(start + first), static_cast<int32>(start + sign + 2)});
            }
            start = end + 1;
        }
        Utils<ITBTextMarkers> markers;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        for (auto find = finds.rbegin(); find != finds.rend(); ++find) {
            // The end marker goes in before the start marker; the other way round, the start
            // marker would push fEnd one character on.
            markers->InsertFieldMarker(text, find->fEnd, ITBTagBoundsAttrData::eFieldEnd, projectName, find->fKey,
                                       price);
            markers->InsertFieldMarker(text, find->fStart, ITBTagBoundsAttrData::eFieldStart, projectName, find->fKey,
                                       price);
        }
        CmdUtils::EndCommandSequence(sequence);
        // Runs after the sequence is closed, when all markers are in the story, and still on the
        // clock.
        InterfacePtr<ITBProjectUtils>(shop, IID_ITBPROJECTUTILS)->NewSynchroniseWithDocument(document);
        state.PauseTiming();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        if (text->TotalLength() != before + 2 * lines) return state.SkipWithError("not every price was marked");
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    PerLine(state, lines);
}

// `tables` tables of 20 rows, the article in "ART-NR. UNIVERS" and its price in
// "Preis ART. UNIVERS", picked up by the customer table pickup.
void BM_StyledTablePickup(benchmark::State& state)
{
    InterfacePtr<ITBProject>& shop = Shop();
    const int tables = static_cast<int>(state.range(0));
    constexpr int kRows = 20;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentBuilder builder;
        const UIDRef document =
            builder.Pages(1).TextFrame(0, PMRect(36, 36, 536, 756), WideString(std::u16string(u"Tables"))).Build();
        const UIDRef story = builder.GetStory(0);
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        IDataBase* db = document.GetDataBase();
        // Both styles must exist before the cells are filled, as they are applied by name below.
        StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString("ART-NR. UNIVERS"));
        StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString("Preis ART. UNIVERS"));
        Utils<ITBTextUtils> utils;
        for (int t = 0; t < tables; ++t) {
            // The span is read again for each table, since the one before has lengthened the
            // thread; so the tables follow one another in order.
            const UIDRef table =
                TableAnchorUtils::CreateAnchoredTable(story, model->GetPrimaryStoryThreadSpan() - 1, kRows, 2);
            InterfacePtr<ITableModel> cells(table, IID_ITABLEMODEL);
            for (int r = kRows - 1; r >= 0; --r)
                for (int c = 1; c >= 0; --c) {
                    int32 start = 0, length = 0;
                    TBTextUtils::GetTableCellStartLength(GridAddress(r, c), cells, start, length);
                    // 1,000 tables have 20,000 rows for 10,000 records, so the numbers wrap: row 0
                    // of table 500 is article 0 again, "100000". With 100 tables no article
                    // repeats.
                    const std::string text = c == 0 ? Article((t * kRows + r) % kMaxLines) : "9,95";
                    TBTextUtils::InsertText(model, PMString(text), start);
                    // Styles just the characters inserted, six for an article and four for "9,95".
                    utils->ApplyCharacterStyle(
                        model, WideString(std::u16string(c == 0 ? u"ART-NR. UNIVERS" : u"Preis ART. UNIVERS")), start,
                        static_cast<int32>(text.size()));
                }
        }
        const int32 before = model->TotalLength();
        state.ResumeTiming();
        utils->DoLumivarTablePickup(document, shop);
        state.PauseTiming();
        // Two markers for each row's price: 100 tables of 20 rows must add 4,000 characters. The
        // call's own result is not looked at, so this is what tells whether the pickup worked.
        if (model->TotalLength() != before + 2 * tables * kRows) return state.SkipWithError("not every price tagged");
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(tables * kRows),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One fixed iteration for each size spares the library's trial runs, each of which would build the
// large document again.
BENCHMARK(BM_StyledTablePickup)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PriceListPickup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainScanOfTheSameText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FindAndMarkTheSameText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Carries the same name as the ProgramHost call in Shop(); assigning through the reference Shop()
// returns releases the project held there.
const ProgramHostRelease kKept{"tz-bench-pricelistpickup", [] { Shop() = InterfacePtr<ITBProject>(); }};

}  // namespace PriceListPickupBench
}  // namespace

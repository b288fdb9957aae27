// The book update over 5, 10 and 20 chapters of 2,500 placed fields each, every tenth value
// changed by a synchronise since the chapters were saved: (a) UpdateBook over the whole book,
// the chapters opened, updated, saved and closed at the idle slice that follows; (b) each
// chapter updated alone the same way (opened, walked by one update processor, saved, closed).
// The time per chapter should stay flat with the chapter count and (a) stay within 1.5 times
// (b). Each iteration starts from the chapter files as they were saved.

#include "ITBTagUtils.h"
#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "BenchHost.h"
#include "PriceFields.h"

#include "layout/DocumentManager.h"
#include "links/IBook.h"
#include "links/IBookManager.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "testing/BookBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace UpdateBookBench {

constexpr int kFields = 2500;
constexpr int kChangedEvery = 10;
constexpr int kMostChapters = 20;

std::string OldValue(int i)
{
    return "Price " + std::to_string(100000 + i);
}

class Host : public BenchHost {
public:
    Host() : BenchHost("tz-bench-updatebook") {}
};

std::unique_ptr<Host>& HostSlot()
{
    static std::unique_ptr<Host> host;
    return host;
}

Host& TheHost()
{
    if (!HostSlot()) {
        HostSlot() = std::make_unique<Host>();
        KeptHostEnd() = [] {
            DocumentManager::Get().Reset();
            HostSlot().reset();
        };
    }
    return *HostSlot();
}

std::filesystem::path Folder()
{
    return TheHost().Sandbox() / "chapters";
}
std::filesystem::path Pristine()
{
    return TheHost().Sandbox() / "pristine.indd";
}
std::filesystem::path ChapterFile(int i)
{
    return Folder() / ("Chapter" + std::to_string(i + 1) + ".indd");
}

// The data source and one chapter saved as the pristine file; false when either fails.
bool MakeChapter()
{
    static int made = -1;
    if (made >= 0) return made == 1;
    made = 0;
    // The first idle slice closes data sources no view shows: it runs before this one opens.
    IdlePump::RunUntilQuiet();
    const PMString name("BenchBook", PMString::kDontTranslateDuringCall);
    const auto now = [](int i) { return i % kChangedEvery == 0 ? "Price " + std::to_string(900000 + i) : OldValue(i); };
    if (!AddPriceRecords(name, kFields, now)) return false;
    std::u16string text;
    std::vector<int32> starts;
    for (int i = 0; i < kFields; ++i) {
        const std::string shown = OldValue(i);
        text += u"P: ";
        starts.push_back(static_cast<int32>(text.size()));
        text += u'\uFEFF';
        text += std::u16string(shown.begin(), shown.end());
        text += u'\uFEFF';
        text += u'\r';
    }
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
    for (int i = 0; i < kFields; ++i)
        MarkPriceField(builder, name, i, starts[static_cast<size_t>(i)], static_cast<int32>(OldValue(i).size()));
    const UIDRef document = builder.Build();
    std::filesystem::create_directories(Folder());
    // The document the user works in while the book updates: a data source no open document
    // uses is closed with the last one.
    if (DocumentBuilder().Pages(1).Build() == UIDRef::gNull) return false;
    // Saved through the book builder, as a chapter the user saved.
    if (!BookBuilder(TheHost().Sandbox()).Chapter("pristine.indd", document).Build("pristine.indb")) return false;
    made = 1;
    return true;
}

void RestoreChapters(int count)
{
    for (int i = 0; i < count; ++i)
        std::filesystem::copy_file(Pristine(), ChapterFile(i), std::filesystem::copy_options::overwrite_existing);
}

// The book of the first `count` chapters.
IBook* BookOf(int count)
{
    static std::map<int, IBook*> books;
    if (auto found = books.find(count); found != books.end()) return found->second;
    RestoreChapters(count);
    BookBuilder builder(Folder());
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IBookManager> manager(application, IID_IBOOKMANAGER);
    // The chapters are listed from their files: the builder saves what it is given, so it is
    // given each chapter opened from its file.
    for (int i = 0; i < count; ++i) {
        UIDRef document;
        if (DocumentManager::Get().OpenDocument(IDFile(ChapterFile(i)), &document) != kSuccess) return nullptr;
        builder.Chapter(ChapterFile(i).filename().string(), document);
    }
    IBook* book = builder.Build("Book" + std::to_string(count) + ".indb");
    books[count] = book;
    return book;
}

void BM_UpdateBook(benchmark::State& state)
{
    if (!TheHost().Started() || !MakeChapter()) return state.SkipWithError("no host or chapter");
    const int chapters = static_cast<int>(state.range(0));
    IBook* book = BookOf(chapters);
    if (!book) return state.SkipWithError("no book");
    for (auto _ : state) {
        state.PauseTiming();
        RestoreChapters(chapters);
        state.ResumeTiming();
        PMString message;
        Utils<ITBTagUtils>()->UpdateBook(book, K2Vector<int32>(), message);
        IdlePump::RunUntilQuiet();
        const std::string expected =
            std::to_string(chapters * (kFields / kChangedEvery)) + " fields were updated in the book.";
        if (message.GetUTF8String() != expected || DocumentManager::Get().GetDocumentCount() != 1)
            return state.SkipWithError("the book was not updated and closed");
    }
    state.counters["per chapter"] = benchmark::Counter(
        static_cast<double>(chapters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateEachChapterAlone(benchmark::State& state)
{
    if (!TheHost().Started() || !MakeChapter()) return state.SkipWithError("no host or chapter");
    const int chapters = static_cast<int>(state.range(0));
    std::filesystem::create_directories(Folder());
    for (auto _ : state) {
        state.PauseTiming();
        RestoreChapters(chapters);
        state.ResumeTiming();
        for (int i = 0; i < chapters; ++i) {
            UIDRef document;
            if (DocumentManager::Get().OpenDocument(IDFile(ChapterFile(i)), &document) != kSuccess)
                return state.SkipWithError("open failed");
            TBUpdateDocumentStats stats;
            TBUpdateDocumentTagProcessor update(&stats);
            TBTextUtils::ProcessAllDocumentStories(document, &update);
            TBFrameProcessorManager(document).ProcessFrames(&update);
            if (stats.GetFieldsUpdated() != kFields / kChangedEvery) return state.SkipWithError("not updated");
            DocumentManager::Get().SaveDocument(document);
            DocumentManager::Get().CloseDocument(document);
        }
    }
    state.counters["per chapter"] = benchmark::Counter(
        static_cast<double>(chapters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_UpdateBook)->Arg(5)->Arg(10)->Arg(kMostChapters)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UpdateEachChapterAlone)->Arg(5)->Arg(10)->Arg(kMostChapters)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace UpdateBookBench
}  // namespace

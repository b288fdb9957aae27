// Paginating 1,000 and 10,000 products: per product a card snippet (six frames, one of them
// anchored in the first frame's text, ten fields) imported through the snippet import
// context, filled from the product, and moved into its cell, twelve to a page. Against it
// in the same run, the bare host: the same snippet imported straight onto the page's spread,
// the ten field texts replaced by text commands, and the items moved by one transform.
// Within 3 times the bare host, and the time per product flat from 1,000 to 10,000 as far
// as the bare host's own is: 2,000 and 3,000 show how both grow between.

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBSnippetImportContext.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "BenchHost.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ITransformFacade.h"
#include "layout/NewDocumentSettings.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/INXOptions.h"
#include "snippets/ISnippetImport.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PaginationBench {

constexpr int32 kFields = 10;
constexpr int32 kPerPage = 12;  // three columns of four rows
constexpr char16_t kMarker = 0xFEFF;
const PMString kSource("PaginationBench", PMString::kDontTranslateDuringCall);

std::string FieldName(int32 f)
{
    return "F" + std::to_string(f);
}
std::string Value(int32 product, int32 f)
{
    return "P" + std::to_string(product) + "-" + std::to_string(f);
}

class Host : public BenchHost {
public:
    Host() : BenchHost("tz-bench-pagination") {}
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
        KeptHostEnd() = [] { HostSlot().reset(); };
    }
    return *HostSlot();
}

// The products: records "0" to "N-1" of ten text fields, and one product wrapper each.
struct Products {
    std::vector<ITBProductGroupWrapper*> fWrappers;  // one reference each, for the program's life
};

Products& ProductsFor(int32 count)
{
    static std::map<int32, Products> made;
    Products& products = made[count];
    if (!products.fWrappers.empty()) return products;
    static const UIDRef source = OpenTestProject(kSource);
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    auto* catalogue = dynamic_cast<TBProject*>(project.get());
    if (!catalogue) return products;
    static std::vector<TBFieldDefinition*> definitions;
    if (definitions.empty())
        for (int32 f = 0; f < kFields; ++f) {
            auto* definition = new TBFieldDefinition;
            definition->AddRef();
            definition->SetName(PMString(FieldName(f).c_str()));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definitions.push_back(definition);
        }
    Utils<ITBClassFactory> factory;
    for (int32 i = 0; i < count; ++i) {
        auto* record = new TBRecord(PMString((std::to_string(count) + "-" + std::to_string(i)).c_str()));
        for (int32 f = 0; f < kFields; ++f) {
            const std::string value = Value(i, f);
            auto* field = new TBField(PMString(FieldName(f).c_str()), PMString(value.c_str()));
            field->SetFieldDefinition(definitions[static_cast<size_t>(f)]);
            field->SetFormattedContentAsOK(PMString(value.c_str()));
            record->AddField(field);
        }
        catalogue->AddRecord(record);
        ITBProductGroupWrapper* wrapper = factory->NewProductWrapper(project, record, 0);
        wrapper->AddRef();
        products.fWrappers.push_back(wrapper);
    }
    return products;
}

// The card: five text frames of two fields each, 170 x 40 in all, and a badge anchored at
// the start of the first frame's text. Its file and, for the bare host, where each frame's
// field texts stand.
struct Card {
    std::filesystem::path fFile;
    std::string fBytes;
};

const Card& TheCard()
{
    static Card card;
    if (!card.fBytes.empty()) return card;
    DocumentBuilder builder;
    builder.Pages(1);
    for (int32 frame = 0; frame < 5; ++frame) {
        std::u16string text;
        std::vector<int32> at;
        for (int32 k = 0; k < 2; ++k) {
            at.push_back(static_cast<int32>(text.size()));
            text += kMarker;
            text += u"xxxxxx";
            text += kMarker;
            text += u' ';
        }
        builder.TextFrame(0, PMRect(36 + 34 * frame, 36, 70 + 34 * frame, 76), WideString(text));
        for (int32 k = 0; k < 2; ++k) {
            const PMString field(FieldName(frame * 2 + k).c_str());
            const int32 start = at[static_cast<size_t>(k)];
            builder.Run(start, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, field, PMString(), kSource)});
            builder.Run(start + 7, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, field, PMString(), kSource)});
        }
    }
    builder.TextFrame(0, PMRect(300, 36, 320, 46), "Badge");
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) return card;
    // The badge anchored at the start of the first frame's story.
    Utils<ITBCommands> commands;
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> insert(
        edits->InsertCmd(0, boost::make_shared<WideString>(WideString(std::u16string(1, u'\uFFFC')))));
    InterfacePtr<ICommand> remove(commands->QueryRemoveFromHierarchyCommand(UIDList(builder.GetFrame(5))));
    InterfacePtr<ICommand> anchor(commands->QueryChangeToILGCommand(builder.GetFrame(5), story, 0));
    if (CmdUtils::ProcessCommand(insert) != kSuccess || CmdUtils::ProcessCommand(remove) != kSuccess ||
        CmdUtils::ProcessCommand(anchor) != kSuccess)
        return card;
    UIDList frames(document.GetDataBase());
    for (int32 frame = 0; frame < 5; ++frame) frames.Append(builder.GetFrame(frame).GetUID());
    card.fFile = TheHost().Sandbox() / "Card.tzsnip";
    Utils<ITBUtils>()->ExportPageItemsToFile(IDFile(card.fFile), frames, INXOptions());
    DocumentManager::Get().CloseDocument(document);
    std::ifstream in(card.fFile, std::ios::binary);
    card.fBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return card;
}

UIDRef NewDocument(int32 pages)
{
    NewDocumentSettings settings;
    settings.fPageCount = pages;
    settings.fPagesPerSpread = 1;
    DocumentBuilder builder;
    return builder.Settings(settings).Build();
}

PMPoint Cell(int32 product)
{
    const int32 cell = product % kPerPage;
    return PMPoint(36.0 + 180.0 * (cell % 3), 36.0 + 180.0 * (cell / 3));
}

// Through the snippet import context, one context for the run.
void BM_PaginateThroughTheContext(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int32 count = static_cast<int32>(state.range(0));
    Products& products = ProductsFor(count);
    const Card& card = TheCard();
    if (products.fWrappers.empty() || card.fBytes.empty()) return state.SkipWithError("no products or no card");
    const PMString name = FileUtils::SysFileToPMString(IDFile(card.fFile));
    for (auto _ : state) {
        state.PauseTiming();
        const UIDRef document = NewDocument((count + kPerPage - 1) / kPerPage);
        state.ResumeTiming();
        {
            InterfacePtr<ITBSnippetImportContext> context(static_cast<ITBSnippetImportContext*>(
                CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
            for (int32 i = 0; i < count; ++i) {
                PMPoint cell = Cell(i);
                PMReal x = cell.X(), y = cell.Y();
                if (context->ImportSnippetOrLibraryItem(nullptr, nullptr, name, document).GetErrorCode() != 0)
                    return state.SkipWithError("import failed");
                const TBError placed = context->PopulateAndMoveIntoPosition(
                    name, i / kPerPage, x, y, products.fWrappers[static_cast<size_t>(i)], 1.0, 1.0, 0);
                if (placed.GetErrorCode() != 0)
                    return state.SkipWithError(placed.GetErrorText().GetUTF8String().c_str());
            }
        }
        state.PauseTiming();
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    state.counters["per product"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The bare host: import onto the page's spread, replace the ten field texts, move.
void BM_BareHostImportReplaceMove(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int32 count = static_cast<int32>(state.range(0));
    const Card& card = TheCard();
    if (card.fBytes.empty()) return state.SkipWithError("no card");
    Utils<ISnippetImport> importer;
    Utils<ITransformFacade> transform;
    for (auto _ : state) {
        state.PauseTiming();
        const UIDRef document = NewDocument((count + kPerPage - 1) / kPerPage);
        IDataBase* db = document.GetDataBase();
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        state.ResumeTiming();
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<IHierarchy> page(db, pages->GetNthPageUID(i / kPerPage), IID_IHIERARCHY);
            const UIDRef spread(db, page->GetSpreadUID());
            InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(card.fFile));
            UIDList items(db);
            if (importer->ImportFromStream(stream.get(), spread, kSnippetImportPolicy, nullptr, nullptr, &items) !=
                kSuccess)
                return state.SkipWithError("import failed");
            for (int32 k = 0; k < items.Length(); ++k) {
                InterfacePtr<IGraphicFrameData> frame(items.GetRef(k), IID_IGRAPHICFRAMEDATA);
                InterfacePtr<IMultiColumnTextFrame> text(db, frame ? frame->GetTextContentUID() : kInvalidUID,
                                                         IID_IMULTICOLUMNTEXTFRAME);
                InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef(), IID_ITEXTMODEL);
                InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
                if (!edits) continue;
                // The frame's two fields, from the back so that the first keeps its place.
                const int32 offset = k == 0 ? 1 : 0;
                for (int32 f = 1; f >= 0; --f) {
                    const std::string value = Value(i, k * 2 + f);
                    InterfacePtr<ICommand> replace(
                        edits->ReplaceCmd(offset + f * 9 + 1, 6, boost::make_shared<WideString>(value.c_str())));
                    if (CmdUtils::ProcessCommand(replace) != kSuccess) return state.SkipWithError("replace failed");
                }
            }
            const PMPoint cell = Cell(i);
            if (transform->TransformItems(items, Transform::PasteboardCoordinates(),
                                          Transform::TransformOrigin::At(PMPoint()),
                                          Transform::TransformValue::TranslateBy(cell.X(), cell.Y())) != kSuccess)
                return state.SkipWithError("move failed");
        }
        state.PauseTiming();
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    state.counters["per product"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PaginateThroughTheContext)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BareHostImportReplaceMove)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace PaginationBench
}  // namespace

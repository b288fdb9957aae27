// Rules put into text one after another through a story's rule-set facade: N products of a
// data source, each placed as the rule "Card" (a text frame showing the product's Name,
// anchored inline) at the end of one story threaded through N/5 pages. (a) InsertRuleIntoText
// for each product, (b) the baseline: the bare host importing the same snippet and anchoring
// it inline at the same place by its own commands, without populating it. N is 100, 1,000 and
// 4,000: the facade should stay within 3x the host, and its time per rule flat.

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "PaginationModuleStandIn.h"
#include "RuleSnippet.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "BenchHost.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RuleTextInsertBench {

// Times rules going one after another to the end of a growing story, through the facade and
// through plain host commands. TheProducts() makes the project, its records and their wrappers
// once, and both benchmarks share them; BuildScene() makes a new document for each iteration while
// the clock is stopped. Each insertion starts where the one before ended, so the position has to
// follow the story exactly. At the end of an iteration the interface pointers are let go before
// Discard() closes the document.
constexpr int kRulesPerPage = 5;
// No benchmark argument may be larger, as rule i takes fWrappers[i]: with 4,000 rules the last
// index is 3,999.
constexpr int kMostProducts = 4000;

// The data source "Products" of kMostProducts records (Name, Price) and a wrapper of each.
struct Products {
    // Declared before the wrappers so that it is destroyed after them: members go in reverse
    // order.
    InterfacePtr<ITBProject> fProject;
    std::vector<std::shared_ptr<ITBProductGroupWrapper>> fWrappers;
};

std::unique_ptr<Products>& ProductsSlot()
{
    static std::unique_ptr<Products> products;
    return products;
}

// Null is returned, and the slot left empty, when the host is not up or the project is not a
// TBProject, so a later call tries again.
const Products* TheProducts()
{
    if (!ProgramHost("tz-bench-ruletextinsert", {PaginationModuleStandIn::GetPlugIn()}).Started()) return nullptr;
    if (ProductsSlot()) return ProductsSlot().get();
    auto made = std::make_unique<Products>();
    made->fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(made->fProject.get());
    if (!project) return nullptr;
    std::vector<TBFieldDefinition*> definitions;
    for (const char* name : {"Name", "Price"}) {
        auto* definition = new TBFieldDefinition;
        definition->AddRef();
        definition->SetName(PMString(name));
        definitions.push_back(definition);
    }
    Utils<ITBClassFactory> factory;
    for (int i = 0; i < kMostProducts; ++i) {
        auto* record = new TBRecord(PMString(("TB-" + std::to_string(i)).c_str()));
        // In the order of the definitions, which share the index f. Product 95 gets "Product 95"
        // and 10 + 95 % 90 = 15, so "15.00"; prices run from 10.00 to 99.00.
        const std::string values[] = {"Product " + std::to_string(i), std::to_string(10 + i % 90) + ".00"};
        for (size_t f = 0; f < definitions.size(); ++f) {
            auto* field = new TBField(definitions[f]->GetName(), PMString(values[f].c_str()));
            field->SetFieldDefinition(definitions[f]);
            record->AddField(field);
        }
        record->CreateRegularFieldsFormattedContent();
        project->AddRecord(record);
        ITBProductGroupWrapper* product = factory->NewProductWrapper(made->fProject, record, 0);
        // This reference belongs to the shared_ptr below, whose deleter gives it back with Release
        // instead of deleting the object.
        product->AddRef();
        product->SetSelected(kTrue);
        made->fWrappers.emplace_back(product, [](ITBProductGroupWrapper* held) { held->Release(); });
    }
    project->BuildIndex();
    ProductsSlot() = std::move(made);
    return ProductsSlot().get();
}

// A document of N/5 pages with one story threaded through them, holding the rule "Card"; the
// rule's snippet bytes for the baseline.
struct Scene {
    UIDRef fDocument;
    UIDRef fStory;
    UIDRef fLayer;
    // The exported card. The rule and the baseline both use these bytes, so the two benchmarks
    // place the same snippet.
    std::string fSnippet;
};

Scene BuildScene(const Products& products, int count)
{
    Scene scene;
    // Rounded up, so that a last page with fewer than five rules is still made: 100 rules need 20
    // pages, 101 need 21.
    const int32 pages = (count + kRulesPerPage - 1) / kRulesPerPage;
    DocumentBuilder builder;
    builder.Pages(pages).TextFrame(0, PMRect(36, 36, 576, 756), "");
    for (int32 p = 1; p < pages; ++p) builder.ThreadedFrame(p, PMRect(36, 36, 576, 756));
    builder.TextFrame(0, PMRect(600, 36, 800, 60), "");
    scene.fDocument = builder.Build();
    if (scene.fDocument == UIDRef::gNull) return scene;
    scene.fStory = builder.GetStory(0);
    // The threaded frames take the numbers 0 to pages - 1 and the card, added last, the number
    // pages: 20 for 100 rules. The threaded frames share story 0, which makes the card's story
    // number 1.
    const UIDRef card = builder.GetFrame(pages);
    scene.fLayer = PageItemUtils::GetPageItemParent(card);

    // The card's text is the first product's Name field; the card goes into text inline.
    InterfacePtr<ITextModel> cardText(builder.GetStory(1), IID_ITEXTMODEL);
    ITBRecord* first = products.fWrappers[0]->GetRecordForFieldByIndex(0);
    InterfacePtr<ICommand> place(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(cardText, 0, products.fProject, first,
                                                                            first->GetFieldByName(PMString("Name")),
                                                                            ITBPlaceFieldCmdData::kPlacedFlagNone));
    if (CmdUtils::ProcessCommand(place) != kSuccess) return Scene();
    {
        CmdUtils::SequenceContext sequence;
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(card, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        if (!attributes) return Scene();
        attributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                        ITBPaginationPageItemAttributes::kPaginateAsInline);
    }
    // The export has to come after the field is placed and the inline attribute set, as the rule
    // is given what these bytes hold at this moment.
    InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
    if (Utils<ISnippetExport>()->ExportToStream(bytes.get(), UIDList(card)) != kSuccess) return Scene();
    scene.fSnippet.assign(bytes->GetBytes().begin(), bytes->GetBytes().end());

    InterfacePtr<ITBFormattingRulesMgr> rules(scene.fDocument, IID_ITBFORMATTINGRULESMGR);
    UIDRef rule;
    if (!rules || rules->P_ProcessNewRuleCmd(WideString("Card"), &rule) != kSuccess) return Scene();
    InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
    if (!SetRuleSnippet(data.get(), scene.fSnippet)) return Scene();
    if (rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr) != kSuccess) return Scene();
    return scene;
}

void Discard(const Scene& scene)
{
    if (scene.fDocument != UIDRef::gNull) DocumentManager::Get().CloseDocument(scene.fDocument);
}

// Offset just before the return character that closes a story: a span of 1, an empty story, gives
// 0, and 100 characters of content give 100. Without a text model the result is 0 too.
int32 StoryEnd(const UIDRef& story)
{
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    return text ? text->GetPrimaryStoryThreadSpan() - 1 : 0;
}

void PerRule(benchmark::State& state, int rules)
{
    // The rate is rules divided by time, and kInvert turns it over into seconds per rule: 100
    // rules in 0.05 s are 2,000 a second and come out as 0.0005.
    state.counters["per_rule_us"] = benchmark::Counter(
        static_cast<double>(rules), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RuleIntoText(benchmark::State& state)
{
    const int rules = static_cast<int>(state.range(0));
    const Products* products = TheProducts();
    if (!products) return state.SkipWithError("the data source could not be made");
    for (auto _ : state) {
        state.PauseTiming();
        const Scene scene = BuildScene(*products, rules);
        InterfacePtr<ITBRuleSetFacade> facade(scene.fStory, IID_ITBRULESETFACADE);
        InterfacePtr<ITBFormattingRulesMgr> manager(scene.fDocument, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBRuleData> rule(manager ? manager->QueryRuleByName(PMString("Card"), nullptr, nullptr)
                                               : nullptr);
        // A scene that failed has null references, so it is recognised by the missing interfaces.
        // The return is needed: SkipWithError alone does not leave the loop.
        if (!facade || !rule) return state.SkipWithError("the scene could not be built");
        int32 position = StoryEnd(scene.fStory);
        state.ResumeTiming();
        for (int i = 0; i < rules; ++i) {
            int32 length = 0;
            PMString error;
            if (!facade->InsertRuleIntoText(rule, products->fWrappers[static_cast<size_t>(i)].get(), position, length,
                                            error))
                return state.SkipWithError(error.GetUTF8String().c_str());
            // Goes on by the length the facade reports, not by a fixed 1, so the next rule lands
            // behind all the text this one put in.
            position += length;
        }
        state.PauseTiming();
        // Every rule adds at least its anchor character, so an end below the number of rules means
        // that some are missing.
        if (StoryEnd(scene.fStory) < rules) return state.SkipWithError("not every rule went in");
        facade.reset();
        rule.reset();
        manager.reset();
        Discard(scene);
        state.ResumeTiming();
    }
    PerRule(state, rules);
}

// What the host does for the same inline placements on its own: import the snippet onto the
// layer, put the anchor character in, take the frame off the layer and anchor it there.
ErrorCode AnchorSnippet(const Scene& scene, ITextModel* text, int32 position)
{
    InterfacePtr<MemoryStream> stream(
        StreamUtil::CreateMemoryStreamRead(std::vector<uint8>(scene.fSnippet.begin(), scene.fSnippet.end())));
    UIDList imported(scene.fDocument.GetDataBase());
    if (const ErrorCode result = Utils<ISnippetImport>()->ImportFromStream(
            stream.get(), scene.fLayer, kSnippetImportPolicy, nullptr, nullptr, &imported);
        result != kSuccess)
        return result;
    // The one anchor character below can take one item only, so a snippet that comes in as none or
    // several is refused.
    if (imported.Length() != 1) return kFailure;
    InterfacePtr<ITextModelCmds> edits(text, IID_ITEXTMODELCMDS);
    auto anchor = boost::make_shared<WideString>();
    anchor->Append(static_cast<textchar>(0xFFFC));
    InterfacePtr<ICommand> insert(edits ? edits->InsertCmd(position, anchor) : nullptr);
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kRemoveFromHierarchyCmdBoss));
    InterfacePtr<ICommand> inline_(CmdUtils::CreateCommand(kChangeILGCmdBoss));
    InterfacePtr<IRangeData> range(inline_, IID_IRANGEDATA);
    InterfacePtr<IUIDData> item(inline_, IID_IUIDDATA);
    // All three commands are prepared and checked before the first one runs, so a missing
    // interface leaves the text unchanged.
    if (!insert || !remove || !range || !item) return kFailure;
    remove->SetItemList(imported);
    inline_->SetItemList(UIDList(scene.fStory));
    range->Set(position, position, 0);
    item->Set(imported.GetRef(0));
    // The order matters: the character must be in the text before a frame can be anchored at it,
    // and the frame leaves the layer before it becomes inline. The first failure ends the run and
    // is returned.
    for (ICommand* command : {insert.get(), remove.get(), inline_.get()})
        if (const ErrorCode result = CmdUtils::ProcessCommand(command); result != kSuccess) return result;
    return kSuccess;
}

void BM_HostInlineImportBaseline(benchmark::State& state)
{
    const int rules = static_cast<int>(state.range(0));
    const Products* products = TheProducts();
    if (!products) return state.SkipWithError("the data source could not be made");
    for (auto _ : state) {
        state.PauseTiming();
        const Scene scene = BuildScene(*products, rules);
        InterfacePtr<ITextModel> text(scene.fStory, IID_ITEXTMODEL);
        if (!text) return state.SkipWithError("the scene could not be built");
        int32 position = StoryEnd(scene.fStory);
        state.ResumeTiming();
        for (int i = 0; i < rules; ++i) {
            // Each import and its anchoring make one undo step, as each rule does.
            CmdUtils::SequenceContext sequence;
            if (AnchorSnippet(scene, text, position) != kSuccess)
                return state.SkipWithError("the host could not anchor the snippet");
            ++position;
        }
        state.PauseTiming();
        text.reset();
        Discard(scene);
        state.ResumeTiming();
    }
    PerRule(state, rules);
}

// One iteration for each size: without Iterations(1) the library would repeat until its minimum
// time was reached and build a new document every time.
BENCHMARK(BM_RuleIntoText)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostInlineImportBaseline)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Empties the slot through a hook that carries the same name as the ProgramHost call in
// TheProducts(); left to the function static, the products would be released only at program exit.
const ProgramHostRelease kKept{"tz-bench-ruletextinsert", [] { ProductsSlot().reset(); }};

}  // namespace RuleTextInsertBench
}  // namespace

// Formatting rules captured from page items and read back from the rules XML, each against
// what it is built on. 1,000 groups of five text frames with two fields each: capturing
// 100 and 1,000 of them as rules (Assign) against the host's snippet export and preview of
// the same groups; importing the rules XML of the 1,000 rules into a new document against
// parsing the file with expat and decoding its base64 contents.

#include "BenchHost.h"

#include "ITBBase64Utils.h"
#include "ITBClassFactory.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometryFacade.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/SnippetPreview.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RuleCaptureBench {

// Times capturing groups of text frames as rule data and reading rules back from XML, each beside
// a second benchmark that makes only the lower-level calls. TheScene() builds the shared input
// once, at first use: the groups, one document rule for each of them, and the XML file written
// from those rules. The capture pair walks the same groups by index and the import pair reads the
// same file, so the two figures of a pair count the same items.
constexpr int32 kGroups = 1000;
// kGroups has to be a multiple of this, as the page count is an integer division: 1,000 / 10 gives
// pages 0 to 99. With 1,005 groups there would still be 100 pages, while group 1,004 would ask for
// page 100.
constexpr int32 kGroupsPerPage = 10;

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

struct Scene {
    UIDRef fDocument;
    UIDList fGroups;
    std::filesystem::path fXML;
};

// The groups, then a document holding their 1,000 rules, its rules XML written to a file.
const Scene& TheScene()
{
    // The lambda runs once, at the first call. Each benchmark calls TheScene() before its timed
    // loop, so the long setup stays out of the figures.
    static const Scene scene = [] {
        BenchHost& host = ProgramHost("tz-bench-rulecapture");
        Scene made;
        DocumentBuilder builder;
        builder.Pages(kGroups / kGroupsPerPage);
        for (int32 g = 0; g < kGroups; ++g)
            for (int32 f = 0; f < 5; ++f) {
                const PMReal top = 20 + (g % kGroupsPerPage) * 70 + f * 12;
                builder.TextFrame(g / kGroupsPerPage, PMRect(36 + f * 100, top, 130 + f * 100, top + 11),
                                  ("Field " + std::to_string(f)).c_str());
            }
        made.fDocument = builder.Build();
        Utils<ITBTextMarkers> markers;
        made.fGroups = UIDList(made.fDocument.GetDataBase());
        for (int32 g = 0; g < kGroups; ++g) {
            UIDList frames(made.fDocument.GetDataBase());
            for (int32 f = 0; f < 5; ++f) {
                // Follows the order in which the frames were added above: group 2, frame 3 is
                // number 2 * 5 + 3 = 13, for its frame and its story alike.
                const int32 index = g * 5 + f;
                frames.Append(builder.GetFrame(index).GetUID());
                InterfacePtr<ITextModel> story(builder.GetStory(index), IID_ITEXTMODEL);
                // Two fields a frame, each marker pair around a word.
                for (int32 field = 1; field >= 0; --field) {
                    // Field 1 is done before field 0, so that its markers at 6 and 7 cannot shift
                    // the offsets 0 and 1 still to be used. The names run from "Field 0" to "Field
                    // 9" within a group and repeat in the next, where the key "k" + g differs.
                    const PMString name = Text("Field " + std::to_string(f * 2 + field));
                    const int32 at = field == 0 ? 0 : 6;
                    // The end marker goes in before the start marker: the other way round, the
                    // start marker would push the text on by one and at + 1 would fall in front of
                    // the enclosed character.
                    markers->InsertFieldMarker(story, at + 1, ITBTagBoundsAttrData::eFieldEnd, Text("Catalogue"),
                                               Text("k" + std::to_string(g)), name);
                    markers->InsertFieldMarker(story, at, ITBTagBoundsAttrData::eFieldStart, Text("Catalogue"),
                                               Text("k" + std::to_string(g)), name);
                }
            }
            InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(frames));
            CmdUtils::ProcessCommand(group);
            made.fGroups.Append(group->GetItemList()->GetRef(0).GetUID());
        }

        InterfacePtr<ITBFormattingRulesMgr> rules(made.fDocument, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(made.fDocument, IID_ITBFORMATTINGRULESETMGR);
        for (int32 g = 0; g < kGroups; ++g) {
            const WideString name(("Card " + std::to_string(g)).c_str());
            UIDRef rule;
            rules->P_ProcessNewRuleCmd(name, &rule);
            // A rule object outside the document, filled first and then handed to the update
            // command, which brings its contents into the document's rule.
            InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
            data->SetName(name);
            data->Assign(UIDList(made.fGroups.GetRef(g)));
            rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr);
        }
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                Utils<ITBClassFactory>()->NewXMLClassMapper(parser.get(), PMString("FormattingRules"),
                                                            ITBXMLClassMapper::eWrite),
                kTrue);
            // Both managers write through the one mapper, rule sets before rules, so that the file
            // holds both. The mapper is let go at the end of this block, before the parser writes
            // the file.
            sets->P_ReadWriteXML(mapper.get());
            rules->ReadWriteXML(mapper.get());
        }
        made.fXML = host.Sandbox() / "rules.xml";
        parser->WriteToFile(IDFile(made.fXML));
        return made;
    }();
    return scene;
}

void BM_AssignRules(benchmark::State& state)
{
    const Scene& scene = TheScene();
    const auto count = static_cast<int32>(state.range(0));
    for (auto _ : state) {
        for (int32 g = 0; g < count; ++g) {
            // A new object for every group, so that each Assign starts from an unfilled rule; it
            // is dropped at once and never handed to the rules manager.
            InterfacePtr<ITBRuleData> rule(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
            if (rule->Assign(UIDList(scene.fGroups.GetRef(g))) != kSuccess) state.SkipWithError("a rule was not made");
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// The argument must not exceed kGroups, since the loop takes that many entries of fGroups.
BENCHMARK(BM_AssignRules)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// What Assign is built on: the snippet export and the preview of the same groups.
void BM_SnippetExportAndPreview(benchmark::State& state)
{
    const Scene& scene = TheScene();
    const auto count = static_cast<int32>(state.range(0));
    Utils<ISnippetExport> exporter;
    Utils<IGeometryFacade> geometry;
    for (auto _ : state) {
        for (int32 g = 0; g < count; ++g) {
            const UIDList item(scene.fGroups.GetRef(g));
            InterfacePtr<MemoryStream> snippet(StreamUtil::CreateMemoryStreamWrite());
            InterfacePtr<MemoryStream> preview(StreamUtil::CreateMemoryStreamWrite());
            const PMRect bounds =
                geometry->GetItemBounds(item.GetRef(0), Transform::PasteboardCoordinates(), Geometry::kPathBounds);
            if (exporter->ExportToStream(snippet.get(), item) != kSuccess ||
                SnippetPreview::WritePNG(preview.get(), item, bounds, 72.0) != kSuccess)
                state.SkipWithError("a group was not exported");
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SnippetExportAndPreview)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Only the import command itself is timed. Each iteration imports into a new document, since the
// rule count is compared with kGroups afterwards and a document used twice would already hold
// rules of the same names.
void BM_ImportRulesXML(benchmark::State& state)
{
    const Scene& scene = TheScene();
    for (auto _ : state) {
        state.PauseTiming();
        const UIDRef document = DocumentBuilder().Pages(1).Build();
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesImportXMLCmdBoss, UIDList(document)));
        InterfacePtr<IFileData>(command, IID_IFILEDATA)->Set(IDFile(scene.fXML));
        state.ResumeTiming();
        if (CmdUtils::ProcessCommand(command) != kSuccess) state.SkipWithError("the rules XML was not imported");
        state.PauseTiming();
        InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
        if (rules->P_GetRuleCount() != kGroups) state.SkipWithError("rules went missing");
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(BM_ImportRulesXML)->Unit(benchmark::kMillisecond);

// The file read, parsed by expat and every base64 content decoded, and nothing else.
struct ExpatRun {
    // Text of the current element, gathered piece by piece, because expat may deliver one run of
    // characters in several calls.
    std::string fContent;
    bool fInBase64 = false;
    size_t fDecoded = 0;
    ITBBase64Utils* fBase64 = nullptr;
};

void BM_ExpatAndBase64(benchmark::State& state)
{
    const Scene& scene = TheScene();
    Utils<ITBBase64Utils> base64;
    for (auto _ : state) {
        std::ifstream in(scene.fXML, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ExpatRun run;
        run.fBase64 = base64.get();
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &run);
        // Expat takes plain function pointers, so the lambdas capture nothing and reach their
        // state through the user data set above.
        XML_SetElementHandler(
            parser,
            [](void* data, const XML_Char* name, const XML_Char**) {
                auto* r = static_cast<ExpatRun*>(data);
                const std::string element(name);
                // Set anew at each start tag, so a child element inside a snippet would turn it
                // off: the two elements are taken to hold text alone. For a snippet containing
                // QUJD, the text handler gathers those four characters and the end handler decodes
                // them to 3 bytes.
                r->fInBase64 = element == "snippet" || element == "preview";
                r->fContent.clear();
            },
            [](void* data, const XML_Char*) {
                auto* r = static_cast<ExpatRun*>(data);
                if (!r->fInBase64) return;
                char* decoded = nullptr;
                const int64 length = r->fBase64->Decode(r->fContent.data(), r->fContent.size(), &decoded);
                // A zero or negative length adds nothing; cast as it is, -1 would become a huge
                // unsigned number.
                r->fDecoded += static_cast<size_t>(length > 0 ? length : 0);
                std::free(decoded);
                // Without this the end tag of the enclosing element would decode the same text
                // again.
                r->fInBase64 = false;
            });
        XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
            auto* r = static_cast<ExpatRun*>(data);
            if (r->fInBase64) r->fContent.append(text, static_cast<size_t>(length));
        });
        // The whole file goes in as one final piece, so its size has to fit an int.
        if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_OK)
            state.SkipWithError("expat refused the file");
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(run.fDecoded);
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(BM_ExpatAndBase64)->Unit(benchmark::kMillisecond);

}  // namespace RuleCaptureBench
}  // namespace

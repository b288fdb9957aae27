// The version data's stream with a bank of banked frames (a 4 KB snippet and a 2 KB preview
// each) against the same bytes as one buffer on the same kind of stream, per frame from 1,000
// to 10,000 frames; and taking a name out of the version labels of 100,000 top-level items
// against a walk that only reads each item's label.

#include "BenchHost.h"

#include "ITBVersionData.h"
#include "TBID.h"
#include "TBVersionData.h"
#include "TBVersionFrameBank.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"

#include <map>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace VersionBankBench {

constexpr size_t kSnippetBytes = 4096;
constexpr size_t kPreviewBytes = 2048;

BenchHost& Host()
{
    return ProgramHost("version-bank");
}

// A loose version data whose bank holds `frames` override frames in slots of ten.
InterfacePtr<ITBVersionData> WithBank(int32 frames)
{
    InterfacePtr<ITBVersionData> data(
        static_cast<ITBVersionData*>(::CreateObject(kTBModifyVersionDataCmdBoss, IID_ITBVERSIONDATA)));
    auto* versions = dynamic_cast<TBVersionData*>(data.get());
    if (!versions) return data;
    for (int32 slot = 0; slot * 10 < frames; ++slot) {
        auto collection = std::make_shared<VersionFrameCollection>();
        for (int32 i = 0; i < 10 && slot * 10 + i < frames; ++i) {
            auto frame = std::make_shared<VersionFrame>();
            frame->fName = PMString("Frame");
            frame->fPaginationPosition = i;
            frame->fSnippet.assign(kSnippetBytes, static_cast<uint8>(i));
            frame->fPreview.assign(kPreviewBytes, static_cast<uint8>(slot));
            frame->fFieldNames = {PMString("Price")};
            collection->fFrames.push_back(frame);
        }
        PMString name;
        name.AppendNumber(static_cast<int64>(slot));
        versions->GetAssetBank().ReplaceOrAddOverrideAsset(VersionSlot(PMString("DE"), name), collection);
    }
    return data;
}

void BM_BankWithTheDocument(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const int32 frames = static_cast<int32>(state.range(0));
    InterfacePtr<ITBVersionData> data(WithBank(frames));
    InterfacePtr<ITBVersionData> into(WithBank(0));
    auto* from = dynamic_cast<TBVersionData*>(data.get());
    auto* to = dynamic_cast<TBVersionData*>(into.get());
    if (!from || !to) return state.SkipWithError("no version data");
    for (auto _ : state) {
        MemoryStream out;
        from->ReadWrite(&out, kTBVersionDataImpl);
        MemoryStream in(out.GetBytes());
        to->ReadWrite(&in, kTBVersionDataImpl);
        benchmark::DoNotOptimize(to->GetAssetBank().fOverrides.size());
    }
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(frames) * 1e-6 * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SameBytesAsOneBuffer(benchmark::State& state)
{
    const int32 frames = static_cast<int32>(state.range(0));
    std::vector<uint8> bytes(static_cast<size_t>(frames) * (kSnippetBytes + kPreviewBytes), 7);
    std::vector<uint8> back(bytes.size());
    for (auto _ : state) {
        MemoryStream out;
        out.XferBytes(bytes.data(), static_cast<int32>(bytes.size()));
        MemoryStream in(out.GetBytes());
        in.XferBytes(back.data(), static_cast<int32>(back.size()));
        benchmark::DoNotOptimize(back.data());
    }
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(frames) * 1e-6 * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A one-page document with `count` splines on its page, each labelled "DE,FR,".
struct LabelledDocument {
    UIDRef fDocument;
    std::vector<UIDRef> fItems;
};

LabelledDocument& Labelled(int32 count)
{
    static std::map<int32, LabelledDocument> documents;
    LabelledDocument& made = documents[count];
    if (made.fDocument.GetDataBase()) return made;
    DocumentBuilder builder;
    made.fDocument = builder.Pages(1).Build();
    InterfacePtr<IPageList> pages(made.fDocument, IID_IPAGELIST);
    IDataBase* db = made.fDocument.GetDataBase();
    // The set-up is no step anyone undoes: journaling 100,000 new items would only cost memory.
    db->SetUndoSupport(false);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(db, pages->GetNthPageUID(0)));
    for (int32 i = 0; i < count; ++i) {
        const UIDRef item = FrameUtils::CreateSpline(layer, PMRect(0, 0, 10, 10));
        InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
        if (label) label->SetTag(PMString("TBVersionData"), PMString("DE,FR,"));
        made.fItems.push_back(item);
    }
    db->SetUndoSupport(true);
    return made;
}

// Every label loses FR, as one undoable command; the labels come back outside the timing.
void BM_DeleteObjects(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    LabelledDocument& document = Labelled(static_cast<int32>(state.range(0)));
    InterfacePtr<ITBVersionData> versions(document.fDocument, IID_ITBVERSIONDATA);
    if (!versions) return state.SkipWithError("no version data");
    for (auto _ : state) {
        benchmark::DoNotOptimize(versions->DeleteObjects({PMString("FR")}));
        state.PauseTiming();
        for (const UIDRef& item : document.fItems)
            InterfacePtr<IScriptLabel>(item, IID_ISCRIPTLABEL)->SetTag(PMString("TBVersionData"), PMString("DE,FR,"));
        state.ResumeTiming();
    }
}

// A name no label holds: the walk over the items and the check of every label, nothing written.
void BM_DeleteObjectsNothingToTakeOut(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    LabelledDocument& document = Labelled(static_cast<int32>(state.range(0)));
    InterfacePtr<ITBVersionData> versions(document.fDocument, IID_ITBVERSIONDATA);
    if (!versions) return state.SkipWithError("no version data");
    for (auto _ : state) benchmark::DoNotOptimize(versions->DeleteObjects({PMString("IT")}));
}

void BM_LabelWalkBaseline(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    LabelledDocument& document = Labelled(static_cast<int32>(state.range(0)));
    for (auto _ : state) {
        size_t length = 0;
        for (const UIDRef& item : document.fItems) {
            InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
            if (label) length += label->GetTag(PMString("TBVersionData")).GetUTF8String().size();
        }
        benchmark::DoNotOptimize(length);
    }
}

// A version settings file naming `fields` fields and as many groups, written once; reading it
// back is to take the same time a field from 250 fields to 40,000.
void BM_SettingsFileImport(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const auto count = static_cast<int32>(state.range(0));
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (!versions) return state.SkipWithError("no version data");
    K2Vector<PMString> settings(17, PMString("x", PMString::kDontTranslateDuringCall));
    K2Vector<PMString> groups;
    K2Vector<PMString> fields;
    for (int32 i = 0; i < count; ++i) {
        const PMString name(("Field " + std::to_string(i)).c_str(), PMString::kDontTranslateDuringCall);
        fields.push_back(name);
        PMString group;
        for (const PMString& part : {name, PMString("value", PMString::kDontTranslateDuringCall),
                                     PMString("DE", PMString::kDontTranslateDuringCall)})
            TBVersionData::AddParameter(group, part);
        groups.push_back(group);
    }
    const IDFile file(Host().Sandbox() / ("settings-" + std::to_string(count) + ".xml"));
    if (!versions->Export(file, settings, groups, fields)) return state.SkipWithError("not written");
    for (auto _ : state) {
        K2Vector<PMString> readSettings, readGroups, readFields;
        if (!versions->Import(file, readSettings, readGroups, readFields, nullptr) ||
            readFields.size() != fields.size() || readGroups.size() != groups.size())
            return state.SkipWithError("not read back whole");
    }
    state.counters["us/field"] = benchmark::Counter(static_cast<double>(count) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

BENCHMARK(BM_SettingsFileImport)->Arg(250)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BankWithTheDocument)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameBytesAsOneBuffer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteObjectsNothingToTakeOut)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LabelWalkBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace VersionBankBench
}  // namespace

// A record's picture dragged out of a panel table onto a page, as the user drags it: 100 and
// 1,000 drops in a row, each making a new graphic frame with the picture fitted and tagged.
// The baseline, in the same run, makes the same frames and imports the pictures with the
// model's ImportPicture and fits them, without the drag. Targets: a drop within 1.5x of the
// baseline, and the time per drop the same from 100 to 1,000.

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectProductField.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUITableController.h"
#include "ITBUtils.h"
#include "ImageFiles.h"
#include "PanelBenchHost.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/ILayerList.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ImageDropBench {

constexpr int64_t kRecords = 1000;

// A field of a record, borrowed for as long as the bench runs.
class ImageDropField final : public ITBProjectProductField {
public:
    ImageDropField(ITBProject* project, ITBRecord* record, ITBField* field)
        : fProject(project), fRecord(record), fField(field)
    {
    }
    ITBProject* GetProject() const override { return fProject; }
    ITBRecord* GetProduct() const override { return fRecord; }
    ITBField* GetField() const override { return fField; }
    const PMString& GetTabularKey() const override { return fKey; }
    bool16 operator==(const ITBProjectProductField& other) const override
    {
        return other.GetProduct() == fRecord && other.GetField() == fField ? kTrue : kFalse;
    }
    ITBProjectProductField& operator=(const ITBProjectProductField& other) override
    {
        fProject = other.GetProject();
        fRecord = other.GetProduct();
        fField = other.GetField();
        fKey = other.GetTabularKey();
        return *this;
    }
    void Reset() override { fProject = nullptr, fRecord = nullptr, fField = nullptr; }

private:
    ITBProject* fProject;
    ITBRecord* fRecord;
    ITBField* fField;
    PMString fKey;
};

class ImageDropHost {
public:
    static ImageDropHost* Get(benchmark::State& state)
    {
        PanelBenchHost* host = PanelBenchHost::For("ImageDropBench", kRecords, Setup, state);
        if (!host) return nullptr;
        static ImageDropHost drops;
        drops.fHost = host;
        return &drops;
    }

    // A new one-page document in front, the one before closed with its history.
    void NewDocument()
    {
        if (fDocument.GetDataBase()) DocumentManager::Get().CloseDocument(fDocument);
        DocumentBuilder builder;
        fDocument = builder.Pages(1).Build();
        DocumentManager::Get().SetFrontDocument(fDocument);
    }
    // Record `i`'s picture dropped on page 1, on a grid of points.
    bool Drop(int64_t i) const
    {
        InterfacePtr<ITBProject> project(fHost->Project(), IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(fHost->Project(), IID_ITBRECORDLIST);
        ITBRecord* record = records->GetAt(static_cast<int32>(i));
        const ImageDropField field(project, record, record->GetFieldByName(PMString("Picture")));
        Panel().fController->SetClickedField(field);
        InterfacePtr<IFlavorHolder> holder(Panel().fTable, IID_IFLAVORHOLDER);
        holder->SetDragFlavor(MakeFlavor("TBIm"), 0);
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
        PMPoint to;
        DrawingUtils::PagePointToPasteboard(0, Where(i), to);
        const auto result = controller->RunDrag(Panel().fTable, Panel().fTable->ViewToGlobal(PMPoint(40, 30)),
                                                "panel", layout, to, "page 1");
        HeadlessUser::Get().ClearRecord();
        return result == IDragDropController::DragResult::kDropped;
    }
    // The same frame made and filled by the model without a drag.
    bool Import(int64_t i) const
    {
        IDataBase* db = fDocument.GetDataBase();
        InterfacePtr<ITBProject> project(fHost->Project(), IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(fHost->Project(), IID_ITBRECORDLIST);
        ITBRecord* record = records->GetAt(static_cast<int32>(i));
        InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
        InterfacePtr<ILayerList> layers(db, db->GetRootUID(), IID_ILAYERLIST);
        const UIDRef parent(db, spread->GetSpreadLayerUID(layers->GetActiveLayerUID()));
        const PMPoint at = Where(i);
        const UIDRef frame =
            FrameUtils::CreateSpline(parent, PMRect(at.X() - 50, at.Y() - 50, at.X() + 50, at.Y() + 50));
        if (!Utils<ITBUtils>()->ImportPicture(frame, project, record, record->GetFieldByName(PMString("Picture")), 0))
            return false;
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> fit(commands->QueryFitFrameToContentCmd(frame));
        return fit && commands->ProcessCommand(fit, 0, nullptr) == kSuccess;
    }

private:
    static PanelBenchSetup Setup(int64_t records)
    {
        PanelBenchSetup setup;
        setup.fSandbox = "tz-image-drop-bench-" + std::to_string(records);
        setup.fLibraries = PanelBenchSetup::AllLibraries();
        setup.fFileName = "pictures.csv";
        setup.fKeyFields = "SKU";
        setup.fWrite = [records](std::ostream& out) {
            out << "SKU,Name,Picture\n";
            for (int64_t i = 0; i < records; ++i) out << "P-" << i << ",Item " << i << ",p" << (i % 10) << ".png\n";
        };
        setup.fPrepareSaved = [](const UIDRef& project) {
            const auto folder = std::filesystem::temp_directory_path() / "tz-image-drop-bench-pictures";
            std::filesystem::create_directories(folder);
            for (int i = 0; i < 10; ++i)
                ImageFiles::Write(folder / ("p" + std::to_string(i) + ".png"), ImageFiles::PNG(40 + i, 30));
            const auto fields = folder / "fields.xml";
            std::ofstream(fields) << "<tabrova major=\"17\" minor=\"0\"><fielddefinitions><field name=\"Picture\" "
                                     "imagepath=\""
                                  << folder.string() << "\" locationtype=\"folder\"/></fielddefinitions></tabrova>\n";
            int32 count = 0;
            InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
            return utils && utils->LoadFieldDefinitions(IDFile(fields), count);
        };
        return setup;
    }
    static PMPoint Where(int64_t i) { return PMPoint(60 + (i % 10) * 50, 60 + ((i / 10) % 14) * 50); }
    PanelBenchHost::Panel& Panel() const { return fHost->GetPanel(0); }

    PanelBenchHost* fHost = nullptr;
    UIDRef fDocument;
};

// `count` pictures a fresh document, each placed by `place`; the document's making is not timed.
void ImageDropRun(benchmark::State& state, bool (ImageDropHost::*place)(int64_t) const, const char* failure)
{
    ImageDropHost* host = ImageDropHost::Get(state);
    if (!host) return;
    const int64_t count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        host->NewDocument();
        state.ResumeTiming();
        for (int64_t i = 0; i < count; ++i)
            if (!(host->*place)(i)) {
                state.SkipWithError(failure);
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ImageDrops(benchmark::State& state)
{
    ImageDropRun(state, &ImageDropHost::Drop, "a drop did not go through");
}

void BM_ImportPictureBaseline(benchmark::State& state)
{
    ImageDropRun(state, &ImageDropHost::Import, "an import did not go through");
}

BENCHMARK(BM_ImageDrops)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPictureBaseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace ImageDropBench
}  // namespace

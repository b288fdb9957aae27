#pragma once
// A File data source "catalogue" (TB-100 with its picture, TB-300 whose picture is missing,
// TB-400 whose picture is a snippet file, not written here)
// in a panel table, and a one-page document with one text frame in front, for drags from
// the table onto the page.

#include "FileSource.h"
#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBUITableController.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ImageFiles.h"
#include "OpenPanel.h"
#include "TBUIFieldReference.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/SpreadItemIteration.h"
#include "database/IDataBase.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "base/MemoryStream.h"
#include "snippets/ISnippetExport.h"
#include "text/ITextModel.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "ui/IControlView.h"

#include <fstream>


inline PMString LayoutText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class LayoutDropTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // TB-300 names a picture that is not there.
        ImageFiles::Write(fSandbox / "TB-100.png", ImageFiles::PNG(40, 30));
        fProject = MakeFileSource(fSandbox, "catalogue",
                                  "SKU,Name,Picture,Price\nTB-100,Oak Desk Lamp,TB-100.png,49.90\n"
                                  "TB-300,Ceramic Mug,TB-300.png,8.50\nTB-400,Walnut Shelf,X.IDMS,120.00\n");
        ASSERT_TRUE(fProject.GetDataBase());
        const auto fields = fSandbox / "fields.xml";
        std::ofstream(fields) << "<tabrova major=\"17\" minor=\"0\"><fielddefinitions><field name=\"Picture\" "
                                 "imagepath=\""
                              << fSandbox.string() << "\" locationtype=\"folder\"/></fielddefinitions></tabrova>\n";
        int32 count = 0;
        ASSERT_TRUE(
            InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS)->LoadFieldDefinitions(IDFile(fields), count));
        fView = MakeView(fProject, "catalogue", true);
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        fHolder = InterfacePtr<IFlavorHolder>(fTable, IID_IFLAVORHOLDER);
        ASSERT_TRUE(fController && fHolder);
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 236, 136), "Hello world").Build();
        fStory = builder.GetStory(0);
        ASSERT_TRUE(fDocument.GetDataBase());
        DocumentManager::Get().SetFrontDocument(fDocument);
    }
    void TearDown() override
    {
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fController.reset();
        fHolder.reset();
        UIHostTest::TearDown();
    }

    ITBField* Picture(const char* key) const
    {
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        ITBRecord* record = project->FindRecord(LayoutText(key));
        return record ? record->GetFieldByName(LayoutText("Picture")) : nullptr;
    }
    // A drag of the table under its current flavour to (x, y) of page 1.
    IDragDropController::DragResult DragTo(double x, double y)
    {
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
        PMPoint to;
        EXPECT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(x, y), to));
        fDropPoint = to;
        return controller->RunDrag(fTable, fTable->ViewToGlobal(PMPoint(40, 40)), "table", layout, to, "page 1");
    }
    // The record's Picture as the field last clicked, dragged as an image to (x, y) of page 1.
    IDragDropController::DragResult DragPicture(const char* key, double x, double y, const char* command = "")
    {
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        fController->SetClickedField(
            TBUIFieldReference(project, project->FindRecord(LayoutText(key)), Picture(key), LayoutText(command)));
        fHolder->SetDragFlavor(MakeFlavor("TBIm"), 0);
        return DragTo(x, y);
    }
    // A snippet of one text frame "Shelf: " with a specifier of the record's Name after it,
    // made in a document of its own; the fixture's document is the front one again after.
    std::vector<uint8> NameSnippet()
    {
        DocumentBuilder builder;
        const UIDRef scratch = builder.Pages(1).TextFrame(0, PMRect(0, 0, 120, 40), "Shelf: ").Build();
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        if (!scratch.GetDataBase() || !story) return {};
        const int32 end = story->TotalLength() - 1;
        Utils<ITBTextMarkers> markers;
        const PMString name = LayoutText("Name");
        markers->InsertFieldMarker(story, end, ITBTagBoundsAttrData::eSpecifierStart, name);
        markers->InsertFieldMarker(story, end + 1, ITBTagBoundsAttrData::eSpecifierEnd, name);
        MemoryStream out;
        const ErrorCode exported = Utils<ISnippetExport>()->ExportToStream(&out, UIDList(builder.GetFrame(0)));
        DocumentManager::Get().SetFrontDocument(fDocument);
        return exported == kSuccess ? out.GetBytes() : std::vector<uint8>();
    }
    // The page items of the document's spreads, the text frame first.
    UIDList Items() const
    {
        IDataBase* db = fDocument.GetDataBase();
        UIDList items(db);
        InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
        for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(i), IID_ISPREAD);
            SpreadItemIteration::IterateItems(spread, [&](IHierarchy* item) {
                items.Append(::GetUID(item));
                return kTrue;
            });
        }
        return items;
    }

    UIDRef fProject;
    UIDRef fView;
    UIDRef fDocument;
    UIDRef fStory;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<IFlavorHolder> fHolder;
    PMPoint fDropPoint;
};


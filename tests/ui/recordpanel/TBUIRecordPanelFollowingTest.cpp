// The record panel following the spread in the front layout view: with its check box on and
// nothing typed, a spread whose most used data source is another switches the drop-down to
// it; text in the search box keeps the panel where it is.

#include "RecordPanelFixture.h"

#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "base/PMRect.h"
#include "drawing/DrawingUtils.h"
#include "drawing/ILayoutControlData.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IdlePump.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gmock/gmock.h>

namespace {

class TBUIRecordPanelFollowingTest : public RecordPanelTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordPanelTest::SetUp());
        fCatalogue = MakeFileSource(fSandbox, "Catalogue", "SKU,Name\nTB-100,Lamp\nTB-200,Mug\n");
        fSpecs = MakeFileSource(fSandbox, "specs", "Code,Size\nS-1,10\nS-2,12\n");
        ASSERT_TRUE(fCatalogue.GetDataBase() && fSpecs.GetDataBase());
        // Spread 1 places one catalogue field; spread 2 two of "specs" and one of the catalogue.
        fDocument = fBuilder.Name("Spreads")
                        .Pages(2)
                        .TextFrame(0, PMRect(36, 36, 576, 300), "a")
                        .TextFrame(1, PMRect(36, 36, 576, 300), "b")
                        .Build();
        ASSERT_NO_FATAL_FAILURE(Place(fBuilder.GetStory(0), fCatalogue, "TB-100", "Name"));
        for (const char* key : {"S-1", "S-2"})
            ASSERT_NO_FATAL_FAILURE(Place(fBuilder.GetStory(1), fSpecs, key, "Size"));
        ASSERT_NO_FATAL_FAILURE(Place(fBuilder.GetStory(1), fCatalogue, "TB-200", "Name"));
        InterfacePtr<IPMUnknown> front(DrawingUtils::QueryFrontLayoutView());
        fView = InterfacePtr<ILayoutControlData>(front, IID_ILAYOUTCONTROLDATA);
        ASSERT_TRUE(fView);
        ASSERT_NO_FATAL_FAILURE(Show());
        ASSERT_GE(PanelUtils()->SelectString(kTBUIRecordPanelDataSourceWidgetID, PMString("Catalogue"), kTrue, kTrue),
                  0);
        InterfacePtr<ITriStateControlData> follow(Widget(kTBUIRecordPanelFollowSpreadWidgetID),
                                                  IID_ITRISTATECONTROLDATA);
        follow->Select(kTrue, kTrue);
    }
    void TearDown() override
    {
        fView.reset();
        RecordPanelTest::TearDown();
    }
    void Place(const UIDRef& story, const UIDRef& project, const char* key, const char* field) const
    {
        ::Utils<ISelectionUtils> selections;
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        ASSERT_TRUE(selections->SelectText(story, text->TotalLength() - 1, 0));
        InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
        InterfacePtr<ITBProject> source(project, IID_ITBPROJECT);
        ITBRecord* record = source->FindRecord(PMString(key));
        PMString error;
        ASSERT_TRUE(suite && record &&
                    suite->InsertProduct(source, record, record->GetFieldByName(PMString(field)), PMString(), error) ==
                        kSuccess)
            << error.GetUTF8String();
    }
    void ShowSpread(int32 index) const
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        fView->SetSpreadRef(UIDRef(fDocument.GetDataBase(), spreads->GetNthSpreadUID(index)));
        IdlePump::RunUntilQuiet();
    }
    std::string Shown() const
    {
        return PanelUtils()->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID).GetUTF8String();
    }

    UIDRef fCatalogue;
    UIDRef fSpecs;
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    InterfacePtr<ILayoutControlData> fView;
};

TEST_F(TBUIRecordPanelFollowingTest, TheSpreadInViewChoosesTheDataSource)
{
    ShowSpread(1);
    EXPECT_EQ(Shown(), "specs");
    EXPECT_THAT(Rows(), ::testing::ElementsAre("Code=S-1", "Size=10"));
    ShowSpread(0);
    EXPECT_EQ(Shown(), "Catalogue");
}

TEST_F(TBUIRecordPanelFollowingTest, TextInTheSearchBoxKeepsThePanelWhereItIs)
{
    Search("TB");
    ShowSpread(1);
    EXPECT_EQ(Shown(), "Catalogue");
    // Off, the check box follows nothing either.
    Search("");
    InterfacePtr<ITriStateControlData> follow(Widget(kTBUIRecordPanelFollowSpreadWidgetID), IID_ITRISTATECONTROLDATA);
    follow->SetState(ITriStateControlData::kUnselected, kTrue, kTrue);
    ShowSpread(0);
    ShowSpread(1);
    EXPECT_EQ(Shown(), "Catalogue");
}

TEST_F(TBUIRecordPanelFollowingTest, TheViewIsLetGoWhenThePanelHides)
{
    // Detached as the host detaches a hidden panel, it holds no view: a spread shown then
    // changes nothing, and attached again it follows the view it finds.
    Observer()->AutoDetach();
    ShowSpread(1);
    EXPECT_EQ(Shown(), "Catalogue");
    Observer()->AutoAttach();
    InterfacePtr<ITriStateControlData> follow(Widget(kTBUIRecordPanelFollowSpreadWidgetID), IID_ITRISTATECONTROLDATA);
    EXPECT_TRUE(follow->IsSelected());
    ShowSpread(0);
    ShowSpread(1);
    EXPECT_EQ(Shown(), "specs");
}

}  // namespace

// The record panel in its document selection mode: the fields selected in the front document
// show their record with the selected field marked; fields of another data source are left
// out; without a tagged field selected the panel lists the definitions with "No matches".

#include "RecordPanelFixture.h"

#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "TBUIRecordPanelSprite.h"
#include "base/PMRect.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISubject.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TBUIRecordPanelSelectionTest : public RecordPanelTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordPanelTest::SetUp());
        fCatalogue = MakeFileSource(fSandbox, "Catalogue", "SKU,Name,Price\nTB-100,Lamp,49.90\nTB-200,Cushion,24.50\n");
        fOther = MakeFileSource(fSandbox, "Other", "Code,Title\nX-1,Shelf\n");
        ASSERT_TRUE(fCatalogue.GetDataBase() && fOther.GetDataBase());
        ASSERT_NO_FATAL_FAILURE(Show());
        ASSERT_GE(PanelUtils()->SelectString(kTBUIRecordPanelDataSourceWidgetID, PMString("Catalogue"), kTrue, kTrue),
                  0);
        fDocument =
            fBuilder.Name("Selection").Pages(1).TextFrame(0, PMRect(36, 36, 576, 300), "Price: \rOther: ").Build();
        fStory = fBuilder.GetStory(0);
    }
    // The field placed at `at` in the story.
    void Place(const UIDRef& project, const char* key, const char* field, int32 at) const
    {
        ::Utils<ISelectionUtils> selections;
        ASSERT_TRUE(selections->SelectText(fStory, at, 0));
        InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
        InterfacePtr<ITBProject> source(project, IID_ITBPROJECT);
        ITBRecord* record = source->FindRecord(PMString(key));
        ASSERT_TRUE(suite && record);
        PMString error;
        ASSERT_EQ(suite->InsertProduct(source, record, record->GetFieldByName(PMString(field)), PMString(), error),
                  kSuccess)
            << error.GetUTF8String();
    }
    void SelectAll() const
    {
        InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
        ::Utils<ISelectionUtils>()->SelectText(fStory, 0, text->TotalLength() - 1);
    }
    std::string Overlay() const
    {
        const ITBTableController::SpriteList& sprites = Model()->GetOverlaySprites();
        for (int32 i = 0; i < sprites.Length(); ++i)
            if (sprites.GetAt(static_cast<uint32>(i))->GetTypeMask() == TBUIRecordPanelSprite::kKind)
                return static_cast<TBUIRecordPanelSprite*>(sprites.GetAt(static_cast<uint32>(i)))
                    ->GetText()
                    .GetUTF8String();
        return "none";
    }

    UIDRef fCatalogue;
    UIDRef fOther;
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fStory;
};

TEST_F(TBUIRecordPanelSelectionTest, ShowsTheSelectedFieldsOfTheFirstDataSource)
{
    ASSERT_NO_FATAL_FAILURE(Place(fCatalogue, "TB-200", "Price", 7));
    InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
    ASSERT_NO_FATAL_FAILURE(Place(fOther, "X-1", "Title", text->TotalLength() - 1));
    SelectAll();
    Mode(kTBUIRecordPanelSelectionWidgetID);
    // The suite's order decides which data source comes first; the other's field is left out.
    const std::string shown = PanelUtils()->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID).GetUTF8String();
    if (shown == "Catalogue") {
        EXPECT_THAT(Hits(), ElementsAre("TB-200.Price@-2+-2"));
        EXPECT_THAT(Rows(), ElementsAre("SKU=TB-200", "Name=Cushion", "Price=24.50[-2,-2]"));
    } else {
        EXPECT_EQ(shown, "Other");
        EXPECT_THAT(Hits(), ElementsAre("X-1.Title@-2+-2"));
        EXPECT_THAT(Rows(), ElementsAre("Code=X-1", "Title=Shelf[-2,-2]"));
    }
    EXPECT_EQ(Overlay(), "1 match");
    // The search box is not for this mode.
    EXPECT_FALSE(Widget(kTBUIRecordPanelSearchWidgetID)->IsEnabled());
}

TEST_F(TBUIRecordPanelSelectionTest, NothingTaggedSelectedListsTheDefinitions)
{
    ASSERT_NO_FATAL_FAILURE(Place(fCatalogue, "TB-200", "Price", 7));
    ::Utils<ISelectionUtils>()->SelectText(fStory, 0, 3);
    const int32 tableHeld = ::GetBoss(Widget(kTBUIRecordPanelTableWidgetID))->GetRefCount();
    Mode(kTBUIRecordPanelSelectionWidgetID);
    EXPECT_TRUE(Observer()->IsSearchActive());
    EXPECT_THAT(Hits(), IsEmpty());
    EXPECT_THAT(Rows(), ElementsAre("SKU", "Name", "Price"));
    EXPECT_EQ(Overlay(), "No matches");
    // The table keeps its count sprite; the sprite keeping the table would keep both for good.
    EXPECT_EQ(::GetBoss(Widget(kTBUIRecordPanelTableWidgetID))->GetRefCount(), tableHeld);
    // A selection change in the document follows in this mode.
    SelectAll();
    EXPECT_THAT(Hits(), ElementsAre("TB-200.Price@-2+-2"));
    // And in no other.
    Mode(kTBUIRecordPanelSearchKeyFieldsWidgetID);
    ::Utils<ISelectionUtils>()->SelectText(fStory, 0, 3);
    EXPECT_EQ(Overlay(), "none");
    EXPECT_THAT(Rows(), ElementsAre("SKU=TB-100", "Name=Lamp", "Price=49.90"));
}

TEST_F(TBUIRecordPanelSelectionTest, ADoubleClickedFieldRowIsPlacedAtTheCaret)
{
    ::Utils<ISelectionUtils>()->SelectText(fStory, 7, 0);
    // Without a field row selected the place button waits.
    PanelUtils()->SetText(kTBUIRecordPanelSearchWidgetID, PMString("TB-2"), kTrue);
    EXPECT_FALSE(Widget(kTBUIRecordPanelPlaceFieldWidgetID)->IsEnabled());
    Model()->SelectRow(1, kFalse);
    InterfacePtr<ISubject> table(Widget(kTBUIRecordPanelTableWidgetID), IID_ISUBJECT);
    table->Change(MessageID(0x8cc72), IID_ITBUITABLECLICK, nullptr);
    EXPECT_TRUE(Widget(kTBUIRecordPanelPlaceFieldWidgetID)->IsEnabled());
    InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
    const std::string shown = PMString(text->GetText(0, text->TotalLength())).GetUTF8String();
    EXPECT_NE(shown.find("Cushion"), std::string::npos) << shown;
}

}  // namespace

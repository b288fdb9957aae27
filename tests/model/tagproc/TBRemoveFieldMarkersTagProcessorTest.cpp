// Marker removal that meets only locked layers says so, and removes nothing.

#include "../selection/SelectionSuiteFixture.h"

#include "TBRemoveFieldMarkersTagProcessor.h"

#include "layout/ILayerList.h"
#include "layout/LayerCommandUtils.h"

namespace {

using TBRemoveFieldMarkersTagProcessorTest = TBSelectionSuiteTest;

TEST_F(TBRemoveFieldMarkersTagProcessorTest, OnlyLockedLayersGiveNoneRemovedWithTheLockedLayersText)
{
    BuildDocument(u"A:  B: ");
    Place(fStory, 7, "TB-200", "Name");
    Place(fStory, 3, "TB-100", "Name");
    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(
        UIDList(UIDRef(fDocument.GetDataBase(), layers->GetNthLayerUID(0))), kTrue));
    ASSERT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                               TBRemoveFieldMarkersTagProcessor::kDocument);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    PMString locked("0x53500kTBRemoveFieldMarkersLockedLayers");
    locked.Translate();
    EXPECT_EQ(processor.GetResultText().GetUTF8String(),
              "No field markers were removed from the document.\r\r" + locked.GetUTF8String());
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 1);
}

}  // namespace

// Marker removal that meets only locked layers says so, and removes nothing; a frame whose
// tag cannot be cleared is not counted.

#include "../selection/SelectionSuiteFixture.h"

#include "ITBCommands.h"
#include "TBFrameProcessorManager.h"
#include "TBRemoveFieldMarkersTagProcessor.h"

#include "layout/ILayerList.h"
#include "layout/LayerCommandUtils.h"

namespace {

using TBRemoveFieldMarkersTagProcessorTest = TBSelectionSuiteTest;

// Runs the marker-removing processor where removal cannot fully succeed, once over stories and
// once over frames. The story test compares dumps of the document and the text reported to the
// user; the frame test makes one command fail and compares the processor's count with the tags
// left. The processor keeps its result across the walk, so it is asked after the walk has ended.
TEST_F(TBRemoveFieldMarkersTagProcessorTest, OnlyLockedLayersGiveNoneRemovedWithTheLockedLayersText)
{
    BuildDocument(u"A:  B: ");
    // The later position is filled first: inserting at 7 leaves index 3 where it was, while the
    // other order would shift the second place.
    Place(fStory, 7, "TB-200", "Name");
    Place(fStory, 3, "TB-100", "Name");
    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(
        UIDList(UIDRef(fDocument.GetDataBase(), layers->GetNthLayerUID(0))), kTrue));
    ASSERT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
    // Dumped after the locking, so the lock itself does not show up as a difference.
    const std::string before = DocumentDumper::Dump(fDocument);
    TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                               TBRemoveFieldMarkersTagProcessor::kDocument);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // The expected text goes through the same translation as the processor's, so the check does
    // not depend on the wording of the translated part.
    PMString locked("0x53500kTBRemoveFieldMarkersLockedLayers");
    locked.Translate();
    EXPECT_EQ(processor.GetResultText().GetUTF8String(),
              "No field markers were removed from the document.\r\r" + locked.GetUTF8String());
    // The marker is still in the text, so the field must still be counted as placed.
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 1);
}

// The first frame's clearing fails: it keeps its tag and is not counted; the second goes.
TEST_F(TBRemoveFieldMarkersTagProcessorTest, AFrameWhoseTagCannotBeClearedIsNotCounted)
{
    BuildDocument(u"A: ");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    std::vector<UIDRef> frames;
    for (const char* key : {"TB-100", "TB-200"}) {
        frames.push_back(FrameUtils::CreateSpline(layer, PMRect(36, 520, 136, 620)));
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> tag(
            commands->QueryTBSetPageItemDataCmd(frames.back(), PMString("Products"), PMString(key), PMString("Name"), 0));
        ASSERT_EQ(commands->ProcessCommand(tag), kSuccess);
    }
    TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                               TBRemoveFieldMarkersTagProcessor::kDocument);
    {
        // Set up after both frames are tagged, so that its single failure falls on the clearing of
        // the first frame. The block ends it right after the walk.
        FailingCommand failing(kTBSetPageItemDataCmdBoss, 1);
        TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
    }
    EXPECT_EQ(processor.GetRemovedCount(), 1);
    // A failure the processor has dealt with must not stay behind as the global error.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    // Counts the tags in the document itself, independently of the processor's own count: two
    // frames less one cleared leaves one.
    int32 tagged = 0;
    for (const UIDRef& frame : frames) {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        if (data && data->GetType() != ITBPageItemData::kUntagged) ++tagged;
    }
    EXPECT_EQ(tagged, 1);
}

}  // namespace

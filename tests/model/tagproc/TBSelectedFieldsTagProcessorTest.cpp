// The processors that list the fields a walk meets (as live references, and as names with
// where they stand) and that count, lock and unlock fields.

#include "../selection/SelectionSuiteFixture.h"

#include "ITBCommands.h"
#include "ITBSetPageItemDataCmdData.h"
#include "TBFrameProcessorManager.h"
#include "TBSelectedFieldTypesTagProcessor.h"
#include "TBSelectedFieldsTagProcessor.h"
#include "TBSelectedFieldsTagProcessor2.h"

#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/LayerCommandUtils.h"
#include "layout/TransformTypes.h"

namespace {

// Drives three tag processors over text and tagged frames and checks what they collect or change.
// The helpers build a story with known marker positions, walk it, and tag frames through the
// page-item data command. Text reaches a processor through Walk and frames through
// TBFrameProcessorManager, so a test that covers both runs the same processor through each and
// reads the combined result. Tests that change the document compare dumps taken before and after.
class TBSelectedFieldsTagProcessorTest : public TBSelectionSuiteTest {
protected:
    // "A: |Lamp| B: |Lamp| C: |Price| D: |Kitchen|": TB-100's Name twice, a specifier of
    // Price, TB-300's Category locked; then the markers' positions.
    void BuildFields()
    {
        // The insert positions 15, 11, 7 and 3 refer to this unfilled text. Filling from the last
        // to the first keeps the earlier positions valid, since each insertion shifts only what
        // follows it.
        BuildDocument(u"A:  B:  C:  D: ");
        Place(fStory, 15, "TB-300", "Category");
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        ASSERT_TRUE(Utils<ITBTextMarkers>()->InsertFieldSpecifier(Field("TB-100", "Price")->GetFieldDefinition(),
                                                                  story, 11));
        Place(fStory, 7, "TB-100", "Name");
        Place(fStory, 3, "TB-100", "Name");
        ASSERT_EQ(Shown(fStory), "A: |Lamp| B: |Lamp| C: |Price| D: |Kitchen|");
        // In the finished text the last field's start marker is at 34, Kitchen fills 35 to 41 and
        // the end marker is at 42. Both ends must be re-marked, or they would no longer form a
        // pair of one kind.
        for (const auto& [at, type] : {std::pair{34, ITBTagBoundsAttrData::eLockedFieldStart},
                                       {42, ITBTagBoundsAttrData::eLockedFieldEnd}})
            ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Products"),
                                                                    PMString("TB-300"), PMString("Category"), 0, 1));
    }

    void Walk(ITBTagProcessor* processor) const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        // The end position is included in the walk. TotalLength() counts the story's final mark,
        // so minus 2 is the last character before it: 42 for the 44 characters of BuildFields.
        TBTextUtils::ProcessTextModelRange(story, 0, story->TotalLength() - 2, processor, 31);
    }

    UIDRef Layer() const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    }

    PMRect PageBounds() const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return Utils<IGeometryFacade>()->GetItemBounds(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)),
                                                       Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    }

    // A frame tagged as `type` through the page-item data command.
    UIDRef TaggedFrame(const PMRect& bounds, ITBPageItemData::eType type, const char* key, const char* field)
    {
        const UIDRef frame = FrameUtils::CreateSpline(Layer(), bounds);
        Utils<ITBCommands> commands;
        // Only the chosen branch is evaluated, so a specifier frame may pass a null key:
        // PMString(key) is built only for the other types.
        InterfacePtr<ICommand> tag(
            type == ITBPageItemData::kFieldSpecifierFrame
                ? commands->QueryTBSetPageItemDataCmd(frame, PMString(field), PMString())
                : commands->QueryTBSetPageItemDataCmd(frame, PMString("Products"), PMString(key), PMString(field), 0));
        InterfacePtr<ITBSetPageItemDataCmdData> data(tag, IID_ITBSETPAGEITEMDATACMDDATA);
        // The command is created the same way for plain and locked fields. The locked type has to
        // be put into its data before the command is processed.
        if (type == ITBPageItemData::kLockedFieldFrame) data->SetType(type);
        EXPECT_EQ(commands->ProcessCommand(tag), kSuccess);
        return frame;
    }

    static UID TextFrameOf(const UIDRef& spline)
    {
        InterfacePtr<IGraphicFrameData> data(spline, IID_IGRAPHICFRAMEDATA);
        // The UID returned is that of the text content inside the spline, which is what the second
        // collector reports for fields in text.
        return data ? data->GetTextContentUID() : kInvalidUID;
    }
};

// Text: the first collector resolves every field, once per placement; the second lists
// fields and specifiers with their names, ranges, frame and page; locked fields in neither.
TEST_F(TBSelectedFieldsTagProcessorTest, CollectorsListFieldsAndSpecifiersOfText)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    K2Vector<TBProjectProductField> fields;
    TBSelectedFieldsTagProcessor resolved(fields);
    Walk(&resolved);
    // Of the four placements only the two Names count: the Price specifier belongs to no record
    // and Category is locked.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].GetField(), Field("TB-100", "Name"));
    EXPECT_EQ(fields[1].GetField(), Field("TB-100", "Name"));
    EXPECT_EQ(fields[1].GetProduct(), Record("TB-100"));

    TBSelectedFieldsTagProcessor2 named;
    Walk(&named);
    std::vector<std::string> rows;
    // The getters return parallel lists, in which one index stands for the same field throughout.
    // An entry missing from one of them would shift all later rows.
    for (size_t i = 0; i < named.GetFieldNames().size(); ++i) {
        const InDesign::TextRange& range = named.GetTextRanges()[i];
        rows.push_back(named.GetProjectNames()[i].GetUTF8String() + "/" + named.GetRecordKeys()[i].GetUTF8String() +
                       "/" + named.GetFieldNames()[i].GetUTF8String() + " " + std::to_string(range.Start()) + "+" +
                       std::to_string(range.Length()) + " page " + std::to_string(named.GetPageIndexes()[i]));
        EXPECT_EQ(named.GetFrameUIDs()[i], TextFrameOf(fTextFrame)) << i;
        // Bounds that were never set stay at -1, so a value of 0 or more shows that a position was
        // found.
        EXPECT_GE(named.GetBounds()[i].Left(), 0) << i;
    }
    // The walk goes from the end of the range towards its start.
    EXPECT_EQ(rows, (std::vector<std::string>{"//Price 23+7 page 0", "Products/TB-100/Name 13+6 page 0",
                                              "Products/TB-100/Name 3+6 page 0"}));
    for (size_t size : {named.GetProjectNames().size(), named.GetRecordKeys().size(), named.GetPageIndexes().size(),
                        named.GetBounds().size(), named.GetFrameUIDs().size(), named.GetTextRanges().size()})
        EXPECT_EQ(size, 3u);
}

// Frames: a field frame in both collectors, a specifier frame only in the second, a locked
// one in neither; bounds are taken from the page's top left corner.
TEST_F(TBSelectedFieldsTagProcessorTest, FramesCarryTheirOwnUIDAndBoundsFromThePage)
{
    BuildDocument(u"Text");
    const PMRect page = PageBounds();
    // Positions are built from the page's corner in pasteboard coordinates, so the expected bounds
    // do not depend on where the page lies on the pasteboard.
    const UIDRef field = TaggedFrame(PMRect(page.Left(), page.Top(), page.Left() + 50, page.Top() + 40),
                                     ITBPageItemData::kFieldFrame, "TB-200", "Name");
    const UIDRef specifier = TaggedFrame(PMRect(page.Left() + 60, page.Top() + 10, page.Left() + 90, page.Top() + 30),
                                         ITBPageItemData::kFieldSpecifierFrame, nullptr, "Price");
    const UIDRef locked = TaggedFrame(PMRect(page.Left(), page.Top() + 100, page.Left() + 50, page.Top() + 140),
                                      ITBPageItemData::kLockedFieldFrame, "TB-300", "Name");
    K2Vector<TBProjectProductField> fields;
    TBSelectedFieldsTagProcessor resolved(fields);
    TBSelectedFieldsTagProcessor2 named;
    // Each frame gets its own run while the processors live on, so results pile up in this order:
    // index 0 is the field frame and index 1 the specifier.
    for (const UIDRef& frame : {field, specifier, locked}) {
        TBFrameProcessorManager(frame).ProcessFrames(&resolved);
        TBFrameProcessorManager(frame).ProcessFrames(&named);
    }
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].GetField(), Field("TB-200", "Name"));
    ASSERT_EQ(named.GetFieldNames().size(), 2u);
    // For a tagged frame the UID is that of the page item itself, whereas for text it is that of
    // the text content in the spline.
    EXPECT_EQ(named.GetFrameUIDs()[0], field.GetUID());
    EXPECT_EQ(named.GetFrameUIDs()[1], specifier.GetUID());
    // The two strings are joined so that one comparison shows both to be empty.
    EXPECT_EQ(named.GetProjectNames()[1].GetUTF8String() + named.GetRecordKeys()[1].GetUTF8String(), "");
    // A tagged frame has no place in a story, so its entry in the list of ranges is an invalid one
    // that keeps the lists aligned.
    EXPECT_FALSE(named.GetTextRanges()[0].IsValid());
    EXPECT_EQ(named.GetPageIndexes()[0], 0);
    EXPECT_EQ(named.GetBounds()[0], PMRect(0, 0, 50, 40));
    // The page's left and top are taken off every edge: left + 60 and top + 10 become 60 and 10,
    // right and bottom 90 and 30.
    EXPECT_EQ(named.GetBounds()[1], PMRect(60, 10, 90, 30));
}

// Text no frame shows (overset) keeps the defaults: no frame, no page, bounds -1.
TEST_F(TBSelectedFieldsTagProcessorTest, OversetTextHasNoFrameNoPageAndNoBounds)
{
    DocumentBuilder builder;
    fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 60, 50), "Long text that runs out ").Build();
    fStory = builder.GetStory(0);
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    // The frame is only 24 by 14 points. Placing the field just before the final mark puts it at
    // the very end of the text, in the part that does not fit.
    Place(fStory, story->TotalLength() - 1, "TB-100", "Name");
    TBSelectedFieldsTagProcessor2 named;
    Walk(&named);
    ASSERT_EQ(named.GetFieldNames().size(), 1u);
    EXPECT_EQ(named.GetFrameUIDs()[0], kInvalidUID);
    EXPECT_EQ(named.GetPageIndexes()[0], -1);
    EXPECT_EQ(named.GetBounds()[0], PMRect(-1, -1, -1, -1));
}

// Counting sees fields and locked fields; locking and unlocking re-mark text and frames
// without moving placed counts; a locked story or layer is left alone.
TEST_F(TBSelectedFieldsTagProcessorTest, FieldTypesAreCountedLockedAndUnlocked)
{
    BuildDocument(u"A:  B:  C:  D: ");
    Place(fStory, 15, "TB-300", "Category");
    Place(fStory, 11, "TB-200", "Price");
    Place(fStory, 7, "TB-100", "Name");
    Place(fStory, 3, "TB-100", "Price");
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    // The story ends with a start marker, the 7 letters of Kitchen, an end marker and the final
    // mark, 10 characters in all. TotalLength() - 9 is therefore the K, the start marker is one
    // before it and the end marker 7 after it.
    const int32 last = story->TotalLength() - 9;  // TB-300's Category, "Kitchen"
    for (const auto& [at, type] : {std::pair{last - 1, ITBTagBoundsAttrData::eLockedFieldStart},
                                   {last + 7, ITBTagBoundsAttrData::eLockedFieldEnd}})
        ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Products"),
                                                                PMString("TB-300"), PMString("Category"), 0, 1));
    const UIDRef frame = TaggedFrame(PMRect(36, 520, 136, 620), ITBPageItemData::kFieldFrame, "TB-200", "Name");
    // Each call uses a fresh counter, so totals never carry over from one check to the next. It
    // adds up the text fields and the one tagged frame.
    const auto count = [&] {
        TBSelectedFieldTypesTagProcessor counter(TBSelectedFieldTypesTagProcessor::kCount);
        Walk(&counter);
        TBFrameProcessorManager(frame).ProcessFrames(&counter);
        return std::make_pair(counter.GetUnlockedCount(), counter.GetLockedCount());
    };
    EXPECT_EQ(count(), std::make_pair(4, 1)) << "three text fields and a frame, one locked field";
    TBSelectedFieldTypesTagProcessor none(TBSelectedFieldTypesTagProcessor::kCount);
    EXPECT_FALSE(none.HasFields());

    // Joins the five counts into one string, so that a change in a single field's count makes the
    // comparison fail. TB-300's Category is included although it is locked from the start.
    const auto placed = [&] {
        std::string counts;
        for (const auto& [key, field] : {std::pair{"TB-100", "Price"}, {"TB-100", "Name"}, {"TB-200", "Price"},
                                         {"TB-300", "Category"}, {"TB-200", "Name"}})
            counts += std::to_string(Field(key, field)->GetPlacedCount());
        return counts;
    };
    const std::string counted = placed();
    const std::string before = DocumentDumper::Dump(fDocument);
    // Text and frame are handled inside one command sequence, so that a whole run is one step for
    // Undo().
    const auto run = [&](TBSelectedFieldTypesTagProcessor::eMode mode) {
        TBSelectedFieldTypesTagProcessor processor(mode);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        Walk(&processor);
        TBFrameProcessorManager(frame).ProcessFrames(&processor);
        CmdUtils::EndCommandSequence(sequence);
    };
    run(TBSelectedFieldTypesTagProcessor::kLock);
    // The four unlocked fields join the one that was already locked.
    EXPECT_EQ(count(), std::make_pair(0, 5));
    EXPECT_EQ(InterfacePtr<ITBPageItemData>(frame, IID_ITBPAGEITEMDATA)->GetType(),
              ITBPageItemData::kLockedFieldFrame);
    EXPECT_EQ(placed(), counted) << "locking does not change how often a field is placed";
    run(TBSelectedFieldTypesTagProcessor::kUnlock);
    // Unlocking does not remember which fields were locked earlier: Category is unlocked with the
    // rest, giving 5 and 0 instead of the initial 4 and 1.
    EXPECT_EQ(count(), std::make_pair(5, 0));
    EXPECT_EQ(placed(), counted);
    // One undo for the unlock run and one for the lock run. The dump must then match the first
    // one, with Category locked again.
    Undo();
    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    LockStory(fStory);
    // Dumped after the story is locked, so that the lock itself does not show up as a difference.
    const std::string lockedStory = DocumentDumper::Dump(fDocument);
    TBSelectedFieldTypesTagProcessor lockInLockedStory(TBSelectedFieldTypesTagProcessor::kLock);
    Walk(&lockInLockedStory);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), lockedStory);
    EXPECT_EQ(count(), std::make_pair(1, 0)) << "only the frame is counted in a locked story";
    // The story is unlocked again so that the next check depends on the layer's lock alone.
    LockStory(fStory, kFalse);

    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    InterfacePtr<ICommand> lockLayer(LayerCommandUtils::CreateLockLayerCmd(
        UIDList(UIDRef(fDocument.GetDataBase(), layers->GetNthLayerUID(0))), kTrue));
    ASSERT_EQ(CmdUtils::ProcessCommand(lockLayer), kSuccess);
    const std::string lockedLayer = DocumentDumper::Dump(fDocument);
    TBSelectedFieldTypesTagProcessor lockOnLockedLayer(TBSelectedFieldTypesTagProcessor::kLock);
    // Only the text is walked here, so this covers text on a locked layer and not the tagged
    // frame.
    Walk(&lockOnLockedLayer);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), lockedLayer);
}

}  // namespace

// Tag processors over the active selection: what each kind of selection walks, the
// ready-made operations as single undo steps, what a failing suite leaves, and the lock
// toggle that counts without touching the document.

#include "SelectionSuiteFixture.h"

#include "ITBCommands.h"
#include "ITBGenericTagProcessorSuite.h"
#include "TBReplaceFieldParams.h"
#include "TBTagProcessor.h"

#include "commands/ICommandHistory.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemUtils.h"

namespace {

// Writes down what a walk hands it: "frame <uid>" for every frame, "story <uid>" as a story
// walk begins, "field <start>" for every field.
class RecordingProcessor : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel*, int32 start, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*, bool16) override
    {
        fLog.push_back("field " + std::to_string(start));
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAllFrame(const UIDRef& item) override
    {
        fLog.push_back("frame " + std::to_string(item.GetUID().Get()));
        return kTrue;
    }
    void PreProcessStory(const UIDRef& story) override
    {
        fLog.push_back("story " + std::to_string(story.GetUID().Get()));
    }

    std::vector<std::string> fLog;
};

class TBGenericTagProcessorSuiteTest : public TBSelectionSuiteTest {
protected:
    void TearDown() override
    {
        fGeneric = InterfacePtr<ITBGenericTagProcessorSuite>();
        TBSelectionSuiteTest::TearDown();
    }

    ITBGenericTagProcessorSuite* Generic()
    {
        fGeneric = InterfacePtr<ITBGenericTagProcessorSuite>(
            Utils<ISelectionUtils>()->QueryActiveSuite<ITBGenericTagProcessorSuite>());
        return fGeneric.get();
    }

    // A story over two threaded frames on one page, with "Name" of TB-100 and TB-200 placed.
    void BuildThreadedStory()
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 300, 100), "A:  B: ")
                        .ThreadedFrame(0, PMRect(36, 300, 300, 400))
                        .TextFrame(0, PMRect(36, 420, 300, 480), "Other")
                        .Build();
        fStory = builder.GetStory(0);
        fOtherStory = builder.GetStory(1);
        fTextFrame = builder.GetFrame(0);
        fSecondFrame = builder.GetFrame(1);
        Place(fStory, 7, "TB-200", "Name");
        Place(fStory, 3, "TB-100", "Name");
        Place(fOtherStory, 0, "TB-300", "Name");
        Utils<ISelectionUtils>()->DeselectAll();
    }

    UIDRef GraphicFrame(const char* key)
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
        const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(400, 520, 500, 620));
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> tag(
            commands->QueryTBSetPageItemDataCmd(frame, PMString("Products"), PMString(key), PMString("Name"), 0));
        EXPECT_EQ(commands->ProcessCommand(tag), kSuccess);
        return frame;
    }

    static bool16 IsTagged(const UIDRef& frame)
    {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        return data && data->GetType() != ITBPageItemData::kUntagged ? kTrue : kFalse;
    }

    static UIDList List(std::initializer_list<UIDRef> items)
    {
        UIDList list(items.begin()->GetDataBase());
        for (const UIDRef& item : items) list.Append(item.GetUID());
        return list;
    }

    int32 UndoCount() const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->CountUndoSteps(fDocument);
    }

    // The document's dump without the line of what is selected.
    std::string StoriesAndItems() const
    {
        const std::string dump = DocumentDumper::Dump(fDocument);
        return dump.substr(0, dump.rfind("Selection:"));
    }

    UIDRef fOtherStory;
    UIDRef fSecondFrame;
    InterfacePtr<ITBGenericTagProcessorSuite> fGeneric;
};

// Both selected frames of one story are visited, the story is walked once, and the removal
// is one undo step whose count is told after it succeeded.
TEST_F(TBGenericTagProcessorSuiteTest, TwoFramesOfOneStoryWalkTheStoryOnce)
{
    BuildThreadedStory();
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(List({fTextFrame, fSecondFrame})));
    ASSERT_TRUE(Generic());
    RecordingProcessor recorder;
    ASSERT_EQ(fGeneric->DoGenericTagProcessor(&recorder, ITBGenericTagProcessorSuite::kWalkOnly), kSuccess);
    const auto count = [&](const std::string& entry) { return std::count(recorder.fLog.begin(), recorder.fLog.end(), entry); };
    EXPECT_EQ(count("frame " + std::to_string(fTextFrame.GetUID().Get())), 1);
    EXPECT_EQ(count("frame " + std::to_string(fSecondFrame.GetUID().Get())), 1);
    EXPECT_EQ(count("story " + std::to_string(fStory.GetUID().Get())), 1);
    EXPECT_EQ(std::count_if(recorder.fLog.begin(), recorder.fLog.end(),
                            [](const std::string& entry) { return entry.rfind("field ", 0) == 0; }),
              2);
    EXPECT_LT(std::find(recorder.fLog.begin(), recorder.fLog.end(), "frame " + std::to_string(fSecondFrame.GetUID().Get())),
              std::find(recorder.fLog.begin(), recorder.fLog.end(), "story " + std::to_string(fStory.GetUID().Get())))
        << "frames before the story";

    const std::string before = Shown(fStory);
    const int32 steps = UndoCount();
    HeadlessUser::Get().ClearRecord();
    EXPECT_TRUE(fGeneric->CanRemoveFieldMarkersFromDocumentSelection());
    ASSERT_EQ(fGeneric->RemoveFieldMarkers(), kSuccess);
    EXPECT_EQ(Shown(fStory), "A: Lamp B: Cushion");
    EXPECT_EQ(Shown(fOtherStory), "|Kettle|Other") << "an unselected story stays";
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(StepName(), "0x53500kTBRemoveFieldMarkersKey");
    EXPECT_EQ(Alerts(), std::vector<std::string>{"2 field markers were removed from the document."});
    Undo();
    EXPECT_EQ(Shown(fStory), before);
}

// Nothing selected: the whole document is the target, and it is no selection.
TEST_F(TBGenericTagProcessorSuiteTest, NothingSelectedRemovesDocumentWide)
{
    BuildThreadedStory();
    const UIDRef picture = GraphicFrame("TB-100");
    Utils<ISelectionUtils>()->DeselectAll();
    ASSERT_TRUE(Generic());
    EXPECT_TRUE(fGeneric->CanRemoveFieldMarkers());
    EXPECT_FALSE(fGeneric->CanRemoveFieldMarkersFromDocumentSelection());
    EXPECT_FALSE(fGeneric->HasSelection());
    EXPECT_TRUE(fGeneric->CanConvertToFieldSpecifiers());

    HeadlessUser::Get().ClearRecord();
    ASSERT_EQ(fGeneric->RemoveFieldMarkers(), kSuccess);
    EXPECT_EQ(Shown(fStory), "A: Lamp B: Cushion");
    EXPECT_EQ(Shown(fOtherStory), "KettleOther");
    EXPECT_FALSE(IsTagged(picture));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"4 field markers were removed from the document."});
}

// A caret inside a field walks that field; with clean-up the whole story is repaired.
TEST_F(TBGenericTagProcessorSuiteTest, ACaretInsideAFieldWalksTheWholeField)
{
    BuildThreadedStory();
    // "A: |Lamp| B: |Cushion|": the caret between "La" and "mp".
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 6, 0));
    ASSERT_TRUE(Generic());
    RecordingProcessor recorder;
    ASSERT_EQ(fGeneric->DoGenericTagProcessor(&recorder, ITBGenericTagProcessorSuite::kWalkOnly), kSuccess);
    EXPECT_EQ(recorder.fLog, std::vector<std::string>{"field 3"});

    // A stray start marker outside the field is repaired by the clean-up of the story.
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, 0, ITBTagBoundsAttrData::eFieldStart,
                                                            PMString("Products"), PMString("TB-300"), PMString("Name"),
                                                            0, 1));
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 6, 0));
    ASSERT_TRUE(Generic());
    ASSERT_EQ(fGeneric->ConvertToFieldSpecifiers(), kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 3), "4  Name") << "the field became a specifier";
    EXPECT_EQ(MarkerAt(fStory, 13), "2 TB-200 Name") << "the other field stays";
    EXPECT_EQ(MarkerAt(fStory, 0), "none") << "the whole story was cleaned up";
}

// Selected cells: only their text is walked, each cell cleaned on its own.
TEST_F(TBGenericTagProcessorSuiteTest, ATableSelectionWalksOnlyItsCells)
{
    BuildDocument(u"Intro: ");
    Place(fStory, 7, "TB-300", "Name");
    const UIDRef table = TableUtils::CreateTable(fCellStory, 2, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    ASSERT_TRUE(model);
    Fill(model, {{"a", "b"}, {"c", "d"}});
    InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(model));
    for (const GridAddress cell : {GridAddress(1, 1), GridAddress(0, 0)}) {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(cell, model, start, length));
        Place(::GetUIDRef(cells), start, cell.Row() == 0 ? "TB-100" : "TB-200", "Name");
    }
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(0, 0, 1, 2)));
    ASSERT_TRUE(Generic());
    EXPECT_TRUE(fGeneric->HasSelection());
    ASSERT_EQ(fGeneric->RemoveFieldMarkers(), kSuccess);
    EXPECT_EQ(CellText(model, 0, 0), "Lampa");
    EXPECT_EQ(CellText(model, 1, 1), "|Cushion|d") << "an unselected cell stays";
    EXPECT_EQ(Shown(fStory), "Intro: |Kettle|") << "text outside the table stays";
}

// Graphic frames alone: the frames are walked, no story is, and that is a success.
TEST_F(TBGenericTagProcessorSuiteTest, GraphicFramesAloneSucceed)
{
    BuildThreadedStory();
    const UIDRef picture = GraphicFrame("TB-100");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(List({picture})));
    ASSERT_TRUE(Generic());
    RecordingProcessor recorder;
    ASSERT_EQ(fGeneric->DoGenericTagProcessor(&recorder, ITBGenericTagProcessorSuite::kCleanUpFirst), kSuccess);
    EXPECT_EQ(recorder.fLog, std::vector<std::string>{"frame " + std::to_string(picture.GetUID().Get())});
    ASSERT_EQ(fGeneric->RemoveFieldMarkers(), kSuccess);
    EXPECT_FALSE(IsTagged(picture));
}

// A suite whose walk fails rolls back what it changed, leaves the failure as the global
// error code and tells no count.
TEST_F(TBGenericTagProcessorSuiteTest, AFailingSuiteRollsBackAndTellsNoCount)
{
    BuildThreadedStory();
    // The walk meets TB-200 first and relinks it, then fails on TB-100.
    const std::filesystem::path script = fSandbox / "relink.lua";
    std::ofstream(script) << "if key == 'TB-200' then key = 'TB-300' else error('no record for ' .. key) end";
    IDFile file(script);
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, Shown(fStory).size()));
    ASSERT_TRUE(Generic());
    const std::string before = DocumentDumper::Dump(fDocument);
    TBRefCountedList<ITBRecord> records;
    HeadlessUser::Get().ClearRecord();
    EXPECT_NE(fGeneric->ReplaceLinks(PMString("Products"), records, &file), kSuccess);
    EXPECT_NE(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // The table suite with no cells selected fails before any walk: the removal tells nothing.
    InterfacePtr<ITBGenericTagProcessorSuite> table(
        static_cast<ITBGenericTagProcessorSuite*>(CreateObject(kTableSuiteBoss, IID_ITBGENERICTAGPROCESSORSUITE)));
    ASSERT_TRUE(table);
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(table->RemoveFieldMarkers(), kFailure);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// Each concrete suite on its own, with nothing to walk: the layout and table suites and the
// default suite without a document fail, the text suite without a story walks nothing and
// succeeds; every suite fails for a nil processor.
TEST_F(TBGenericTagProcessorSuiteTest, SuitesWithoutATarget)
{
    const struct {
        ClassID boss;
        const char* name;
        bool16 hasSelection;
        ErrorCode walk;
    } suites[] = {{kLayoutSuiteBoss, "layout", kTrue, kSuccess},
                  {kTextSuiteBoss, "text", kFalse, kSuccess},
                  {kTableSuiteBoss, "table", kTrue, kFailure},
                  {kDefaultSuiteBoss, "default", kFalse, kFailure}};
    for (const auto& c : suites) {
        InterfacePtr<ITBGenericTagProcessorSuite> suite(
            static_cast<ITBGenericTagProcessorSuite*>(CreateObject(c.boss, IID_ITBGENERICTAGPROCESSORSUITE)));
        ASSERT_TRUE(suite) << c.name;
        RecordingProcessor recorder;
        EXPECT_EQ(suite->HasSelection(), c.hasSelection) << c.name;
        EXPECT_EQ(suite->DoGenericTagProcessor(&recorder, ITBGenericTagProcessorSuite::kCleanUpFirst), c.walk) << c.name;
        EXPECT_TRUE(recorder.fLog.empty()) << c.name;
        EXPECT_EQ(suite->DoGenericTagProcessor(nullptr, ITBGenericTagProcessorSuite::kWalkOnly), kFailure) << c.name;
    }
}

// The lock toggle offers locking up to as many locked fields as unlocked ones, unlocking
// beyond, and asking changes nothing, not even a stray marker that an action would repair.
TEST_F(TBGenericTagProcessorSuiteTest, TheLockToggleCountsWithoutEditing)
{
    BuildDocument(u"1  2  3  4  5  6 ");
    for (int32 at : {16, 13, 10, 7, 4, 1}) Place(fStory, at, "TB-100", "Name");
    // "1|Lamp|  2|Lamp|  ...": field n starts at 1 + 9 * (n - 1) and spans 6 characters.
    const auto fields = [](int32 first, int32 last) { return RangeData(1 + 9 * (first - 1), 1 + 9 * (last - 1) + 6); };
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, fields(1, 3).Start(), fields(1, 3).Length()));
    ASSERT_TRUE(Generic());
    ASSERT_EQ(fGeneric->LockUnlockFields(kTrue), kSuccess);
    EXPECT_EQ(StepName(), "0x53500kTBUILockUnlockSelectionTextKey");
    EXPECT_EQ(MarkerAt(fStory, 1 + 9 * 2)[0], '6');
    EXPECT_EQ(MarkerAt(fStory, 1 + 9 * 3)[0], '2');

    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, 0, ITBTagBoundsAttrData::eFieldStart,
                                                            PMString("Products"), PMString("TB-300"), PMString("Name"),
                                                            0, 1));
    const struct {
        int32 first, last;  // fields 1-3 are locked, 4-6 not
        bool16 lock, unlock;
    } cases[] = {{2, 5, kTrue, kFalse}, {1, 5, kFalse, kTrue}, {1, 3, kFalse, kTrue}, {4, 6, kTrue, kFalse}};
    const std::string dump = StoriesAndItems();
    const int32 steps = UndoCount();
    for (const auto& c : cases) {
        const RangeData range = fields(c.first, c.last);
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, range.Start(), range.Length()));
        ASSERT_TRUE(Generic());
        EXPECT_EQ(fGeneric->CanLockFields(), c.lock) << c.first << "-" << c.last;
        EXPECT_EQ(fGeneric->CanUnLockFields(), c.unlock) << c.first << "-" << c.last;
    }
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, 1));
    ASSERT_TRUE(Generic());
    EXPECT_FALSE(fGeneric->CanLockFields()) << "no field";
    EXPECT_FALSE(fGeneric->CanUnLockFields()) << "no field";
    EXPECT_EQ(StoriesAndItems(), dump);
    EXPECT_EQ(UndoCount(), steps);

    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, fields(1, 6).Start(), fields(1, 6).Length()));
    ASSERT_TRUE(Generic());
    ASSERT_EQ(fGeneric->LockUnlockFields(kFalse), kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 1)[0], '2');
    EXPECT_EQ(MarkerAt(fStory, 0), "none") << "an action cleans up";
}

// Field names are replaced in the selection's fields of the given data source only.
TEST_F(TBGenericTagProcessorSuiteTest, ReplaceFieldsAndAdoptSelectionWorkOnTheSelection)
{
    BuildThreadedStory();
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, 7));
    ASSERT_TRUE(Generic());
    TBReplaceFieldParams params;
    params.fProject = fProject;
    params.fFieldNames.push_back(PMString("Name"));
    params.fReplacementFieldNames.push_back(PMString("Category"));
    ASSERT_EQ(fGeneric->ReplaceFields(params), kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 3), "2 TB-100 Category");
    EXPECT_EQ(Shown(fStory), "A: |Lights| B: |Cushion|");

    const int32 second = static_cast<int32>(std::string("A: |Lights| B: ").size());
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, second + 2, 0));
    ASSERT_TRUE(Generic());
    ASSERT_EQ(fGeneric->AdoptSelection(PMString("Products"), PMString("TB-300")), kSuccess);
    EXPECT_EQ(MarkerAt(fStory, second), "2 TB-300 Name");
    EXPECT_EQ(MarkerAt(fStory, 3), "2 TB-100 Category");
}

}  // namespace

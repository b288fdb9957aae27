// Attribute characters in cell text: which U+FEFF is one, inserting one where a cell has
// none, repairing cells with several or a misplaced one, deleting them, finding the cells
// that carry row or column options, and the grid areas options are written to.

#include "ModelHostTest.h"

#include "ITBAllowSingleInstanceData.h"
#include "ITBMergeCellsCellAttrib.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "TBTableAttrTextCommandPreProcess.h"
#include "TBTableAttributeUtils.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "text/CTextCommandPreProcess.h"
#include "text/TextCommandHookIDs.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "text/TextScrap.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// The code point alone does not make an attribute character; it must also carry a table option.
// That is why the tests insert it as text first and then call Apply on it.
constexpr char16_t kFEFF = 0xFEFF;

// One attribute of `cls` holding `value` in its IIntData (or IRealNumberData).
InterfacePtr<IPMUnknown> IntAttribute(ClassID cls, int32 value)
{
    // The object is created through its report interface and then asked for both number
    // interfaces. A class with neither comes back with its value unset and without an error, so
    // callers must pass a class that has one of them.
    InterfacePtr<IPMUnknown> attribute(CreateObject(cls, IID_IATTRREPORT));
    if (InterfacePtr<IIntData> data(attribute, IID_IINTDATA); data) data->Set(value);
    if (InterfacePtr<IRealNumberData> data(attribute, IID_IREALNUMBERDATA); data) data->Set(value);
    return attribute;
}

InterfacePtr<IPMUnknown> FieldMarkerAttribute(int16 type)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    marker->SetType(type);
    // forget() gives up the pointer's hold without releasing the object, and the returned pointer
    // takes that hold over. Returning a plain cast instead would leave two owners for one
    // reference.
    return InterfacePtr<IPMUnknown>(static_cast<IPMUnknown*>(marker.forget()));
}

// A text command hook that, while switched on, turns every delete into one of nothing: a
// delete command that succeeds and leaves the character where it was.
constexpr PluginID kSwallowPluginID{0x7E80};
constexpr ClassID kSwallowDeletesBoss{0x7E81};
// The two implementation IDs appear both in the plug-in's resources and in the registration
// macros. They must agree, or the boss would name an implementation that no class is registered
// for.
constexpr ImplementationID kSwallowDeletesImpl{0x7E82};
constexpr ImplementationID kSwallowProviderImpl{0x7E83};
// A global switch, because the model creates the hook object and the tests have no pointer to it.
// It outlives a single test, so whoever turns it on must turn it off again.
bool gSwallowDeletes = false;

class SwallowDeletes : public CTextCommandPreProcess {
public:
    explicit SwallowDeletes(IPMUnknown* boss) : CTextCommandPreProcess(boss) {}
    // The length is passed by reference, so setting it to zero changes what the command goes on to
    // delete. Success is returned either way, which leaves the caller unable to tell from the
    // result that nothing was removed.
    ErrorCode DeletePreProcess(ITextModel*, int32&, int32& length) override
    {
        if (gSwallowDeletes) length = 0;
        return kSuccess;
    }
};

// It sits on the same boss as the hook and announces it as a text command preprocessor, which is
// how the text commands come to find it.
class SwallowProvider : public CServiceProvider {
public:
    explicit SwallowProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kTextCommandPreProcessService; }
};

// The list head lives inside a function, so it is initialised on first use, however early the
// registrations run. It is returned by reference so that they can change the head itself.
InterfaceFactory*& SwallowFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

// Describes a plug-in with a single boss that joins the service provider and the delete hook. Both
// interfaces have to be on that boss, since one announces the service and the other does its work.
const PlugInResources& SwallowResources()
{
    static const PlugInResources resources{kSwallowPluginID,
                                           "swallow-deletes-test",
                                           {{kSwallowDeletesBoss,
                                             kInvalidClass,
                                             {{IID_IK2SERVICEPROVIDER, kSwallowProviderImpl},
                                              {IID_ITEXTCOMMANDPREPROCESS, kSwallowDeletesImpl}}}},
                                           {},
                                           {},
                                           {}};
    return resources;
}

// The plug-in is built once and shared by each test that asks for it. The caller gets a plain
// pointer to a static object and must not delete it.
PlugIn* SwallowPlugIn()
{
    static PlugIn plugIn(&SwallowResources, &SwallowFactoryList);
    return &plugIn;
}

}  // namespace

// Each registration ties a class to the implementation ID that the resources name, on this
// plug-in's own factory list and apart from the lists of other plug-ins.
TZ_DEFINE_IMPLEMENTATION_(SwallowFactoryList, SwallowDeletes, kSwallowDeletesImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(SwallowFactoryList, SwallowProvider, kSwallowProviderImpl, nullptr)

class TBTableAttributeCharsTest : public ModelHostTest {
protected:
    TBTableAttributeCharsTest() : ModelHostTest("attrchars") {}
    // The hook is therefore loaded for each test of this fixture, and it changes nothing until
    // gSwallowDeletes is set.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {SwallowPlugIn()}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(::GetUIDRef(story.get()), 3, 3), IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
        // The text model is asked from the table and not taken from the frame, so the cell
        // positions used below are sure to belong to the model they are applied to.
        fStory = InterfacePtr<ITextModel>(TBTableUtils::QueryTextModel(fTable.get()));
        ASSERT_TRUE(fStory);
        // The tests work on the concrete class. The cast gives null if another class answers for
        // the interface, and the assertion then stops the test. fUtils is a plain pointer and
        // holds no reference.
        fUtils = dynamic_cast<TBTableAttributeUtils*>(Utils<ITBTableAttributeUtils>().get());
        ASSERT_TRUE(fUtils);
    }
    // The references to the story and the table are dropped before the base class tears down, so
    // they do not outlast the document they point into.
    void TearDown() override
    {
        fStory.reset();
        fTable.reset();
        ModelHostTest::TearDown();
    }

    int32 CellStart(const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length));
        return start;
    }
    // The cell's text without its closing character.
    std::u16string CellText(const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length));
        // The length reported for a cell counts its closing character, so an empty cell has length
        // 1 and gives an empty string here.
        return std::u16string(fStory->GetText(start, length - 1).Units());
    }
    // This inserts at the cell's start and replaces nothing. Only an empty cell ends up with
    // exactly the given text; in a cell holding "ab" the new text stands before it.
    void SetCellText(const GridAddress& cell, const std::u16string& text)
    {
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> insert(
            commands->InsertCmd(CellStart(cell), boost::make_shared<WideString>(WideString(text))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    }
    // Gives the character at `offset` in the cell the attributes.
    void Apply(const GridAddress& cell, int32 offset, const std::vector<InterfacePtr<IPMUnknown>>& attributes)
    {
        // The attributes go into one list and are applied by one command, to a range one character
        // long, so the neighbouring characters keep what they had.
        auto list = boost::make_shared<AttributeBossList>();
        for (const auto& attribute : attributes) list->ApplyAttribute(attribute.get());
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> apply(commands->ApplyCmd(CellStart(cell) + offset, 1, list, kCharAttrStrandBoss));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    }
    // The offsets in the cell of its attribute characters.
    std::vector<int32> AttributeChars(const GridAddress& cell)
    {
        std::vector<int32> found;
        const int32 start = CellStart(cell);
        // The closing character is left out of this text, so it is never tested. The results are
        // offsets from the cell's start, which keeps expectations independent of where the cell
        // lies in the story.
        const std::u16string text = CellText(cell);
        for (int32 i = 0; i < static_cast<int32>(text.size()); ++i)
            if (fUtils->IsTableAttributeChar(fStory.get(), start + i)) found.push_back(i);
        return found;
    }
    // Reads only what was applied to the character itself. The answer -1 covers both a character
    // without overrides and one that lacks this class, so tests use values of zero or more to keep
    // the two apart from a real value.
    int32 IntAt(const GridAddress& cell, int32 offset, ClassID cls)
    {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        const auto overrides = strand->GetLocalOverrides(CellStart(cell) + offset);
        if (!overrides) return -1;
        InterfacePtr<IIntData> data(static_cast<IIntData*>(overrides->QueryByClassID(cls, IID_IINTDATA)));
        return data ? data->Get() : -1;
    }

    UIDRef fDocument;
    InterfacePtr<ITableModel> fTable;
    InterfacePtr<ITextModel> fStory;
    TBTableAttributeUtils* fUtils = nullptr;
};

TEST_F(TBTableAttributeCharsTest, OnlyAUFEFFWithATableOptionIsAnAttributeChar)
{
    const GridAddress cell(0, 0);
    // The offsets are 0 for the first U+FEFF, 1 for "a", 2 to 4 for the three in a row and 5 for
    // "b".
    SetCellText(cell, u"\uFEFFa\uFEFF\uFEFF\uFEFFb");
    // A field marker rules the character out even though a row type is applied next to it. Offset
    // 4 gets a marker of unspecified type, which does not.
    Apply(cell, 0, {FieldMarkerAttribute(ITBTagBoundsAttrData::eFieldStart), IntAttribute(kTBRowTypeAttrBoss, 1)});
    Apply(cell, 2, {IntAttribute(kTBRowTypeAttrBoss, 1)});
    Apply(cell, 4, {FieldMarkerAttribute(ITBTagBoundsAttrData::eUnspecified), IntAttribute(kTBColumnWidthAttrBoss, 2)});
    Apply(cell, 1, {IntAttribute(kTBRowTypeAttrBoss, 1)});  // "a": an option, but no U+FEFF

    const int32 start = CellStart(cell);
    EXPECT_FALSE(fUtils->CharacterHasTableAttribute(fStory.get(), start));  // a field marker
    // CharacterHasTableAttribute looks at the attributes alone, so the letter "a" passes it.
    // IsTableAttributeChar also requires U+FEFF and turns it down.
    EXPECT_TRUE(fUtils->CharacterHasTableAttribute(fStory.get(), start + 1));
    EXPECT_FALSE(fUtils->IsTableAttributeChar(fStory.get(), start + 1));
    EXPECT_EQ(AttributeChars(cell), (std::vector<int32>{2, 4}));  // 3 is bare; 4's marker is of no kind
    // Of the two candidates the first is reported, as a position in the story and not as an offset
    // in the cell.
    EXPECT_EQ(fUtils->GetAttributeCharTextIndex(fTable.get(), cell), start + 2);
    // The options describe themselves in the story's dump.
    const std::string dump = DocumentDumper::DumpStory(::GetUIDRef(fStory.get()));
    EXPECT_NE(dump.find("table option rowtype 1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("table option width 2"), std::string::npos) << dump;
}

TEST_F(TBTableAttributeCharsTest, ACellWithoutOneGetsOneAtItsStart)
{
    // Only a field marker, and an empty cell: each gets a new one at its start.
    const GridAddress marked(0, 0), empty(0, 1), misplaced(0, 2);
    SetCellText(marked, u"\uFEFFx");
    Apply(marked, 0, {FieldMarkerAttribute(ITBTagBoundsAttrData::eFieldStart)});
    for (const GridAddress& cell : {marked, empty}) {
        // No attribute character is reported as -1. The field marker's U+FEFF must not be taken
        // for one.
        EXPECT_EQ(fUtils->GetAttributeCharTextIndex(fTable.get(), cell), -1);
        const int32 index = fUtils->InsertAttributeCharIfNecessary(fTable.get(), cell);
        // The cell's start is worked out again after the insertion, and for each cell separately,
        // since text added to the first cell can move the second.
        EXPECT_EQ(index, CellStart(cell));
        EXPECT_EQ(fStory->GetChar(index), kFEFF);
    }
    // The new character stands before the field marker's, so the cell now holds two U+FEFF and the
    // marker has moved from offset 0 to 1.
    EXPECT_EQ(CellText(marked), u"\uFEFF\uFEFFx");
    EXPECT_EQ(CellText(empty), u"\uFEFF");

    // One in the wrong place is found and kept: nothing is inserted.
    SetCellText(misplaced, u"ab\uFEFF");
    Apply(misplaced, 2, {IntAttribute(kTBColumnDeleteAttrBoss, 3)});
    // The returned position is the existing character's, two after the cell's start. Callers
    // therefore cannot assume that the result is the start.
    EXPECT_EQ(fUtils->InsertAttributeCharIfNecessary(fTable.get(), misplaced), CellStart(misplaced) + 2);
    EXPECT_EQ(CellText(misplaced), u"ab\uFEFF");
}

TEST_F(TBTableAttributeCharsTest, RepairKeepsOneAttributeCharAtTheStart)
{
    // Start, middle and end: the first stays, the others go.
    const GridAddress three(1, 0), two(1, 1), none(1, 2);
    SetCellText(three, u"\uFEFFab\uFEFFcd\uFEFF");
    // The offsets 0, 3 and 6 get the values 1, 4 and 7. Finding 1 afterwards shows that the kept
    // character is the original first one and not another moved into its place.
    for (int32 offset : {0, 3, 6}) Apply(three, offset, {IntAttribute(kTBRowTypeAttrBoss, 1 + offset)});
    // Two, neither at the start: the first moves to the start with its attributes.
    SetCellText(two, u"x\uFEFFy\uFEFF");
    // The first character has row type 2 and width 3, the second row type 1. Both values of the
    // first must turn up at offset 0, so the move has to carry the whole set of attributes.
    Apply(two, 1, {IntAttribute(kTBRowTypeAttrBoss, 2), IntAttribute(kTBColumnWidthAttrBoss, 3)});
    Apply(two, 3, {IntAttribute(kTBRowTypeAttrBoss, 1)});
    SetCellText(none, u"plain");

    EXPECT_TRUE(fUtils->RemoveInvalidTableAttributes(fTable.get()));
    EXPECT_EQ(CellText(three), u"\uFEFFabcd");
    EXPECT_EQ(IntAt(three, 0, kTBRowTypeAttrBoss), 1);
    EXPECT_EQ(CellText(two), u"\uFEFFxy");
    EXPECT_EQ(AttributeChars(two), (std::vector<int32>{0}));
    EXPECT_EQ(IntAt(two, 0, kTBRowTypeAttrBoss), 2);
    EXPECT_EQ(IntAt(two, 0, kTBColumnWidthAttrBoss), 3);
    // A cell without an attribute character is left alone; repair does not add one.
    EXPECT_EQ(CellText(none), u"plain");
    // The suspension is a count. Left above zero it would keep the text hook switched off for
    // later edits, so it is checked after the calls that work and again after those that are
    // refused.
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0);

    // Row 7 lies outside the table of three rows. That and a null table are both answered with
    // false.
    EXPECT_FALSE(fUtils->RemoveInvalidTableAttributes(fTable.get(), GridAddress(7, 0)));
    EXPECT_FALSE(fUtils->RemoveInvalidTableAttributes(nullptr));
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0);
}

TEST_F(TBTableAttributeCharsTest, DeletingAttributeChars)
{
    const GridAddress first(2, 0), second(2, 1);
    for (const GridAddress& cell : {first, second}) {
        SetCellText(cell, u"\uFEFFa\uFEFFb\uFEFF");
        // The characters stand at offsets 0, 2 and 4, so deleting has to go on after the first
        // find and cope with positions that shift.
        for (int32 offset : {0, 2, 4}) Apply(cell, offset, {IntAttribute(kTBCellStyleFieldNameAttrBoss, 0)});
    }
    // Passing over the first cell of a one-cell area leaves nothing to do.
    EXPECT_TRUE(fUtils->RemoveTableAttributes(fTable.get(), GridArea(first), kTrue, ICommand::kRegularUndo));
    // The call answered true without deleting anything, so true does not mean that a character was
    // removed.
    EXPECT_EQ(AttributeChars(first).size(), 3u);
    EXPECT_FALSE(fUtils->RemoveTableAttributes(nullptr, GridArea(first), kFalse, ICommand::kRegularUndo));

    // The area covers both cells of row 2 and kTrue passes over its first cell. The first
    // therefore keeps its three characters while the second is left with "ab".
    EXPECT_TRUE(fUtils->RemoveTableAttributes(fTable.get(), GridArea(2, 0, 3, 2), kTrue, ICommand::kRegularUndo));
    EXPECT_EQ(CellText(first), u"\uFEFFa\uFEFFb\uFEFF");
    EXPECT_EQ(CellText(second), u"ab");

    fUtils->RemoveAllTableAttributes(fTable.get(), first);
    EXPECT_EQ(CellText(first), u"ab");
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0);

    // A delete that leaves the character in place ends the deleting instead of repeating.
    SetCellText(first, u"\uFEFF");
    // The cell still held "ab", so the inserted U+FEFF stands before it and is the character at
    // offset 0.
    Apply(first, 0, {IntAttribute(kTBCellStyleFieldNameAttrBoss, 0)});
    gSwallowDeletes = true;
    // The delete command reports success but the character stays. A loop that deletes until none
    // is found would never finish here, so the method has to notice and answer false.
    EXPECT_FALSE(fUtils->DeleteAttributeFromCell(fTable.get(), first, ICommand::kRegularUndo));
    // The check above does not end the test when it fails, so this line is reached and the switch
    // is not left on for the tests that follow.
    gSwallowDeletes = false;
    EXPECT_EQ(AttributeChars(first).size(), 1u);
}

TEST_F(TBTableAttributeCharsTest, FindingCellsThatCarryRowOrColumnOptions)
{
    const GridAddress columnOnly(0, 0), row(0, 1), cellOnly(0, 2);
    for (const GridAddress& cell : {columnOnly, row, cellOnly}) SetCellText(cell, u"\uFEFF");
    // Each cell gets one kind of option: a column's maximum width, a row's delete option and a
    // cell's vertical merge.
    Apply(columnOnly, 0, {IntAttribute(kTBColumnMaxWidthAttrBoss, 40)});
    Apply(row, 0, {IntAttribute(kTBRowDeleteAttrBoss, 3)});
    Apply(cellOnly, 0, {IntAttribute(kTBCellVertMergeAttrBoss, 0)});

    // A cell outside the table is the starting value, so a search that finds nothing can be seen
    // to leave it alone.
    GridAddress found(9, 9);
    // The search for a row option has to pass over (0, 0), which has an attribute character but
    // only a column option on it.
    EXPECT_TRUE(fUtils->FindFirstCellWithRowAttribute(fTable.get(), fUtils->GetRowGridArea(fTable.get(), 0), found));
    EXPECT_EQ(found, row);
    EXPECT_TRUE(fUtils->FindFirstCellWithColumnAttribute(fTable.get(), fUtils->GetRowGridArea(fTable.get(), 0), found));
    EXPECT_EQ(found, columnOnly);
    found = GridAddress(9, 9);
    // The area is the third column in all three rows. Its one attribute character carries a cell
    // option, which does not count as a row option.
    EXPECT_FALSE(fUtils->FindFirstCellWithRowAttribute(fTable.get(), GridArea(0, 2, 3, 3), found));
    EXPECT_EQ(found, GridAddress(9, 9));

    // The overrides without the given classes, as a copy.
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // The caller owns the returned list, hence the unique_ptr. Taking a class out of it must not
    // touch the story, where the last check still finds the value 3.
    std::unique_ptr<AttributeBossList> filtered(
        fUtils->GetFilteredLocalOverrides(strand.get(), CellStart(row), K2Vector<ClassID>{kTBRowDeleteAttrBoss}));
    ASSERT_TRUE(filtered);
    EXPECT_FALSE(filtered->ContainsAttribute(kTBRowDeleteAttrBoss));
    EXPECT_EQ(IntAt(row, 0, kTBRowDeleteAttrBoss), 3);
}

TEST_F(TBTableAttributeCharsTest, GridAreasOfRowsColumnsAndCells)
{
    // The end row and end column lie one past the area. Row 2 of a table with three columns is
    // therefore (2, 0, 3, 3), and the single cell (1, 2) is (1, 2, 2, 3).
    EXPECT_EQ(fUtils->GetRowGridArea(fTable.get(), 2), GridArea(2, 0, 3, 3));
    EXPECT_EQ(fUtils->GetColumnGridArea(fTable.get(), 1), GridArea(0, 1, 3, 2));
    EXPECT_EQ(fUtils->GetCellGridArea(GridAddress(1, 2)), GridArea(1, 2, 2, 3));
}

// Text taken out of a story ends before an attribute character, unless it is the cell's
// whole thread or the hook is suspended.
TEST_F(TBTableAttributeCharsTest, CopiedTextEndsBeforeAnAttributeChar)
{
    const GridAddress cell(1, 1);
    // The offsets are 0 and 1 for "ab", 2 for the attribute character, 3 and 4 for "cd" and 5 for
    // the cell's closing character.
    SetCellText(cell, u"ab\uFEFFcd");
    Apply(cell, 2, {IntAttribute(kTBRowTypeAttrBoss, 1)});
    const int32 start = CellStart(cell);
    int32 threadStart = -1;
    const int32 span = fStory->GetStoryThreadSpan(start, &threadStart);
    // The copies below count from the cell's start and the last one from the thread's, so the two
    // must be the same position.
    ASSERT_EQ(threadStart, start);

    struct Copy {
        int32 from, length;
        std::u16string expected;  // empty: nothing is left to copy
    };
    // Copying 4 from offset 0 stops before offset 2 and gives "ab". Starting on the character
    // leaves nothing and fails. Starting after it gives "cd". The span is 6, so the last copy
    // takes 5, all but the closing character, and keeps the attribute character.
    for (const Copy& copy : {Copy{0, 4, u"ab"}, Copy{2, 2, u""}, Copy{3, 2, u"cd"}, Copy{0, span - 1, u"ab\uFEFFcd"}}) {
        boost::shared_ptr<TextScrap> scrap;
        const ErrorCode copied = fStory->CopyRange(start + copy.from, copy.length, scrap);
        EXPECT_EQ(copied, copy.expected.empty() ? kFailure : kSuccess) << copy.from << "+" << copy.length;
        // The scrap is read only after a successful copy, because the failing case gives no text
        // to compare.
        if (copied == kSuccess) {
            EXPECT_EQ(std::u16string(scrap->fText.Units()), copy.expected) << copy.from << "+" << copy.length;
        }
    }
    // The suspension lasts as long as this object, here to the end of the test. The same four
    // characters that gave "ab" above now come out whole.
    TBTableAttrTextCommandPreProcess::Suspend suspend;
    boost::shared_ptr<TextScrap> scrap;
    ASSERT_EQ(fStory->CopyRange(start, 4, scrap), kSuccess);
    EXPECT_EQ(std::u16string(scrap->fText.Units()), u"ab\uFEFFc");
}

// Every option attribute, with a value that is not its default, survives save and open.
TEST_F(TBTableAttributeCharsTest, OptionAttributesAreSavedWithTheDocument)
{
    const GridAddress cell(0, 0);
    SetCellText(cell, u"\uFEFFx");
    std::vector<InterfacePtr<IPMUnknown>> attributes;
    for (ClassID cls :
         {kTBRowPopulateWithAttrBoss, kTBRowTypeAttrBoss, kTBRowDeleteAttrBoss, kTBColumnWidthAttrBoss,
          kTBColumnDeleteAttrBoss, kTBColumnAlignAttrBoss, kTBColumnMinWidthAttrBoss, kTBColumnMaxWidthAttrBoss})
        attributes.push_back(IntAttribute(cls, 2));
    // These three hold text and not a number, so IntAttribute would leave them unset.
    for (ClassID cls : {kTBRowGroupNameAttrBoss, kTBColumnWidthFieldNameAttrBoss, kTBCellStyleFieldNameAttrBoss}) {
        InterfacePtr<IStringData> text(static_cast<IStringData*>(CreateObject(cls, IID_ISTRINGDATA)));
        ASSERT_TRUE(text);
        text->Set(PMString("Name"));
        attributes.push_back(InterfacePtr<IPMUnknown>(static_cast<IPMUnknown*>(text.forget())));
    }
    InterfacePtr<ITBAllowSingleInstanceData> allow(static_cast<ITBAllowSingleInstanceData*>(
        CreateObject(kTBRowAllowSingleInstanceAttrBoss, IID_ITBALLOWSINGLEINSTANCEDATA)));
    ASSERT_TRUE(allow);
    // False is the value that differs from the default, since a flag that was never set reads as
    // yes.
    allow->Set(kFalse);
    attributes.push_back(InterfacePtr<IPMUnknown>(static_cast<IPMUnknown*>(allow.forget())));
    for (ClassID cls : {kTBCellHorizMergeAttrBoss, kTBCellVertMergeAttrBoss}) {
        InterfacePtr<ITBMergeCellsCellAttrib> merge(
            static_cast<ITBMergeCellsCellAttrib*>(CreateObject(cls, IID_ITBMERGECELLSCELLATTRIB)));
        ASSERT_TRUE(merge);
        merge->SetMergeOption(TBTableCellOptions::eMergeIfPopulatedContentMatches);
        attributes.push_back(InterfacePtr<IPMUnknown>(static_cast<IPMUnknown*>(merge.forget())));
    }
    // Eight numbers, three names, one flag and two merge options make fourteen. The count guards
    // against a class dropping out of a list unnoticed.
    ASSERT_EQ(attributes.size(), 14u);
    Apply(cell, 0, attributes);
    const std::string before = DocumentDumper::Dump(fDocument);
    // The dump has to show the options before it is used as evidence. If it left them out, two
    // equal dumps would prove nothing about them.
    for (const char* shown : {"table option allowsingle false", "table option verticalmerge 2",
                              "table option maxwidth 2", "table option groupname \"Name\""})
        EXPECT_NE(before.find(shown), std::string::npos) << shown << "\n" << before;

    const IDFile file(fSandbox / "options.tzd");
    DocumentManager& manager = DocumentManager::Get();
    // The references into the document are dropped before it is closed, since what they point to
    // does not outlast it.
    fStory.reset();
    fTable.reset();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);
    // The whole dump is compared, so a lost attribute as well as a changed value shows up as a
    // difference.
    EXPECT_EQ(DocumentDumper::Dump(reopened), before);
}

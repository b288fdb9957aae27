// A frame's tag data: its stream, its script list form, and the commands that tag, retag,
// clear, flag and rename it, moving placed counts with undo and redo.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBID.h"
#include "TBPageItemData.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IHierarchy.h"
#include "database/IDataBase.h"
#include "layout/IDeleteCleanup.h"
#include "layout/IDocumentLayer.h"
#include "layout/ILayerList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/IScriptUtils.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks the tag data of one text frame against the placed counts of four fields, two records in
// each of two data sources. Tests change the tag through commands, through the script list or by
// direct setters, then compare the list form and the counts. Process runs a command as a single
// undo step, which lets one Undo or Redo move the tag and its counts together. Direct setters
// bypass the commands and move no count, so tests use them to prepare a state. The last two tests
// reach the same data through the frame's scripting object.
PMString PageItemTagText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

K2Vector<PMString> List(std::initializer_list<const char*> strings)
{
    K2Vector<PMString> list;
    for (const char* s : strings) list.push_back(PageItemTagText(s));
    return list;
}

// Plain strings let the test framework compare whole lists and print them when they differ.
std::vector<std::string> Strings(const K2Vector<PMString>& list)
{
    std::vector<std::string> strings;
    for (const PMString& s : list) strings.push_back(s.GetUTF8String());
    return strings;
}

// Data sources "Cat" and "Shop", each with records k1 and k2 holding a field Price, and a
// document with one frame.
class TBPageItemTagTest : public ModelHostTest {
protected:
    TBPageItemTagTest() : ModelHostTest("pageitem") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        for (const char* name : {"Cat", "Shop"}) {
            InterfacePtr<ITBProject> project(OpenTestProject(PageItemTagText(name)), IID_ITBPROJECT);
            ASSERT_TRUE(project);
            // Both data sources use the same record keys, so a tag can change its data source and
            // still find a record under the same key.
            for (const char* key : {"k1", "k2"}) {
                auto* record = new TBRecord(PageItemTagText(key));
                auto* price = new TBField(PageItemTagText("Price"), PageItemTagText("10"));
                record->AddField(price);
                // AddRecord is reached through the implementation class, hence the cast from the
                // interface.
                dynamic_cast<TBProject*>(project.get())->AddRecord(record);
                // A bare pointer for reading counts later, under a name such as "Cat/k1". The
                // field was handed to its record and is not deleted here.
                fPrices[std::string(name) + "/" + key] = price;
            }
        }
        fDocument = fBuilder.Pages(1).TextFrame(0, PMRect(10, 10, 300, 300), "Hello").Build();
        ASSERT_NE(fDocument.GetDataBase(), nullptr);
        fFrame = fBuilder.GetFrame(0);
        fTag = InterfacePtr<ITBPageItemData>(fFrame, IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(fTag);
    }

    // Members are destroyed only after TearDown has run, so the tag interface is let go by hand
    // before the base class takes its setup down.
    void TearDown() override
    {
        fTag.reset();
        ModelHostTest::TearDown();
    }

    // A mistyped name throws here, where operator[] would add a null pointer and then follow it.
    int32 Count(const char* projectAndKey) { return fPrices.at(projectAndKey)->GetPlacedCount(); }

    // The counts of Cat/k1, Cat/k2, Shop/k1, Shop/k2.
    std::vector<int32> Counts() { return {Count("Cat/k1"), Count("Cat/k2"), Count("Shop/k1"), Count("Shop/k2")}; }

    // Processes the command as one undo step.
    ErrorCode Process(ICommand* command)
    {
        // The pointer passed in is taken over and released at the end. Callers holding a command
        // in an InterfacePtr therefore give it up with forget(), or it would be released twice.
        InterfacePtr<ICommand> held(command);
        if (!held) return kFailure;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        const ErrorCode result = CmdUtils::ProcessCommand(held);
        CmdUtils::EndCommandSequence(sequence);
        // Cleared after the result is taken, since several tests expect a failure and go on with
        // further commands.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // Tags the frame with the Price field of a record, as one step. This is the starting point of
    // most tests, with the field's count at 1.
    ErrorCode TagAsField(const char* project, const char* key)
    {
        return Process(
            Commands()->QueryTBSetPageItemDataCmd(fFrame, PageItemTagText(project), PageItemTagText(key), PageItemTagText("Price"), int16{0}));
    }

    std::vector<std::string> ScriptList() const
    {
        K2Vector<PMString> out;
        fTag->ScriptingOut(out);
        return Strings(out);
    }

    IDataBase* DocumentDataBase() const { return fDocument.GetDataBase(); }
    static Utils<ITBCommands> Commands() { return Utils<ITBCommands>(); }

    std::map<std::string, TBField*> fPrices;
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fFrame;
    InterfacePtr<ITBPageItemData> fTag;
};

TEST_F(TBPageItemTagTest, StreamIsVersionTwoAndVersionOneReadsWithoutSpiderImport)
{
    auto* data = dynamic_cast<TBPageItemData*>(fTag.get());
    ASSERT_NE(data, nullptr);
    // ReadWrite serves both directions, and the kind of stream decides which. The frame is still
    // untagged, so each value written is the default.
    InterfacePtr<MemoryStream> written(StreamUtil::CreateMemoryStreamWrite());
    data->ReadWrite(written.get(), kTBPageItemDataImpl);

    InterfacePtr<MemoryStream> expected(StreamUtil::CreateMemoryStreamWrite());
    // The expected layout is built by hand: the version, three strings for data source, key and
    // field, the type and the error as 32-bit numbers, and last the spider import flag.
    int16 version = 2;
    PMString empty;
    int32 zero = 0;
    bool16 spider = kFalse;
    expected->XferInt16(version);
    for (int i = 0; i < 3; ++i) empty.ReadWrite(expected.get());
    expected->XferInt32(zero);
    expected->XferInt32(zero);
    expected->XferBool(spider);
    EXPECT_EQ(written->GetBytes(), expected->GetBytes());

    // Version 1 ends after the error flag: the byte that follows belongs to someone else.
    InterfacePtr<MemoryStream> old(StreamUtil::CreateMemoryStreamWrite());
    version = 1;
    PMString project("Cat"), key("k1"), field("Price");
    int32 type = ITBPageItemData::kFieldFrame, error = ITBPageItemData::kPageItemErrorDiffers;
    // Set to true so that a reader that wrongly took it for the spider import flag would be found
    // out by the check for false below.
    bool16 following = kTrue;
    old->XferInt16(version);
    project.ReadWrite(old.get());
    key.ReadWrite(old.get());
    field.ReadWrite(old.get());
    old->XferInt32(type);
    old->XferInt32(error);
    old->XferBool(following);
    // Switched on first, so the false afterwards proves that reading version 1 resets the flag and
    // does not merely leave it alone.
    fTag->SetSpiderImport(kTrue);
    InterfacePtr<MemoryStream> reading(StreamUtil::CreateMemoryStreamRead(old->GetBytes()));
    data->ReadWrite(reading.get(), kTBPageItemDataImpl);
    EXPECT_EQ(fTag->GetSpiderImport(), kFalse);
    EXPECT_EQ(fTag->GetType(), ITBPageItemData::kFieldFrame);
    EXPECT_EQ(fTag->GetError(), ITBPageItemData::kPageItemErrorDiffers);
    EXPECT_EQ(fTag->GetFieldName().GetUTF8String(), "Price");
    // The two bytes of the trailing bool16 must be left unread, or whatever follows in a real
    // stream would be read out of step.
    EXPECT_EQ(reading->GetPosition() + 2, static_cast<int64>(old->GetBytes().size()));
}

TEST_F(TBPageItemTagTest, ScriptListOutFollowsTheType)
{
    // The list starts with "2" and the type. Types 1 and 3 add data source, key, field and the
    // spider import flag. Type 2 adds the field name alone, and types 0 and 7 give an empty list.
    struct Case {
        int32 fType;
        std::vector<std::string> fList;
    } cases[] = {
        {0, {}},
        {1, {"2", "1", "Cat", "k1", "Price", "1"}},
        {2, {"2", "2", "Price"}},
        {3, {"2", "3", "Cat", "k1", "Price", "1"}},
        {7, {}},
    };
    // The tag's values are set once and stay the same, so the differences between the lists come
    // from the type alone.
    fTag->SetProjectName(PageItemTagText("Cat"));
    fTag->SetUniqueIdentifier(PageItemTagText("k1"));
    fTag->SetFieldName(PageItemTagText("Price"));
    fTag->SetSpiderImport(kTrue);
    for (const Case& c : cases) {
        // The cast lets a number such as 7 through, for which no list form is expected.
        fTag->SetType(static_cast<ITBPageItemData::eType>(c.fType));
        EXPECT_EQ(ScriptList(), c.fList) << "type " << c.fType;
    }
}

TEST_F(TBPageItemTagTest, ScriptListInTagsThroughTheCommandAndKeepsLockedTags)
{
    fTag->ScriptingIn(List({"2", "1", "Cat", "k1", "Price", "1"}));
    EXPECT_EQ(ScriptList(), (std::vector<std::string>{"2", "1", "Cat", "k1", "Price", "1"}));
    // Reading a list in raises the count, which direct setters do not do.
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));

    // A locked tag stays locked, and locked tags are not counted.
    fTag->ScriptingIn(List({"2", "3", "Cat", "k2", "Price", "0"}));
    EXPECT_EQ(ScriptList(), (std::vector<std::string>{"2", "3", "Cat", "k2", "Price", "0"}));
    // The count of k1 drops because its field tag is gone, and k2 gains none because the new tag
    // is locked.
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));

    // Type 2 needs three strings only. The field name need not exist in a record.
    fTag->ScriptingIn(List({"2", "2", "Name"}));
    EXPECT_EQ(ScriptList(), (std::vector<std::string>{"2", "2", "Name"}));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBPageItemTagTest, UnreadableOrShortScriptListsChangeNothing)
{
    ASSERT_EQ(TagAsField("Cat", "k1"), kSuccess);
    const auto before = ScriptList();
    // In turn: a type that is no number, a version that is no number, five strings where type 1
    // needs six, type 2 without its name, a version alone, and the unknown type 9. The complete
    // lists name k2, so a tag taken over in part would show.
    for (const auto& list : {List({"2", "one", "Cat", "k2", "Price", "0"}), List({"x", "1", "Cat", "k2", "Price", "0"}),
                             List({"2", "1", "Cat", "k2", "Price"}), List({"2", "2"}), List({"2"}),
                             List({"2", "9", "Cat", "k2", "Price", "0"})}) {
        fTag->ScriptingIn(list);
        EXPECT_EQ(ScriptList(), before) << Strings(list).size() << " strings";
    }
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));

    // An empty list clears the tag at once, leaving the count alone.
    fTag->ScriptingIn(K2Vector<PMString>());
    // This differs from the script property tested at the end, where the empty list runs a command
    // that also lowers the count.
    EXPECT_EQ(fTag->GetType(), ITBPageItemData::kUntagged);
    EXPECT_TRUE(fTag->GetProjectName().IsEmpty() && fTag->GetUniqueIdentifier().IsEmpty() &&
                fTag->GetFieldName().IsEmpty());
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));
}

TEST_F(TBPageItemTagTest, RetaggingMovesTheCountAndUndoMovesItBack)
{
    ASSERT_EQ(TagAsField("Cat", "k1"), kSuccess);
    // The second tagging lowers k1 and raises k2 in one step, so the counts go from 1, 0 to 0, 1
    // and a single undo brings both back.
    ASSERT_EQ(TagAsField("Cat", "k2"), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 1, 0, 0}));
    EXPECT_EQ(fTag->GetUniqueIdentifier().GetUTF8String(), "k2");

    ASSERT_EQ(CmdUtils::Undo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));
    EXPECT_EQ(fTag->GetUniqueIdentifier().GetUTF8String(), "k1");
    ASSERT_EQ(CmdUtils::Redo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 1, 0, 0}));

    // Clearing: one decrement, and the label holds an empty command.
    ASSERT_EQ(Process(Commands()->QueryClearPageItemDataCmd(fFrame)), kSuccess);
    // The decrement falls on k2, the record that the redo above made current again.
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));
    EXPECT_EQ(fTag->GetType(), ITBPageItemData::kUntagged);
    EXPECT_TRUE(fTag->GetProjectName().IsEmpty());
    InterfacePtr<IScriptLabel> labels(fFrame, IID_ISCRIPTLABEL);
    ASSERT_TRUE(labels);
    // The label entry itself is present after clearing. It is the command read from it that is
    // empty.
    EXPECT_FALSE(labels->GetTag(PageItemTagText("TBRuleFieldDataKey")).IsEmpty());
    PMString command;
    EXPECT_EQ(Utils<ITBUtils>()->GetComputedFieldCommand(fFrame, command), 0);
}

TEST_F(TBPageItemTagTest, CountsMoveOnlyForFieldTagsWhileTrackingAndAskedTo)
{
    // A locked tag turned into a field tag: no decrement, one increment.
    fTag->SetProjectName(PageItemTagText("Cat"));
    // These setters run outside any command, so the frame is now locked to k1 while k1's count is
    // still 0.
    fTag->SetUniqueIdentifier(PageItemTagText("k1"));
    fTag->SetFieldName(PageItemTagText("Price"));
    fTag->SetType(ITBPageItemData::kLockedFieldFrame);
    ASSERT_EQ(TagAsField("Cat", "k1"), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));

    // Changing only the kind, with updates off, moves nothing.
    InterfacePtr<ICommand> lock(
        Commands()->QueryTBSetPageItemDataCmd(fFrame, PageItemTagText("Cat"), PageItemTagText("k1"), PageItemTagText("Price"), int16{0}));
    // The command is made for an ordinary field tag and then altered through its data before it
    // runs: the type becomes locked and the count update is switched off.
    InterfacePtr<ITBSetPageItemDataCmdData> data(lock, IID_ITBSETPAGEITEMDATACMDDATA);
    data->SetType(ITBPageItemData::kLockedFieldFrame);
    data->SetUpdatePlacedCounts(kFalse);
    ASSERT_EQ(Process(lock.forget()), kSuccess);
    EXPECT_EQ(fTag->GetType(), ITBPageItemData::kLockedFieldFrame);
    // The count stays at 1 although the tag is now locked and would not be counted if set afresh.
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));

    // A tag naming a record that does not exist counts nothing and still succeeds.
    ASSERT_EQ(TagAsField("Cat", "k9"), kSuccess);
    // Neither side moves a count: the old tag is locked, and the new key finds no record. The 1 is
    // still the one left by the step before.
    EXPECT_EQ(fTag->GetUniqueIdentifier().GetUTF8String(), "k9");
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));
}

TEST_F(TBPageItemTagTest, CommandsOnOtherThanOneItemFailAndChangeNothing)
{
    // The second item is the UID of the frame's story. It only serves to make the list one too
    // long.
    UIDList two(fFrame);
    two.Append(fBuilder.GetStory(0).GetUID());
    InterfacePtr<ICommand> tag(
        Commands()->QueryTBSetPageItemDataCmd(fFrame, PageItemTagText("Cat"), PageItemTagText("k1"), PageItemTagText("Price"), int16{0}));
    // The list replaces the single frame the command was made with, just before it runs.
    tag->SetItemList(two);
    EXPECT_EQ(Process(tag.forget()), kFailure);
    InterfacePtr<ICommand> error(
        Commands()->QueryTBSetPageItemErrorCmd(fFrame, ITBPageItemData::kPageItemErrorDiffers));
    error->SetItemList(two);
    EXPECT_EQ(Process(error.forget()), kFailure);
    // Both commands must refuse before touching the first item, even though that one is a valid
    // frame.
    EXPECT_EQ(fTag->GetType(), ITBPageItemData::kUntagged);
    EXPECT_EQ(fTag->GetError(), ITBPageItemData::kPageItemErrorNone);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));

    // The same error command with its own single item succeeds and can be undone. Setting the
    // error is thus a step like any other.
    ASSERT_EQ(Process(Commands()->QueryTBSetPageItemErrorCmd(fFrame, ITBPageItemData::kPageItemErrorDiffers)),
              kSuccess);
    EXPECT_EQ(fTag->GetError(), ITBPageItemData::kPageItemErrorDiffers);
    ASSERT_EQ(CmdUtils::Undo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(fTag->GetError(), ITBPageItemData::kPageItemErrorNone);
}

TEST_F(TBPageItemTagTest, ProjectNameChangeMovesTheCountAndUndoMovesItBack)
{
    ASSERT_EQ(TagAsField("Cat", "k1"), kSuccess);
    ASSERT_EQ(Process(Commands()->QueryTBSetPageItemProjectNameCmd(fFrame, PageItemTagText("Shop"))), kSuccess);
    EXPECT_EQ(fTag->GetProjectName().GetUTF8String(), "Shop");
    // The key stays k1, so the count moves from Cat/k1 to the record of the same key in Shop.
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 1, 0}));

    ASSERT_EQ(CmdUtils::Undo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(fTag->GetProjectName().GetUTF8String(), "Cat");
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));
    ASSERT_EQ(CmdUtils::Redo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(fTag->GetProjectName().GetUTF8String(), "Shop");
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 1, 0}));

    // A field specifier's data source changes without any count.
    ASSERT_EQ(Process(Commands()->QueryTBSetPageItemDataCmd(fFrame, PageItemTagText("Price"), PMString())), kSuccess);
    // Turning the field tag into a specifier has already lowered Shop/k1, so all counts are 0
    // before the data source changes.
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));
    ASSERT_EQ(Process(Commands()->QueryTBSetPageItemProjectNameCmd(fFrame, PageItemTagText("Cat"))), kSuccess);
    EXPECT_EQ(fTag->GetProjectName().GetUTF8String(), "Cat");
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));
}

TEST_F(TBPageItemTagTest, DeletingATaggedFrameLowersItsCountWithUndo)
{
    // Deletes through the general delete command. The frame's own clean-up has to lower the count,
    // as nothing here asks for it.
    auto deleteFrame = [&] {
        InterfacePtr<ICommand> deletion(CmdUtils::CreateCommand(kDeleteCmdBoss));
        deletion->SetItemList(UIDList(fFrame));
        return Process(deletion.forget());
    };
    ASSERT_EQ(TagAsField("Cat", "k1"), kSuccess);
    ASSERT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));
    // The interface belongs to the frame about to be deleted and must not be held across that. The
    // checks that follow need only the counts.
    fTag.reset();
    ASSERT_EQ(deleteFrame(), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));
    // The undo has to bring back the frame and raise the count again, and the redo must lower it
    // once and not twice.
    ASSERT_EQ(CmdUtils::Undo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));
    ASSERT_EQ(CmdUtils::Redo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));
}

TEST_F(TBPageItemTagTest, APlainDeleteAfterThePreDeleteCommandLowersTheCountInOneStep)
{
    ASSERT_EQ(TagAsField("Shop", "k2"), kSuccess);
    ASSERT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 1}));
    fTag.reset();
    // The sequence spans both commands, so that one undo takes back the count and the deletion
    // together.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // This has to run before the deletion, while the frame's tag can still be read to find the
    // field to lower.
    InterfacePtr<ICommand> prepare(Commands()->QueryTBPreDeletePageItemCmd(UIDList(fFrame)));
    ASSERT_TRUE(prepare);
    EXPECT_EQ(CmdUtils::ProcessCommand(prepare), kSuccess);
    InterfacePtr<ICommand> remove(Commands()->QueryDeletePageItemCmd(UIDList(fFrame)));
    EXPECT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));
    // Makes sure the plain deletion has really removed the frame, beyond the lowered count.
    EXPECT_FALSE(DocumentDataBase()->IsValidUID(fFrame.GetUID()));
    ASSERT_EQ(CmdUtils::Undo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 1})) << "the frame and its count come back together";
}

TEST_F(TBPageItemTagTest, RemovingALayerLowersTheCountsOfTheTaggedFramesOnIt)
{
    ASSERT_EQ(TagAsField("Cat", "k1"), kSuccess);
    // Released because the frame goes with its layer later in the test.
    fTag.reset();
    Utils<ITBLayoutUtils> layout;
    ASSERT_TRUE(layout);
    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    ASSERT_TRUE(layers);
    PMString error;
    // The only layer cannot go: its frame and count stay.
    const UIDRef only(DocumentDataBase(), layers->GetNthLayerUID(layers->GetLayerCount() - 1));
    // Kept for the layer's name, which both removals below use.
    InterfacePtr<IDocumentLayer> onlyLayer(only, IID_IDOCUMENTLAYER);
    ASSERT_TRUE(onlyLayer);
    EXPECT_FALSE(layout->RemoveLayer(fDocument, onlyLayer->GetName())) << "the layer stays: no success";
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0})) << "a refused deletion takes the clean-up back";
    EXPECT_TRUE(DocumentDataBase()->IsValidUID(fFrame.GetUID()));

    // With a second layer, the frame's layer goes with the frame and its placement.
    ASSERT_TRUE(layout->CreateNewLayer(fDocument, PageItemTagText("Other"), &error)) << error.GetUTF8String();
    // The same call as before now succeeds, because "Other" remains as a layer of the document.
    ASSERT_TRUE(layout->RemoveLayer(fDocument, onlyLayer->GetName()));
    EXPECT_FALSE(DocumentDataBase()->IsValidUID(fFrame.GetUID()));
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));
}

// A damaged document whose hierarchy loops back on itself: the clean-up before a delete
// visits each item once and ends.
TEST_F(TBPageItemTagTest, TheCleanUpBeforeADeleteEndsOnAHierarchyThatLoops)
{
    ASSERT_EQ(TagAsField("Cat", "k1"), kSuccess);
    fTag.reset();
    InterfacePtr<IHierarchy> frame(fFrame, IID_IHIERARCHY);
    ASSERT_TRUE(frame);
    // Making the frame's parent its child closes a circle: from the frame to the parent and back
    // to the frame. A walk down the hierarchy that did not remember its visits would never end.
    const UID parent = frame->GetParentUID();
    frame->AddChild(parent);
    InterfacePtr<ICommand> prepare(Commands()->QueryTBPreDeletePageItemCmd(UIDList(fFrame)));
    ASSERT_TRUE(prepare);
    EXPECT_EQ(CmdUtils::ProcessCommand(prepare), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0})) << "the frame's placement was cleaned up once";
    // The circle is opened again, so that closing the document afterwards does not run into it.
    frame->RemoveChild(frame->GetChildIndex(parent));
}

TEST_F(TBPageItemTagTest, DeletingAFrameWhoseTagResolvesToNoRecordMovesNothing)
{
    ASSERT_EQ(TagAsField("Cat", "k1"), kSuccess);
    struct Case {
        const char *project, *key, *why;
    } cases[] = {{"Nowhere", "k1", "a data source the workspace does not know"}, {"Cat", "", "an empty key"}};
    for (const Case& c : cases) {
        // Set without a command: only the deletion may move a count here.
        InterfacePtr<ITBPageItemData> tag(fFrame, IID_ITBPAGEITEMDATA);
        // Type and field name keep their values from the tagging, so each case fails to resolve
        // for the one reason it names.
        tag->SetProjectName(PageItemTagText(c.project));
        tag->SetUniqueIdentifier(PageItemTagText(c.key));
        InterfacePtr<IDeleteCleanup> cleanup(fFrame, IID_IDELETECLEANUP);
        ASSERT_TRUE(cleanup);
        // No command means there is nothing to clean up, so the deletion has no count to lower.
        EXPECT_EQ(cleanup->GetPreDeleteCommand(nullptr, nullptr), nullptr) << c.why;
    }
    fTag.reset();
    InterfacePtr<ICommand> deletion(CmdUtils::CreateCommand(kDeleteCmdBoss));
    deletion->SetItemList(UIDList(fFrame));
    ASSERT_EQ(Process(deletion.forget()), kSuccess);
    // The 1 comes from the first tagging. The setters replaced that tag without lowering the
    // count, and the deletion must not touch k1 on account of a tag that no longer names it.
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 0, 0, 0}));
}

// The "TBpi" property of the frame's scripting object, as a script reads and writes it.
class TBPageItemDataPropertyTest : public TBPageItemTagTest {
protected:
    static constexpr ScriptID kPageItemData = 0x54427069;  // 'TBpi'

    // Writes when a value to put is given and reads otherwise. The caller's variable is filled
    // only if exactly one value came back, and keeps its old content after a failure.
    ErrorCode Access(ScriptID property, const ScriptData* put, ScriptData* got = nullptr)
    {
        InterfacePtr<IScript> script(fFrame, IID_ISCRIPT);
        InterfacePtr<IScriptRequestData> request(
            static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
        if (!script || !request) return kFailure;
        if (put)
            request->SetPropertyPut(property, *put);
        else
            request->SetPropertyGet(property);
        const ErrorCode result = Utils<IScriptUtils>()->AccessProperty(script, property, request);
        if (got && request->GetReturnDataCount() == 1) *got = request->GetNthReturnData(0);
        return result;
    }

    std::vector<std::string> Get()
    {
        ScriptData value;
        // Expectations that do not stop are used because a function returning a value cannot
        // contain the stopping kind.
        EXPECT_EQ(Access(kPageItemData, nullptr, &value), kSuccess);
        ScriptListData list;
        EXPECT_EQ(value.GetList(list), kSuccess);
        std::vector<std::string> strings;
        for (const ScriptData& element : list) strings.push_back(element.GetPMString().GetUTF8String());
        return strings;
    }

    static ScriptData ListOf(std::initializer_list<ScriptData> values) { return ScriptData::List(values); }
};

TEST_F(TBPageItemDataPropertyTest, ScriptsReadAndWriteTheTagAsAListOfStrings)
{
    // An untagged frame reads successfully as an empty list and not as an error.
    EXPECT_EQ(Get(), std::vector<std::string>{});
    const ScriptData tag =
        ListOf({ScriptData::String(PageItemTagText("2")), ScriptData::String(PageItemTagText("1")), ScriptData::String(PageItemTagText("Cat")),
                ScriptData::String(PageItemTagText("k2")), ScriptData::String(PageItemTagText("Price")), ScriptData::String(PageItemTagText("0"))});
    ASSERT_EQ(Access(kPageItemData, &tag), kSuccess);
    EXPECT_EQ(Get(), (std::vector<std::string>{"2", "1", "Cat", "k2", "Price", "0"}));
    // Writing the property runs through the counted route, so k2 gains its placement as it would
    // by command.
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 1, 0, 0}));

    // A property unknown to the frame is answered by its own error code, distinct from the one for
    // a bad value.
    EXPECT_EQ(Access(0x54427878 /* 'TBxx' */, nullptr), kScriptPropertyNotFoundErr);
}

// A value that is no list of the tag's layout is refused and the tag stays; the empty list
// clears the tag as an undoable step that moves the placed count.
TEST_F(TBPageItemDataPropertyTest, BadValuesAreRefusedAndTheEmptyListClearsByCommand)
{
    const auto strings = [](std::initializer_list<const char*> texts) {
        ScriptListData list;
        for (const char* text : texts) list.push_back(ScriptData::String(PageItemTagText(text)));
        return ScriptData::List(list);
    };
    const ScriptData tag = strings({"2", "1", "Cat", "k2", "Price", "0"});
    ASSERT_EQ(Access(kPageItemData, &tag), kSuccess);
    const std::vector<std::string> tagged{"2", "1", "Cat", "k2", "Price", "0"};
    ASSERT_EQ(Get(), tagged);

    // In turn: a string instead of a list, a list with a number among its strings, four strings
    // where six are needed, a type that is no number, and the unknown type 9. The last three name
    // k1, so a value applied in part would show against the k2 tag.
    const ScriptData bad[] = {
        ScriptData::String(PageItemTagText("2")),
        ListOf({ScriptData::String(PageItemTagText("2")), ScriptData::String(PageItemTagText("1")), ScriptData::String(PageItemTagText("Cat")),
                ScriptData::Int32(7), ScriptData::String(PageItemTagText("Price")), ScriptData::String(PageItemTagText("0"))}),
        strings({"2", "1", "Cat", "k1"}),
        strings({"2", "one", "Cat", "k1", "Price", "0"}),
        strings({"2", "9", "Cat", "k1", "Price", "0"}),
    };
    for (const ScriptData& value : bad) {
        EXPECT_EQ(Access(kPageItemData, &value), kScriptWrongTypeErr);
        EXPECT_EQ(Get(), tagged);
        // The counts are checked with the tag each time, since a refusal must not lower the old
        // placement either.
        EXPECT_EQ(Counts(), (std::vector<int32>{0, 1, 0, 0}));
    }

    const ScriptData empty = ScriptData::List({});
    ASSERT_EQ(Access(kPageItemData, &empty), kSuccess);
    EXPECT_EQ(fTag->GetType(), ITBPageItemData::kUntagged);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0, 0}));
    // One undo restores the full list and the count. The empty list therefore must not clear the
    // tag directly, as ScriptingIn does.
    ASSERT_EQ(CmdUtils::Undo(DocumentDataBase()), kSuccess);
    EXPECT_EQ(Get(), tagged);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 1, 0, 0}));
}

}  // namespace

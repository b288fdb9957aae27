// The view option, filter, column and selection commands: what their builders put into
// them, what processing changes on the view, and that undo and redo bring it back.

#include "ModelHostTest.h"
#include "SubjectRecorder.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVBossList.h"
#include "ITBDSVCache.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterCreator.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBTableController.h"
#include "TBDSVFieldView.h"
#include "TBDSVFieldViewList.h"
#include "TBDSVFilter.h"
#include "TBDSVFilterList.h"
#include "TBDSVSortOptions.h"
#include "TBID.h"
#include "TBPlugIn.h"
#include "TBRecordRow.h"
#include "TBRefCountedPtr.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"

#include "base/MemoryStream.h"
#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Plain UTF-8 strings compare by content and print readably when an expectation fails.
std::string DSVCommandsText(const PMString& text)
{
    return text.GetUTF8String();
}

// Every setting the commands change, one line per part.
std::string DumpFilter(const ITBDSVFilter* filter)
{
    std::ostringstream out;
    out << "'" << DSVCommandsText(filter->GetName()) << "' entire=" << filter->GetSearchEntire()
        << " all=" << filter->GetMatchAll();
    // A parameter prints as field, operand, value, with the operand as its enum number. In the
    // expected texts 4 is kNotEquals, 5 is kEquals and 6 is kContains, so "[Colour 5 Green]" reads
    // Colour equals Green.
    for (int32 i = 0; i < filter->GetParameterCount(); ++i) {
        // Declared inside the loop, so a parameter that fills in nothing prints as empty instead
        // of repeating the one before it.
        PMString field;
        PMString value;
        ITBDSVFilter::eOperand operand = ITBDSVFilter::kEquals;
        filter->GetParameter(i, field, operand, value);
        out << " [" << DSVCommandsText(field) << " " << operand << " " << DSVCommandsText(value) << "]";
    }
    return out.str();
}

// Turns the view's settings into one text, so a test can compare the whole state at once. The
// object must have the seven parts read here, as none is checked for null. Name, lock, project,
// panel file and row cache are not in the text; tests that care about them read them directly.
std::string DumpView(const UIDRef& view)
{
    std::ostringstream out;
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    out << "sort:";
    // Only position and direction are printed: a criterion at position 2, descending, reads "#2-".
    // The field name is left out.
    for (const auto& c : sort->GetCriteriaList()) out << " #" << c.fIndex << (c.fAscending ? "+" : "-");
    InterfacePtr<ITBDSVGroupOptions> group(view, IID_ITBDSVGROUPOPTIONS);
    out << "\ngroup:";
    // A group criterion reads as field/display, for example "Colour/Colour name". Its match value
    // is not part of the text.
    for (const auto& c : group->GetCriteriaList()) out << " " << DSVCommandsText(c.fField) << "/" << DSVCommandsText(c.fDisplay);
    out << " hide=" << group->GetHideSingleEmptyGroups() << " value=" << group->GetGroupOptionValue();
    InterfacePtr<ITBDSVAdvancedFilterOptions> status(view, IID_ITBDSVADVANCEDFILTEROPTIONS);
    out << "\nstatus: " << status->GetSynchroniseFilter() << " " << status->GetLibraryFilter() << " "
        << status->GetPlacedFilter() << " " << status->GetFieldStatusFilter();
    InterfacePtr<ITBDSVFilter> current(view, IID_ITBDSVFILTER);
    out << "\ncurrent: " << DumpFilter(current);
    InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);
    out << "\nnamed:";
    for (int32 i = 0; i < list->Length(); ++i) {
        InterfacePtr<ITBDSVFilter> named(list->QueryNth(i));
        // An entry whose filter object cannot be fetched prints as "<missing>", so a list that
        // outlived its objects shows up as a difference and not as a crash.
        out << "\n  " << (named ? DumpFilter(named) : "<missing>");
    }
    InterfacePtr<ITBDSVFilterCreator> creator(view, IID_ITBDSVFILTERCREATOR);
    out << "\ncreator: " << DSVCommandsText(creator->GetField()) << " " << creator->GetOnSynchronize() << " "
        << creator->GetRemovePrevious();
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    // The number in brackets is the header count, not the number of columns: a new view with two
    // columns reads "columns(0)".
    out << "\ncolumns(" << columns->GetHeaderCount() << "):";
    for (int32 i = 0; i < columns->Length(); ++i) {
        const ITBDSVFieldView* column = columns->GetByIndex(i);
        out << " " << DSVCommandsText(column->GetName()) << "/" << column->GetWidth()
            << (column->GetVisibleFlag() ? "" : "/hidden");
    }
    return out.str() + "\n";
}

class DSVCommandsTest : public ModelHostTest {
protected:
    DSVCommandsTest() : ModelHostTest("dsvcommands") {}

    // Asked for on each call and not stored, because tests restart the host and then need the
    // database of the new session.
    IDataBase* DataBase() const { return GetExecutionContextSession()->GetWorkspaceDataBase(); }
    Utils<ITBCommands> Commands() const { return Utils<ITBCommands>(); }

    // A view with two columns and one named filter "Green", made outside any command.
    UIDRef NewView()
    {
        // Made directly in the database, so these steps are not on the undo history as commands
        // and the first Undo in a test reverts the command under test.
        const UIDRef view(DataBase(), DataBase()->NewUID(kTBDSVBoss));
        InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
        columns->Append(new TBDSVFieldView("Name"));
        columns->Append(new TBDSVFieldView("Colour"));
        AddNamedFilter(view, "Green");
        return view;
    }

    UID AddNamedFilter(const UIDRef& view, const char* name)
    {
        // The list holds UIDs, not filters. The object is created in the database first, filled
        // in, and only then entered, so the entry refers to a complete filter.
        const UID uid = DataBase()->NewUID(kTBDSVFilterBoss);
        InterfacePtr<ITBDSVFilter> filter(DataBase(), uid, IID_ITBDSVFILTER);
        filter->SetName(name);
        filter->SetParameterCount(1);
        // The name doubles as the value, so the filter "Green" reads "'Green' entire=1 all=1
        // [Colour 5 Green]" in a dump.
        filter->SetParameter(0, "Colour", ITBDSVFilter::kEquals, name);
        InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);
        list->Append(uid);
        return uid;
    }

    // A free-standing filter to hand to builders.
    static InterfacePtr<ITBDSVFilter> NewFilter(const char* name, const char* field, ITBDSVFilter::eOperand operand,
                                                const char* value)
    {
        InterfacePtr<ITBDSVFilter> filter(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
        filter->SetName(name);
        // Match-all differs from the default on purpose: a copied filter shows "all=0", while a
        // blank one shows "all=1", so a copy that did not happen is visible.
        filter->SetMatchAll(kFalse);
        filter->SetParameterCount(1);
        filter->SetParameter(0, field, operand, value);
        return filter;
    }

    // Processes `command`; on success the view must read `after`, then as before once undone,
    // then `after` again once redone.
    void ExpectDoUndoRedo(ICommand* command, const UIDRef& view, const std::string& after)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the caller carries
        // on with its next line.
        ASSERT_TRUE(command);
        // Taken before processing, as this is the only record of the old state to hold the undone
        // view against.
        const std::string before = DumpView(view);
        ASSERT_EQ(Commands()->ProcessCommand(command), kSuccess);
        EXPECT_EQ(DumpView(view), after);
        ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
        EXPECT_EQ(DumpView(view), before);
        ASSERT_EQ(CmdUtils::Redo(DataBase()), kSuccess);
        // Ends with the command in effect. A caller that wants the view as it was must undo once
        // more, as the loop over the commands does.
        EXPECT_EQ(DumpView(view), after);
    }

    // Processes `command` expecting failure; answers the error string the command set
    // (before any generic text replaces an empty one), the code cleared.
    std::string ProcessFailing(ICommand* command)
    {
        EXPECT_EQ(Commands()->ProcessCommand(command), kFailure);
        // The string has to be read before the code is cleared on the next line.
        const std::string error = DSVCommandsText(ErrorUtils::PMGetGlobalErrorString());
        // Cleared so that this expected failure does not count against the commands a test
        // processes afterwards.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return error;
    }
};

// What DumpView gives for a view straight from NewView. The tests also derive their expected texts
// from it by replacement, so a change in the dump's format has to be made here too. The creator's
// field is empty, which is why two spaces follow "creator:". The widths of 100 are not set by
// NewView; they are the columns' own default.
const char* const kNewView =
    "sort:\n"
    "group: hide=0 value=0\n"
    "status: -1 -1 -1 -1\n"
    "current: '' entire=1 all=1\n"
    "named:\n"
    "  'Green' entire=1 all=1 [Colour 5 Green]\n"
    "creator:  0 0\n"
    "columns(0): Name/100 Colour/100\n";

// Each builder creates its class with the view part's owner as item list and fills the
// command's own settings as asked.
TEST_F(DSVCommandsTest, BuildersFillTheirCommands)
{
    Utils<ITBCommands> commands = Commands();
    const UIDRef view = NewView();
    InterfacePtr<ITBTableController> controller(view, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVGroupOptions> group(view, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBDSVAdvancedFilterOptions> status(view, IID_ITBDSVADVANCEDFILTEROPTIONS);
    InterfacePtr<ITBDSVFilter> current(view, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);
    InterfacePtr<ITBDSVFilterCreator> creator(view, IID_ITBDSVFILTERCREATOR);
    ASSERT_TRUE(controller && sort && group && status && current && list && creator);

    InterfacePtr<ITBDSVFilter> red(NewFilter("Red", "Colour", ITBDSVFilter::kContains, "red"));
    // The command's class carries the same options part as a view, so an object of it serves as a
    // free-standing source of settings. This command itself is not processed.
    InterfacePtr<ITBDSVAdvancedFilterOptions> placed(static_cast<ITBDSVAdvancedFilterOptions*>(
        CreateObject(kTBDSVSetAdvancedFilterOptionsCmdBoss, IID_ITBDSVADVANCEDFILTEROPTIONS)));
    placed->SetPlacedFilter(2);
    InterfacePtr<ITBDSVFilterCreator> byColour(
        static_cast<ITBDSVFilterCreator*>(CreateObject(kTBSetDataFilterCreatorCmdBoss, IID_ITBDSVFILTERCREATOR)));
    byColour->SetField("Colour");
    // Together with the field this differs from a new view's creator, so the check below can tell
    // a copy of this source from a copy of the view's settings.
    byColour->SetRemovePrevious(kTrue);
    InterfacePtr<ITBDSVFieldViewList> priceOnly(
        static_cast<ITBDSVFieldViewList*>(CreateObject(kTBDSVDirtyFieldViewListCmdBoss, IID_ITBDSVFIELDVIEWLIST)));
    priceOnly->Append(new TBDSVFieldView("Price"));

    // The apply argument of a builder ends up as the command's boolean, and this reads it back.
    const auto flag = [](ICommand* c) { return InterfacePtr<IBoolData>(c, IID_IBOOLDATA)->Get(); };
    const auto filterOf = [](ICommand* c) { return DumpFilter(InterfacePtr<ITBDSVFilter>(c, IID_ITBDSVFILTER)); };
    const auto columnsOf = [](ICommand* c) {
        InterfacePtr<ITBDSVFieldViewList> columns(c, IID_ITBDSVFIELDVIEWLIST);
        // Every name is followed by a space, the last one too, so the expected texts below end in
        // one: "Name Colour ".
        std::string names;
        for (int32 i = 0; i < columns->Length(); ++i) names += DSVCommandsText(columns->GetByIndex(i)->GetName()) + " ";
        return names;
    };
    // The builder hands over a reference with the raw pointer; the loop below takes it into an
    // InterfacePtr, which releases it. A case without fCheck is tested for class and item list
    // only.
    struct Case {
        const char* fName;
        ICommand* fCommand;
        ClassID fClass;
        std::function<void(ICommand*)> fCheck = nullptr;
    };
    // The whole list is built before the first check runs. The comparison with kNewView at the end
    // therefore covers the effect of every builder together.
    std::vector<Case> cases = {
        {"finalise selection", commands->QueryTBFinaliseSelectionCmd(controller), kTBFinaliseSelectionCmdBoss},
        {"sort, applied", commands->QueryTBDSVSetSortOptionsCmd(sort, kTrue), kTBDSVSetSortOptionsCmdBoss,
         [&](ICommand* c) {
             EXPECT_TRUE(flag(c));
             // The new view has no sort criteria, so the copy in the command has none either.
             EXPECT_TRUE(InterfacePtr<ITBDSVSortOptions>(c, IID_ITBDSVSORTOPTIONS)->GetCriteriaList().empty());
         }},
        {"group, stored only", commands->QueryTBDSVSetGroupOptionsCmd(group, kFalse), kTBDSVSetGroupOptionsCmdBoss,
         [&](ICommand* c) { EXPECT_FALSE(flag(c)); }},
        {"status filters from a source", commands->QueryTBDSVSetAdvancedFilterOptionsCmd(status, placed, kTrue),
         kTBDSVSetAdvancedFilterOptionsCmdBoss,
         [&](ICommand* c) {
             EXPECT_TRUE(flag(c));
             // Compared with the source and not with the view: the view still has -1 for the
             // placed filter, the source has 2.
             EXPECT_TRUE(
                 placed->Compare(InterfacePtr<ITBDSVAdvancedFilterOptions>(c, IID_ITBDSVADVANCEDFILTEROPTIONS)));
         }},
        {"status filters without a source", commands->QueryTBDSVSetAdvancedFilterOptionsCmd(status, nullptr, kFalse),
         kTBDSVSetAdvancedFilterOptionsCmdBoss,
         [&](ICommand* c) {
             EXPECT_FALSE(flag(c));
             // Without a source the command starts from -1, the value a new view also shows.
             EXPECT_EQ(InterfacePtr<ITBDSVAdvancedFilterOptions>(c, IID_ITBDSVADVANCEDFILTEROPTIONS)->GetPlacedFilter(),
                       -1);
         }},
        {"apply a filter", commands->QueryTBDSVApplyFilterCmd(current, red, kFalse), kTBDSVApplyFilterCmdBoss,
         [&](ICommand* c) {
             EXPECT_FALSE(flag(c));
             // The filter arrives complete: name, the match-all switched off by NewFilter, and
             // operand 6 for kContains.
             EXPECT_EQ(filterOf(c), "'Red' entire=1 all=0 [Colour 6 red]");
         }},
        {"apply without a source", commands->QueryTBDSVApplyFilterCmd(current, nullptr, kTrue),
         kTBDSVApplyFilterCmdBoss,
         [&](ICommand* c) {
             EXPECT_TRUE(flag(c));
             // A null source is accepted and gives a blank filter without parameters. It is a
             // missing current filter that makes the builder answer null, as the next test shows.
             EXPECT_EQ(filterOf(c), "'' entire=1 all=1");
         }},
        {"delete a filter", commands->QueryTBDSVDeleteFilterCmd(list, "Green"), kTBDSVDeleteFilterCmdBoss,
         [&](ICommand* c) { EXPECT_EQ(DSVCommandsText(InterfacePtr<IStringData>(c, IID_ISTRINGDATA)->Get()), "Green"); }},
        {"new filter", commands->QueryTBDSVNewFilterCmd(list, red), kTBDSVNewFilterCmdBoss,
         [&](ICommand* c) { EXPECT_EQ(filterOf(c), DumpFilter(red)); }},
        {"update filter", commands->QueryTBDSVUpdateFilterCmd(list, red), kTBDSVUpdateFilterCmdBoss,
         [&](ICommand* c) { EXPECT_EQ(filterOf(c), DumpFilter(red)); }},
        {"filter creator", commands->QueryTBSetDataFilterCreatorCmd(creator, byColour), kTBSetDataFilterCreatorCmdBoss,
         [&](ICommand* c) {
             InterfacePtr<ITBDSVFilterCreator> copy(c, IID_ITBDSVFILTERCREATOR);
             EXPECT_EQ(DSVCommandsText(copy->GetField()), "Colour");
             EXPECT_TRUE(copy->GetRemovePrevious());
         }},
        {"columns given", commands->QueryTBDSVDirtyFieldViewListCmd(view, priceOnly), kTBDSVDirtyFieldViewListCmdBoss,
         [&](ICommand* c) { EXPECT_EQ(columnsOf(c), "Price "); }},
        {"columns of the view", commands->QueryTBDSVDirtyFieldViewListCmd(view, nullptr),
         kTBDSVDirtyFieldViewListCmdBoss, [&](ICommand* c) { EXPECT_EQ(columnsOf(c), "Name Colour "); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.fName);
        InterfacePtr<ICommand> command(c.fCommand);
        ASSERT_TRUE(command);
        EXPECT_EQ(::GetClass(command.get()), c.fClass);
        // Sort options, filter list, creator and the rest are parts of the view object, so
        // whichever part a builder was given, the item list names the view and nothing else.
        EXPECT_EQ(command->GetItemListReference(), UIDList(view));
        if (c.fCheck) c.fCheck(command.get());
    }
    // Building changed nothing on the view, and the copies are the command's own.
    EXPECT_EQ(DumpView(view), kNewView);
}

TEST_F(DSVCommandsTest, BuildersAnswerNullWhenTheyCannotFill)
{
    Utils<ITBCommands> commands = Commands();
    // Has a database and a UID but no column list, so there is nothing to copy the view's columns
    // from.
    const UIDRef filterObject(DataBase(), DataBase()->NewUID(kTBDSVFilterBoss));
    // A view that lives in no database: its controller has no UID.
    InterfacePtr<ITBTableController> scratch(
        static_cast<ITBTableController*>(CreateObject(kTBDSVBoss, IID_ITBTABLECONTROLLER)));
    // Shows that the controller itself exists. Otherwise the first case would only repeat the
    // second one, with a null controller.
    ASSERT_TRUE(scratch);
    struct Case {
        const char* fName;
        ICommand* fCommand;
    };
    const Case cases[] = {
        {"finalise without a UID", commands->QueryTBFinaliseSelectionCmd(scratch)},
        {"finalise without a controller", commands->QueryTBFinaliseSelectionCmd(nullptr)},
        {"view columns of an object without columns", commands->QueryTBDSVDirtyFieldViewListCmd(filterObject, nullptr)},
        {"sort without options", commands->QueryTBDSVSetSortOptionsCmd(nullptr, kTrue)},
        {"new filter without a list", commands->QueryTBDSVNewFilterCmd(nullptr, nullptr)},
        {"apply without a current filter", commands->QueryTBDSVApplyFilterCmd(nullptr, nullptr, kTrue)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        InterfacePtr<ICommand> command(c.fCommand);
        // The InterfacePtr is there for the failing case: a command built against expectation is
        // still released.
        EXPECT_FALSE(command);
    }
}

// Every state-changing command, processed: the view reads as expected, undo restores it
// exactly and redo repeats it.
TEST_F(DSVCommandsTest, CommandsChangeTheViewAndUndoRestoresIt)
{
    Utils<ITBCommands> commands = Commands();
    const UIDRef view = NewView();
    InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);
    InterfacePtr<ITBDSVFilter> red(NewFilter("Red", "Colour", ITBDSVFilter::kEquals, "Red"));
    // Differs from the view's "Green" in the case of its name, in the operand and in the value, so
    // the update case shows both that the old entry is found and that its contents, name included,
    // are replaced.
    InterfacePtr<ITBDSVFilter> newGreen(NewFilter("green", "Colour", ITBDSVFilter::kNotEquals, "Lime"));

    struct Case {
        const char* fName;
        // A function and not a finished command: the builders copy the view's settings, so each
        // command has to be made in its own turn, when the earlier case has been undone.
        std::function<ICommand*()> fBuild;
        // The text of kNewView that changes, and what it becomes.
        std::vector<std::pair<std::string, std::string>> fChanges;
    };
    const auto withSort = [&](int16 apply) {
        InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
        ICommand* command = commands->QueryTBDSVSetSortOptionsCmd(sort, apply);
        ITBDSVSortOptions::SortCriteria byPrice;
        byPrice.fIndex = 2;
        byPrice.fAscending = kFalse;
        byPrice.fName = "Price";
        // The builder has filled the command with a copy of the view's options. Changing that copy
        // before processing is how a caller asks for new settings.
        InterfacePtr<ITBDSVSortOptions>(command, IID_ITBDSVSORTOPTIONS)->SetCriteriaList({byPrice});
        return command;
    };
    // Each case states only the part of the text that changes. Both sort cases expect the same
    // text: the dump shows stored criteria and not whether they were applied to the rows.
    const Case cases[] = {
        {"sort stored", [&] { return withSort(kFalse); }, {{"sort:", "sort: #2-"}}},
        {"sort applied", [&] { return withSort(kTrue); }, {{"sort:", "sort: #2-"}}},
        {"group",
         [&] {
             InterfacePtr<ITBDSVGroupOptions> group(view, IID_ITBDSVGROUPOPTIONS);
             ICommand* command = commands->QueryTBDSVSetGroupOptionsCmd(group, kTrue);
             InterfacePtr<ITBDSVGroupOptions> wanted(command, IID_ITBDSVGROUPOPTIONS);
             ITBDSVGroupOptions::GroupCriteria byColour;
             byColour.fField = "Colour";
             byColour.fDisplay = "Colour name";
             // Replaces the whole list of criteria. The option value is not touched and so stays 0
             // in the expected text.
             wanted->SetCriteriaList({byColour});
             wanted->SetHideSingleEmptyGroups(kTrue);
             return command;
         },
         {{"group: hide=0 value=0", "group: Colour/Colour name hide=1 value=0"}}},
        {"status filters",
         [&] {
             InterfacePtr<ITBDSVAdvancedFilterOptions> status(view, IID_ITBDSVADVANCEDFILTEROPTIONS);
             ICommand* command = commands->QueryTBDSVSetAdvancedFilterOptionsCmd(status, nullptr, kTrue);
             InterfacePtr<ITBDSVAdvancedFilterOptions>(command, IID_ITBDSVADVANCEDFILTEROPTIONS)
                 ->SetSynchroniseFilter(4);
             return command;
         },
         {{"status: -1 -1 -1 -1", "status: 4 -1 -1 -1"}}},
        {"apply a filter",
         [&] {
             InterfacePtr<ITBDSVFilter> current(view, IID_ITBDSVFILTER);
             return commands->QueryTBDSVApplyFilterCmd(current, red, kTrue);
         },
         {{"current: '' entire=1 all=1", "current: 'Red' entire=1 all=0 [Colour 5 Red]"}}},
        {"new filter, in name order",
         [&] { return commands->QueryTBDSVNewFilterCmd(list, red); },
         {{"  'Green' entire=1 all=1 [Colour 5 Green]\n",
           "  'Green' entire=1 all=1 [Colour 5 Green]\n  'Red' entire=1 all=0 [Colour 5 Red]\n"}}},
        {"update filter, found without regard to case",
         [&] { return commands->QueryTBDSVUpdateFilterCmd(list, newGreen); },
         {{"  'Green' entire=1 all=1 [Colour 5 Green]", "  'green' entire=1 all=0 [Colour 4 Lime]"}}},
        {"delete filter",
         [&] { return commands->QueryTBDSVDeleteFilterCmd(list, "GREEN"); },
         {{"named:\n  'Green' entire=1 all=1 [Colour 5 Green]\n", "named:\n"}}},
        {"filter creator",
         [&] {
             InterfacePtr<ITBDSVFilterCreator> creator(view, IID_ITBDSVFILTERCREATOR);
             InterfacePtr<ITBDSVFilterCreator> source(static_cast<ITBDSVFilterCreator*>(
                 CreateObject(kTBSetDataFilterCreatorCmdBoss, IID_ITBDSVFILTERCREATOR)));
             source->SetField("Size");
             source->SetOnSynchronize(kTrue);
             // Remove-previous is left alone, so the source reads "Size 1 0": field,
             // on-synchronise, remove-previous.
             return commands->QueryTBSetDataFilterCreatorCmd(creator, source);
         },
         {{"creator:  0 0", "creator: Size 1 0"}}},
        {"columns",
         [&] {
             InterfacePtr<ITBDSVFieldViewList> wanted(static_cast<ITBDSVFieldViewList*>(
                 CreateObject(kTBDSVDirtyFieldViewListCmdBoss, IID_ITBDSVFIELDVIEWLIST)));
             auto* price = new TBDSVFieldView("Price");
             price->SetWidth(60);
             price->SetVisible(kFalse);
             wanted->Append(price);
             wanted->Append(new TBDSVFieldView("Name"));
             wanted->SetHeaderCount(1);
             // The command's list takes the place of the view's columns and is not merged with
             // them: Colour is missing from the result, Price comes first and is hidden, and Name
             // follows at its default width.
             return commands->QueryTBDSVDirtyFieldViewListCmd(view, wanted);
         },
         {{"columns(0): Name/100 Colour/100", "columns(1): Price/60/hidden Name/100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        std::string after = kNewView;
        for (const auto& [from, to] : c.fChanges) {
            const size_t at = after.find(from);
            // Checks that the text to replace is really there. A change in the dump's format would
            // otherwise pass an invalid position to replace. Only the first match is replaced.
            ASSERT_NE(at, std::string::npos) << from;
            after.replace(at, from.size(), to);
        }
        // Confirms that the case before left the view as new, so a failure is reported at the case
        // that caused it.
        ASSERT_EQ(DumpView(view), kNewView);
        InterfacePtr<ICommand> command(c.fBuild());
        ExpectDoUndoRedo(command.get(), view, after);
        // ExpectDoUndoRedo ends with the command redone; this takes it back for the next case.
        ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    }
}

// What the commands store is part of the view: it is saved with the workspace and read back,
// named filters with their objects.
TEST_F(DSVCommandsTest, ViewSettingsSurviveARestart)
{
    const UIDRef view = NewView();
    // Only the UID is carried over the restart. A UIDRef also holds the database, and that has to
    // be fetched anew afterwards.
    const UID viewUID = view.GetUID();
    std::string saved;
    {
        // The block ends before the restart, so the commands and interface pointers made in it are
        // let go first. The saved text is declared outside because it is needed afterwards.
        Utils<ITBCommands> commands = Commands();
        // Takes over the reference it is given. Its ASSERTs leave only the lambda, which is why
        // HasFatalFailure is checked after the block.
        const auto process = [&](ICommand* built) {
            InterfacePtr<ICommand> command(built);
            ASSERT_TRUE(command);
            ASSERT_EQ(commands->ProcessCommand(command), kSuccess);
        };
        InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);
        InterfacePtr<ITBDSVFilter> red(NewFilter("Red", "Colour", ITBDSVFilter::kRegularExpression, "^R"));
        process(commands->QueryTBDSVNewFilterCmd(list, red));

        InterfacePtr<ITBDSVGroupOptions> group(view, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ICommand> setGroup(commands->QueryTBDSVSetGroupOptionsCmd(group, kFalse));
        ITBDSVGroupOptions::GroupCriteria bySize;
        bySize.fField = "Size";
        bySize.fHasMatchValue = kTrue;
        bySize.fMatchValue = "XL";
        InterfacePtr<ITBDSVGroupOptions>(setGroup, IID_ITBDSVGROUPOPTIONS)->SetCriteriaList({bySize});
        // The pointer had to be held while the options were filled in. Giving it up with forget()
        // passes the one reference on to process, so it is released once.
        process(setGroup.forget());

        InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
        // Set on the view's own column, not on a copy. The command built next, without a list,
        // copies the columns with this change in them.
        columns->GetByIndex(1)->SetVisible(kFalse);
        process(commands->QueryTBDSVDirtyFieldViewListCmd(view, nullptr));

        InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
        InterfacePtr<ICommand> setSort(commands->QueryTBDSVSetSortOptionsCmd(sort, kFalse));
        ITBDSVSortOptions::SortCriteria byName;
        byName.fIndex = 1;
        byName.fAscending = kFalse;
        byName.fName = "Name";
        InterfacePtr<ITBDSVSortOptions>(setSort, IID_ITBDSVSORTOPTIONS)->SetCriteriaList({byName});
        process(setSort.forget());

        InterfacePtr<ITBDSVAdvancedFilterOptions> status(view, IID_ITBDSVADVANCEDFILTEROPTIONS);
        InterfacePtr<ICommand> setStatus(commands->QueryTBDSVSetAdvancedFilterOptionsCmd(status, nullptr, kFalse));
        InterfacePtr<ITBDSVAdvancedFilterOptions>(setStatus, IID_ITBDSVADVANCEDFILTEROPTIONS)->SetFieldStatusFilter(2);
        process(setStatus.forget());

        InterfacePtr<ITBDSVFilter> current(view, IID_ITBDSVFILTER);
        // The filter is only stored, not applied to the rows, and reads back as the current filter
        // 'Red'.
        process(commands->QueryTBDSVApplyFilterCmd(current, red, kFalse));

        InterfacePtr<ITBDSVFilterCreator> creator(view, IID_ITBDSVFILTERCREATOR);
        InterfacePtr<ITBDSVFilterCreator> byColour(
            static_cast<ITBDSVFilterCreator*>(CreateObject(kTBSetDataFilterCreatorCmdBoss, IID_ITBDSVFILTERCREATOR)));
        byColour->SetField("Colour");
        byColour->SetRemovePrevious(kTrue);
        process(commands->QueryTBSetDataFilterCreatorCmd(creator, byColour));
        InterfacePtr<ITBDSVData>(view, IID_ITBDSVDATA)->SetProjectName("Products");
        // Project name and cache state are set directly, without a command. DumpView does not show
        // them, so they are checked on their own after the restart.
        InterfacePtr<ITBDSVCache>(view, IID_ITBDSVCACHE)->SetState(2);
        saved = DumpView(view);
    }
    ASSERT_FALSE(HasFatalFailure());
    // Checks the text before the restart. Two dumps that both lack the settings would also be
    // equal, and the comparison below would then prove nothing.
    for (const char* part : {"sort: #1-", "status: -1 -1 -1 2", "current: 'Red'", "creator: Colour 0 1"})
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in\n" << saved;

    Restart();
    EXPECT_EQ(DumpView(UIDRef(DataBase(), viewUID)), saved);
    InterfacePtr<ITBDSVData> data(UIDRef(DataBase(), viewUID), IID_ITBDSVDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetProjectName(), PMString("Products")) << "the view's project is saved with it";
    InterfacePtr<ITBDSVCache> cache(UIDRef(DataBase(), viewUID), IID_ITBDSVCACHE);
    EXPECT_EQ(cache->GetState(), 2) << "the row cache is saved with it";
}

// A saved view's counts are not trusted: a damaged count ends reading where the stream
// runs dry, instead of making (or allocating for) as many entries as it claims.
TEST_F(DSVCommandsTest, DamagedCountsEndWithTheStream)
{
    constexpr int32 kDamaged = 1000000;
    const UIDRef view = NewView();
    // Reads through a fresh stream made from the written bytes, so reading begins at the start.
    // The part is passed as its concrete class because ReadWrite is called on the implementation.
    const auto readBack = [](auto* part, ImplementationID impl, const MemoryStream& written) {
        MemoryStream in(written.GetBytes());
        part->ReadWrite(&in, impl);
    };
    PMString name("Price");
    bool16 yes = kTrue;
    int32 damaged = kDamaged;

    MemoryStream columnsOut;
    int16 columnsVersion = 2;
    // The layout is version, count, then the columns. The count says 1000000 but a single column
    // follows.
    columnsOut.XferInt16(columnsVersion);
    columnsOut.XferInt32(damaged);
    TBDSVFieldView(name).ReadWrite(&columnsOut);
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    readBack(static_cast<TBDSVFieldViewList*>(columns.get()), kTBDSVFieldViewListImpl, columnsOut);
    // The view had two columns before reading. One is left, so the old columns were replaced and
    // reading stopped at the end of the data.
    ASSERT_EQ(columns->Length(), 1);
    EXPECT_EQ(DSVCommandsText(columns->GetByIndex(0)->GetName()), "Price");

    MemoryStream listOut;
    InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);
    // The UID of the view's own filter is written, so the entry read back refers to an object that
    // exists.
    UID green = list->GetNthUID(0);
    // This layout starts with the count, without a version in front of it.
    listOut.XferInt32(damaged);
    listOut.XferReference(green);
    readBack(static_cast<TBDSVFilterList*>(list.get()), kTBDSVFilterListImpl, listOut);
    ASSERT_EQ(list->Length(), 1);
    EXPECT_EQ(list->GetNthUID(0), green);

    MemoryStream sortOut;
    int16 schema = 1;
    // The count is an int16 here, so 1000000 would not fit; 0x7FFF, or 32767, is the largest value
    // it can claim.
    int16 damagedShort = 0x7FFF;
    int32 index = 3;
    sortOut.XferInt16(schema);
    sortOut.XferInt16(damagedShort);
    // In this layout a criterion is a position and a direction without a field name, and only one
    // is written.
    sortOut.XferInt32(index);
    sortOut.XferBool(yes);
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    readBack(static_cast<TBDSVSortOptions*>(sort.get()), kTBDSVSortOptionsImpl, sortOut);
    ASSERT_EQ(sort->GetCriteriaList().size(), 1u);
    EXPECT_EQ(sort->GetCriteriaList()[0].fIndex, 3);

    // The parameter count claims too many.
    MemoryStream filterOut;
    int16 filterVersion = 2;
    int16 flags = 1;
    int16 matchAll = 1;
    int32 operand = ITBDSVFilter::kContains;
    filterOut.XferInt16(filterVersion);
    name.ReadWrite(&filterOut);
    filterOut.XferInt16(flags);
    filterOut.XferInt16(matchAll);
    filterOut.XferInt32(damaged);
    // The same string serves as the filter's name above and as the field here. In the stream a
    // parameter is field, value, operand, while the dump prints field, operand, value: "[Price 6
    // x]".
    name.ReadWrite(&filterOut);
    PMString("x").ReadWrite(&filterOut);
    filterOut.XferInt32(operand);
    InterfacePtr<ITBDSVFilter> current(view, IID_ITBDSVFILTER);
    readBack(static_cast<TBDSVFilter*>(current.get()), kTBDSVFilterImpl, filterOut);
    EXPECT_EQ(DumpFilter(current), "'Price' entire=1 all=1 [Price 6 x]");
    PMString field;
    PMString value;
    ITBDSVFilter::eOperand got = ITBDSVFilter::kEquals;
    // Slot 1 lies beyond the one parameter that was read. Asking for it still succeeds and gives
    // an empty field.
    EXPECT_TRUE(current->GetParameter(1, field, got, value) && field.empty()) << "slots beyond the one read are empty";
}

// Sort options compare by field name and direction: the field position is the view's own
// working value (a configuration read from XML has none), so it does not make them differ.
TEST_F(DSVCommandsTest, SortOptionsCompareByNameAndDirection)
{
    // Makes options with a single criterion. They live in an object of the command's class,
    // outside the database, since only the comparison is of interest.
    const auto options = [](int32 index, const char* name, bool16 ascending) {
        InterfacePtr<ITBDSVSortOptions> sort(
            static_cast<ITBDSVSortOptions*>(CreateObject(kTBDSVSetSortOptionsCmdBoss, IID_ITBDSVSORTOPTIONS)));
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fIndex = index;
        criterion.fName = name;
        criterion.fAscending = ascending;
        sort->SetCriteriaList({criterion});
        return sort;
    };
    InterfacePtr<ITBDSVSortOptions> byPrice(options(2, "Price", kTrue));
    // The temporary lasts until the end of the full expression, so the pointer handed to Compare
    // stays valid during the call. Positions 2 and 7 differ and still count as equal.
    EXPECT_TRUE(byPrice->Compare(options(7, "Price", kTrue)));
    // Field names are compared with regard to case, unlike the names of filters in a list.
    EXPECT_FALSE(byPrice->Compare(options(2, "price", kTrue)));
    EXPECT_FALSE(byPrice->Compare(options(2, "Price", kFalse)));
    EXPECT_FALSE(byPrice->Compare(nullptr));
}

// Setting a parameter puts it to use: the count grows to take it in, never shrinks.
TEST_F(DSVCommandsTest, SettingAParameterPutsItInUse)
{
    InterfacePtr<ITBDSVFilter> filter(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
    // The filter starts with no parameters. Setting index 1 raises the count to 2, and the slot
    // skipped on the way is blank with the default operand, which prints as "[ 5 ]".
    filter->SetParameter(1, "Size", ITBDSVFilter::kEquals, "XL");
    EXPECT_EQ(DumpFilter(filter), "'' entire=1 all=1 [ 5 ] [Size 5 XL]");
    filter->SetParameter(0, "Size", ITBDSVFilter::kEquals, "S");
    // Setting index 0 needs a count of only 1, but the count of 2 is kept, so the parameter at
    // index 1 is not lost.
    EXPECT_EQ(filter->GetParameterCount(), 2);
    filter->SetParameter(1, "Size", ITBDSVFilter::kEquals, "XL");
    EXPECT_EQ(filter->GetParameterCount(), 2);
}

// The command that only marks the columns changed leaves them as they are, and the view's
// columns stay its own: changing the command's copy does not reach the view.
TEST_F(DSVCommandsTest, ColumnsCopiedFromTheViewAreIndependent)
{
    const UIDRef view = NewView();
    InterfacePtr<ICommand> command(Commands()->QueryTBDSVDirtyFieldViewListCmd(view, nullptr));
    ASSERT_TRUE(command);
    // The view's first column keeps its width of 100; only the command's copy becomes 5.
    InterfacePtr<ITBDSVFieldViewList>(command, IID_ITBDSVFIELDVIEWLIST)->GetByIndex(0)->SetWidth(5);
    EXPECT_EQ(DumpView(view), kNewView);
    // A new command, because the first one holds the changed width. This one carries the columns
    // exactly as the view has them, so processing it leaves the text the same.
    InterfacePtr<ICommand> unchanged(Commands()->QueryTBDSVDirtyFieldViewListCmd(view, nullptr));
    EXPECT_EQ(Commands()->ProcessCommand(unchanged), kSuccess);
    EXPECT_EQ(DumpView(view), kNewView);
}

TEST_F(DSVCommandsTest, NamedFiltersAreLimitedAndUnique)
{
    const UIDRef view = NewView();
    InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);
    // Adds F1 to F98. With "Green" from NewView that makes 99 entries, one short of the limit of
    // 100.
    for (int32 i = 1; i < ITBDSVFilterList::kMaxFilters - 1; ++i)
        AddNamedFilter(view, ("F" + std::to_string(i)).c_str());
    ASSERT_EQ(list->Length(), 99);

    // A name the list holds, in another case: refused without a message.
    InterfacePtr<ITBDSVFilter> green(NewFilter("GREEN", "Colour", ITBDSVFilter::kEquals, "x"));
    InterfacePtr<ICommand> duplicate(Commands()->QueryTBDSVNewFilterCmd(list, green));
    // The empty string tells this refusal from the one at the limit below, which sets a text for
    // the user.
    EXPECT_EQ(ProcessFailing(duplicate), "");
    EXPECT_EQ(list->Length(), 99);

    // The last free place: with 99 entries the command still succeeds, and the next one is
    // refused.
    InterfacePtr<ITBDSVFilter> hundredth(NewFilter("Last", "Colour", ITBDSVFilter::kEquals, "x"));
    InterfacePtr<ICommand> accepted(Commands()->QueryTBDSVNewFilterCmd(list, hundredth));
    EXPECT_EQ(Commands()->ProcessCommand(accepted), kSuccess);
    EXPECT_EQ(list->Length(), 100);

    InterfacePtr<ITBDSVFilter> more(NewFilter("More", "Colour", ITBDSVFilter::kEquals, "x"));
    InterfacePtr<ICommand> refused(Commands()->QueryTBDSVNewFilterCmd(list, more));
    PMString limit("0x53500kTBMaximumFiltersReachedKey");
    limit.Translate();
    PMString error(ProcessFailing(refused).c_str());
    error.Translate();  // the key the command set; the alert translates it
    // Both sides are translated before they are compared, so this holds whether the command left
    // the key or its text. The next check makes sure that translating did something, as two
    // untranslated keys would be equal as well.
    EXPECT_EQ(DSVCommandsText(error), DSVCommandsText(limit));
    EXPECT_NE(DSVCommandsText(limit), "0x53500kTBMaximumFiltersReachedKey") << "the key has an English text";
    EXPECT_EQ(list->Length(), 100);
}

TEST_F(DSVCommandsTest, MissingNamedFiltersFailAndChangeNothing)
{
    const UIDRef view = NewView();
    InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);

    InterfacePtr<ICommand> deleteGreen(Commands()->QueryTBDSVDeleteFilterCmd(list, "Green"));
    // Read before the deletion, because afterwards the list has no entry to take the UID from.
    const UID green = list->GetNthUID(0);
    ASSERT_EQ(Commands()->ProcessCommand(deleteGreen), kSuccess);
    EXPECT_FALSE(DataBase()->IsValidUID(green)) << "the filter object goes with its entry";
    // The builder does not look the name up: the command is made as before, and the missing filter
    // shows only when it is processed.
    InterfacePtr<ICommand> again(Commands()->QueryTBDSVDeleteFilterCmd(list, "Green"));
    EXPECT_EQ(ProcessFailing(again), "");

    const std::string before = DumpView(view);
    InterfacePtr<ITBDSVFilter> absent(NewFilter("Absent", "Colour", ITBDSVFilter::kEquals, "x"));
    InterfacePtr<ICommand> update(Commands()->QueryTBDSVUpdateFilterCmd(list, absent));
    EXPECT_EQ(ProcessFailing(update), "");
    // No entry is added for the absent name: an update replaces an existing filter and does not
    // create one.
    EXPECT_EQ(DumpView(view), before);
}

// Applying a filter that cannot be applied fails and leaves the current filter as it was:
// an object with a current filter but no view to filter, or a command naming no object.
// Storing a filter without applying it needs no view.
TEST_F(DSVCommandsTest, ApplyingAFilterWithoutAViewOrAFilterFailsAndChangesNothing)
{
    // A filter object on its own has the filter part that the command changes, but no view around
    // it whose rows could be filtered.
    const UIDRef filterObject(DataBase(), DataBase()->NewUID(kTBDSVFilterBoss));
    InterfacePtr<ITBDSVFilter> target(filterObject, IID_ITBDSVFILTER);
    const std::string before = DumpFilter(target);
    InterfacePtr<ITBDSVFilter> red(NewFilter("Red", "Colour", ITBDSVFilter::kEquals, "Red"));
    InterfacePtr<ICommand> apply(Commands()->QueryTBDSVApplyFilterCmd(target, red, kTrue));
    EXPECT_EQ(ProcessFailing(apply), "");
    EXPECT_EQ(DumpFilter(target), before);

    // Created directly, without items, since the builder needs a current filter to make a command
    // at all.
    InterfacePtr<ICommand> nowhere(CmdUtils::CreateCommand(kTBDSVApplyFilterCmdBoss));
    EXPECT_EQ(ProcessFailing(nowhere), "");

    InterfacePtr<ICommand> store(Commands()->QueryTBDSVApplyFilterCmd(target, red, kFalse));
    EXPECT_EQ(Commands()->ProcessCommand(store), kSuccess);
    // The same object that refused the applied filter takes the stored one. The apply flag alone
    // makes the difference.
    EXPECT_TRUE(target->Compare(red));
}

// Observers of the view hear the filter commands; status filters sound like an applied
// filter; sort and group say nothing of their own.
TEST_F(DSVCommandsTest, NotificationsGoToTheViewsSubject)
{
    const UIDRef view = NewView();
    InterfacePtr<ISubject> subject(view, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    // Two recorders on one subject, one per protocol, so it is clear which kind of observer hears
    // which command.
    SubjectRecorder filters(subject, IID_ITBDSVFILTER);
    SubjectRecorder lists(subject, IID_ITBDSVFILTERLIST);
    Utils<ITBCommands> commands = Commands();

    InterfacePtr<ITBDSVAdvancedFilterOptions> status(view, IID_ITBDSVADVANCEDFILTEROPTIONS);
    // Built with apply switched off and processed without any change to its settings; the
    // applied-filter message is still expected.
    InterfacePtr<ICommand> setStatus(commands->QueryTBDSVSetAdvancedFilterOptionsCmd(status, nullptr, kFalse));
    ASSERT_EQ(commands->ProcessCommand(setStatus), kSuccess);
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ICommand> setSort(commands->QueryTBDSVSetSortOptionsCmd(sort, kTrue));
    ASSERT_EQ(commands->ProcessCommand(setSort), kSuccess);
    InterfacePtr<ITBDSVFilterList> list(view, IID_ITBDSVFILTERLIST);
    InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteFilterCmd(list, "Green"));
    ASSERT_EQ(commands->ProcessCommand(remove), kSuccess);

    const std::vector<SubjectRecorder::Heard> filtersHeard = filters.Immediate();
    // The sort command ran in between with apply switched on. A single entry, sent by the status
    // command, shows that it added nothing on this protocol.
    ASSERT_EQ(filtersHeard.size(), 1u);
    EXPECT_EQ(filtersHeard[0].fMessage, kTBDSVFilterAppliedMessage);
    // Observers get the command itself as the sender. The pointer can be compared here because
    // setStatus still holds that command.
    EXPECT_EQ(filtersHeard[0].fChangedBy, static_cast<void*>(setStatus.get()));
    const std::vector<SubjectRecorder::Heard> listsHeard = lists.Immediate();
    ASSERT_EQ(listsHeard.size(), 1u);
    EXPECT_EQ(listsHeard[0].fMessage, kTBDSVFilterDeletedMessage);
}

// Finalising one panel's selection clears the selections of every other view's table.
// Copying takes the seven option parts of one view onto another as one step; the name,
// lock, project and panel file stay the destination's own.
TEST_F(DSVCommandsTest, CopyingAViewTakesItsOptionsAndLeavesItsIdentity)
{
    const UIDRef source = NewView();
    InterfacePtr<ITBDSVSortOptions> sort(source, IID_ITBDSVSORTOPTIONS);
    ITBDSVSortOptions::SortCriteria criterion;
    // Position is enough, as DumpView prints only that and the direction.
    criterion.fIndex = 1;
    sort->SetCriteriaList({criterion});
    InterfacePtr<ITBDSVFieldViewList>(source, IID_ITBDSVFIELDVIEWLIST)->GetByIndex(0)->SetWidth(250);
    InterfacePtr<ITBDSVAdvancedFilterOptions>(source, IID_ITBDSVADVANCEDFILTEROPTIONS)->SetPlacedFilter(2);
    // Made bare and not through NewView: it has no columns and no named filters, so whatever the
    // copy adds is visible in the dump.
    const UIDRef destination(DataBase(), DataBase()->NewUID(kTBDSVBoss));
    // Name, lock, project and panel file are outside DumpView, so they get their own values here
    // and their own checks after the copy.
    InterfacePtr<IStringData>(destination, IID_ISTRINGDATA)->Set("Mine");
    InterfacePtr<IIntData>(destination, IID_IINTDATA)->Set(1);
    InterfacePtr<ITBDSVData>(destination, IID_ITBDSVDATA)->SetProjectName("Shop");
    InterfacePtr<IFileData>(destination, IID_IFILEDATA)->Set(IDFile("/panels/mine.tbpanel"));

    InterfacePtr<ICommand> copy(Commands()->QueryTBDSVCopyBossCmd(source, destination));
    // The source's text is taken first and is then what the destination has to read after the copy
    // and again after the redo.
    const std::string copied = DumpView(source);
    ExpectDoUndoRedo(copy, destination, copied);
    EXPECT_EQ(DSVCommandsText(InterfacePtr<IStringData>(destination, IID_ISTRINGDATA)->Get()), "Mine");
    EXPECT_EQ(InterfacePtr<IIntData>(destination, IID_IINTDATA)->Get(), 1);
    EXPECT_EQ(DSVCommandsText(InterfacePtr<ITBDSVData>(destination, IID_ITBDSVDATA)->GetProjectName()), "Shop");
    EXPECT_EQ(InterfacePtr<IFileData>(destination, IID_IFILEDATA)->Get(), IDFile("/panels/mine.tbpanel"));

    // The builder takes two existing views, so the broken item list is put together by hand: the
    // source followed by an invalid UID as destination.
    UIDList missing(source);
    missing.Append(kInvalidUID);
    InterfacePtr<ICommand> broken(CmdUtils::CreateCommand(kTBDSVCopyBossCmdBoss, missing));
    EXPECT_EQ(ProcessFailing(broken), "");
}

// A destination without a view cache stops the copy at its fifth part: the command fails
// and the destination keeps every part it had.
TEST_F(DSVCommandsTest, CopyingIntoAViewWithoutACacheFailsAndKeepsTheDestination)
{
    // A class that exists only for this test. It has the seven parts DumpView reads, so its
    // objects can be dumped, but no cache part.
    constexpr ClassID kViewWithoutCacheTestClass{0xFE3F50};
    PlugInResources resources{PluginID{0xFE3F50}, "View without a cache", {}, {}, {}, {}};
    resources.fClasses.push_back({kViewWithoutCacheTestClass,
                                  kInvalidClass,
                                  {{IID_ITBDSVSORTOPTIONS, kTBDSVSortOptionsImpl},
                                   {IID_ITBDSVGROUPOPTIONS, kTBDSVGroupOptionsImpl},
                                   {IID_ITBDSVADVANCEDFILTEROPTIONS, kTBDSVAdvancedFilterOptionsImpl},
                                   {IID_ITBDSVFILTER, kTBDSVFilterImpl},
                                   {IID_ITBDSVFILTERLIST, kTBDSVFilterListImpl},
                                   {IID_ITBDSVFILTERCREATOR, kTBDSVFilterCreatorImpl},
                                   {IID_ITBDSVFIELDVIEWLIST, kTBDSVFieldViewListImpl}}});
    // Comes before NewUID below, which needs the class to be known.
    RegisterPlugInResources(resources);
    const UIDRef source = NewView();
    InterfacePtr<ITBDSVSortOptions> sort(source, IID_ITBDSVSORTOPTIONS);
    ITBDSVSortOptions::SortCriteria criterion;
    criterion.fIndex = 1;
    // Gives the source a sort criterion and a status filter that the destination lacks. If parts
    // copied before the failure were kept, they would show in the dump.
    sort->SetCriteriaList({criterion});
    InterfacePtr<ITBDSVAdvancedFilterOptions>(source, IID_ITBDSVADVANCEDFILTEROPTIONS)->SetPlacedFilter(2);
    const UIDRef destination(DataBase(), DataBase()->NewUID(kViewWithoutCacheTestClass));
    // A column of its own, so the dump would also show the destination being emptied or
    // overwritten.
    InterfacePtr<ITBDSVFieldViewList>(destination, IID_ITBDSVFIELDVIEWLIST)->Append(new TBDSVFieldView("Own"));
    const std::string before = DumpView(destination);

    InterfacePtr<ICommand> copy(Commands()->QueryTBDSVCopyBossCmd(source, destination));
    ASSERT_TRUE(copy);
    EXPECT_EQ(ProcessFailing(copy), "");
    EXPECT_EQ(DumpView(destination), before);
}

// The lock and the panel file are set as undoable steps; the lock is heard on the
// workspace, and a view without a lock flag changes nothing and reports no error.
TEST_F(DSVCommandsTest, LockAndPanelFileAreSetAsOneStepEach)
{
    const UIDRef view = NewView();
    InterfacePtr<IIntData> lock(view, IID_IINTDATA);
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    // Listens on the workspace's subject, not the view's.
    SubjectRecorder heard(subject, IID_IINTDATA);
    // The builder takes the view by non-const reference, hence the cast on a constant UIDRef.
    InterfacePtr<ICommand> locking(Commands()->QueryTBDSVSetLockCmd(const_cast<UIDRef&>(view), 1));
    ASSERT_EQ(Commands()->ProcessCommand(locking), kSuccess);
    EXPECT_EQ(lock->Get(), 1);
    // Twice: from the command itself, and from the host, which tells the workspace of every
    // processed command on the same protocol.
    ASSERT_EQ(heard.Immediate().size(), 2u);
    for (const SubjectRecorder::Heard& notice : heard.Immediate())
        EXPECT_EQ(notice.fMessage, MessageID{kTBDSVSetLockCmdBoss.Get()});
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    EXPECT_EQ(lock->Get(), 0);

    UIDRef filterObject(DataBase(), DataBase()->NewUID(kTBDSVFilterBoss));
    InterfacePtr<ICommand> nothing(Commands()->QueryTBDSVSetLockCmd(filterObject, 1));
    // The filter object has no lock flag. Setting a lock on it counts as success, while setting a
    // panel file on the same object fails further down.
    EXPECT_EQ(Commands()->ProcessCommand(nothing), kSuccess);

    InterfacePtr<IFileData> file(view, IID_IFILEDATA);
    InterfacePtr<ICommand> remember(
        Commands()->QueryTBDSVSetPanelFileCmd(const_cast<UIDRef&>(view), IDFile("/panels/main.tbpanel")));
    ASSERT_EQ(Commands()->ProcessCommand(remember), kSuccess);
    EXPECT_EQ(file->Get(), IDFile("/panels/main.tbpanel"));
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    // The view had no panel file before, so undo has to bring back the empty one.
    EXPECT_EQ(file->Get(), IDFile());
    InterfacePtr<ICommand> nowhere(Commands()->QueryTBDSVSetPanelFileCmd(filterObject, IDFile("/x")));
    EXPECT_EQ(ProcessFailing(nowhere), "");
}

// Storing a view on page items needs the view; with no page item it succeeds and tells
// no one.
TEST_F(DSVCommandsTest, StoringAViewOnPageItemsNeedsTheView)
{
    const UIDRef view = NewView();
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    // The item list has a database but no items, and the command's pointer is not set. The failure
    // comes from the missing view, as the same list succeeds below once the pointer is there.
    InterfacePtr<ICommand> none(CmdUtils::CreateCommand(kTBSetDSVPIDataCmdBoss, UIDList(DataBase())));
    EXPECT_EQ(ProcessFailing(none), "");
    InterfacePtr<ICommand> store(CmdUtils::CreateCommand(kTBSetDSVPIDataCmdBoss, UIDList(DataBase())));
    // The command gets a bare pointer to the view; dsv holds the view until the test ends.
    InterfacePtr<IPointerData>(store, IID_IPOINTERDATA)->Set(dsv.get());
    EXPECT_EQ(Commands()->ProcessCommand(store), kSuccess);
}

TEST_F(DSVCommandsTest, FinalisingASelectionClearsTheOtherTables)
{
    const UIDRef first = NewView();
    const UIDRef second = NewView();
    InterfacePtr<ITBTableController> kept(first, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBTableController> other(second, IID_ITBTABLECONTROLLER);
    for (ITBTableController* table : {kept.get(), other.get()}) {
        table->Create(3, 4);
        // Fills the four rows with record rows, so that there is something to select in both
        // tables.
        for (int32 i = 0; i < 4; ++i) table->SetRow(i, new TBRecordRow(nullptr));
        table->SelectRow(1, kFalse);
        // With kTrue the row is added to the selection: rows 1 and 2 give the count of 2 expected
        // below. Selecting a column afterwards leaves the rows selected.
        table->SelectRow(2, kTrue);
        table->SelectColumn(0, kFalse);
    }
    // An item list that does not name exactly one table controller leaves every selection.
    const UIDRef filterObject(DataBase(), DataBase()->NewUID(kTBDSVFilterBoss));
    // Two views are one too many: the command clears the tables other than the one it is given, so
    // it needs exactly one to keep.
    UIDList both(first);
    both.Append(second.GetUID());
    for (const UIDList& items : {UIDList(filterObject), both}) {
        InterfacePtr<ICommand> stray(CmdUtils::CreateCommand(kTBFinaliseSelectionCmdBoss, items));
        Commands()->ProcessCommand(stray);
        // The results of these commands are not checked, only the selections. A possible error is
        // cleared so that it does not reach the real command below.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        EXPECT_EQ(other->CountSelectedRows(), 2);
        EXPECT_EQ(other->CountSelectedColumns(), 1);
    }

    InterfacePtr<ICommand> command(Commands()->QueryTBFinaliseSelectionCmd(kept));
    ASSERT_EQ(Commands()->ProcessCommand(command), kSuccess);
    EXPECT_EQ(kept->CountSelectedRows(), 2);
    EXPECT_EQ(kept->CountSelectedColumns(), 1);
    // The second view appears nowhere in the command; its table is cleared because it is not the
    // one named.
    EXPECT_EQ(other->CountSelectedRows(), 0);
    EXPECT_EQ(other->CountSelectedColumns(), 0);
}

// The filter objects in the workspace's database, as the saved workspace holds them.
int32 StoredFilterObjects(IDataBase* db)
{
    int32 count = 0;
    // Goes through the UIDs in the database and not through the views' lists, so filter objects
    // that no view refers to any more are counted as well.
    for (const UID uid : db->GetUIDs()) count += db->GetClass(uid) == kTBDSVFilterBoss ? 1 : 0;
    return count;
}

// Each way a view's named filters are replaced leaves the saved workspace with the filters
// the views hold and no more, however often it is repeated.
TEST_F(DSVCommandsTest, ReplacingAViewsNamedFiltersDeletesTheOldOnesFromTheSavedWorkspace)
{
    struct Step {
        const char* fName;
        // Takes both views as arguments, because a restart comes between two runs and the
        // references have to be made again from the new database.
        std::function<void(const UIDRef& source, const UIDRef& target)> fRun;
    };
    const std::vector<Step> steps = {
        {"view copy",
         [&](const UIDRef& source, const UIDRef& target) {
             InterfacePtr<ICommand> copy(Commands()->QueryTBDSVCopyBossCmd(source, target));
             ASSERT_TRUE(copy);
             ASSERT_EQ(Commands()->ProcessCommand(copy), kSuccess);
         }},
        {"filter-list adopt",
         [](const UIDRef& source, const UIDRef& target) {
             InterfacePtr<ITBDSVUtils> utils(target, IID_ITBDSVUTILS);
             InterfacePtr<ITBDSVFilterList> filters(source, IID_ITBDSVFILTERLIST);
             // The target takes over the named filters straight from the source's list, without a
             // command of its own in the test.
             utils->Adopt(filters, kFalse);
         }},
        {"view file read",
         [](const UIDRef& source, const UIDRef& target) {
             TBRefCountedPtr<ITBXMLNode> node(new TBXMLNode("filters"), kTrue);
             TBXMLClassMapper writer(node.get(), ITBXMLClassMapper::eWrite);
             InterfacePtr<ITBDSVFilterList>(source, IID_ITBDSVFILTERLIST)->ReadWriteXML(&writer);
             // Reads the same node the writer has just filled, so the source's filters reach the
             // target the way they would from a file.
             TBXMLClassMapper reader(node.get(), ITBXMLClassMapper::eRead);
             InterfacePtr<ITBDSVFilterList>(target, IID_ITBDSVFILTERLIST)->ReadWriteXML(&reader);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fName);
        const UIDRef made = NewView();
        // The source holds Green and Red, the target only its own Green, so a replaced list has
        // length 2, while an appended one would have 3.
        AddNamedFilter(made, "Red");
        const UID source = made.GetUID();
        const UID target = NewView().GetUID();
        const auto runAndRestart = [&] {
            // The references are made inside the lambda on every run, so the second run uses the
            // database opened by the first run's restart.
            step.fRun(UIDRef(DataBase(), source), UIDRef(DataBase(), target));
            Restart();
            return StoredFilterObjects(DataBase());
        };
        // The first run may change the number, as the target goes from one filter to two. Filters
        // from earlier steps are in the same database too, so the second run is held against the
        // first and not against a fixed count.
        const int32 once = runAndRestart();
        // An ASSERT that fails inside a step ends only that step, so the test asks here whether to
        // go on.
        ASSERT_FALSE(HasFatalFailure());
        const int32 twice = runAndRestart();
        EXPECT_EQ(twice, once);
        InterfacePtr<ITBDSVFilterList> copied(UIDRef(DataBase(), target), IID_ITBDSVFILTERLIST);
        ASSERT_TRUE(copied);
        // Two entries after two runs: the second replacement did not add to the first.
        EXPECT_EQ(copied->Length(), 2);
        InterfacePtr<ITBDSVFilter> second(copied->QueryNth(1));
        ASSERT_TRUE(second);
        EXPECT_EQ(second->GetName(), PMString("Red"));
    }
}

TEST_F(DSVCommandsTest, DeletingAViewDeletesItsNamedFiltersAndUndoBringsThemBack)
{
    // Counted before the view is made, so the later checks compare with whatever the workspace
    // already held.
    const int32 before = StoredFilterObjects(DataBase());
    UIDRef view = NewView();
    AddNamedFilter(view, "Red");
    const UID uid = view.GetUID();
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    // NewView only creates the object. Here it is also entered in the workspace's list of views,
    // as a view in use would be, before the delete command is given it.
    InterfacePtr<ITBDSVBossList>(workspace, IID_ITBDSVBOSSLIST)->Append(uid);
    const std::string dump = DumpView(view);

    InterfacePtr<ICommand> remove(Commands()->QueryTBDSVDeleteBossCmd(view));
    ASSERT_TRUE(remove);
    ASSERT_EQ(Commands()->ProcessCommand(remove), kSuccess);
    // Both filters, Green and Red, are gone with the view, not just their entries in its list.
    EXPECT_EQ(StoredFilterObjects(DataBase()), before);
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    // The view is looked up under its old UID: undo brings back the same object with its settings
    // and its named filters, so the text is equal to the one taken before.
    EXPECT_EQ(DumpView(UIDRef(DataBase(), uid)), dump);
    // Redone so that the restart below saves the workspace in its deleted state and not the
    // restored one.
    ASSERT_EQ(CmdUtils::Redo(DataBase()), kSuccess);

    // The workspace pointer belongs to the session that is about to end, so it is given up before
    // the restart.
    workspace.reset();
    Restart();
    EXPECT_EQ(StoredFilterObjects(DataBase()), before);
}

}  // namespace

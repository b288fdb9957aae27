// A view's utilities as panels and commands use them: which update reasons fill the rows
// again, locking, filters that narrow or look at everything, showing all or nothing,
// grouping, renaming, the panel's selection taken out, and the state queries.

#include "DSVViewFixture.h"

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilterCreator.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVLockState.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "TBDSVUtils.h"

#include "commands/ErrorUtils.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IObjectStreaming.h"
#include "objectmodel/IStringData.h"
#include "session/IWorkspace.h"

#include <algorithm>

namespace {

class DSVUtilsTest : public DSVViewFixture {
protected:
    DSVUtilsTest() : DSVViewFixture("dsvutils") {}

    InterfacePtr<ITBDSVUtils> Utils_() const { return InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS); }
    InterfacePtr<ITBTableController> Table() const { return InterfacePtr<ITBTableController>(fView, IID_ITBTABLECONTROLLER); }
    InterfacePtr<ITBDSVCache> Cache() const { return InterfacePtr<ITBDSVCache>(fView, IID_ITBDSVCACHE); }

    // The project's records indexed, so that the row cache finds them by key.
    void Index()
    {
        auto* project = dynamic_cast<TBProject*>(fProject.get());
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        project->IndexRecords(records.get());
        project->BuildIndex();
    }

    // Applies a grouping or filter change through its command, as a panel does.
    void Regroup(std::vector<const char*> fields)
    {
        InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBDSVSetGroupOptionsCmd(group, kTrue));
        InterfacePtr<ITBDSVGroupOptions> wanted(command, IID_ITBDSVGROUPOPTIONS);
        wanted->SetCriteriaList(Levels(fields));
        ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(command.get()), kSuccess);
    }

    void Filter(const char* field, const char* value, bool entire)
    {
        InterfacePtr<ITBDSVFilter> current(fView, IID_ITBDSVFILTER);
        current->SetSearchEntire(entire ? kTrue : kFalse);
        current->SetParameterCount(1);
        current->SetParameter(0, field, ITBDSVFilter::kEquals, value);
    }
};

// Which reasons fill a panel's rows again, counted by its populations: only those that can
// change which records show or their order; the panel redraws for each.
TEST_F(DSVUtilsTest, UpdateReasonsFillTheRowsAgainOnlyWhenTheyCanChangeThem)
{
    struct Case {
        const char* fWhat;
        int32 fReasons;
        const char* fSetup;  // "", "sorted", "grouped", "synchronise", "placed", "fieldstatus", "locked"
        bool fFilled;
    };
    const Case cases[] = {
        {"redraw only", 0x80, "", false},
        {"redraw only, locked", 0x80, "locked", false},
        {"contents, plain", 0x20, "", false},
        {"contents, sorted", 0x20, "sorted", true},
        {"contents, grouped", 0x20, "grouped", true},
        {"contents, synchronise filter", 0x20, "synchronise", true},
        {"placed counts, plain", 0x01, "", false},
        {"placed counts, placed filter", 0x01, "placed", true},
        {"placed counts, field-status filter", 0x01, "fieldstatus", true},
        {"document states, placed filter", 0x02, "placed", false},
        {"records added", 0x10, "", true},
        {"records added, locked", 0x10, "locked", false},
        {"synchronisation", 0x38, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}});
        const std::string setup = c.fSetup;
        InterfacePtr<ITBDSVAdvancedFilterOptions> status(fView, IID_ITBDSVADVANCEDFILTEROPTIONS);
        if (setup == "sorted") SortBy({{1, true}});
        if (setup == "grouped") GroupBy({"Country"});
        if (setup == "synchronise") status->SetSynchroniseFilter(1 | 2 | 4);
        if (setup == "placed") status->SetPlacedFilter(2);
        if (setup == "fieldstatus") status->SetFieldStatusFilter(2);
        if (setup == "locked") {
            Index();
            Utils_()->SetLock(1);
            ASSERT_TRUE(Cache()->IsPermanent());
        }
        InterfacePtr<ISubject> subject(fView, IID_ISUBJECT);
        SubjectRecorder draws(subject, PMIID{0x53500});
        const int32 before = Utils_()->GetPopulateCount();
        Utils_()->DoUpdates(c.fReasons);
        EXPECT_EQ(Utils_()->GetPopulateCount() != before, c.fFilled);
        EXPECT_EQ(draws.Immediate().size(), 1u);
    }
}

// A locked view keeps the rows it showed as its records: a synchronisation brings in no
// new record, the quick search looks only among them, and purged records go.
TEST_F(DSVUtilsTest, ALockedViewShowsAndSearchesOnlyItsRecordsUntilTheyArePurged)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "DE"}});
    Index();
    Table()->Remove(1);
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ISubject> workspaceSubject(workspace, IID_ISUBJECT);
    SubjectRecorder locks(workspaceSubject, IID_IINTDATA);
    Utils_()->SetLock(1);
    EXPECT_TRUE(Utils_()->IsLocked());
    // The workspace hears of every command processed on this protocol; the lock command's
    // class names its notices.
    const auto heard = locks.Immediate();
    EXPECT_NE(std::find_if(heard.begin(), heard.end(),
                           [](const SubjectRecorder::Heard& notice) { return notice.fMessage == MessageID{0x53561}; }),
              heard.end());
    EXPECT_FALSE(Utils_()->IsFiltered()) << "a locked view shows exactly its records";

    FillProject({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "DE"}, {"4", "DE"}});
    Index();
    Utils_()->DoUpdates(0x38);
    EXPECT_EQ(Rows(), "1 3");
    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    search->Search("DE");
    EXPECT_EQ(Rows(), "1 3");
    search->Reset();

    FillProject({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"4", "DE"}});
    Index();
    Utils_()->DoUpdates(0x40);
    EXPECT_EQ(Rows(), "1");

    // Unlocking keeps the rows until the cache is let go.
    Utils_()->SetLock(0);
    EXPECT_FALSE(Utils_()->IsLocked());
    EXPECT_TRUE(Cache()->IsPermanent());
}

// A filter over the whole data source starts from every record and lets the cache go; one
// that narrows keeps the rows it narrowed as the view's records.
TEST_F(DSVUtilsTest, AFilterNarrowsTheRowsShownOrLooksAtEveryRecord)
{
    MakeView({{"Key"}, {"Country"}, {"City"}},
             {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}, {"3", "DE", "Bonn"}, {"4", "FR", "Lyon"}});
    Index();
    Filter("Country", "DE", true);
    Utils_()->ApplyFilter();
    EXPECT_EQ(Rows(), "1 3");
    EXPECT_FALSE(Cache()->IsPermanent());

    Filter("City", "Bonn", false);
    Utils_()->ApplyFilter();
    EXPECT_EQ(Rows(), "3");
    EXPECT_TRUE(Cache()->IsPermanent()) << "the narrowed rows are what the view shows now";
    Filter("Country", "DE", false);
    Utils_()->ApplyFilter();
    EXPECT_EQ(Rows(), "3") << "a narrowing filter looks only among the rows shown";

    Filter("Country", "DE", true);
    Utils_()->ApplyFilter();
    EXPECT_EQ(Rows(), "1 3");
    EXPECT_FALSE(Cache()->IsPermanent());
}

// Show All lets go of the quick search, the filters and the cache and does not redraw; Show
// None leaves no row and redraws.
TEST_F(DSVUtilsTest, ShowAllClearsWhatNarrowsTheViewAndShowNoneShowsNothing)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "DE"}});
    Index();
    Filter("Key", "2", false);
    InterfacePtr<ITBDSVAdvancedFilterOptions> status(fView, IID_ITBDSVADVANCEDFILTEROPTIONS);
    status->SetSynchroniseFilter(1);
    Utils_()->ApplyFilter();
    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    search->Search("DE");
    ASSERT_TRUE(Cache()->IsPermanent());

    InterfacePtr<ISubject> subject(fView, IID_ISUBJECT);
    SubjectRecorder draws(subject, PMIID{0x53500});
    Utils_()->ShowAll();
    EXPECT_EQ(Rows(), "1 2 3");
    EXPECT_FALSE(search->HasSearchTerm());
    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    EXPECT_EQ(filter->GetParameterCount(), 0);
    EXPECT_FALSE(status->IsFunctional());
    EXPECT_FALSE(Cache()->IsActive());
    EXPECT_TRUE(draws.Immediate().empty());
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    Utils_()->ShowNone();
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(draws.Immediate().size(), 1u);
}

// Regrouping while a quick search is applied leaves no cache of the old groups behind: a
// restart groups by the new levels.
TEST_F(DSVUtilsTest, ARegroupingUnderASearchIsWhatTheNextStartShows)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}, {"3", "DE", "Bonn"}});
    Index();
    Regroup({"Country"});
    ASSERT_EQ(Rows(), "[DE] [FR]");
    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    search->Search("B");
    Regroup({"City"});
    EXPECT_EQ(Rows(), "[Berlin] [Bonn]");
    search->Reset();
    Start();
    EXPECT_EQ(Rows(), "[Berlin] [Bonn] [Paris]");
}

// A filter that completes its groups shows every record of each group holding a filtered
// record; groups are told apart without regard to case, as grouping does.
TEST_F(DSVUtilsTest, AFilterThatCompletesGroupsBringsInTheirOtherRecords)
{
    MakeView({{"Key"}, {"Country"}, {"Shop"}},
             {{"1", "DE", "x"}, {"2", "FR", "x"}, {"3", "de", "y"}, {"4", "IT", "y"}, {"5", "FR", "y"}});
    GroupBy({"Country"});
    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    filter->SetParameterCount(1);
    filter->SetParameter(0, "Shop", ITBDSVFilter::kEquals, "x");
    filter->SetReturnType(kTrue);
    Utils_()->ApplyFilter();
    InterfacePtr<ITBTableController> table(Table());
    table->Expand(0, 0);
    EXPECT_EQ(Rows(), "[DE] .1 .3 [FR]");
    int records = 0;
    int groups = 0;
    Utils_()->CountRecordsAndGroups(records, groups);
    EXPECT_EQ(records, 4);
    EXPECT_EQ(groups, 2);
    EXPECT_TRUE(Utils_()->ContainsRecord("5")) << "inside a closed group";
    EXPECT_FALSE(Utils_()->ContainsRecord("4"));
}

// The counts a filtered panel shows at every paint follow each change of its rows: grouping,
// opening and closing groups, a filter, a quick search, a record leaving a closed group and a
// synchronisation, each asked once before the change so that a stale answer would show.
TEST_F(DSVUtilsTest, TheShownCountsFollowEveryChangeOfTheRows)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "DE"}, {"4", "IT"}});
    Start();
    const auto counts = [this] {
        int records = 0;
        int groups = 0;
        Utils_()->CountRecordsAndGroups(records, groups);
        return std::to_string(records) + "/" + std::to_string(groups);
    };
    EXPECT_EQ(counts(), "4/0");
    Regroup({"Country"});
    ASSERT_EQ(Rows(), "[DE] [FR] [IT]");
    EXPECT_EQ(counts(), "4/3");
    InterfacePtr<ITBTableController> table(Table());
    table->Expand(0, 0);
    ASSERT_EQ(Rows(), "[DE] .1 .3 [FR] [IT]");
    EXPECT_EQ(counts(), "4/3") << "records of an open group are counted once";
    table->Collapse(0, 0);
    EXPECT_EQ(counts(), "4/3");

    Filter("Country", "FR", true);
    Utils_()->ApplyFilter();
    ASSERT_EQ(Rows(), "[FR]");
    EXPECT_EQ(counts(), "1/1");
    InterfacePtr<ITBDSVFilter>(fView, IID_ITBDSVFILTER)->SetParameterCount(0);
    Utils_()->ApplyFilter();
    EXPECT_EQ(counts(), "4/3");

    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    search->Search("DE");
    ASSERT_EQ(Rows(), "[DE]");
    EXPECT_EQ(counts(), "2/1");
    search->Reset();
    Start();
    ASSERT_EQ(Rows(), "[DE] [FR] [IT]");
    EXPECT_EQ(counts(), "4/3");

    // A record taken out of a closed group leaves the table's own list as it was.
    auto* closed = dynamic_cast<TBTwistableTableRow*>(table->GetRow(0));
    ASSERT_TRUE(closed && closed->CountChildren() == 2);
    closed->DeleteChild(closed->GetChild(1));
    EXPECT_EQ(counts(), "3/3");

    FillProject({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "DE"}, {"4", "IT"}, {"5", "SE"}});
    Utils_()->DoUpdates(0x38);
    ASSERT_EQ(Rows(), "[DE] [FR] [IT] [SE]");
    EXPECT_EQ(counts(), "5/4");
}

// Renaming a field renames its column, its grouping levels and its sort criteria, without
// grouping again; renaming it to its own name changes nothing.
TEST_F(DSVUtilsTest, ARenamedFieldKeepsItsColumnGroupingAndSortWithoutRegrouping)
{
    MakeView({{"Key"}, {"Country"}, {"Label"}}, {{"1", "DE", "a"}, {"2", "FR", "b"}});
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    group->SetCriteriaList({Level("Country", "Label")});
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    ITBDSVSortOptions::SortCriteria criterion;
    criterion.fIndex = 2;
    criterion.fName = "Label";
    sort->SetCriteriaList({criterion});
    Start();
    ASSERT_EQ(Rows(), "[a] [b]");
    InterfacePtr<ITBDSVGroupOptions> before(static_cast<ITBDSVGroupOptions*>(CreateObject(kTBDSVSetGroupOptionsCmdBoss, IID_ITBDSVGROUPOPTIONS)));
    before->Clone(group);
    const int32 populations = Utils_()->GetPopulateCount();

    Utils_()->RenameField("Label", "Label");
    EXPECT_TRUE(before->Compare(group));
    Utils_()->RenameField("Label", "Tag");
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    EXPECT_TRUE(columns->GetByName("Tag"));
    EXPECT_FALSE(columns->GetByName("Label"));
    EXPECT_EQ(Table()->GetHeaderString(2).GetUTF8String(), "Tag");
    EXPECT_EQ(group->GetCriteriaList()[0].fField.GetUTF8String(), "Country");
    EXPECT_EQ(group->GetCriteriaList()[0].fDisplay.GetUTF8String(), "Tag");
    EXPECT_EQ(sort->GetCriteriaList()[0].fName.GetUTF8String(), "Tag");
    EXPECT_EQ(Utils_()->GetPopulateCount(), populations) << "no regrouping";
    EXPECT_EQ(Rows(), "[a] [b]");
}

// A sort criterion of an older workspace, which names no field, is named from the field at
// its position when the view starts, and then follows that field to another position.
TEST_F(DSVUtilsTest, AnUnnamedSortCriterionIsNamedWhenTheViewStarts)
{
    MakeView({{"Key"}, {"Price"}, {"Country"}}, {{"1", "b", "DE"}, {"2", "a", "FR"}});
    SortBy({{1, true}});
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    ASSERT_TRUE(sort->GetCriteriaList()[0].fName.empty());
    Start();
    EXPECT_EQ(sort->GetCriteriaList()[0].fName.GetUTF8String(), "Price");
    FillProject({{"Country"}, {"Key"}, {"Price"}}, {{"DE", "1", "b"}, {"FR", "2", "a"}});
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    Utils_()->AdoptFieldDefinitions(definitions);
    EXPECT_EQ(sort->GetCriteriaList()[0].fIndex, 2);
}

// Resetting the filters empties the filter and the status filters; only when asked does
// the panel filter again.
TEST_F(DSVUtilsTest, ResettingTheFiltersRefiltersOnlyWhenAsked)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}});
    Filter("Country", "DE", true);
    InterfacePtr<ITBDSVAdvancedFilterOptions> status(fView, IID_ITBDSVADVANCEDFILTEROPTIONS);
    status->SetSynchroniseFilter(1);
    Utils_()->ApplyFilter();
    ASSERT_EQ(Rows(), "1");
    const int32 populations = Utils_()->GetPopulateCount();
    Utils_()->ResetFilters(0);
    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    EXPECT_EQ(filter->GetParameterCount(), 0);
    EXPECT_FALSE(status->IsFunctional());
    EXPECT_EQ(Rows(), "1") << "not filtered again";
    EXPECT_EQ(Utils_()->GetPopulateCount(), populations);
    status->SetSynchroniseFilter(1);
    Utils_()->ResetFilters(1);
    EXPECT_EQ(Rows(), "1 2");
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

// The selected records stay selected across a rebuild, in the order they came back in or
// in another.
TEST_F(DSVUtilsTest, TheSelectionFollowsItsRecordsThroughARebuildInAnyOrder)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "SE"}, {"4", "IT"}});
    InterfacePtr<ITBTableController> table(Table());
    table->SelectRow(0, 0);
    table->SelectRow(2, 1);
    Utils_()->ApplyFilter();
    EXPECT_EQ(table->GetSelectedRowIndexes(), (K2Vector<int32>{0, 2}));
    SortBy({{0, false}});
    Utils_()->ApplyFilter();
    ASSERT_EQ(Rows(), "4 3 2 1");
    EXPECT_EQ(table->GetSelectedRowIndexes(), (K2Vector<int32>{1, 3}));
}

// Ungrouping keeps the leading levels that are matched and locked.
TEST_F(DSVUtilsTest, UngroupingKeepsMatchedLockedLevels)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}});
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    const ITBDSVGroupOptions::GroupCriteria city = Level("City");
    group->SetCriteriaList({Level("Country", nullptr, "DE", true), city});
    Utils_()->Ungroup();
    ASSERT_EQ(group->CountCriteria(), 1);
    EXPECT_EQ(group->GetCriteriaList()[0].fField.GetUTF8String(), "Country");

    group->SetCriteriaList({city});
    Utils_()->Ungroup();
    EXPECT_FALSE(Utils_()->IsGrouped());
}

// Rows taken out of a panel after the user agreed: the question names how many records
// go, "No" keeps them all, "Yes" takes the rows and the groups they emptied, and the panel
// then keeps exactly what is left.
TEST_F(DSVUtilsTest, RemovingTheSelectionAsksAndTakesEmptiedGroupsWithIt)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "DE"}, {"4", "IT"}});
    Index();
    GroupBy({"Country"});
    Start();
    InterfacePtr<ITBTableController> table(Table());
    table->Expand(0, 0);
    table->Expand(3, 0);
    ASSERT_EQ(Rows(), "[DE] .1 .3 [FR] .2 [IT]");
    table->SelectRow(3, 0);  // the FR group
    table->SelectRow(1, 1);
    table->SelectRow(2, 1);

    HeadlessUser::Get().QueueAlertAnswer(2);
    Utils_()->RemoveSelection(1);
    const auto asked = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].fText.GetUTF8String().find(" 3 "), std::string::npos) << asked[0].fText.GetUTF8String();
    EXPECT_EQ(Rows(), "[DE] .1 .3 [FR] .2 [IT]");

    HeadlessUser::Get().QueueAlertAnswer(1);
    Utils_()->RemoveSelection(1);
    EXPECT_EQ(Rows(), "[IT]");
    EXPECT_TRUE(Cache()->IsPermanent());
    Start();
    EXPECT_EQ(Rows(), "[IT]");
}

// A panel starts once however often it is asked; quiet populations are not counted, and
// one without records still is.
TEST_F(DSVUtilsTest, APanelFiresUpOnceAndCountsItsPopulations)
{
    MakeView({{"Key"}}, {{"1"}, {"2"}});
    const int32 started = Utils_()->GetPopulateCount();
    Utils_()->FireUpIfNeeded();
    Utils_()->FireUpIfNeeded();
    EXPECT_EQ(Utils_()->GetPopulateCount(), started + 1);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    Utils_()->PopulateWith(records, 1, 1, 1, 1);
    EXPECT_EQ(Utils_()->GetPopulateCount(), started + 1);
    Utils_()->PopulateWith(nullptr, 1, 1, 1, 0);
    EXPECT_EQ(Utils_()->GetPopulateCount(), started + 2);
    EXPECT_EQ(Rows(), "1 2") << "no records leave the rows as they were";
}

// The selection's wrapper tree: nothing selected gives none; a selected group makes the
// tree unfit for a table; one group per matched level stands above the rows' groups.
TEST_F(DSVUtilsTest, TheSelectionsWrapperTreeFollowsThePanelsRowsAndMatchedLevels)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}, {"3", "DE", "Bonn"}});
    InterfacePtr<ITBTableController> table(Table());
    EXPECT_FALSE(InterfacePtr<ITBProductGroupWrapper>(Utils_()->QueryProductGroupWrapper(0)));

    table->SelectRow(0, 0);
    table->SelectColumn(1, 0);
    {
        InterfacePtr<ITBProductGroupWrapper> tree(Utils_()->QueryProductGroupWrapper(0));
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->Length(), 1);
        EXPECT_EQ(Utils_()->GetNumberOfSelectedFields(tree), 1);
        EXPECT_TRUE(TBDSVUtils::ValidSelectionForTableInsertion(tree));
    }

    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    group->SetCriteriaList({Level("Country", nullptr, "DE"), Level("City")});
    Start();
    ASSERT_EQ(Rows(), "[Berlin] [Bonn]");
    table->SelectRow(0, 0);
    InterfacePtr<ITBProductGroupWrapper> tree(Utils_()->QueryProductGroupWrapper(1));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->Length(), 1);
    ITBProductGroupWrapper* matched = tree->GetByIndex(0);
    EXPECT_EQ(matched->GetGroupName().GetUTF8String(), "Country");
    ASSERT_EQ(matched->Length(), 1);
    EXPECT_EQ(matched->GetByIndex(0)->Length(), 1) << "the Berlin group with its record";
    EXPECT_FALSE(TBDSVUtils::ValidSelectionForTableInsertion(tree)) << "a selected group is no table";
}

// Record lists become leaves numbered by their place, without geometry; a single record's
// leaf keeps no place.
TEST_F(DSVUtilsTest, RecordLeavesAreNumberedByTheirPlaceWithoutGeometry)
{
    MakeView({{"Key"}}, {{"1"}, {"2"}, {"3"}});
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    InterfacePtr<ITBProductGroupWrapper> all(factory->QueryWrapperForRecords(records));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->Length(), 3);
    for (uint32 i = 0; i < 3; ++i) {
        EXPECT_EQ(all->GetByIndex(i)->GetIndexInParent(), static_cast<int32>(i));
        EXPECT_FALSE(all->GetByIndex(i)->HasGeometry());
    }
    InterfacePtr<ITBProductGroupWrapper> one(factory->QueryWrapperForRecord(records->GetAt(2)));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetByIndex(0)->GetIndexInParent(), -1);
}

// Named filters made from a field's values: one per value, letter case ignored as the list
// finds names, in one undo step, the user told how many; a record without the field gives
// none and does not stop the others.
TEST_F(DSVUtilsTest, TheFilterCreatorMakesOneFilterPerValueAsOneStep)
{
    MakeView({{"Key"}, {"Colour"}}, {{"1", "b"}, {"2", "A"}, {"3", "c"}, {"4", "b"}});
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // Record 4 lacks the field: only its key.
    ITBRecord* short_ = records->GetAt(3);
    short_->RemoveFieldByIndex(1);
    InterfacePtr<ITBDSVFilterCreator> creator(fView, IID_ITBDSVFILTERCREATOR);
    InterfacePtr<ITBDSVFilterList> filters(fView, IID_ITBDSVFILTERLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    creator->SetField("colour");
    EXPECT_FALSE(creator->Create(filters, definitions)) << "the field's name as it is";

    creator->SetField("Colour");
    HeadlessUser::Get().ClearRecord();
    ASSERT_TRUE(creator->Create(filters, definitions));
    std::string names;
    for (int32 i = 0; i < filters->Length(); ++i) {
        InterfacePtr<ITBDSVFilter> filter(filters->QueryNth(i));
        names += filter->GetName().GetUTF8String() + " ";
    }
    EXPECT_EQ(names, "A b c ");
    const auto told = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].fText.GetUTF8String(), "3 filters were made.");
    EXPECT_EQ(filters->GetIndexByName("C"), 2);
    EXPECT_EQ(filters->GetIndexByName("d"), -1);

    // A copy compares equal; one undo takes every filter made.
    InterfacePtr<ITBDSVFilterList> copy(NewTestView("Products"), IID_ITBDSVFILTERLIST);
    copy->Clone(filters);
    EXPECT_TRUE(copy->Compare(filters.get()));
    ASSERT_EQ(CmdUtils::Undo(GetExecutionContextSession()->GetWorkspaceDataBase()), kSuccess);
    EXPECT_EQ(filters->Length(), 0);
    EXPECT_FALSE(copy->Compare(filters.get()));

    FillProject({{"Key"}, {"Colour"}}, {{"1", "Red"}, {"2", "red"}});
    HeadlessUser::Get().ClearRecord();
    ASSERT_TRUE(creator->Create(filters, definitions));
    EXPECT_EQ(filters->Length(), 1);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert)[0].fText.GetUTF8String(), "1 filter was made.");
}

// The view's own host data goes through the host's streaming interface, read or write by
// the stream's direction.
TEST_F(DSVUtilsTest, AViewStreamsItsHostDataByTheStreamsDirection)
{
    MakeView({{"Key"}}, {{"1"}});
    ObjectStreamingCalls::Clear();
    InterfacePtr<IPMStream> writing(StreamUtil::CreateMemoryStreamWrite());
    InterfacePtr<IPMStream> reading(StreamUtil::CreateMemoryStreamRead({0, 0, 0, 0}));
    EXPECT_TRUE(Utils_()->ReadWrite(writing.get()));
    EXPECT_TRUE(Utils_()->ReadWrite(reading.get()));
    EXPECT_EQ(ObjectStreamingCalls::Recorded(), (std::vector<std::string>{"write 0", "read 1 0 0"}));
}

// The columns shown, by name, hidden ones in brackets.
std::string ColumnsOf(const UIDRef& view)
{
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    std::string out;
    for (int32 i = 0; i < columns->Length(); ++i) {
        const ITBDSVFieldView* column = columns->GetByIndex(i);
        const std::string name = column->GetName().GetUTF8String();
        out += (out.empty() ? "" : " ") + (column->GetVisible() ? name : "(" + name + ")");
    }
    return out;
}

// Hiding the columns empty in every record looks into the groups too and redraws once; showing all columns shows them again with one redraw, and
// with nothing hidden draws nothing.
TEST_F(DSVUtilsTest, EmptyColumnsAreHiddenWithOneRedrawAndAllColumnsShownAgain)
{
    MakeView({{"Key"}, {"Country"}, {"Empty"}, {"Late"}, {"None"}},
             {{"1", "DE", "", "", ""}, {"2", "FR", "", "", ""}, {"3", "FR", "", "x", ""}});
    GroupBy({"Country"});
    Start();
    InterfacePtr<ISubject> subject(fView, IID_ISUBJECT);
    {
        SubjectRecorder draws(subject, PMIID{0x53500});
        Utils_()->HideEmptyColumns();
        EXPECT_EQ(ColumnsOf(fView), "Key Country (Empty) Late (None)")
            << "Late has content only in a record inside a group";
        EXPECT_EQ(draws.Immediate().size(), 1u);
    }
    {
        SubjectRecorder draws(subject, PMIID{0x53500});
        Utils_()->ShowAllColumns();
        EXPECT_EQ(ColumnsOf(fView), "Key Country Empty Late None");
        EXPECT_EQ(draws.Immediate().size(), 1u);
    }
    SubjectRecorder draws(subject, PMIID{0x53500});
    Utils_()->ShowAllColumns();
    EXPECT_TRUE(draws.Immediate().empty());
}

// A field whose last document update failed (document state 2) is in error: asking only
// tells whether there is one and changes nothing; otherwise exactly the columns of such
// fields are shown, with one redraw, and none at all when no field is in error.
TEST_F(DSVUtilsTest, OnlyTheColumnsOfFieldsInErrorAreShown)
{
    MakeView({{"Key"}, {"Name"}, {"Price"}}, {{"1", "Mug", "3"}, {"2", "Cup", "4"}});
    EXPECT_EQ(Utils_()->ShowOnlyFieldsWithErrors(1), 0);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* second = records->GetAt(1);
    second->GetFieldByName("Price")->SetDocState(ITBField::kDocStateContentDiffers);
    EXPECT_EQ(Utils_()->ShowOnlyFieldsWithErrors(1), 1);
    EXPECT_EQ(ColumnsOf(fView), "Key Name Price") << "asking changes nothing";

    InterfacePtr<ISubject> subject(fView, IID_ISUBJECT);
    {
        SubjectRecorder draws(subject, PMIID{0x53500});
        EXPECT_EQ(Utils_()->ShowOnlyFieldsWithErrors(0), 0);
        EXPECT_EQ(ColumnsOf(fView), "(Key) (Name) Price");
        EXPECT_EQ(draws.Immediate().size(), 1u);
    }
    second->GetFieldByName("Price")->SetDocState(ITBField::kDocStatePlaced);
    Utils_()->ShowOnlyFieldsWithErrors(0);
    EXPECT_EQ(ColumnsOf(fView), "(Key) (Name) (Price)");
}

// The fields listed as selected in the document stay valid after their records are
// replaced, as a synchronisation replaces them.
TEST_F(DSVUtilsTest, SelectedDocumentFieldsOutliveTheRecordsTheyName)
{
    MakeView({{"Key"}, {"Name"}}, {{"1", "Mug"}});
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    Utils_()->AddSelectedDocumentField(records->GetAt(0), definitions->GetByIndex(1));
    FillProject({{"Key"}, {"Name"}}, {{"1", "Cup"}});
    ASSERT_EQ(Utils_()->GetSelectedDocumentFields().size(), 1u);
    const auto& [record, definition] = Utils_()->GetSelectedDocumentFields()[0];
    EXPECT_EQ(record->GetFieldByName("Name")->GetContent().GetUTF8String(), "Mug");
    EXPECT_EQ(definition->GetName().GetUTF8String(), "Name");
    Utils_()->ClearSelectedDocumentFields();
    EXPECT_TRUE(Utils_()->GetSelectedDocumentFields().empty());
}

}  // namespace

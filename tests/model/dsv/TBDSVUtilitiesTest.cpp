// The views service over every open view: unique view names, criteria strings, Show Me
// panels, rebuilding every view, and the records selected in a panel.

#include "DSVViewFixture.h"
#include "SubjectRecorder.h"

#include "ITBDSVUtilities.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecord.h"
#include "TBDSVUtilities.h"
#include "TBError.h"

#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "session/IWorkspace.h"

#include <memory>

namespace {

class DSVUtilitiesTest : public DSVViewFixture {
protected:
    DSVUtilitiesTest() : DSVViewFixture("dsvutilities") {}

    Utils<ITBDSVUtilities> Service() const { return Utils<ITBDSVUtilities>(); }
    TBDSVUtilities* Concrete() const { return dynamic_cast<TBDSVUtilities*>(Service().get()); }

    UIDRef NamedView(const char* name)
    {
        const UIDRef view = NewTestView("Products");
        InterfacePtr<IStringData>(view, IID_ISTRINGDATA)->Set(name);
        return view;
    }

    // The names of the listed views, in list order.
    std::vector<std::string> ViewNames() const
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBDSVBossList> list(workspace, IID_ITBDSVBOSSLIST);
        std::vector<std::string> names;
        for (int32 i = 0; i < list->Length(); ++i)
            names.push_back(InterfacePtr<IStringData>(list->GetByIndex(i), IID_ISTRINGDATA)->Get().GetUTF8String());
        return names;
    }

    std::string Item(const char* text, int32 n) const
    {
        std::unique_ptr<PMString> item(Concrete()->GetEscapedItem(PMString(text), n));
        return item ? "'" + item->GetUTF8String() + "'" : "nil";
    }
};

TEST_F(DSVUtilitiesTest, AViewNameIsMadeUniqueByTheFirstFreeNumber)
{
    MakeView({{"Key"}}, {{"1"}});
    const UIDRef second = NamedView("N(1)");
    EXPECT_EQ(Service()->GetUniqueDSVName("N").GetUTF8String(), "N") << "only N(1) open";
    NamedView("N");
    EXPECT_EQ(Service()->GetUniqueDSVName("N").GetUTF8String(), "N(2)");
    EXPECT_EQ(Service()->GetUniqueDSVName("n").GetUTF8String(), "n") << "names differ by case";
    DeleteTestView(second);
}

// Items of a criteria string: doubled colons inside names, empty items, direction
// prefixes; a wrapper checks the names against its fields and brings their language.
TEST_F(DSVUtilitiesTest, CriteriaStringsGiveTheirCriteriaInOrder)
{
    EXPECT_EQ(Item("a::b:c", 0), "'a:b'");
    EXPECT_EQ(Item("a::b:c", 1), "'c'");
    EXPECT_EQ(Item("a::b:c", 2), "nil");
    EXPECT_EQ(Item(":x", 0), "''");
    EXPECT_EQ(Item(":x", 1), "'x'");
    EXPECT_EQ(Item("", 0), "nil");
    const std::pair<const char*, int16> orders[] = {{">Price", 1}, {"<Price", -1}, {"Price", 0}, {"", 1}};
    for (const auto& [name, order] : orders) EXPECT_EQ(Service()->GetSortOrderFromFieldName(name), order) << name;

    MakeView({{"Key"}, {"Section"}, {"Price"}, {"Name", ITBFieldDefinition::kAlpha, "German"}}, {{"1", "A", "2", "x"}});
    const auto sort = Service()->GetSortCriteria(">Section:<Price", nullptr);
    ASSERT_EQ(sort.size(), 2u);
    EXPECT_EQ(sort[0].fName.GetUTF8String(), "Section");
    EXPECT_TRUE(sort[0].fAscending);
    EXPECT_EQ(sort[1].fName.GetUTF8String(), "Price");
    EXPECT_FALSE(sort[1].fAscending);
    const auto group = Service()->GetGroupCriteria("Section:<Price", nullptr);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1].fField.GetUTF8String(), "Price");
    EXPECT_FALSE(group[1].fAscending);

    InterfacePtr<ITBProductGroupWrapperFactory> factory(fView, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBProductGroupWrapper> wrapper(factory->QueryWrapperForAll());
    ASSERT_TRUE(wrapper);
    const auto named = Service()->GetSortCriteria("Section:>Name", wrapper);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_FALSE(named[0].fLanguage);
    EXPECT_TRUE(named[1].fLanguage) << "a German field's criterion carries its language";
    try {
        Service()->GetGroupCriteria("Section:Colour", wrapper);
        ADD_FAILURE() << "an unknown field is refused";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBFieldNotFoundErr);
    }
    EXPECT_EQ(Service()->GetGroupCriteria("Section:Colour", nullptr).size(), 2u) << "without a wrapper";
}

// A Show Me panel shows only the records of its status and is named for it; a second one
// of the same kind takes the next free name.
TEST_F(DSVUtilitiesTest, ShowMePanelsShowOnlyTheirStatusUnderTheirName)
{
    MakeView({{"Key"}}, {{"1"}, {"2"}, {"3"}});
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    records->GetAt(1)->SetSynchroniseStatus(ITBRecord::kUpdated);
    Service()->ShowMe(fProject, 2, 0, 0);
    Service()->ShowMe(fProject, 2, 0, 0);
    Service()->ShowMe(fProject, 2, 2, 0);
    const std::vector<std::string> names = ViewNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "Updated Records");
    EXPECT_EQ(names[2], "Updated Records(1)");
    EXPECT_EQ(names[3], "Placed Records") << "the placed status names the panel";

    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> list(workspace, IID_ITBDSVBOSSLIST);
    fView = list->GetByIndex(1);
    Start();  // as its panel opening fills it
    EXPECT_EQ(Rows(), "2");
}

// Rebuilding every view updates each once for every reason and tells the panels once.
TEST_F(DSVUtilitiesTest, RebuildingAllViewsUpdatesEachAndTellsThePanelsOnce)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}});
    const UIDRef first = fView;
    fView = NewTestView("Products");
    InterfacePtr<ITBDSVFieldViewList>(fView, IID_ITBDSVFIELDVIEWLIST)->Append(new TBDSVFieldView("Key"));
    Start();
    InterfacePtr<ITBDSVUtils> a(first, IID_ITBDSVUTILS), b(fView, IID_ITBDSVUTILS);
    const int32 before[] = {a->GetPopulateCount(), b->GetPopulateCount()};
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    SubjectRecorder heard(subject, IID_ITBPANELUPDATEPROTOCOL);
    Service()->RebuildAllDSVs(kTrue);
    EXPECT_EQ(a->GetPopulateCount(), before[0] + 1);
    EXPECT_EQ(b->GetPopulateCount(), before[1] + 1);
    ASSERT_EQ(heard.Immediate().size(), 1u);
    EXPECT_EQ(heard.Immediate()[0].fMessage, MessageID{0x5353C});
    Service()->RebuildAllDSVs(kFalse);
    EXPECT_EQ(heard.Immediate().size(), 1u);
}

// A selected group row gives every record below it, sub-groups included, with the panel's
// project and view; nothing selected anywhere gives nothing.
TEST_F(DSVUtilitiesTest, TheSelectedGroupsRecordsAreTheSelectedProducts)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "DE", "Bonn"}, {"3", "FR", "Lyon"}});
    GroupBy({"Country", "City"});
    Start();
    TBRefCountedList<ITBRecord> records;
    UIDRef project, view;
    EXPECT_FALSE(Service()->GetSelectedProducts(records, project, view));
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    ASSERT_EQ(Rows(), "[DE] [FR]");
    table->SelectRow(0, 0);
    ASSERT_TRUE(Service()->GetSelectedProducts(records, project, view));
    std::string keys;
    for (int32 i = 0; i < records.Length(); ++i)
        keys += records.GetAt(static_cast<uint32>(i))->GetUniqueIdentifier().GetUTF8String();
    EXPECT_EQ(keys, "12");
    EXPECT_EQ(view, fView);
    EXPECT_EQ(project, ::GetUIDRef(fProject));
}

// The selection wrapper comes from the first panel whose selection gives one with entries:
// a panel with nothing selected is passed over.
TEST_F(DSVUtilitiesTest, TheSelectionWrapperComesFromThePanelWithASelection)
{
    MakeView({{"Key"}}, {{"1"}, {"2"}});
    const UIDRef idle = fView;
    fView = NewTestView("Products");
    InterfacePtr<ITBDSVFieldViewList>(fView, IID_ITBDSVFIELDVIEWLIST)->Append(new TBDSVFieldView("Key"));
    Start();
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    table->SelectRow(1, 0);
    table->SelectColumn(0, 0);
    UIDRef project, view;
    InterfacePtr<ITBProductGroupWrapper> wrapper(Service()->QueryProductGroupWrapper(project, view, 1));
    ASSERT_TRUE(wrapper);
    EXPECT_GT(wrapper->Length(), 0);
    EXPECT_EQ(view, fView);
    EXPECT_NE(view, idle);
    EXPECT_EQ(project, ::GetUIDRef(fProject));
}

}  // namespace

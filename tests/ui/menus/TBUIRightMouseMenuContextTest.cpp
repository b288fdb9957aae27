// The right-mouse menu context: what it holds after a reset, the fields of the table
// selection it collects and whether they may be edited in place.

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIRightMouseMenuContext.h"
#include "MenuActionsFixture.h"
#include "TBProjectProductField.h"

#include <gtest/gtest.h>

namespace {

// Drives one menu context, taken from the table, through reset, collection of the selected fields
// and the question whether they may be edited. The tests choose rows and columns in the table,
// call CollectSelectedFields and read the outcome back through Collected and
// CanEditSelectedFields. A view reference has to be set before anything can be collected.
// Collected fields follow the selection and the field definitions as they stand at the call, so
// each change here is followed by a new collection. The context is an interface on fTable and not
// an object of the test's own, so tests that need a blank start call Reset first.
class TBUIRightMouseMenuContextTest : public MenuActionsTest {
protected:
    InterfacePtr<ITBUIRightMouseMenuContext> Context() const
    {
        return InterfacePtr<ITBUIRightMouseMenuContext>(fTable, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    }
    // The record is handed out as a raw pointer after the local InterfacePtr is gone, so it may be
    // used just as long as the project keeps its records.
    ITBRecord* Record(const char* key) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records ? records->GetByUniqueIdentifier(PMString(key)) : nullptr;
    }
    // The names "key:field" of the collected fields.
    static std::string Collected(const ITBUIRightMouseMenuContext* context)
    {
        std::string shown;
        // The space goes in once something has been written, so one field gives "TB-100:Name" and
        // two give "TB-100:Name TB-100:Price". Comparing the string therefore checks the order of
        // the fields too.
        for (const TBProjectProductField& field : context->GetSelectedFields())
            shown += (shown.empty() ? "" : " ") + field.GetProduct()->GetUniqueIdentifier().GetUTF8String() + ":" +
                     field.GetField()->GetName().GetUTF8String();
        return shown;
    }
    // Sets columns alone; rows come from SelectRows, and the fields collected are those where both
    // cross. Columns count from zero: in the default catalogue 0 is SKU, 1 is Name and 2 is Price.
    void SelectColumns(const K2Vector<int32>& columns) const
    {
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils->QueryTableController());
        table->SetSelectedColumns(columns);
    }
};

TEST_F(TBUIRightMouseMenuContextTest, ResetForgetsTheLastMenusPresetNameAndSelectionsButKeepsNothingElse)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBUIRightMouseMenuContext> context(Context());
    ASSERT_TRUE(context);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    context->SetViewRef(fView);
    context->SetProject(project);
    context->SetRecord(Record("TB-100"));
    context->SetMenuKind(ITBUIRightMouseMenuContext::kHeaderButton);
    context->SetMenuText(PMString("Summer"));
    // Row 0 and column 1 cross in a single cell, TB-100:Name. The two assertions below prove that
    // it was collected, so that the emptiness after Reset means something.
    ASSERT_NO_FATAL_FAILURE(SelectRows(fView, {0}));
    SelectColumns({1});
    ASSERT_EQ(context->CollectSelectedFields(), ITBUIRightMouseMenuContext::kDone);
    ASSERT_EQ(Collected(context), "TB-100:Name");

    context->Reset();
    EXPECT_EQ(context->GetMenuText(), PMString()) << "a stale preset name would be deleted by the next menu";
    EXPECT_EQ(context->CountTabularSelections(), 0);
    EXPECT_TRUE(context->GetSelectedFields().empty());
    // The kind was set to kHeaderButton above, so a reset that left it alone would fail here.
    EXPECT_EQ(context->GetMenuKind(), ITBUIRightMouseMenuContext::kTable);
    EXPECT_EQ(context->GetViewRef(), UIDRef());
    EXPECT_EQ(context->GetProject(), nullptr);
    EXPECT_FALSE(context->HasSingleTabularCell());
}

TEST_F(TBUIRightMouseMenuContextTest, WithoutAViewNothingIsCollectedAndTheClickedFieldDecidesEditing)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBUIRightMouseMenuContext> context(Context());
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ITBRecord* lamp = Record("TB-100");
    ASSERT_TRUE(context && lamp);
    context->Reset();
    EXPECT_EQ(context->RefreshTabularSelections(), ITBUIRightMouseMenuContext::kNothingToQuery);
    EXPECT_EQ(context->CollectSelectedFields(), ITBUIRightMouseMenuContext::kNothingToQuery);
    EXPECT_FALSE(context->CanEditSelectedFields()) << "no field clicked";

    context->SetProject(project);
    context->SetRecord(lamp);
    // With no view set in this test, the decision rests on the one field handed over by SetField.
    context->SetField(lamp->GetFieldByName(PMString("Name")));
    EXPECT_TRUE(context->CanEditSelectedFields());
    context->SetField(lamp->GetFieldByName(PMString("SKU")));
    // The flag is set after SetField and on the definition, so the next call has to look at the
    // definition as it is now.
    context->GetField()->GetFieldDefinition()->SetKeyField(kTrue);
    EXPECT_FALSE(context->CanEditSelectedFields()) << "a key field";
    // A lookup that fails must leave the caller's string alone; a starting value makes an
    // overwrite visible.
    PMString untouched("kept");
    EXPECT_FALSE(context->GetTabularCellUpdateID(untouched));
    EXPECT_EQ(untouched, PMString("kept"));
}

TEST_F(TBUIRightMouseMenuContextTest, TheSelectionsFieldsAreCollectedComputedFieldsLeftOutKeyFieldsBlockEditing)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBUIRightMouseMenuContext> context(Context());
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(context && definitions);
    context->Reset();
    context->SetViewRef(fView);
    // Two rows by two columns give four fields, collected row by row: both of TB-100 come before
    // those of TB-200.
    ASSERT_NO_FATAL_FAILURE(SelectRows(fView, {0, 1}));
    SelectColumns({1, 2});
    ASSERT_EQ(context->CollectSelectedFields(), ITBUIRightMouseMenuContext::kDone);
    EXPECT_EQ(Collected(context), "TB-100:Name TB-100:Price TB-200:Name TB-200:Price");
    EXPECT_TRUE(context->CanEditSelectedFields());

    // A computed field in the selection is neither collected nor in the way.
    ITBFieldDefinition* price = Record("TB-100")->GetFieldByName(PMString("Price"))->GetFieldDefinition();
    // The definition is shared by the whole column, so a change made through TB-100 takes TB-200's
    // Price out as well, and four fields become two.
    price->SetIsCustomField(kTrue);
    price->SetCustomFieldContent(PMString("UPPER(Name)"));
    ASSERT_EQ(context->CollectSelectedFields(), ITBUIRightMouseMenuContext::kDone);
    EXPECT_EQ(Collected(context), "TB-100:Name TB-200:Name");
    EXPECT_TRUE(context->CanEditSelectedFields());

    // Column 0 holds SKU alone. Unlike a computed field, a key field is still collected, and it is
    // what turns editing off.
    SelectColumns({0});
    Record("TB-100")->GetFieldByName(PMString("SKU"))->GetFieldDefinition()->SetKeyField(kTrue);
    ASSERT_EQ(context->CollectSelectedFields(), ITBUIRightMouseMenuContext::kDone);
    EXPECT_EQ(Collected(context), "TB-100:SKU TB-200:SKU");
    EXPECT_FALSE(context->CanEditSelectedFields()) << "only key fields";
}

}  // namespace

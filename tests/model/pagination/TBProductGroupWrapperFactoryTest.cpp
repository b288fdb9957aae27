// Wrapper trees built by the factory from a view's panel and from records: the groups and
// records selected, whether the rows stood for all of the view, deleted records, and the
// columns of a combined project.

#include "dsv/DSVViewFixture.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecord.h"
#include "TBRefCountedPtr.h"

#include <string>

namespace {

using ProductGroupWrapperFactoryWrapper = ITBProductGroupWrapper;

// Two factories build the same kind of tree: the view's reads the table panel, with its rows,
// columns and selection, and the project's starts from records given to it. `Shape` writes a tree
// as one line, which makes structure and selection comparable at a glance. The tree calls return a
// counted reference that the caller owns, so each result goes into a pointer that takes it over
// without adding another. The view's factory answers nil when there is nothing to put in a tree,
// while the project's gives a bare root for an empty list.
class ProductGroupWrapperFactoryTest : public DSVViewFixture {
protected:
    ProductGroupWrapperFactoryTest() : DSVViewFixture("wrapperfactory") {}

    // The category values are not in alphabetical order, so a grouped view lists its groups in
    // another order than the records. Row numbers used with SelectRow are those of the panel.
    void MakeCatalogueView(ClassID projectClass = kTBProjectBoss)
    {
        MakeView({{"Key"}, {"Category"}, {"Price"}},
                 {{"TB-100", "Office", "49.90"}, {"TB-200", "Living", "24.50"}, {"TB-300", "Living", "12.00"}},
                 projectClass);
    }

    InterfacePtr<ITBProductGroupWrapperFactory> ViewFactory() const
    {
        return InterfacePtr<ITBProductGroupWrapperFactory>(fView, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    }
    InterfacePtr<ITBProductGroupWrapperFactory> ProjectFactory() const
    {
        return InterfacePtr<ITBProductGroupWrapperFactory>(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    }
    // The record is handed out without a reference of its own: it is the project's list that keeps
    // it.
    ITBRecord* Record(int32 i) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records->GetAt(static_cast<uint32>(i));
    }
    void SelectAllRows() const
    {
        InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
        // The second argument 1 adds a row to the selection. With 0, as the tests use it, the row
        // replaces what was selected.
        for (int32 i = 0; i < table->GetNumberOfRows(); ++i) table->SelectRow(i, 1);
    }

    // Pre-order, each node by its path, selected ones starred.
    static std::string Shape(const ProductGroupWrapperFactoryWrapper* node)
    {
        // The root is not written, since the walk starts at its children. A selected record in a
        // group gives "Living Living.TB-200*": the group first, then the record by its full path.
        std::string out;
        for (int32 i = 0; i < node->Length(); ++i) {
            const ProductGroupWrapperFactoryWrapper* child = node->GetByIndex(static_cast<uint32>(i));
            PMString path;
            child->GetPath(path);
            out += (out.empty() ? "" : " ") + path.GetUTF8String() + (child->GetSelected() ? "*" : "");
            const std::string below = Shape(child);
            if (!below.empty()) out += " " + below;
        }
        return out;
    }
};

TEST_F(ProductGroupWrapperFactoryTest, ASelectedRecordOfAGroupedViewComesWithItsGroup)
{
    MakeCatalogueView();
    GroupBy({"Category"});
    Start();
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    ASSERT_EQ(Rows(), "[Living] [Office]");
    // No selection gives nil rather than an empty tree, so a caller must test the result before
    // using it.
    EXPECT_EQ(ViewFactory()->QueryWrapperForSelection(1, 1), nullptr) << "nothing selected";

    // Opening the first group puts its two records at rows 1 and 2 and moves [Office] down to row
    // 3. The row numbers below count on this.
    table->Expand(0, 0);
    ASSERT_EQ(Rows(), "[Living] .TB-200 .TB-300 [Office]");
    table->SelectRow(1, 0);
    // kFalse tells the pointer to take over the reference it is given. Adding one would leave the
    // count at 2, and the tree would outlive the pointer.
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> tree(ViewFactory()->QueryWrapperForSelection(1, 0), kFalse);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->GetRefCount(), 1);
    // The group has no star: it is there only as the parent of the selected record, and its other
    // record is left out.
    EXPECT_EQ(Shape(tree.get()), "Living Living.TB-200*");
    EXPECT_EQ(tree->GetDSV(), InterfacePtr<ITBDSV>(fView, IID_ITBDSV).get());
    EXPECT_FALSE(tree->GetAllChildrenWereSelected());

    // A selected group whose rows are not: all its records, or nothing.
    table->SelectRow(3, 0);
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> whole(ViewFactory()->QueryWrapperForSelection(1, 0), kFalse);
    ASSERT_TRUE(whole);
    // The star is on the group alone. Its record came along because the group was selected, and is
    // not marked as selected itself.
    EXPECT_EQ(Shape(whole.get()), "Office* Office.TB-100");
    // The selection is the same as above and only the first argument differs. With 0, a selected
    // group whose rows are not selected adds nothing, and so there is no tree.
    EXPECT_EQ(ViewFactory()->QueryWrapperForSelection(0, 0), nullptr);
}

// The tree says it holds all of the view only when every row was selected and nothing
// narrowed what the panel shows.
TEST_F(ProductGroupWrapperFactoryTest, AllChildrenWereSelectedOnlyWhenEveryRowOfAnUnnarrowedViewWas)
{
    MakeCatalogueView();
    SelectAllRows();
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> all(ViewFactory()->QueryWrapperForAll(), kFalse);
    ASSERT_TRUE(all);
    EXPECT_EQ(Shape(all.get()), "TB-100* TB-200* TB-300*");
    EXPECT_TRUE(all->GetAllChildrenWereSelected());

    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    // Replaces the full selection with one row. The tree for all still holds the three records,
    // but the flag must now be false.
    table->SelectRow(0, 0);
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> one(ViewFactory()->QueryWrapperForAll(), kFalse);
    ASSERT_TRUE(one);
    EXPECT_EQ(Shape(one.get()), "TB-100* TB-200 TB-300") << "every row, selected or not";
    EXPECT_FALSE(one->GetAllChildrenWereSelected());

    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    // All three keys begin with "TB", so the search takes no row away. The flag must be false even
    // so: an applied search is enough, whatever it finds.
    search->Search(PMString("TB*"));
    search->SetApplied(kTrue);
    // Every row is selected again, which leaves the search as the only reason for the flag to be
    // false.
    SelectAllRows();
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> searched(ViewFactory()->QueryWrapperForSelection(1, 0), kFalse);
    ASSERT_TRUE(searched);
    EXPECT_FALSE(searched->GetAllChildrenWereSelected()) << "a search hides records";
}

TEST_F(ProductGroupWrapperFactoryTest, ADeletedRecordIsNeverAdded)
{
    MakeCatalogueView();
    Record(1)->SetSynchroniseStatus(ITBRecord::kDeleted);
    Start();
    // The selection covers whatever rows the panel has, and both ways of building the tree are
    // tried: record 1 must be missing from each.
    SelectAllRows();
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> all(ViewFactory()->QueryWrapperForAll(), kFalse);
    ASSERT_TRUE(all);
    EXPECT_EQ(Shape(all.get()), "TB-100* TB-300*");
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> selected(ViewFactory()->QueryWrapperForSelection(1, 0), kFalse);
    ASSERT_TRUE(selected);
    EXPECT_EQ(Shape(selected.get()), "TB-100* TB-300*");
}

// Columns that hold placeholders on a combined project are dropped with their widths.
TEST_F(ProductGroupWrapperFactoryTest, ACombinedProjectLosesItsPlaceholderColumns)
{
    MakeCatalogueView(kTBCombinedProjectBoss);
    ITBRecord* owner = Record(1);
    ITBField* field = owner->GetFieldByName("Category");
    auto* stand = new TBPlaceHolderField;
    // The placeholder takes the definition of the field it stands in for, so the column is still
    // known as Category. It is read before Replace, while the old field is still the record's.
    stand->SetFieldDefinition(field->GetFieldDefinition());
    owner->Replace(field, stand);
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    for (int32 column = 0; column < 3; ++column) table->SelectColumn(column, 1);
    // Row 1 is the record with the placeholder. The other two records keep their real Category
    // field.
    table->SelectRow(1, 0);
    K2Vector<int32> widths;
    // The widths are taken from the table before the tree is made, as the measure for what the
    // tree keeps.
    table->GetSelectedColumnWidths(widths);
    ASSERT_EQ(widths.size(), 3u);

    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> tree(ViewFactory()->QueryWrapperForSelection(1, 0), kFalse);
    ASSERT_TRUE(tree);
    std::string columns;
    for (int32 i = 0; i < tree->CountSelectedFields(); ++i)
        columns += (i ? " " : "") + tree->GetNthSelectedField(i)->GetName().GetUTF8String();
    EXPECT_EQ(columns, "Key Price");
    // Price was the third column and is now the second, so its width must move from index 2 to
    // index 1. Dropping the column without its width would give Price the width of Category.
    EXPECT_EQ(tree->GetNthSelectedColumnWidth(1), widths[2]) << "the widths follow their columns";
}

TEST_F(ProductGroupWrapperFactoryTest, RecordTreesNumberTheirLeavesAndEmptyViewsGiveNothing)
{
    MakeCatalogueView();
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> field(
        ProjectFactory()->QueryWrapperForRecordAndField(Record(2), Record(2)->GetFieldByName("Price")), kFalse);
    ASSERT_TRUE(field);
    EXPECT_EQ(Shape(field.get()), "TB-300*");
    // The record is found at index 0 of the root but reports -1 as its own index, so the position
    // must not be read from the record in a tree made this way.
    EXPECT_EQ(field->GetByIndex(0)->GetIndexInParent(), -1);
    EXPECT_EQ(field->CountSelectedFields(), 1);
    // The index counts the project's columns from 0: Key, Category, Price. It is not the position
    // among the selected fields, which would be 0.
    EXPECT_EQ(field->GetNthSelectedFieldIndex(0), 2);

    // The new list's reference goes straight to the interface pointer, which releases it at the
    // end of the test.
    InterfacePtr<ITBRecordList> none(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    TBRefCountedPtr<ProductGroupWrapperFactoryWrapper> empty(ProjectFactory()->QueryWrapperForRecords(none), kFalse);
    ASSERT_TRUE(empty) << "an empty list still gives a root";
    EXPECT_EQ(empty->Length(), 0);

    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    filter->SetParameterCount(1);
    // No key equals "nobody", so once the filter is applied the view has no rows. Setting the
    // parameter alone is not enough: ApplyFilter puts it into effect.
    filter->SetParameter(0, "Key", ITBDSVFilter::kEquals, "nobody");
    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->ApplyFilter();
    // For the view's factory an empty panel means no tree, in contrast to the empty list above, so
    // callers of the two have to test for different things.
    EXPECT_EQ(ViewFactory()->QueryWrapperForField(PMString("Price")), nullptr);
    EXPECT_EQ(ViewFactory()->QueryWrapperForAll(), nullptr);
}

}  // namespace

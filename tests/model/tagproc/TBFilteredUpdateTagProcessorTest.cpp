// Which markers and frames a restricted update touches: data source lists, one field, a
// product-group wrapper as selected in the panel, tabular-field criteria.

#include "ModelHostTest.h"
#include "QuietProcessor.h"

#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "TBField.h"
#include "TBFilteredUpdateTagProcessor.h"
#include "TBRecord.h"
#include "../project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/UtilsBoss.h"

namespace {

using Filter = QuietProcessor<TBFilteredUpdateTagProcessor>;

// The kDontTranslateDuringCall flag makes the string stand as given, so names such as "Price" are
// compared literally and not looked up as translation keys.
PMString FilteredUpdateTagProcessorText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class TBFilteredUpdateTagProcessorTest : public ModelHostTest {
protected:
    TBFilteredUpdateTagProcessorTest() : ModelHostTest("filtered") {}

    // Project "Cat" with records k1 and k2, each holding Price and Name; a tree of a group
    // holding both records.
    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function, so the macro is
        // needed to stop here before a project is opened on a half-built host.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject(FilteredUpdateTagProcessorText("Cat")), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        fFactory =
            InterfacePtr<ITBClassFactory>(static_cast<ITBClassFactory*>(UtilsBoss::QueryUtils(IID_ITBCLASSFACTORY)));
        for (const char* key : {"k1", "k2"}) {
            // The explicit AddRef below is the reference that fRecords owns. TearDown gives it
            // back, so the record pointers stay valid for the whole test whatever the tree does
            // with its own.
            auto* record = new TBRecord(FilteredUpdateTagProcessorText(key));
            // Price goes in before Name. The wrapper test selects column 0 and means Price, so
            // swapping these two lines would change which field it selects.
            record->AddField(new TBField(FilteredUpdateTagProcessorText("Price"), FilteredUpdateTagProcessorText("10")));
            record->AddField(new TBField(FilteredUpdateTagProcessorText("Name"), FilteredUpdateTagProcessorText("Tent")));
            record->AddRef();
            fRecords.push_back(record);
        }
        // Of the wrappers only the top one gets a reference from the fixture. The group and the
        // products are appended below it and live as long as the tree does.
        fTop = fFactory->NewTopLevelGroupWrapper(fProject.get());
        fTop->AddRef();
        fGroup = fFactory->NewGroupWrapper(1);
        fTop->Append(fGroup);
        for (auto& record : fRecords) {
            ITBProductGroupWrapper* product = fFactory->NewProductWrapper(fProject.get(), record, 0);
            fGroup->Append(product);
            fProducts.push_back(product);
        }
    }

    // Runs even when SetUp stopped at an assertion, so fTop may still be null here. The borrowed
    // product pointers go first, then the tree, then the records. The interface pointers are
    // emptied by hand because the members themselves are destroyed only after the base class has
    // torn the host down.
    void TearDown() override
    {
        fProducts.clear();
        if (fTop) fTop->Release();
        for (ITBRecord* record : fRecords) record->Release();
        fFactory = InterfacePtr<ITBClassFactory>();
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBClassFactory> fFactory;
    std::vector<ITBRecord*> fRecords;           // one reference each
    ITBProductGroupWrapper* fTop = nullptr;     // one reference
    ITBProductGroupWrapper* fGroup = nullptr;  // held by the tree
    // Borrowed from the tree, in the order of fRecords: fProducts[i] wraps fRecords[i].
    std::vector<ITBProductGroupWrapper*> fProducts;
};

TEST_F(TBFilteredUpdateTagProcessorTest, NameListsRestrictDataSourcesOnly)
{
    // A list of names limits the data sources but is no filtered update, so the two questions get
    // different answers. Names compare without case: "cat" is found through "Cat", while "Bird" is
    // in neither entry.
    const Filter names(K2Vector<PMString>{FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("Dog")});
    EXPECT_FALSE(names.IsFilteredUpdate());
    EXPECT_TRUE(names.FilteringByProject());
    EXPECT_TRUE(names.IsUpdateProject(FilteredUpdateTagProcessorText("cat")));
    EXPECT_FALSE(names.IsUpdateProject(FilteredUpdateTagProcessorText("Bird")));

    // An empty list restricts nothing. IsUpdateField still answers false, so code that skipped the
    // IsFilteredUpdate question would leave out fields that ought to be updated.
    const Filter none(K2Vector<PMString>{});
    EXPECT_FALSE(none.FilteringByProject());
    EXPECT_FALSE(none.IsFilteredUpdate());
    EXPECT_FALSE(none.IsUpdateField(FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("k1"), FilteredUpdateTagProcessorText("Price"))) << "callers ask IsFilteredUpdate first";
}

TEST_F(TBFilteredUpdateTagProcessorTest, SingleFieldIgnoresKeyAndCase)
{
    const Filter single(FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("PRICE"));
    EXPECT_TRUE(single.IsFilteredUpdate());
    EXPECT_TRUE(single.FilteringByProject());
    EXPECT_TRUE(single.IsUpdateField(FilteredUpdateTagProcessorText("cat"), FilteredUpdateTagProcessorText("any key"), FilteredUpdateTagProcessorText("price")));
    EXPECT_FALSE(single.IsUpdateField(FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("k1"), FilteredUpdateTagProcessorText("Name")));
    // The same restriction asked through a marker: its key k9 appears nowhere in the filter, and
    // both names differ from the filter's in case. The null model shows that the marker's names
    // are enough for the answer.
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, "price", "k9", "CAT");
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_TRUE(single.IsUpdateField(nullptr, 0, marker.get()));
}

TEST_F(TBFilteredUpdateTagProcessorTest, WrapperMatchesNamesAndKeysExactlyAndFieldsIgnoringCase)
{
    fProducts[0]->SetSelected(kTrue);
    fProducts[0]->SetSelectedColumns(K2Vector<int32>{0});  // Price
    // The filter is built on the live tree. The group is selected further down, after
    // construction, and this same object then answers by the new selection.
    const Filter wrapper(fTop);
    EXPECT_TRUE(wrapper.IsFilteredUpdate());
    EXPECT_FALSE(wrapper.FilteringByProject());
    struct Case {
        const char* fProject;
        const char* fKey;
        const char* fField;
        bool fUpdated;
    };
    // Each row changes one part of the accepted Cat/k1/Price. Only the field name may differ in
    // case; "cat" and "K1" fail, as do the unselected column Name, the unselected record k2 and an
    // empty data source name.
    const Case cases[] = {
        {"Cat", "k1", "Price", true},  {"Cat", "k1", "price", true},  {"cat", "k1", "Price", false},
        {"Cat", "K1", "Price", false}, {"Cat", "k1", "Name", false},  {"Cat", "k2", "Price", false},
        {"", "k1", "Price", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(wrapper.IsUpdateField(FilteredUpdateTagProcessorText(c.fProject), FilteredUpdateTagProcessorText(c.fKey), FilteredUpdateTagProcessorText(c.fField))), c.fUpdated)
            << c.fProject << "/" << c.fKey << "/" << c.fField;

    // A record that is not selected itself passes whole under a selected group.
    fGroup->SetSelected(kTrue);
    EXPECT_TRUE(wrapper.IsUpdateField(FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("k2"), FilteredUpdateTagProcessorText("Name")));
}

TEST_F(TBFilteredUpdateTagProcessorTest, RecordListsHoldEveryRecordOnceTheTopWrappersOwnIncluded)
{
    // No restriction is needed here, because the helpers work on the wrapper passed to them and
    // not on the filter's own state.
    const Filter filter;
    const K2Vector<ITBRecord*> all = filter.CreateRecordListFromWrapper(fTop);
    ASSERT_EQ(all.size(), 2u);
    // The order is by pointer address, not by key or tree position, so nothing may be concluded
    // from which record comes first.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

    const K2Vector<ITBRecord*> bare = filter.CreateRecordListFromWrapper(fProducts[1]);
    ASSERT_EQ(bare.size(), 1u) << "a bare record wrapper holds its record";
    EXPECT_EQ(bare[0], fRecords[1]);
    // The lookup returns the wrapper of the record that holds the field, here the second product,
    // with NAME matching Name. An unknown key such as k3 fails even though the field name exists
    // in other records.
    EXPECT_EQ(filter.FindFieldsWrapper(fTop, FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("k2"), FilteredUpdateTagProcessorText("NAME")), fProducts[1]);
    EXPECT_TRUE(filter.IsFieldInWrapper(fTop, FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("k2"), FilteredUpdateTagProcessorText("name")));
    EXPECT_FALSE(filter.IsFieldInWrapper(fTop, FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("k3"), FilteredUpdateTagProcessorText("Name")));
}

TEST_F(TBFilteredUpdateTagProcessorTest, CriteriaWithEmptyIdentifiersMatchTheirWholeFieldButNoFrame)
{
    // The last two parts are the identifiers inside the tabular field. Left empty they pin
    // nothing, so a marker for Sizes in Cat passes, again without regard to case.
    const Filter criteria(K2Vector<TBTabularFieldUpdateCriteria>{{FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("Sizes"), PMString(), PMString()}});
    EXPECT_TRUE(criteria.IsFilteredUpdate());
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, "SIZES", "k1", "cat");
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_TRUE(criteria.IsUpdateField(nullptr, 0, marker.get()));
    InterfacePtr<IPMUnknown> other = MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, "Price", "k1", "Cat");
    InterfacePtr<ITBTagBoundsAttrData> price(other, IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_FALSE(criteria.IsUpdateField(nullptr, 0, price.get()));

    // With row1 and col1 given, the marker accepted above is refused: its data source and field
    // still match, but it offers no identifiers to compare.
    const Filter pinned(
        K2Vector<TBTabularFieldUpdateCriteria>{{FilteredUpdateTagProcessorText("Cat"), FilteredUpdateTagProcessorText("Sizes"), FilteredUpdateTagProcessorText("row1"), FilteredUpdateTagProcessorText("col1")}});
    EXPECT_FALSE(pinned.IsUpdateField(nullptr, 0, marker.get())) << "a marker without a command has no identifiers";
    EXPECT_FALSE(criteria.IsUpdateField(UIDRef(), nullptr));
}

}  // namespace

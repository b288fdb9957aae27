// The product/group wrapper tree over catalogue records: shape, paths, selection, columns,
// record sets, equality and clones, special field names, sorting, the utilities, the XML
// form and the geometry folders.

#include "commandlang/CatalogueFixture.h"

#include "ITBDSVFilter.h"
#include "ITBDebugUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBGeometryFolders.h"
#include "TBLogicParser.h"
#include "TBPlaceHolderField.h"
#include "TBProductGroupWrapperIterator.h"
#include "TBRecordSets.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBXMLHelpers.h"
#include "TBXMLNode.h"

#include "../CommandOutput.h"

#include "base/FileUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/ITextModel.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Wrapper = ITBProductGroupWrapper;

// A null node reads "<nil>", so a lookup that fails shows up in the expectation's message instead
// of being dereferenced.
std::string Name(const Wrapper* node)
{
    return node ? node->GetName().GetUTF8String() : "<nil>";
}

// The tree hangs on one counted reference, the one to the top. The groups are held by their
// parents, so fA and fB may be used only while the tree is alive. A test that appends further
// groups changes the counts and positions set up here.
class ProductGroupWrapperTest : public CatalogueFixture {
protected:
    // Top > Brand "A" (records 1, 2), Brand "B" (record 3); Price is numeric.
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function, so this wrapper is what
        // stops the tree from being built on a project that is not there.
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Brand", "Name", "Price"}, {{"A", "Oak", "10"}, {"A", "Elm", "9"}, {"B", "Ash", "100"}},
                      {"Price"});
        fTop = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(fProject.get());
        // A new wrapper starts without a reference for its maker. The one taken here is paired
        // with the Release in TearDown.
        fTop->AddRef();
        fA = AddGroup(fTop, 0, 2);
        fB = AddGroup(fTop, 2, 3);
    }

    void TearDown() override
    {
        // The top is null when a test has already released it, or when SetUp stopped before making
        // it. The tree goes before the base fixture, whose project its nodes refer to.
        if (fTop) fTop->Release();
        CatalogueFixture::TearDown();
    }

    // A Brand group of the records [first, last), appended to `parent`.
    Wrapper* AddGroup(Wrapper* parent, int32 first, int32 last)
    {
        // The pointer returned is borrowed: the parent keeps the group. Record(i) has the key i +
        // 1, so AddGroup(fTop, 2, 3) makes a group whose only child is named "3".
        Wrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
        group->SetGroupName(PMString("Brand"));
        for (int32 i = first; i < last; ++i) {
            Wrapper* record = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(i), 0);
            // The index counts within the group, not within the catalogue: record 2 in the range
            // [2, 3) gets index 0.
            record->SetIndexInParent(i - first);
            group->Append(record);
        }
        // The parent's length is read before the append, when it still equals the position the
        // group is about to take.
        group->SetIndexInParent(parent->Length());
        parent->Append(group);
        return group;
    }

    // A result other than 0 means failure and yields the error text. Otherwise the text and the
    // number are joined, and std::to_string gives the number six decimals, as in "2|2.000000".
    std::string Special(const Wrapper* node, const char* name)
    {
        PMString text, error;
        PMReal number;
        if (node->GetSpecialFieldNameContent(PMString(name), text, number, &error) != 0)
            return "error " + error.GetUTF8String();
        return text.GetUTF8String() + "|" + std::to_string(ToDouble(number));
    }

    // Joins the names of the direct children only, so an order can be compared as one string.
    // Groups show their field's value, records their key.
    static std::string Children(const Wrapper* node)
    {
        std::string out;
        for (int32 i = 0; i < node->Length(); ++i) out += (i ? "," : "") + Name(node->GetByIndex(i));
        return out;
    }

    Wrapper* fTop = nullptr;  // counted
    // Borrowed from the tree, like fB. Neither is released by the fixture.
    Wrapper* fA = nullptr;
    Wrapper* fB = nullptr;
};

TEST_F(ProductGroupWrapperTest, ATreeOfGroupsAndRecordsHasPathsCountsAndAPreOrderIterator)
{
    PMString path;
    fA->GetByIndex(1)->GetPath(path);
    // The path joins the names below the top with dots. The top adds nothing, which is why the
    // group's own path is just "B".
    EXPECT_EQ(path.GetUTF8String(), "A.2");
    fB->GetPath(path);
    EXPECT_EQ(path.GetUTF8String(), "B");
    // The count includes the node itself: one top, two groups and three records.
    EXPECT_EQ(fTop->TotalLength(), 6);
    EXPECT_EQ(Name(fA), "A");
    EXPECT_EQ(fA->GetType(), 1);
    EXPECT_EQ(fA->GetByIndex(0)->GetType(), 0);
    EXPECT_TRUE(fA->GetByIndex(1)->IsLastIndexPosition());
    EXPECT_FALSE(fTop->IsLastIndexPosition());
    // Without a parent there is no position, and -1 says so. The special names "index" and "odd"
    // build on this value.
    EXPECT_EQ(fTop->IndexPosition(), -1);

    auto iterator = std::make_unique<TBProductGroupWrapperIterator>(fTop);
    fTop->Release();  // the iterator keeps the nodes alive
    fTop = nullptr;
    std::string seen;
    for (Wrapper* node : *iterator) seen += Name(node) + ";";
    // The first semicolon belongs to the top, whose name is empty.
    EXPECT_EQ(seen, ";A;1;2;B;3;");
}

TEST_F(ProductGroupWrapperTest, SelectionSearchesFindGroupsAndRecordsInPreOrder)
{
    fA->SetSelected(kTrue);
    fA->GetByIndex(0)->SetSelected(kTrue);
    fB->GetByIndex(0)->SetSelected(kTrue);
    // The top is not selected itself, so the first hit in pre-order is the group and not the
    // record below it.
    EXPECT_EQ(fTop->FindFirstSelectedWrapper(), fA);

    TBRefCountedList<Wrapper> list;
    // The search adds to the list it is given and returns that same list. The top is in the result
    // only because it is put there by hand.
    list.Append(fTop);
    EXPECT_EQ(fTop->GetListOfSelectedWrappers(&list), &list);
    std::string names;
    for (Wrapper* node : list) names += Name(node) + ";";
    // B is passed over because it is not selected, yet the search still goes down into it and
    // finds record 3.
    EXPECT_EQ(names, ";A;1;3;");
}

TEST_F(ProductGroupWrapperTest, ColumnsAreInheritedFromTheTopAndDetachTakesThem)
{
    K2Vector<int32> columns{0, 2};
    // There is one width for two columns on purpose, so that the second column asks for a width
    // that was never set.
    K2Vector<int32> widths{50};
    fTop->SetSelectedColumns(columns);
    fTop->SetSelectedColumnWidths(widths);
    Wrapper* record = fA->GetByIndex(0);
    EXPECT_EQ(record->CountSelectedFields(), 2);
    EXPECT_EQ(record->GetNthSelectedFieldIndex(1), 2);
    // Only positions 0 and 1 exist; a position past the end gives -1 rather than a column.
    EXPECT_EQ(record->GetNthSelectedFieldIndex(2), -1);
    EXPECT_EQ(record->GetNthSelectedColumnWidth(0), 50);
    EXPECT_EQ(record->GetNthSelectedColumnWidth(1), 0);  // past the widths
    EXPECT_EQ(record->GetNthSelectedField(1)->GetName().GetUTF8String(), "Price");

    // An empty list is a setting of its own. It hides the top's two columns from B's records and
    // gives the count 0, whereas the wrapper below, with no columns set and no parent to ask,
    // gives -1.
    fB->SetSelectedColumns({});
    EXPECT_EQ(fB->GetByIndex(0)->CountSelectedFields(), 0);

    TBRefCountedPtr<Wrapper> loose(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(0), 0), kTrue);
    EXPECT_EQ(loose->CountSelectedFields(), -1);

    // After this the record has no parent to inherit from. Its columns, widths and project still
    // answer, so they have to be carried over to the node while it is being detached.
    record->Detach();
    EXPECT_EQ(record->GetParent(), nullptr);
    EXPECT_EQ(record->CountSelectedFields(), 2);
    EXPECT_EQ(record->GetNthSelectedColumnWidth(0), 50);
    EXPECT_EQ(record->GetRootProject(), fProject.get());
}

TEST_F(ProductGroupWrapperTest, RecordSetsNameRecordsByKeyAndGroupsByField)
{
    // The stamps matter only to the modification time checked further down: record 2 is the one in
    // B, so B reports 700.
    Record(2)->SetTimeStamp(700);
    Record(0)->SetTimeStamp(300);
    // The caller owns the returned set, hence the unique_ptr here and for the sets below.
    std::unique_ptr<TBRecordSet> recordSet(fA->GetByIndex(0)->GetRecordSet());
    EXPECT_EQ(recordSet->ToString().GetUTF8String(),
              TBRecordSet([] {
                  TBRecordSet set;
                  set.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString(PMString("1"))));
                  return set;
              }())
                  .ToString()
                  .GetUTF8String());
    std::unique_ptr<TBRecordSet> groupSet(fA->GetRecordSet());
    ASSERT_EQ(groupSet->Length(), 1);
    // A group is described by its field and value, not by a list of its records' keys, so the set
    // holds a single trait.
    EXPECT_EQ(*groupSet->begin(),
              TBRecordTrait(TBRecordTrait::eFieldMatch, WideString(PMString("Brand")), WideString(PMString("A"))));

    Wrapper* found = fTop->QueryWrapperForRecordSet(*groupSet);
    EXPECT_EQ(found, fA);
    // One reference is the parent's and the other came with the query. The caller has to give the
    // second one back, as the next line does.
    EXPECT_EQ(fA->GetRefCount(), 2);
    if (found) found->Release();
    TBRecordSet none;
    none.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString(PMString("nobody"))));
    EXPECT_EQ(fTop->QueryWrapperForRecordSet(none), nullptr);

    fA->SetSelected(kTrue);
    fA->GetByIndex(0)->SetSelected(kTrue);
    TBRecordSet own;
    fA->GetRecordSets_AddThisAndChildren(own);
    // The group and its first record are both selected, but the result still holds one trait, not
    // one for each.
    EXPECT_EQ(own.Length(), 1);

    EXPECT_EQ(fB->GetLatestModificationTime(), 700u);
    std::unique_ptr<TBRecordSets> sets(fTop->GetRecordSetsForSelection());
    EXPECT_EQ(sets->GetNumberOfRecords(), 3);
    EXPECT_EQ(sets->Length(), 1);
}

TEST_F(ProductGroupWrapperTest, EqualityComparesChildrenByIdentityAndClonesKeepWhatTheyShould)
{
    TBRefCountedPtr<Wrapper> one(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(0), 0), kTrue);
    TBRefCountedPtr<Wrapper> two(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(0), 0), kTrue);
    // Two separate wrappers over the same record are equal, so records are not compared by the
    // wrapper's address.
    EXPECT_TRUE(*one == *two);
    TBRefCountedPtr<Wrapper> other(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(1), 0), kTrue);
    EXPECT_FALSE(*one == *other);
    TBRefCountedPtr<Wrapper> clone(fTop->Clone(), kTrue);
    // The clone has the same shape and values, but its children are new nodes. As children are
    // compared by identity, a cloned tree is not equal to its source.
    EXPECT_FALSE(*clone == *fTop);

    one->SetSelected(kTrue);
    one->SetSelectedColumns({1});
    TBRefCountedPtr<Wrapper> copy(one->Clone(), kTrue);
    // The clone of a record wrapper keeps its selection and columns. The clone of a group, checked
    // below, comes back unselected although its source was selected.
    EXPECT_TRUE(copy->GetSelected());
    EXPECT_EQ(copy->GetNthSelectedFieldIndex(0), 1);

    fA->SetSelected(kTrue);
    TBRefCountedPtr<Wrapper> group(fA->Clone(), kTrue);
    EXPECT_FALSE(group->GetSelected());
    EXPECT_EQ(Children(group.get()), "1,2");
    EXPECT_EQ(clone->GetGroupName().GetUTF8String(), "TBTopLevelGroupWrapper");
    // The clone of the top has all six nodes but no project, so code that needs the root project
    // cannot get it from such a clone.
    EXPECT_EQ(clone->GetRootProject(), nullptr);
    EXPECT_EQ(clone->TotalLength(), 6);
}

TEST_F(ProductGroupWrapperTest, SpecialNamesAnswerForTheSecondOfThreeSiblings)
{
    // This group holds all three records: Oak at 10 and Elm at 9 of brand A, and Ash at 100 of
    // brand B. The cases ask its middle record, Elm.
    Wrapper* group = AddGroup(fTop, 0, 3);
    Wrapper* second = group->GetByIndex(1);
    // "index" counts from one, but "odd" and "even" go by the position counted from zero: Elm is
    // at position 1 and so is odd. "first" is matched in any case, "index" only in lower case. A
    // neighbour's text that is not a number, such as "Oak", gives the number 0.
    const struct {
        const char* fName;
        const char* fExpected;
    } cases[] = {
        {"first", "no|0.000000"},
        {"FIRST", "no|0.000000"},
        {"last", "no|0.000000"},
        {"index", "2|2.000000"},
        {"indexed", "2|2.000000"},
        {"odd", "yes|1.000000"},
        {"even", "no|0.000000"},
        {"groupcount", "3|3.000000"},
        {"countunique Brand", "2|2.000000"},
        {"length Name", "3|3.000000"},
        {"next Price", "100|100.000000"},
        {"Prev  name ", "Oak|0.000000"},
        {"Index", "error \"Index\" is neither a field nor a special field name."},
        {"length Foo", "error The field \"Foo\" was not found."},
        {"countunique", "error \"countunique\" needs the name of a field after it."},
        {"Price", "error \"Price\" is neither a field nor a special field name."},
    };
    for (const auto& c : cases) EXPECT_EQ(Special(second, c.fName), c.fExpected) << c.fName;

    // The last record has no next sibling. That is no error: the text is empty and the number is
    // -1.
    EXPECT_EQ(Special(group->GetByIndex(2), "next Price"), "|-1.000000");
    EXPECT_EQ(Special(group->GetByIndex(2), "last"), "yes|1.000000");
    // The top's position is -1, so its index is -1 + 1 = 0, and -1 counts as odd on the next line.
    EXPECT_EQ(Special(fTop, "index"), "0|0.000000");
    EXPECT_EQ(Special(fTop, "odd"), "yes|1.000000");
    EXPECT_EQ(second->GetFieldType(PMString("index"), kTrue), 2);
    EXPECT_EQ(second->GetFieldType(PMString("next Price"), kTrue), 2);
    // The type lookup wants exactly one space after "next" and otherwise answers 1, as for text.
    // The content lookup is more lenient and accepted "Prev  name " above.
    EXPECT_EQ(second->GetFieldType(PMString("next  Price"), kTrue), 1);
    EXPECT_EQ(second->GetFieldType(PMString("first"), kTrue), 1);
}

TEST_F(ProductGroupWrapperTest, SortingOrdersDirectChildrenStablyByValueOrLanguage)
{
    Wrapper* group = AddGroup(fTop, 0, 3);  // prices 10, 9, 100
    group->SortByFieldName(PMString("Price"), kTrue);
    // The prices are compared as numbers, 9 < 10 < 100. Compared as text, "10" and "100" would
    // come before "9" and the order would be 1,3,2.
    EXPECT_EQ(Children(group), "2,1,3");
    group->SortByFieldName(PMString("Price"), kFalse);
    EXPECT_EQ(Children(group), "3,1,2");
    // Equal keys keep the order they had.
    group->SortByFieldName(PMString("Result"), kTrue);
    EXPECT_EQ(Children(group), "3,1,2");
    // Without criteria the order is left as it is.
    group->Sort({}, {});
    EXPECT_EQ(Children(group), "3,1,2");
    // Only the direct children move.
    fTop->SortByFieldName(PMString("Brand"), kFalse);
    EXPECT_EQ(Children(fTop), "B,B,A");  // the new group's first record is now 3, of brand B
    // A group is sorted by its first record's value, so both fB and the new group count as B. fB
    // stood before the new group and keeps that place in the tie.
    EXPECT_EQ(fTop->GetByIndex(0), fB);
    EXPECT_EQ(Children(fA), "1,2");

    // A node without the field goes last when descending.
    Wrapper* empty = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    fTop->Append(empty);
    fTop->SortByFieldName(PMString("Brand"), kFalse);
    EXPECT_EQ(fTop->GetByIndex(3), empty);
    // No index was set by hand here, unlike in AddGroup, yet the node knows its position after the
    // sort.
    EXPECT_EQ(empty->IndexPosition(), 3);

    Record(0)->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("Birnen"));
    // By code point the umlaut (U+00C4) comes after "B", which would leave the order 1,2. German
    // rules file it with "A", so only a sort that really uses the language gives 2,1.
    Record(1)->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString(u"\u00C4pfel"));
    ITBDSVSortOptions::SortCriteria byName;
    byName.fName = PMString("Name");
    InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
    ASSERT_TRUE(languages);
    byName.fLanguage = InterfacePtr<ILanguage>(languages->QueryLanguageByName(PMString("German")));
    ASSERT_TRUE(byName.fLanguage);
    fA->Sort({}, {byName});
    EXPECT_EQ(Children(fA), "2,1");
}

TEST_F(ProductGroupWrapperTest, UtilitiesPruneCopiesAndSearchTheTree)
{
    Utils<ITBProductGroupWrapperUtils> utils;
    ASSERT_TRUE(utils);
    K2Vector<int32> before;
    // Takes the reference count of each node, to be compared after filtering. A reference left
    // behind on a source node would show as a difference.
    fTop->BuildRefCountVector(before);

    InterfacePtr<ITBDSVFilter> filter(
        static_cast<ITBDSVFilter*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBDSVFILTER)));
    ASSERT_TRUE(filter);
    filter->SetParameterCount(1);
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kEquals, PMString("Elm"));
    // The query hands over a counted reference, so the pointer takes it with kFalse. Wrappers
    // fresh from the class factory are wrapped with kTrue, which adds one.
    TBRefCountedPtr<Wrapper> kept(utils->QueryFilteredWrapper(fTop, filter.get()), kFalse);
    ASSERT_TRUE(kept);
    // Only record 2 is named Elm. B has no match left and is dropped together with its record
    // instead of staying as an empty group.
    EXPECT_EQ(Children(kept.get()), "A");
    EXPECT_EQ(Children(kept->GetByIndex(0)), "2");
    EXPECT_EQ(fTop->TotalLength(), 6);
    K2Vector<int32> after;
    fTop->BuildRefCountVector(after);
    // The filtered tree is still alive at this point, so it holds no references to the nodes of
    // its source.
    EXPECT_EQ(after, before);
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kEquals, PMString("nobody"));
    // When nothing matches, the result is null and not a top without children.
    EXPECT_EQ(utils->QueryFilteredWrapper(fTop, filter.get()), nullptr);

    bool16 error = kFalse;
    EXPECT_EQ(utils->QueryWrapperForPositionIndex(PMString("x"), fTop, error), nullptr);
    EXPECT_TRUE(error);
    // A position of 0 is readable but chooses nothing: the result is null without an error. The
    // flag was still set by the call before, so each call has to reset it.
    EXPECT_EQ(utils->QueryWrapperForPositionIndex(PMString("0"), fTop, error), nullptr);
    EXPECT_FALSE(error);
    // The parts go down one level each and count from one: "1:2" is the second record of the first
    // group.
    TBRefCountedPtr<Wrapper> at(utils->QueryWrapperForPositionIndex(PMString("1:2"), fTop, error), kFalse);
    EXPECT_EQ(at.get(), fA->GetByIndex(1));

    Wrapper* deeper = AddGroup(fB, 0, 1);
    // The top is level 0, B is 1, the group below B is 2 and its record is 3.
    EXPECT_EQ(utils->GetLevel(deeper->GetByIndex(0)), 3);
    EXPECT_EQ(utils->FindGroupByName(fTop, PMString("B")), fB);

    // The list already holds "B", so only "A" is added. Values are checked against what the caller
    // passes in as well as against each other.
    K2Vector<PMString> values{PMString("B")};
    utils->GetUniqueValues(fTop, PMString("Brand"), values);
    ASSERT_EQ(values.Length(), 2);
    EXPECT_EQ(values[1].GetUTF8String(), "A");

    InterfacePtr<ITBRecordList> records(utils->QueryRecordList(fTop, nullptr));
    ASSERT_TRUE(records);
    // Record 1 now hangs in two groups and is listed twice: two records from A, one from B and one
    // from the group below B.
    EXPECT_EQ(records->Length(), 4);
}

TEST_F(ProductGroupWrapperTest, GeometryFoldersStayInsideTheAssetFolderAndNeverCollide)
{
    EXPECT_EQ(TBGeometryFolders::FolderName(PMString("..")).GetUTF8String(), "[dt][dt]");
    EXPECT_EQ(TBGeometryFolders::FolderName(PMString("a/b")).GetUTF8String(), "a[fs]b");
    // Both names are 200 characters long and differ only in the 131st. Cutting them at the limit
    // of 128 would make them the same, so a shortened name has to keep a trace of what was cut.
    const std::string stem(130, 'x');
    const PMString one = TBGeometryFolders::FolderName(PMString(stem + "1" + std::string(69, 'y')));
    const PMString two = TBGeometryFolders::FolderName(PMString(stem + "2" + std::string(69, 'y')));
    EXPECT_LE(one.CharCount(), 128);
    EXPECT_NE(one, two);

    IDFile assets;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    manager->GetPathToFolder(fProject->GetProjectName(), ITBProjectManager::eAssetsFolder, nullptr, &assets);
    // Counts files and folders at any depth, and 0 when the folder does not exist. The error_code
    // overloads keep a missing or unreadable folder from throwing.
    auto entries = [&] {
        std::error_code error;
        if (!std::filesystem::exists(assets.GetPath(), error)) return 0;
        int count = 0;
        for (auto at = std::filesystem::recursive_directory_iterator(assets.GetPath(), error);
             at != std::filesystem::recursive_directory_iterator(); at.increment(error))
            ++count;
        return count;
    };
    const int before = entries();
    IDFile file;
    EXPECT_FALSE(fA->GetGeometryFile(fProject.get(), file, kFalse));
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(entries(), before) << "nothing made without create";
    // The group's name comes from its first record's Brand, so changing that field changes the
    // folder. As plain path parts, ".." would climb out of the assets folder and "a/b" would make
    // two levels.
    for (const std::string& value : {std::string(".."), std::string("a/b"), std::string(200, 'v')}) {
        fA->GetByIndex(0)->GetFieldByName(PMString("Brand"))->SetFormattedContent(PMString(value));
        ASSERT_TRUE(fA->GetGeometryFile(fProject.get(), file, kTrue)) << value;
        // Resolves any ".." before comparing, so the checks see the folder really reached and not
        // merely how its path is spelled.
        const auto inside = std::filesystem::weakly_canonical(file.GetPath().parent_path());
        const auto root = std::filesystem::weakly_canonical(assets.GetPath());
        EXPECT_NE(inside, root) << value;
        // rfind with position 0 can match only at the start, so this tests that the root is a
        // prefix. The check before it rules out a file lying directly in the root.
        EXPECT_EQ(inside.string().rfind(root.string(), 0), 0u) << value;
    }
}

TEST_F(ProductGroupWrapperTest, WalkWrapperWritesOneElementPerNodeAndParsesFieldDocuments)
{
    // Content that begins with an XML declaration is parsed and added as elements. In record 2 the
    // declaration only appears inside the text, so that content stays plain text.
    Record(0)->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("<?xml version=\"1.0\"?><b>bold</b>"));
    Record(0)->GetFieldByName(PMString("Name"))->SetContent_Raw(PMString("<?xml version=\"1.0\"?><b>bold</b>"));
    Record(1)->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("see <?xml"));
    TBRefCountedPtr<ITBXMLNode> root(new TBXMLNode("root"), kTrue);
    fTop->WalkWrapper(root.get());
    const ITBXMLNode* top = root->GetNthChild(0);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetName().GetUTF8String(), "group");
    EXPECT_EQ(top->NoOfAttributes(), 0);
    ASSERT_EQ(top->NoOfChildren(), 2);
    const ITBXMLNode* first = top->GetNthChild(0)->GetNthChild(0);
    EXPECT_EQ(first->GetName().GetUTF8String(), "record");
    // There is one field element more than the three columns given in SetUp. Index 1 is still
    // Name, which the next lines rely on.
    EXPECT_EQ(first->NoOfChildren(), 4);
    EXPECT_EQ(first->GetNthChild(1)->GetNthChild(0)->GetName().GetUTF8String(), "b");
    EXPECT_EQ(top->GetNthChild(0)->GetNthChild(1)->GetNthChild(1)->GetContent().GetUTF8String(), "see <?xml");

    // The <b> is never closed, so parsing this content has to fail, and the failure must reach the
    // caller as a TBError.
    Record(2)->GetFieldByName(PMString("Name"))->SetFormattedContent(PMString("<?xml version=\"1.0\"?><b>"));
    Record(2)->GetFieldByName(PMString("Name"))->SetContent_Raw(PMString("<?xml version=\"1.0\"?><b>"));
    TBRefCountedPtr<ITBXMLNode> again(new TBXMLNode("root"), kTrue);
    try {
        fTop->WalkWrapper(again.get());
        ADD_FAILURE() << "a malformed field document was taken";
    } catch (const TBError& failure) {
        EXPECT_EQ(failure.GetErrorCode(), 1);
        EXPECT_FALSE(failure.GetErrorText().IsEmpty());
    }
}

// Conditional text asks the tree for its special names as it asks for fields.
TEST_F(ProductGroupWrapperTest, TheLogicParserReadsSpecialNamesOfTheTree)
{
    Wrapper* group = AddGroup(fTop, 0, 3);
    for (const auto& [at, expected] : {std::pair{0, "other"}, std::pair{1, "second"}, std::pair{2, "other"}}) {
        // Parsing rewrites the story, so each position starts from a new document. Only the middle
        // record has index 2 and takes the first branch.
        DocumentBuilder builder;
        ASSERT_NE(
            builder.TextFrame(0, PMRect(36, 36, 576, 756), "@@if {index} = 2@@second@@else@@other@@endif@@").Build(),
            UIDRef::gNull);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        // The last character is left out because a story ends with a paragraph return that is not
        // part of the statement.
        TBLogicParser parser(group->GetByIndex(static_cast<uint32>(at)), story.get(), 0, story->TotalLength() - 1,
                             nullptr);
        ASSERT_EQ(parser.Parse(), 0) << parser.GetUserError().GetUTF8String();
        EXPECT_EQ(PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String(), expected) << at;
    }
}

// Trace writes one line per node indented by its level, Log nests the nodes' elements;
// both to the debug log while logging is on, nothing while it is off.
TEST_F(ProductGroupWrapperTest, TraceAndLogWriteTheTreeToTheDebugLog)
{
    const std::filesystem::path home = fSandbox / "Log Home";
    std::filesystem::create_directories(home);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // Moves the log into the sandbox, so the test reads and removes only its own file.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(home)));
    const std::filesystem::path file = home / "Tabrova Zodi Log.txt";
    // A file that does not exist reads as an empty string, which is what the check with logging
    // off relies on.
    auto logged = [&] {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    };
    fTop->Trace(0);
    EXPECT_EQ(logged(), "") << "logging is off";

    fTop->SetSelectedColumns({1});
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    fTop->Trace(0);
    log->SetLogging(kFalse);
    std::vector<std::string> lines;
    {
        std::istringstream in(logged());
        for (std::string line; std::getline(in, line);)
            if (line.find("<") != std::string::npos) lines.push_back(line);
    }
    // One opening line for the top, one for each of the two groups and three records, and one
    // closing line for the top. Groups get no closing line, which is why B is at index 4.
    ASSERT_EQ(lines.size(), 7u) << logged();
    EXPECT_NE(lines[0].find("<TBTopLevelGroupWrapper selectedfields='1'>"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("    <group name='Brand' value='A' "), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("        <record key='1' Brand='A' Name='Oak' "), std::string::npos) << lines[2];
    EXPECT_NE(lines[4].find("    <group name='Brand' value='B' "), std::string::npos) << lines[4];
    EXPECT_NE(lines[6].find("</TBTopLevelGroupWrapper>"), std::string::npos) << lines[6];

    // Starts again with an empty log, so the searches below cannot find text written by Trace.
    std::filesystem::remove(file);
    fA->SetSelected(kTrue);
    log->SetLogging(kTrue);
    fA->Log();
    log->SetLogging(kFalse);
    const std::string text = logged();
    // The count of 1 is the parent's reference: writing the log must not show an extra one of its
    // own.
    const size_t open = text.find("<TBGroupWrapper refcount=1  name='Brand' selected='yes' index = 0");
    const size_t record = text.find("<TBProductWrapper refcount=1  key='2' selected='no' index = 1");
    const size_t close = text.find("</TBGroupWrapper>");
    ASSERT_NE(open, std::string::npos) << text;
    ASSERT_NE(record, std::string::npos) << text;
    EXPECT_LT(open, record);
    EXPECT_LT(record, close);
    EXPECT_EQ(text.find("key='3'"), std::string::npos) << "only the node's own subtree";
}

// A table's copy keeps the records that really hold every field the table uses.
TEST_F(ProductGroupWrapperTest, ATableKeepsTheRecordsHoldingTheFieldsItUses)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build(), UIDRef::gNull);
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITableModel> table(TableUtils::CreateTable(::GetUIDRef(story.get()), 1, 2), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    // An ASSERT in here leaves only the lambda, not the test. The start is looked up anew on each
    // call because markers put into one cell move the text of the cells after it.
    auto specifier = [&](ITableModel* in, int32 column, const char* field) {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(in, GridAddress(0, column), start, length));
        Utils<ITBTextMarkers> markers;
        ASSERT_TRUE(
            markers->InsertFieldMarker(story.get(), start, ITBTagBoundsAttrData::eSpecifierStart, PMString(field)));
        // The start marker takes up one character, so the end marker goes directly behind it.
        ASSERT_TRUE(
            markers->InsertFieldMarker(story.get(), start + 1, ITBTagBoundsAttrData::eSpecifierEnd, PMString(field)));
    };
    specifier(table.get(), 0, "Name");
    specifier(table.get(), 1, "Price");
    // Record 2's price comes from no source.
    ITBField* price = Record(1)->GetFieldByName(PMString("Price"));
    auto* stand = new TBPlaceHolderField;
    stand->SetFieldDefinition(price->GetFieldDefinition());
    Record(1)->Replace(price, stand);

    Utils<ITBProductGroupWrapperUtils> utils;
    TBRefCountedPtr<Wrapper> kept(utils->QueryWrapperContainingOnlyUsedFields(table.get(), fTop, nullptr), kFalse);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Children(kept.get()), "A,B");
    // Record 2 has a Name but only a placeholder for Price, so it goes. Every field the table uses
    // has to be held, not just one of them.
    EXPECT_EQ(Children(kept->GetByIndex(0)), "1");
    EXPECT_EQ(fA->Length(), 2) << "the tree itself is untouched";

    InterfacePtr<ITableModel> other(TableUtils::CreateTable(::GetUIDRef(story.get()), 1, 1), IID_ITABLEMODEL);
    specifier(other.get(), 0, "Colour");
    // No record has a Colour, and the result is null, as with a filter that matches nothing.
    EXPECT_EQ(utils->QueryWrapperContainingOnlyUsedFields(other.get(), fTop, nullptr), nullptr);
}

// Field names that are no XML names and contents with markup characters still give a
// document xmllint accepts.
TEST_F(ProductGroupWrapperTest, TheXMLOfATreeIsWellFormed)
{
    // The names have a space, a leading digit, a colon and an ampersand. The contents have markup
    // characters, a control character XML 1.0 does not allow, and "]]>". "\x01" and "bell" are
    // separate literals because the hex escape would otherwise swallow the "be".
    InterfacePtr<ITBProject> odd = MakeProject("Odd", {"Unit Price", "1st", "a:b&c"},
                                               {{"<5 & >2",
                                                 "\x01"
                                                 "bell",
                                                 "\"q\" 'a'"},
                                                {"]]>", "", "x"}});
    InterfacePtr<ITBRecordList> records(odd, IID_ITBRECORDLIST);
    ASSERT_TRUE(records);
    TBRefCountedPtr<Wrapper> top(Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(odd.get()), kTrue);
    Wrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    group->SetGroupName(PMString("Unit Price"));
    top->Append(group);
    for (int32 i = 0; i < records->Length(); ++i)
        group->Append(Utils<ITBClassFactory>()->NewProductWrapper(odd.get(), records->GetAt(i), 0));

    InterfacePtr<ITBXMLParser> parser = NewParser();
    ITBXMLNode* root = parser->ResetRoot();
    ASSERT_TRUE(root);
    top->WalkWrapper(root);
    const std::filesystem::path file = fSandbox / "tree.xml";
    ASSERT_TRUE(parser->WriteToFile(IDFile(file)));
    // xmllint prints nothing for a well-formed file. Its error output is captured too, so a tool
    // that cannot be run fails the test instead of passing unnoticed.
    EXPECT_EQ(CommandOutput("xmllint --noout '" + file.string() + "' 2>&1"), "") << FileBytes(file);
    EXPECT_NE(FileBytes(file).find("&lt;5 &amp; &gt;2"), std::string::npos) << FileBytes(file);
}

}  // namespace

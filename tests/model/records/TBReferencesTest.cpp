// References to one field of one record of a project: the "§" text form by names, live
// references with their counts, proxies, placed state and tabular links, and the lookup of
// open projects, records and fields by name.

#include "ModelHostTest.h"

#include "ITBProject.h"
#include "TBCellFormattingOptions.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "../project/TBTestProjects.h"
#include "TBProject.h"
#include "TBProjectProductField.h"
#include "TBProjectProductFieldString.h"
#include "TBProjectRecordHelper.h"
#include "TBProxyRecord.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTabularData.h"

#include "base/MemoryStream.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const PMString kSign(u"\u00A7");

// "a|b|c" with "|" standing for the section sign.
PMString Form(const char* text)
{
    PMString result(text, PMString::kDontTranslateDuringCall);
    PMString out;
    for (int32 i = 0; i < result.CharCount(); ++i) {
        if (result[i] == u'|')
            out.Append(kSign);
        else
            out.AppendW(result[i]);
    }
    return out;
}

// Puts the four texts in one list, in the order they are written: project, record key, field,
// command. One comparison then covers them all and a failure prints readable text.
std::vector<std::string> Names(const TBProjectProductFieldString& s)
{
    return {s.GetProjectName().GetUTF8String(), s.GetRecordKey().GetUTF8String(), s.GetFieldName().GetUTF8String(),
            s.GetCommand().GetUTF8String()};
}

TEST(TBProjectProductFieldStringTest, WritingAppendsEachTextAfterASectionSign)
{
    TBProjectProductFieldString reference("P", "K", "F", "C");
    PMString text("own", PMString::kDontTranslateDuringCall);
    // The second argument picks the direction: 1 writes into the text and 0 reads from it. Writing
    // appends, so "own" stays in front and the first name also gets a sign before it.
    EXPECT_TRUE(reference.SerializeDeSerializeString(text, 1));
    EXPECT_EQ(text, Form("own|P|K|F|C"));

    // Nothing is escaped: a sign inside a text goes out as it is.
    TBProjectProductFieldString withSign(Form("P|x"), "K", "F", "");
    PMString raw;
    withSign.SerializeDeSerializeString(raw, 1);
    EXPECT_EQ(raw, Form("|P|x|K|F|"));
}

TEST(TBProjectProductFieldStringTest, ReadingTakesTheFirstFourPartsOrNothing)
{
    struct Case {
        const char* text;
        bool result;
        std::vector<std::string> names;
    };
    // A failed read must leave the reference as it was, so each case starts from these names and
    // the refused ones expect them back.
    const std::vector<std::string> before{"p0", "k0", "f0", "c0"};
    const Case cases[] = {
        {"P|K|F|C", true, {"P", "K", "F", "C"}},
        // The whole written text, its leading sign included, shifts every name by one.
        {"|P|K|F|C", true, {"", "P", "K", "F"}},
        {"P|K|F", false, before},
        {"P|K|F|", true, {"P", "K", "F", ""}},
        {"P||F|C", true, {"P", "", "F", "C"}},
        {"P|K|F|C|extra", true, {"P", "K", "F", "C"}},
        {"", false, before},
        {"no separator", false, before},
    };
    // Four parts need at least three signs. "P|K|F" has two and is refused, while "P|K|F|" has
    // three and gives an empty command; a fifth part is ignored.
    for (const Case& c : cases) {
        TBProjectProductFieldString reference("p0", "k0", "f0", "c0");
        // The text is a named variable because the same method also writes, and takes it by a
        // reference it may change.
        PMString text = Form(c.text);
        EXPECT_EQ(reference.SerializeDeSerializeString(text, 0) != 0, c.result) << c.text;
        EXPECT_EQ(Names(reference), c.names) << c.text;
    }
}

TEST(TBCellFormattingOptionsLinkTest, LinkedFieldTravelsBehindTheScriptLabel)
{
    struct Case {
        const char* label;
        TBProjectProductFieldString link;
        const char* label2;
        std::vector<std::string> link2;
    };
    // Label and link share one string, and the first sign separates them on reading. "L" with a
    // full link travels as "L|P|K|F|C": the part before the first sign is the label and "P|K|F|C"
    // has the four parts a link needs. For "a|b" only "b" is left, which is a single part.
    const Case cases[] = {
        {"L", {"P", "K", "F", "C"}, "L", {"P", "K", "F", "C"}},
        {"", {"P", "K", "F", ""}, "", {"P", "K", "F", ""}},
        // Without a field name the link is not written.
        {"L", {"P", "K", "", "C"}, "L", {"", "", "", ""}},
        // A label of its own with a sign is cut there when read back; the rest is too
        // short to be a link.
        {"a|b", {}, "a", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        TBRefCountedPtr<TBCellFormattingOptions> written(new TBCellFormattingOptions, kTrue);
        written->SetScriptLabel(Form(c.label));
        written->SetLinkedField(c.link);
        // The fill and the replacement are stored along with the label. Finding them intact
        // afterwards shows that the link text did not put the rest of the data out of step.
        written->SetFill("Red");
        written->AddRegExReplacement("a", "b");
        MemoryStream out;
        written->ReadWrite_ToFormattedContentFile(&out);

        // Reading goes into a new object, so an empty link in the result comes from the stream and
        // not from what was set before writing.
        TBRefCountedPtr<TBCellFormattingOptions> read(new TBCellFormattingOptions, kTrue);
        MemoryStream in(out.GetBytes());
        read->ReadWrite_ToFormattedContentFile(&in);
        EXPECT_EQ(read->GetScriptLabel(), Form(c.label2)) << c.label;
        EXPECT_EQ(Names(read->GetLinkedField()), c.link2) << c.label;
        // Both accessors must lead to the same object; the pointer is no copy, so a change through
        // it would reach the options themselves.
        EXPECT_EQ(read->GetLinkedFieldReference(), &read->GetLinkedField());
        EXPECT_EQ(read->GetFill(), PMString("Red"));
        EXPECT_EQ(read->GetRegExReplacementCount(), 1);
    }
}

// A running host with one open project "Cat" holding records k1 (Name, Price) and k2
// (Name).
class TBReferencesTest : public ModelHostTest {
protected:
    TBReferencesTest() : ModelHostTest("refs") {}

    void SetUp() override
    {
        // The host has to run before a project can be opened. The macro is needed because a fatal
        // failure inside the base SetUp returns only from that function, and this one would
        // otherwise carry on.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Cat"), IID_ITBPROJECT);
        // The records are added through the concrete class, so the interface is cast first, and
        // the assertion stops the set-up if the project is of another type.
        auto* project = dynamic_cast<TBProject*>(fProject.get());
        ASSERT_TRUE(project);
        fK1 = Record("k1", {"Name", "Price"});
        fK2 = Record("k2", {"Name"});
        // From here on the project holds the records. fK1 and fK2 are plain pointers that rely on
        // it and must not be released by the tests.
        project->AddRecord(fK1);
        project->AddRecord(fK2);
    }

    void TearDown() override
    {
        // The project reference is dropped while the host is still running, since the base
        // TearDown comes after it.
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // A record of fields without definitions; nobody holds it yet.
    static TBRecord* Record(const char* key, std::initializer_list<const char*> fields)
    {
        auto* record = new TBRecord(PMString(key, PMString::kDontTranslateDuringCall));
        // Each content joins the record key and the field name, for example "k1-Price", so equal
        // field names in two records still have different contents.
        for (const char* name : fields) record->AddField(new TBField(name, PMString(key) + "-" + name));
        return record;
    }

    InterfacePtr<ITBProject> fProject;
    TBRecord* fK1 = nullptr;
    TBRecord* fK2 = nullptr;
};

// Both sides as the interface, as callers compare them: two references of the class itself would
// leave C++20 a choice between the call and its reverse (each converting a different side).
bool SameReference(const ITBProjectProductField& x, const ITBProjectProductField& y)
{
    return x == y;
}

TEST_F(TBReferencesTest, ReferencesHoldOneCountEachAndCompareByIdentityAndKey)
{
    ITBField* name = fK1->GetFieldByName("Name");
    // The counts are taken before any reference exists, and all later values are relative to them.
    // The project's own holding then need not be known.
    const int32 recordCount = fK1->GetRefCount();
    const int32 fieldCount = name->GetRefCount();
    {
        TBProjectProductField a(fProject.get(), fK1, name, "A");
        // Each of the two references counts the record and the field once, which gives the +2 on
        // both.
        TBProjectProductField copy(a);
        EXPECT_EQ(fK1->GetRefCount(), recordCount + 2);
        EXPECT_EQ(name->GetRefCount(), fieldCount + 2);
        EXPECT_TRUE(SameReference(copy, a));
        EXPECT_FALSE(SameReference(TBProjectProductField(fProject.get(), fK1, name, "a"), a)) << "keys compare with case";
        // The temporaries in these comparisons release their counts at the end of the statement,
        // so the numbers below still concern only the two named references.
        EXPECT_FALSE(SameReference(TBProjectProductField(fProject.get(), fK2, name, "A"), a));

        copy.SetProduct(fK1);  // the same object: no second count
        EXPECT_EQ(fK1->GetRefCount(), recordCount + 2);
        // Changing to another record releases the first one, and only the original reference still
        // counts k1, hence +1.
        copy.SetProduct(fK2);
        EXPECT_EQ(fK1->GetRefCount(), recordCount + 1);

        // The assignment brings record, field and key back, so the copy equals the original again
        // before it is reset.
        copy = a;
        EXPECT_TRUE(SameReference(copy, a));
        // Reset lets go of the objects, which leaves the field with the original's count alone,
        // but it does not clear the key.
        copy.Reset();
        EXPECT_EQ(copy.GetProduct(), nullptr);
        EXPECT_EQ(copy.GetTabularKey(), PMString("A")) << "the key outlives a reset";
        EXPECT_EQ(name->GetRefCount(), fieldCount + 1);
    }
    // After the scope both counts must be back at their starting values; a higher number would
    // mean that one of the steps above kept a reference.
    EXPECT_EQ(fK1->GetRefCount(), recordCount);
    EXPECT_EQ(name->GetRefCount(), fieldCount);
}

TEST_F(TBReferencesTest, ProxyFieldsResolveToTheRecordThatOwnsThem)
{
    TBRefCountedPtr<TBProxyRecord> proxy(new TBProxyRecord, kTrue);
    proxy->SetUniqueIdentifier("proxy");
    auto* own = new TBField("Own", "x");
    // A null backing record marks the field as the proxy's own.
    proxy->AddProxyField(nullptr, own);
    ITBField* price = fK1->GetFieldByName("Price");
    proxy->AddProxyField(fK1, price);

    // This reference starts out naming the proxy together with a field borrowed from k1. Resolving
    // replaces the proxy with k1 and so leads to the record that holds the data.
    TBProjectProductField borrowed(fProject.get(), proxy.get(), price);
    borrowed.ResolveToDataRecord();
    EXPECT_EQ(borrowed.GetProduct(), fK1);

    // The proxy is itself the owner here, so resolving leaves the reference where it was. The same
    // goes for the plain record below.
    TBProjectProductField ownField(fProject.get(), proxy.get(), own);
    ownField.ResolveToDataRecord();
    EXPECT_EQ(ownField.GetProduct(), proxy.get());

    TBProjectProductField plain(fProject.get(), fK2, fK2->GetFieldByName("Name"));
    plain.ResolveToDataRecord();
    EXPECT_EQ(plain.GetProduct(), fK2);

    // The proxy has no field called "Name", so there is no owner to find. The record becomes null
    // instead of staying at the proxy, and callers have to check for that after resolving.
    TBProjectProductField stranger(fProject.get(), proxy.get(), fK2->GetFieldByName("Name"));
    stranger.ResolveToDataRecord();
    EXPECT_EQ(stranger.GetProduct(), nullptr) << "a proxy without the name leaves no record";
}

TEST_F(TBReferencesTest, PlacedStateOfFieldsAndTabularCells)
{
    ITBField* name = fK1->GetFieldByName("Name");
    // GetPlaced returns 0 for success and 1 for failure, and reports the state through its
    // argument. The 7 shows that the argument is set to 0 even on failure.
    int16 placed = 7;
    EXPECT_EQ(TBProjectProductField().GetPlaced(placed), 1);
    EXPECT_EQ(placed, 0);

    // Without a tabular key the state comes from the field's own placed count, so no placement is
    // a successful answer of 0.
    TBProjectProductField whole(fProject.get(), fK1, name);
    EXPECT_EQ(whole.GetPlaced(placed), 0);
    EXPECT_EQ(placed, 0);
    name->IncrementPlacedCount();
    EXPECT_EQ(whole.GetPlaced(placed), 0);
    EXPECT_EQ(placed, 1);

    // With a tabular key the question goes to the project, which tracks cells separately. The
    // field itself was placed just above, yet its cell still counts as not placed.
    TBProjectProductField cell(fProject.get(), fK1, name, "TABLESTR('1','2')");
    EXPECT_EQ(cell.GetPlaced(placed), 1) << "a cell not placed cannot be told apart from a failure";
    EXPECT_EQ(placed, 0);
    fProject->AdjustTabularFieldPlacedStatus(fK1, name, "TABLESTR('1','2')", 1, 0);
    EXPECT_EQ(cell.GetPlaced(placed), 0);
    EXPECT_EQ(placed, 1);
    // Taking the mark away again brings back the return value 1, the same as for a cell that was
    // never marked.
    fProject->AdjustTabularFieldPlacedStatus(fK1, name, "TABLESTR('1','2')", 0, 0);
    EXPECT_EQ(cell.GetPlaced(placed), 1);

    // Cell states are kept by the project, so a reference without one cannot answer for a cell,
    // even though its record and field are valid.
    TBProjectProductField noProject(nullptr, fK1, name, "TABLESTR('1','2')");
    EXPECT_EQ(noProject.GetPlaced(placed), 1);
    EXPECT_EQ(placed, 0);
}

// A tabular field whose table is handed in by the test.
class TabularField : public TBField {
public:
    // The field takes its own reference to the table, so several fields can share one. The type is
    // chosen by the caller to let a test offer a table on a field that is not tabular.
    TabularField(ITBTabularData* table, ITBFieldDefinition::eFieldType type) : fTable(table, kTrue)
    {
        auto* definition = new TBFieldDefinition;
        definition->SetName("Table");
        definition->SetType(type);
        SetFieldDefinition(definition);
    }
    // Being a Query method, it adds a reference that the caller has to release. A field without a
    // table answers null with the same status 0, so the status alone does not promise a table.
    ITBTabularData* QueryTabularData(ITBProject*, ITBRecord*, int32& status, PMString&, int16) override
    {
        status = 0;
        if (fTable) fTable->AddRef();
        return fTable.get();
    }

private:
    TBRefCountedPtr<ITBTabularData> fTable;
};

TEST_F(TBReferencesTest, TabularLinksAndFirstCellsResolveThroughTheTable)
{
    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    TBRefCountedPtr<TabularField> field(new TabularField(table.get(), ITBFieldDefinition::kTabular), kTrue);
    TBProjectProductField reference(fProject.get(), fK1, field.get(), "key");

    PMString command("unchanged");
    EXPECT_FALSE(reference.ResolveTabularFieldFirstCell(command)) << "an empty table";

    // Cells are named by column and row number: the first row's cells are 0, 1 and 2.
    const auto cell = [&](int32 column, const char* data) {
        auto* found = dynamic_cast<TBTabularData::DynamicCell*>(table->GetCell(0, column, ITBTabularData::ICell::kDynamic));
        found->SetData(data);
        return found;
    };
    auto* linked = cell(0, "x");
    auto* unlinked = cell(1, "y");
    auto* lost = cell(2, "z");
    ASSERT_TRUE(linked && unlinked && lost);
    table->RebuildCommands(nullptr);
    TBRefCountedPtr<TBCellFormattingOptions> toK2(new TBCellFormattingOptions, kTrue);
    // The link names its field as "name" while the record has "Name", so following it also relies
    // on field lookup that ignores case.
    toK2->SetLinkedField(TBProjectProductFieldString("Cat", "k2", "name", ""));
    linked->SetFormattingOptions(toK2.get());
    TBRefCountedPtr<TBCellFormattingOptions> toNothing(new TBCellFormattingOptions, kTrue);
    // Project and field name are valid and only the record is missing, so this link fails at the
    // record lookup.
    toNothing->SetLinkedField(TBProjectProductFieldString("Cat", "gone", "Name", ""));
    lost->SetFormattingOptions(toNothing.get());

    EXPECT_TRUE(reference.ResolveTabularFieldFirstCell(command));
    EXPECT_EQ(command, PMString("TABLESTR('0','0')"));

    // In order: a cell without a link, a cell linked to a record that does not exist, a cell that
    // is not in the table, and no command at all. The first number is the column and the second
    // the row. After each failure the record and field must be the old ones, so a caller may go on
    // using the reference.
    for (const char* failing : {"TABLESTR('1','0')", "TABLESTR('2','0')", "TABLESTR('9','0')", ""}) {
        EXPECT_EQ(reference.ResolveLinkedTabularField(failing), 0) << failing;
        EXPECT_EQ(reference.GetProduct(), fK1) << failing;
        EXPECT_EQ(reference.GetField(), field.get()) << failing;
    }
    // Success moves project, record and field to the link's target together. The tabular key is
    // not part of that move and keeps its former text.
    EXPECT_EQ(reference.ResolveLinkedTabularField("TABLESTR('0','0')"), 1);
    EXPECT_EQ(reference.GetProject(), fProject.get());
    EXPECT_EQ(reference.GetProduct(), fK2);
    EXPECT_EQ(reference.GetField(), fK2->GetFieldByName("Name"));
    EXPECT_EQ(reference.GetTabularKey(), PMString("key"));

    // Only tabular fields have tables to look into.
    TBRefCountedPtr<TabularField> text(new TabularField(table.get(), ITBFieldDefinition::kAlpha), kTrue);
    TBProjectProductField notTabular(fProject.get(), fK1, text.get());
    EXPECT_EQ(notTabular.ResolveLinkedTabularField("TABLESTR('0','0')"), 0);
    EXPECT_FALSE(notTabular.ResolveTabularFieldFirstCell(command));
    // A link is followed within the context of a project, so a reference without one gives up even
    // for the cell that resolved above.
    TBProjectProductField noProject(nullptr, fK1, field.get());
    EXPECT_EQ(noProject.ResolveLinkedTabularField("TABLESTR('0','0')"), 0);
}

TEST_F(TBReferencesTest, HelperFindsProjectRecordAndFieldByName)
{
    // The last argument chooses whether a failed lookup is tried again with white space ignored; 0
    // turns that off.
    TBProjectRecordHelper exact("Cat", "k1", "name", 0);
    EXPECT_EQ(exact.GetProject(), fProject.get());
    EXPECT_EQ(exact.GetRecord(), fK1);
    EXPECT_EQ(exact.GetField(), fK1->GetFieldByName("Name")) << "field names ignore case";

    TBProjectRecordHelper spaced;
    EXPECT_FALSE(spaced.Initialise("Cat", " k1 ", 0)) << "without retry white space counts";
    EXPECT_EQ(spaced.GetProject(), fProject.get());
    EXPECT_EQ(spaced.GetRecord(), nullptr);
    // With the retry on, " k1 " and " Price " are both found. The helper is the one that has just
    // failed, so a failure does not spoil it for another call.
    EXPECT_TRUE(spaced.Initialise("Cat", " k1 ", " Price ", 1));
    EXPECT_EQ(spaced.GetRecord(), fK1);
    EXPECT_EQ(spaced.GetField(), fK1->GetFieldByName("Price"));

    TBProjectRecordHelper noField;
    EXPECT_FALSE(noField.Initialise("Cat", "k2", "Price", 0));
    EXPECT_EQ(noField.GetProject(), fProject.get());
    EXPECT_EQ(noField.GetRecord(), fK2) << "what was found before the failure stays held";
    EXPECT_EQ(noField.GetField(), nullptr);

    // No open project is called "Dog", so the helper stays empty and the constructor itself
    // reports nothing; the caller has to look at GetProject. Asking for a project alone succeeds
    // without a record or field.
    TBProjectRecordHelper noProject("Dog");
    EXPECT_EQ(noProject.GetProject(), nullptr);
    EXPECT_TRUE(TBProjectRecordHelper().Initialise("Cat"));
}

TEST_F(TBReferencesTest, HelperCopiesAndReuseKeepCountsRight)
{
    // The starting count is taken before any lookup in this test, so the project's cache does not
    // yet hold k1 and will show up as one more reference below.
    const int32 before = fK1->GetRefCount();
    {
        TBProjectRecordHelper helper("Cat", "k1", 0);
        TBProjectRecordHelper copy(helper);
        TBProjectRecordHelper assigned(nullptr, fK2, nullptr);
        // The assigned helper held k2 before; it has to release that record and take its own
        // reference to k1.
        assigned = helper;
        // Three helpers, and the project's cache of its last lookup.
        EXPECT_EQ(fK1->GetRefCount(), before + 4);
        EXPECT_EQ(assigned.GetRecord(), fK1);
        // A second lookup lets go of the first one's objects; the cache moves on too.
        EXPECT_TRUE(helper.Initialise("Cat", "k2", 0));
        // The copy and the assigned helper remain. The one that searched again and the cache have
        // both moved to k2, so two of the four references are gone.
        EXPECT_EQ(fK1->GetRefCount(), before + 2);
    }
    // The helpers have released theirs at the end of the scope, and the cache already points to
    // k2, so nothing from this test still counts k1.
    EXPECT_EQ(fK1->GetRefCount(), before);
}

}  // namespace

// A table's own record filter, kept under its label "TBDSVFilter".

#include "ModelHostTest.h"

#include "ITBDSVFilter.h"
#include "ITBDebugUtils.h"
#include "ITBPreferences.h"
#include "ITBTableAttributeUtils.h"
#include "TBID.h"
#include "TBTableUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Stores a record filter on a table, reads it back and checks what is logged when there is none to
// read. SetUp builds a new document with a 2 by 2 table; SetTableFilter writes the filter as text
// to the table's script label, QueryTableFilter parses that text into a new filter object, and
// Stored shows the raw text between the two. A missing, an empty and an unreadable label all read
// as null, so the tests run the query inside Logged and tell these cases apart by the log text.
PMString TableFilterText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

class TBTableFilterTest : public ModelHostTest {
protected:
    TBTableFilterTest() : ModelHostTest("tablefilter") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp leaves only that function, so it is checked here
        // before a document is built on it.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(builder.GetStory(0), 2, 2), IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
        fUtils = Utils<ITBTableAttributeUtils>().get();
    }
    void TearDown() override
    {
        // The pointer refers to an object in the document, so it is let go before the base class
        // tears down.
        fTable.reset();
        ModelHostTest::TearDown();
    }

    InterfacePtr<ITBDSVFilter> NewFilter()
    {
        // The cast has to name the same interface as the ID passed to CreateObject; change the two
        // together.
        return InterfacePtr<ITBDSVFilter>(
            static_cast<ITBDSVFilter*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBDSVFILTER)));
    }
    PMString Stored() { return TBTableUtils::GetTableScriptLabel(fTable.get(), TableFilterText("TBDSVFilter")); }
    // The log lines written while `body` runs.
    template <typename Body>
    std::string Logged(Body body)
    {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        // This puts the log file in the test's sandbox, where it is read below.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        Utils<ITBDebugUtils> log;
        // Each call has to start with an empty log: the last check below wants its message at
        // position 0 although earlier reads logged lines too.
        log->SetLogging(kTrue);
        body();
        log->SetLogging(kFalse);
        std::ostringstream text;
        // A missing file and an empty one both give an empty string.
        text << std::ifstream(fSandbox / "Tabrova Zodi Log.txt").rdbuf();
        return text.str();
    }

    UIDRef fDocument;
    InterfacePtr<ITableModel> fTable;
    ITBTableAttributeUtils* fUtils = nullptr;
};

TEST_F(TBTableFilterTest, AFilterRoundTripsThroughTheTableLabelBesideItsOtherKeys)
{
    ASSERT_EQ(TBTableUtils::SetTableScriptLabel(fTable.get(), TableFilterText("plain"), TableFilterText("label")), kSuccess);
    InterfacePtr<ITBDSVFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    filter->SetName(TableFilterText("Cheap shoes"));
    filter->SetMatchAll(kTrue);
    // The count is set first, then the parameters are filled in by index, 0 and 1.
    filter->SetParameterCount(2);
    filter->SetParameter(0, TableFilterText("Group"), ITBDSVFilter::eOperand(0), TableFilterText("Shoes"));
    filter->SetParameter(1, TableFilterText("Price"), ITBDSVFilter::eOperand(1), TableFilterText("20"));
    ASSERT_EQ(fUtils->SetTableFilter(fTable.get(), filter.get()), kSuccess);
    // The label's other key has to survive the storing of the filter.
    EXPECT_EQ(TBTableUtils::GetTableScriptLabel(fTable.get(), TableFilterText("label")), TableFilterText("plain"));

    InterfacePtr<ITBDSVFilter> read(fUtils->QueryTableFilter(fTable.get()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Compare(filter.get())) << Stored().GetUTF8String();
    EXPECT_EQ(read->GetName(), TableFilterText("Cheap shoes"));
    ASSERT_EQ(read->GetParameterCount(), 2);
    PMString field, value;
    ITBDSVFilter::eOperand operand{};
    ASSERT_TRUE(read->GetParameter(1, field, operand, value));
    EXPECT_EQ(field, TableFilterText("Price"));
    EXPECT_EQ(value, TableFilterText("20"));
}

TEST_F(TBTableFilterTest, NoFilterAndUnreadableTextReadAsNone)
{
    std::string log = Logged([&] { EXPECT_FALSE(InterfacePtr<ITBDSVFilter>(fUtils->QueryTableFilter(fTable.get()))); });
    EXPECT_EQ(log, "") << "a table that never had a filter";

    // Null and a filter without conditions store an empty "tbscript".
    InterfacePtr<ITBDSVFilter> empty = NewFilter();
    // The cast gives the null pointer the same type as the other element, which a braced list in a
    // range-for needs.
    for (ITBDSVFilter* filter : {static_cast<ITBDSVFilter*>(nullptr), empty.get()}) {
        ASSERT_EQ(fUtils->SetTableFilter(fTable.get(), filter), kSuccess);
        // Storing no filter writes an element and does not remove the label. The read therefore
        // gets as far as looking for the filter node and logs that it is missing, while the table
        // that never had a label logged nothing.
        EXPECT_NE(Stored().GetUTF8String().find("<tbscript"), std::string::npos) << Stored().GetUTF8String();
        log = Logged([&] { EXPECT_FALSE(InterfacePtr<ITBDSVFilter>(fUtils->QueryTableFilter(fTable.get()))); });
        EXPECT_NE(log.find("dsvFilterNode == nil"), std::string::npos) << log;
    }

    ASSERT_EQ(TBTableUtils::SetTableScriptLabel(fTable.get(), TableFilterText("not <xml"), TableFilterText("TBDSVFilter")), kSuccess);
    log = Logged([&] { EXPECT_FALSE(InterfacePtr<ITBDSVFilter>(fUtils->QueryTableFilter(fTable.get()))); });
    // One line, which the parser's own text may break.
    EXPECT_EQ(log.rfind("Unable to parse table XML - error \"", 0), 0u) << log;
    EXPECT_NE(log.find("\" for XML \"not <xml\"\r\n"), std::string::npos) << log;
    // The first line break has to be the last two characters, so exactly one CRLF ends the log.
    EXPECT_EQ(log.find("\r\n"), log.size() - 2) << log;
}

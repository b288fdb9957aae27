// Placed content relinked to other records: by the order the walk meets keys, per data
// source, and by a Lua script.

#include "TrackedSelectionFixture.h"

#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBPreferences.h"
#include "TBRelinkRecordsTagProcessor.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <tuple>

namespace {

class TBRelinkRecordsTagProcessorTest : public TBTrackedSelectionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBTrackedSelectionTest::SetUp());
        AddProduct("K1", "First");
        AddProduct("K2", "Second");
        AddProduct("K9", "Ninth");
    }

    // "A: |Lamp| B: |Cushion| C: |9.00| D: |Kettle| E: |Lamp|", E's marker naming
    // "Other"/TB-900.
    void BuildFields()
    {
        BuildDocument(u"A:  B:  C:  D:  E: ");
        Place(fStory, 19, "TB-100", "Name");
        Place(fStory, 15, "TB-300", "Name");
        Place(fStory, 11, "TB-100", "Price");
        Place(fStory, 7, "TB-200", "Name");
        Place(fStory, 3, "TB-100", "Name");
        ASSERT_EQ(Shown(fStory), "A: |Lamp| B: |Cushion| C: |9.00| D: |Kettle| E: |Lamp|");
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        for (const auto& [at, type] :
             {std::pair{48, ITBTagBoundsAttrData::eFieldStart}, {53, ITBTagBoundsAttrData::eFieldEnd}})
            ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Other"),
                                                                    PMString("TB-900"), PMString("Name"), 0, 1));
    }

    void Run(TBRelinkRecordsTagProcessor& processor)
    {
        TBAbortableCmdSequenceContext sequence(kFailure);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
        sequence.SetState(kSuccess);
    }

    TBRefCountedList<ITBRecord> Records(std::initializer_list<const char*> keys) const
    {
        TBRefCountedList<ITBRecord> records;
        for (const char* key : keys) records.Append(Record(key));
        return records;
    }

};

// The walk goes from the story's end: E (Other) and D are each their data source's first
// key, C the second; B is beyond the list and stays; A shares C's key.
TEST_F(TBRelinkRecordsTagProcessorTest, KeysGoToTheRecordsInTheOrderTheWalkMeetsThemPerDataSource)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    const TBRefCountedList<ITBRecord> records = Records({"K1", "K2"});
    TBRelinkRecordsTagProcessor processor(PMString("Products"), records);
    Run(processor);
    EXPECT_EQ(MarkerAt(fStory, 48), "2 K1 Name") << "E";
    EXPECT_EQ(MarkerAt(fStory, 36), "2 K1 Name") << "D";
    EXPECT_EQ(MarkerAt(fStory, 26), "2 K2 Price") << "C";
    EXPECT_EQ(MarkerAt(fStory, 13), "2 TB-200 Name") << "B stays";
    EXPECT_EQ(MarkerAt(fStory, 3), "2 K2 Name") << "A";
    EXPECT_EQ(Field("K1", "Name")->GetPlacedCount(), 2);
    EXPECT_EQ(Field("K2", "Name")->GetPlacedCount(), 1);
    // E was placed as TB-100's name before it was made to name Other: its count stays.
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-300", "Name")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-200", "Name")->GetPlacedCount(), 1);
}

// A script setting the key relinks every tag to it; one that fails stops the run with its
// message and leaves what was not yet relinked.
TEST_F(TBRelinkRecordsTagProcessorTest, AScriptDecidesTheKeyAndAFailingOneStopsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    TBRelinkRecordsTagProcessor processor(PMString("Products"), Records({}));
    processor.SetupCustomRelink(PMString("if key == 'TB-100' then key = 'K9' end"), PMString());
    Run(processor);
    EXPECT_EQ(MarkerAt(fStory, 3), "2 K9 Name");
    EXPECT_EQ(MarkerAt(fStory, 26), "2 K9 Price");
    EXPECT_EQ(MarkerAt(fStory, 13), "2 TB-200 Name");
    EXPECT_EQ(Field("K9", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 0);

    // From a UTF-8 file; the script sees the field's text.
    const std::filesystem::path file = fSandbox / "relink.lua";
    std::ofstream(file) << "-- Verknüpfung\nif fieldcontent == 'Cushion' then key = 'K1' end\n";
    TBRelinkRecordsTagProcessor fromFile(PMString("Products"), Records({}));
    fromFile.SetupCustomRelink(IDFile(file));
    Run(fromFile);
    EXPECT_EQ(MarkerAt(fStory, 13), "2 K1 Name");

    const std::string before = DocumentDumper::Dump(fDocument);
    TBRelinkRecordsTagProcessor failing(PMString("Products"), Records({}));
    failing.SetupCustomRelink(PMString("error('no relink today')"), PMString());
    try {
        Run(failing);
        ADD_FAILURE() << "the failing script was not reported";
    } catch (const TBError& error) {
        EXPECT_NE(error.GetErrorText().GetUTF8String().find("no relink today"), std::string::npos);
    }
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// The standalone interpreter, given a tag's globals, names the data source, key and field
// the relinked tag names; "" when it is not installed.
TEST_F(TBRelinkRecordsTagProcessorTest, TheStandaloneInterpreterRelinksAlike)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    const std::filesystem::path file = fSandbox / "relink.lua";
    std::ofstream(file) << "if fieldname == 'Price' then key = 'K2'\n"
                           "elseif fieldcontent == 'Cushion' then key = 'K1'\n"
                           "elseif datasource == 'Products' and key == 'TB-100' then key = 'K9' end\n";
    const auto standalone = [&](const char* source, const char* key, const char* field, const char* content) {
        const std::filesystem::path out = fSandbox / "standalone.txt";
        const std::string command = std::string("lua5.3 -e \"datasource='") + source + "' key='" + key +
                                    "' fieldname='" + field + "' version='' fieldcontent='" + content +
                                    "' dofile('" + file.string() +
                                    "') io.write(datasource .. ' ' .. key .. ' ' .. fieldname)\" > '" +
                                    out.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return std::string();
        std::ifstream in(out);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Each tag's globals before the run, and where its start marker stays.
    const std::tuple<int32, const char*, const char*, const char*, const char*> tags[] = {
        {3, "Products", "TB-100", "Name", "Lamp"},     {13, "Products", "TB-200", "Name", "Cushion"},
        {26, "Products", "TB-100", "Price", "9.00"},   {36, "Products", "TB-300", "Name", "Kettle"},
    };
    std::vector<std::string> expected;
    for (const auto& [at, source, key, field, content] : tags) expected.push_back(standalone(source, key, field, content));
    if (expected.front().empty()) GTEST_SKIP() << "lua5.3 is not installed";

    TBRelinkRecordsTagProcessor processor(PMString("Products"), Records({}));
    processor.SetupCustomRelink(IDFile(file));
    Run(processor);
    for (size_t i = 0; i < std::size(tags); ++i) {
        const std::string& alike = expected[i];
        // "datasource key field" against the marker's "type key field".
        EXPECT_EQ("2" + alike.substr(alike.find(' ')), MarkerAt(fStory, std::get<0>(tags[i]))) << alike;
        EXPECT_EQ(alike.substr(0, alike.find(' ')), "Products");
    }
    EXPECT_EQ(MarkerAt(fStory, 3), "2 K9 Name") << "the script took effect";
}

}  // namespace

// Adopt XML Tags: a Lua script names the data source, key and field of each XML element
// of the document's stories, and the element's content becomes a field marker pair.

#include "TrackedSelectionFixture.h"

#include "ITBProjectUtils.h"
#include "TBAdoptFieldsTagProcessor.h"

#include "text/IXMLUtils.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <tuple>

namespace {

class XMLItemCollectorCallbackTest : public TBTrackedSelectionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBTrackedSelectionTest::SetUp());
        fUtils = InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS);
        ASSERT_TRUE(fUtils);
    }
    void TearDown() override
    {
        fUtils.reset();
        TBTrackedSelectionTest::TearDown();
    }

    static void Tag(const UIDRef& story, int32 start, int32 end, const char* tag,
                    std::initializer_list<std::pair<const char*, const char*>> attributes = {})
    {
        IXMLUtils::AttributeList list;
        for (const auto& [name, value] : attributes) list.push_back({PMString(name), PMString(value)});
        InterfacePtr<ICommand> command(Utils<IXMLUtils>()->CreateTagTextCmd(story, start, end, PMString(tag), list));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess) << tag;
    }

    IDFile Script(const char* text) const
    {
        const std::filesystem::path path = fSandbox / "adopt-XML.lua";
        std::ofstream(path, std::ios::binary) << text;
        return IDFile(path);
    }

    // "key field" as the standalone interpreter gives them for the same globals; "" when
    // it is not installed.
    std::string Standalone(const IDFile& script, const char* tag, const char* key) const
    {
        const std::filesystem::path out = fSandbox / "standalone.txt";
        const std::string command = std::string("lua5.3 -e \"datasource='Products' key='' field='' tagname='") + tag +
                                    "' key='" + key + "' dofile('" + script.GetPathString() +
                                    "') io.write(key .. ' ' .. field)\" > '" + out.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return "";
        std::ifstream in(out);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    InterfacePtr<ITBProjectUtils> fUtils;
};

constexpr const char* kScript = R"(
if tagname == "name" then field = "Name" end
if tagname == "price" then field = "Price" end
if tagname == "spec" then datasource = ""; field = "Category" end
if tagname == "bad" then error("no rule for bad") end
)";

// "Lamp 9.00 Nine X Other": name and price of TB-100 by their key attribute, a missing key,
// a specifier, and an element the script names no field for.
TEST_F(XMLItemCollectorCallbackTest, TheScriptNamesEachElementsFieldAndItsContentIsMarked)
{
    BuildDocument(u"Lamp 9.00 Nine X Other");
    Tag(fStory, 17, 22, "other");
    Tag(fStory, 15, 16, "spec");
    Tag(fStory, 10, 14, "name", {{"key", "TB-999"}});
    Tag(fStory, 5, 9, "price", {{"key", "TB-100"}, {"unit", "EUR"}});
    Tag(fStory, 0, 4, "name", {{"key", "TB-100"}});
    // A locked story keeps its element.
    Tag(fCellStory, 0, 5, "name", {{"key", "TB-200"}});
    LockStory(fCellStory);
    ASSERT_EQ(Shown(fStory), "|Lamp| |9.00| |Nine| |X| |Other|");
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().ClearRecord();

    fUtils->AdoptXMLTags(fDocument, kTrue, kFalse, nullptr, Script(kScript));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"4 Link(s) Adopted"});
    EXPECT_EQ(Shown(fStory), "||Lamp|| ||9.00|| ||Nine|| ||X|| |Other|");
    EXPECT_EQ(MarkerAt(fStory, 1), "2 TB-100 Name");
    EXPECT_EQ(MarkerAt(fStory, 6), "3 TB-100 Name");
    EXPECT_EQ(MarkerAt(fStory, 10), "2 TB-100 Price");
    EXPECT_EQ(MarkerAt(fStory, 19), "2 TB-999 Name") << "a key without a record is still marked";
    EXPECT_EQ(MarkerAt(fStory, 28), "4  Category");
    EXPECT_EQ(MarkerAt(fStory, 30), "5  Category");
    EXPECT_EQ(Shown(fCellStory), "|Cells|");
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-200", "Name")->GetPlacedCount(), 0);
    EXPECT_EQ(StepName(), "0x53500kTBAdoptFieldsCmdName");
    // The standalone interpreter, given the same globals, names the same keys and fields.
    const IDFile script = Script(kScript);
    for (const auto& [at, tag, key] : {std::tuple{1, "name", "TB-100"}, {10, "price", "TB-100"}, {19, "name", "TB-999"}}) {
        const std::string standalone = Standalone(script, tag, key);
        if (!standalone.empty()) {
            EXPECT_EQ("2 " + standalone, MarkerAt(fStory, at)) << tag;
        }
    }

    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 0);
}

// Content that already holds a field, and an element inside a marked field, stay as they
// are; a failing script is reported once and ends the walk, keeping what was adopted. The
// processor's own walk is left out: it would write the field's text again, elements and all.
TEST_F(XMLItemCollectorCallbackTest, MarkedContentIsLeftAndAFailingScriptStopsTheWalk)
{
    BuildDocument(u"A:  B: Kettle C: Lamp");
    Place(fStory, 3, "TB-200", "Name");  // "A: |Cushion| B: Kettle C: Lamp", elements round
    // "A: |Cushion|", "Cush", "Kettle", " C: " and "Lamp"
    Tag(fStory, 26, 30, "name", {{"key", "TB-100"}});
    Tag(fStory, 22, 26, "bad");
    Tag(fStory, 16, 22, "name", {{"key", "TB-300"}});
    Tag(fStory, 4, 8, "name", {{"key", "TB-200"}});
    Tag(fStory, 0, 14, "name", {{"key", "TB-200"}});
    Tag(fCellStory, 0, 5, "name", {{"key", "TB-100"}});
    ASSERT_EQ(Shown(fStory), "|A: ||Cush|ion|| B: |Kettle|| C: ||Lamp|");
    HeadlessUser::Get().ClearRecord();

    {
        TBAdoptFieldsTagProcessor processor(fProject, 0, 1);
        processor.AdoptVZK(fDocument, Script(kScript));
    }
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].find("no rule for bad"), std::string::npos) << alerts[0];
    EXPECT_EQ(alerts[1], "1 Link(s) Adopted");
    EXPECT_EQ(Shown(fStory), "|A: ||Cush|ion|| B: ||Kettle||| C: ||Lamp|");
    EXPECT_EQ(Shown(fCellStory), "|Cells|") << "no story after the failure is walked";
    EXPECT_EQ(Field("TB-300", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-200", "Name")->GetPlacedCount(), 1);
}

// Without a readable script no element names a field: nothing is adopted and the count says so.
TEST_F(XMLItemCollectorCallbackTest, AnUnreadableScriptAdoptsNothing)
{
    BuildDocument(u"Lamp");
    Tag(fStory, 0, 4, "name", {{"key", "TB-100"}});
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().ClearRecord();
    fUtils->AdoptXMLTags(fDocument, kTrue, kFalse, nullptr, IDFile(fSandbox / "missing.lua"));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"0 Link(s) Adopted"});
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

}  // namespace

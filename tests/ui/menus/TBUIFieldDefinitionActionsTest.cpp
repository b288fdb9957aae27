// Field definitions between data sources through .fdef files with the count said, a damaged
// file leaving the definitions as they were, the new custom field only when confirmed, the
// commands report in table order, and the documentation address with "?" escaped.

#include "MenuActionsFixture.h"

#include "ITBFieldDefinitionList.h"
#include "TBUIFieldDefinitionActions.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using TBUIFieldDefinitionActionsTest = MenuActionsTest;

// Returns -1 when the project gives no definition list, so a missing list can be told from an
// empty one, whose length is 0.
int32 FieldDefinitionTestCount(const UIDRef& project)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    return definitions ? definitions->Length() : -1;
}

// Action 0x8ccb6 saves a panel's definitions to the file the chooser answers with, and 0x8ccb5
// loads such a file into the panel it is performed on. The same file path is queued for both, so
// what the first panel writes is what the second reads.
TEST_F(TBUIFieldDefinitionActionsTest, FieldsSavedAsAFileLoadIntoAnotherDataSourceWithTheirCount)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    // Two of the three fields are named alike in the other source: their options are what a file carries.
    const UIDRef other = Source("Other", "SKU,Name,Code\nX-1,Thing,7\n");
    UIDRef otherView;
    IControlView* otherTable = Panel(other, "Other", &otherView);
    ASSERT_TRUE(otherTable);
    const std::filesystem::path saved = fSandbox / "Catalogue.fdef";

    // From the main menu there is no panel to take the definitions of.
    HeadlessUser::Get().QueueChooserAnswer(PMString(saved.string().c_str()));
    Perform(0x8ccb6);
    EXPECT_FALSE(std::filesystem::exists(saved));
    HeadlessUser::Get().ClearRecord();

    HeadlessUser::Get().QueueChooserAnswer(PMString(saved.string().c_str()));
    Perform(0x8ccb6, table);
    ASSERT_TRUE(std::filesystem::exists(saved));

    // Taken before the import, because the alert counts the definitions matched by name and not
    // fields added: the alert says 2 while the length of the list must not move.
    const int32 before = FieldDefinitionTestCount(other);
    HeadlessUser::Get().QueueChooserAnswer(PMString(saved.string().c_str()));
    Perform(0x8ccb5, otherTable);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "2 fields were imported.");
    EXPECT_EQ(FieldDefinitionTestCount(other), before) << "a file adds no field the data does not have";

    // A damaged file: the definitions stay as they were.
    std::ofstream(fSandbox / "Damaged.fdef") << "<fielddefinitions><field";
    const int32 kept = FieldDefinitionTestCount(other);
    // Drops the alert of the successful import, so that the count below holds only what the
    // damaged file brings up.
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueChooserAnswer(PMString((fSandbox / "Damaged.fdef").string().c_str()));
    Perform(0x8ccb5, otherTable);
    EXPECT_EQ(FieldDefinitionTestCount(other), kept);
    // One alert or none is accepted: the test fixes that the definitions survive, not whether the
    // failure is announced.
    EXPECT_LE(Alerts().size(), 1u);
}

TEST_F(TBUIFieldDefinitionActionsTest, ANewCustomFieldIsAddedOnlyWhenTheDialogIsConfirmed)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    const int32 before = FieldDefinitionTestCount(fProject);
    DialogStep cancel;
    cancel.fKind = DialogStep::Kind::kCancel;
    // The script has to be queued before the action is performed, since the dialog is answered
    // within that call and the count is read right after it.
    HeadlessUser::Get().QueueDialogScript(292, {cancel});
    Perform(0x146c0c, table);
    EXPECT_EQ(FieldDefinitionTestCount(fProject), before) << "not confirmed: no field";
    // No panel is passed and no dialog script is queued this time; the count must still equal the
    // one taken at the start.
    Perform(0x146c0c);
    EXPECT_EQ(FieldDefinitionTestCount(fProject), before) << "from the main menu: nothing";
}

// Checks the report by counting its tags as text. With two commands, for example, there would be
// three entries, the empty one included, and 4 * (3 - 1) = 8 key values.
TEST_F(TBUIFieldDefinitionActionsTest, TheCommandsReportHasAnEmptyEntryThenOnePerCommandWithFourValues)
{
    Perform(0x146c5d);
    std::filesystem::path written;
    // The whole sandbox is searched for the file name, so the test depends only on the name of the
    // folder directly above it, which is checked next.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
        if (entry.path().filename() == "Commands.xml") written = entry.path();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.parent_path().filename(), "Tabrova Zodi Reports");
    std::ifstream in(written, std::ios::binary);
    const std::string xml(std::istreambuf_iterator<char>(in), {});
    // Counts the places where the text begins. The search resumes one character after each match,
    // so it ends when find returns npos.
    auto count = [&xml](const std::string& text) {
        size_t n = 0;
        for (size_t at = xml.find(text); at != std::string::npos; at = xml.find(text, at + 1)) ++n;
        return n;
    };
    const size_t entries = count("<entry");
    // At least two entries are required before going on: the count is unsigned, so entries - 1
    // would wrap for 0, and the cut between the first and second entry below needs a second one.
    ASSERT_GT(entries, 1u);
    EXPECT_EQ(count("<keyvalue"), 4 * (entries - 1)) << "four a command, none in the first";
    EXPECT_EQ(count("key = \"Command\""), entries - 1);
    EXPECT_NE(xml.find("value = \"AND\""), std::string::npos);
    const size_t first = xml.find("<entry");
    const size_t second = xml.find("<entry", first + 1);
    // The piece from the start of the first entry up to the start of the second is all of the
    // first entry, so a key value found in it would belong to that entry.
    EXPECT_EQ(xml.substr(first, second - first).find("<keyvalue"), std::string::npos) << "the first is empty";
}

TEST_F(TBUIFieldDefinitionActionsTest, TheDocumentationAddressHasEachQuestionMarkEscaped)
{
    EXPECT_EQ(TBUIFieldDefinitionActions::DocumentationURL(PMString("/docs/a?b/index?.html")).GetUTF8String(),
              "file:///docs/a%3Fb/index%3F.html");
    EXPECT_EQ(TBUIFieldDefinitionActions::DocumentationURL(PMString("/docs/??")).GetUTF8String(),
              "file:///docs/%3F%3F");
}

// The same choice of source is made twice, first cancelled and then confirmed, so that the two
// runs differ only in their last step.
TEST_F(TBUIFieldDefinitionActionsTest, AnotherDataSourcesFieldsAreCopiedOnlyFromAPanelAndAfterTheChoice)
{
    const UIDRef specs = Source("Specs", "SKU,Weight,Price\nX-1,2,9.5\n");
    ASSERT_TRUE(specs.GetDataBase());
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    const int32 before = FieldDefinitionTestCount(fProject);
    DialogStep choose;
    choose.fKind = DialogStep::Kind::kChoose;
    choose.fWidget = WidgetID(0x8cc41);
    choose.fText = PMString("Specs", PMString::kDontTranslateDuringCall);
    // Its kind is left at the default, which serves as the confirming step after the choice.
    DialogStep ok;
    DialogStep cancel;
    cancel.fKind = DialogStep::Kind::kCancel;

    // From the main menu there is no panel to copy into: no dialog.
    Perform(0x146cf2);
    // With no script queued yet, an empty dialog record shows that the action ended before it
    // opened anything.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kDialog).empty());
    HeadlessUser::Get().QueueDialogScript(534, {choose, cancel});
    Perform(0x146cf2, table);
    EXPECT_TRUE(Alerts().empty()) << "cancelled: nothing said";
    EXPECT_EQ(FieldDefinitionTestCount(fProject), before);

    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueDialogScript(534, {choose, ok});
    Perform(0x146cf2, table);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[0], "2 fields were imported.") << "SKU and Price are named alike";
    // Weight has no namesake in the catalogue and is not added, so the number of definitions stays
    // the same although two were imported.
    EXPECT_EQ(FieldDefinitionTestCount(fProject), before);
}

}  // namespace

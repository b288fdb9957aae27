// The workspace's numeric format list in a running host: its built-in formats and
// lookups, the example-format command with undo and redo, and the user's formats kept
// with the workspace across sessions.

#include "ModelHostTest.h"

#include "ITBFieldFormatList.h"
#include "TBFieldFormatList.h"
#include "TBID.h"
#include "TBPlugIn.h"

#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using Category = TBNumericOptions::eFormatCategory;
constexpr Category kNumber = TBNumericOptions::kFormatCategoryNumber;
constexpr Category kCurrency = TBNumericOptions::kFormatCategoryCurrency;
constexpr Category kCustom = TBNumericOptions::kFormatCategoryCustom;
constexpr Category kPercentage = TBNumericOptions::kFormatCategoryPercentage;

// The example-format command on a boss without its string data.
constexpr PluginID kTestPlugin{0xFE0300};
constexpr ClassID kBareExampleFormatCmdBoss{0xFE0301};

// The static keeps one object alive for the whole run, so the reference handed to
// RegisterPlugInResources stays valid after the return.
const PlugInResources& TestResources()
{
    static const PlugInResources resources{
        kTestPlugin,
        "Format list tests",
        {{kBareExampleFormatCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBNewExampleFormatCmdImpl}}}},
        {},
        {},
        {},
    };
    return resources;
}

std::string Utf8(const PMString& text)
{
    return text.GetUTF8String();
}

// Formats without a record or a field, so the digits come from the number alone. The options must
// already carry their mask, as entries of the list do.
std::string Apply(const TBNumericOptions& options, double number)
{
    PMString result;
    options._Apply(number, result, nullptr, nullptr);
    return result.GetUTF8String();
}

class TBFieldFormatListTest : public ModelHostTest {
protected:
    TBFieldFormatListTest() : ModelHostTest("formats") {}

    // The error code is global and would outlive the test that set it. It goes back to kSuccess
    // before the base class tears the host down, so that a test of a failing command does not
    // affect what runs after it.
    void TearDown() override
    {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        ModelHostTest::TearDown();
    }
    void HostStarted() override { RegisterPlugInResources(TestResources()); }

    // Asks the session for its workspace on each call instead of keeping a pointer, so that a call
    // after Restart() gets the list of the new session. The result can be empty, which is why the
    // tests assert it before use.
    InterfacePtr<ITBFieldFormatList> List() const
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        return InterfacePtr<ITBFieldFormatList>(workspace, IID_ITBFIELDFORMATLIST);
    }
    // CountUserDefined and ReadWrite are called on the implementation class. The static cast
    // checks nothing at run time: it holds as long as the interface is implemented by
    // TBFieldFormatList.
    static TBFieldFormatList* Impl(ITBFieldFormatList* list) { return static_cast<TBFieldFormatList*>(list); }
    IDataBase* WorkspaceDataBase() const { return GetExecutionContextSession()->GetWorkspaceDataBase(); }

    // The list's persistent stream.
    std::vector<uint8> Written(ITBFieldFormatList* list) const
    {
        // ReadWrite serves both directions. A MemoryStream built without bytes makes it write, one
        // built from bytes makes it read.
        MemoryStream out;
        Impl(list)->ReadWrite(&out, kTBFieldFormatListImpl);
        return out.GetBytes();
    }
};

TEST_F(TBFieldFormatListTest, AFreshListHoldsTheTwentyBuiltInFormats)
{
    InterfacePtr<ITBFieldFormatList> list(List());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Length(), 20);
    // Indexed by the category's own value, so every category in the list must lie between 0 and 3.
    // A new category needs a larger array.
    int32 counts[4] = {};
    for (int32 i = 0; i < list->Length(); ++i) ++counts[list->GetByIndex(i).GetCategory()];
    EXPECT_EQ(counts[kCurrency], 6);
    EXPECT_EQ(counts[kNumber], 7);
    EXPECT_EQ(counts[kPercentage], 7);
    EXPECT_EQ(Impl(list.get())->CountUserDefined(), 0);
    EXPECT_EQ(list->GetXMLConfigurationTimestamp(), 0u);

    // GetName returns the string table key, not its translation, so the comparison does not depend
    // on the language.
    EXPECT_EQ(Utf8(list->GetByIndex(0).GetName()), "0x53500kTBDollarNumberFormatStringKey");
    EXPECT_EQ(Apply(list->GetByIndex(0), -1234.5), "-$1,234.50");
    EXPECT_EQ(Apply(list->GetByIndex(1), 1234.5),
              "\u00A3"
              "1,234.50");
    // The euro masks come from the string table, translated.
    EXPECT_EQ(Apply(list->GetByIndex(2), 1234.5),
              "\u20AC"
              "1,234.50");
    EXPECT_EQ(Apply(list->GetByIndex(3), -1234.5), "-1.234,50 \u20AC");
    // Two entries share one mask, so a mask alone does not identify a built-in format.
    EXPECT_EQ(list->GetByIndex(4).GetMask(), list->GetByIndex(5).GetMask());
    EXPECT_EQ(Apply(list->GetByIndex(5), 3),
              "\u00A5"
              "3.00");
    EXPECT_EQ(Apply(list->GetByIndex(9), 2.5), "2.500");
    // The percent sign is plain text of the mask: 12.345 is not multiplied by 100, just rounded
    // half up to 12.35.
    EXPECT_EQ(Apply(list->GetByIndex(15), 12.345), "12.35%");

    // Only the version and a count of 0 are stored.
    const std::vector<uint8> bytes = Written(list.get());
    // Two bytes for the int16 version and four for the int32 count.
    EXPECT_EQ(bytes.size(), 6u);
    MemoryStream in(bytes);
    int16 version = 0;
    // Starts at -1 so that a read that leaves the variable alone cannot pass for the expected 0.
    int32 count = -1;
    in.XferInt16(version);
    in.XferInt32(count);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(count, 0);
}

TEST_F(TBFieldFormatListTest, LookupsByCategoryNameMaskAndText)
{
    InterfacePtr<ITBFieldFormatList> list(List());
    ASSERT_TRUE(list);
    EXPECT_EQ(Utf8(list->GetNthOneOfThisCategory(0, kPercentage).GetMask()), "#%;-#%");
    // Positions count from 0 within the category, so 2 is the third number format, the one with
    // two decimals.
    EXPECT_EQ(Utf8(list->GetNthOneOfThisCategory(2, kNumber).GetMask()), "#.##;-#.##");
    // One past the last, and a category without entries: the whole-number format.
    for (const TBNumericOptions* fallback :
         {&list->GetNthOneOfThisCategory(7, kNumber), &list->GetNthOneOfThisCategory(0, kCustom)}) {
        EXPECT_EQ(Utf8(fallback->GetMask()), "#.;-#.");
        EXPECT_EQ(fallback->GetCategory(), kNumber);
    }

    EXPECT_EQ(Utf8(list->GetDefaultForThisCategory(kNumber).GetMask()), "#.;-#.");
    EXPECT_EQ(Utf8(list->GetDefaultForThisCategory(kCustom).GetName()), "0x53500kTBCustomPanelTitleKey");
    // Asked for percentages, the call returns the currency format that stands at index 0 of the
    // whole list. Code that needs a percentage format has to check the category of what it gets.
    EXPECT_EQ(Utf8(list->GetDefaultForThisCategory(kPercentage).GetName()), "0x53500kTBDollarNumberFormatStringKey");

    // The index found counts within the category, not over the list: the two-decimal name exists
    // for numbers and for percentages and is 2 in both. It therefore fits GetNthOneOfThisCategory,
    // not GetByIndex.
    EXPECT_EQ(list->FindIndexByNameAndCategory("0x53500kTBTwoDPNumberFormatStringKey", kNumber), 2);
    EXPECT_EQ(list->FindIndexByNameAndCategory("0x53500kTBTwoDPNumberFormatStringKey", kPercentage), 2);
    // The name exists, but as a currency format. Name and category must both fit, else the result
    // is -1.
    EXPECT_EQ(list->FindIndexByNameAndCategory("0x53500kTBDollarNumberFormatStringKey", kNumber), -1);

    TBNumericOptions found;
    EXPECT_FALSE(list->FindMatch(PMString(), found));
    // A part of the mask is enough: the text given lacks the negative half that the entry found
    // has. An empty text, though, matches nothing.
    ASSERT_TRUE(list->FindMatch(PMString("#.##%"), found));
    EXPECT_EQ(Utf8(found.GetMask()), "#.##%;-#.##%");
    ASSERT_TRUE(list->FindMatch(PMString("$"), found));
    EXPECT_EQ(Utf8(found.GetName()), "0x53500kTBDollarNumberFormatStringKey");
    EXPECT_EQ(Apply(found, 2), "$2.00") << "the copy found is set up";
    EXPECT_FALSE(list->FindMatch(PMString("[PRECISION"), found));

    TBNumericOptions wanted("0x53500kTBOneDPNumberFormatStringKey", "#.#%;-#.#%", kPercentage);
    // Matching against whole options compares the name too, so the rename below makes the same
    // search fail, while FindByMask still finds the entry and returns it under its own name.
    ASSERT_TRUE(list->FindMatch(wanted, found));
    EXPECT_TRUE(found == wanted);
    wanted.SetName("other");
    EXPECT_FALSE(list->FindMatch(wanted, found));
    ASSERT_TRUE(list->FindByMask(wanted, found));
    EXPECT_EQ(Utf8(found.GetName()), "0x53500kTBOneDPNumberFormatStringKey");

    TBNumericOptions options("p", "#%", kPercentage);
    // Overwrites what the options held: the percentage format passed in comes back with the name
    // and category of the dollar format.
    list->ApplyDefaults(options);
    EXPECT_EQ(Utf8(options.GetName()), "0x53500kTBDollarNumberFormatStringKey");
    EXPECT_EQ(options.GetCategory(), kCurrency);
}

TEST_F(TBFieldFormatListTest, ExampleFormatIsAUserEntryThatUndoesRedoesAndPersists)
{
    InterfacePtr<ITBFieldFormatList> list(List());
    ASSERT_TRUE(list);
    IDataBase* db = WorkspaceDataBase();
    // The entry is added through a command, not by changing the list directly, and that is what
    // lets Undo and Redo below take it out and put it back.
    list->ProcessAddExampleCmd("[PRECISION=1]");
    ASSERT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    ASSERT_EQ(list->Length(), 21);
    // Last used before the Undo below, which removes this entry from the list.
    const TBNumericOptions& added = list->GetByIndex(20);
    EXPECT_TRUE(added.GetName().IsEmpty());
    EXPECT_EQ(added.GetCategory(), kCustom);
    EXPECT_EQ(Utf8(added.GetMask()), "[PRECISION=1]");
    EXPECT_EQ(Apply(added, 1234.56), "1,234.6");
    EXPECT_EQ(Impl(list.get())->CountUserDefined(), 1);
    // A user format is found after the built-in ones.
    TBNumericOptions found;
    ASSERT_TRUE(list->FindMatch(PMString("[PRECISION"), found));
    EXPECT_TRUE(found == added);

    // Exactly that one format is stored.
    const std::vector<uint8> bytes = Written(list.get());
    MemoryStream in(bytes);
    int16 version = 0;
    int32 count = 0;
    in.XferInt16(version);
    in.XferInt32(count);
    EXPECT_EQ(count, 1);
    TBNumericOptions stored;
    stored.ReadWrite(&in);
    EXPECT_TRUE(stored == added);
    // The reader stands exactly at the end, so nothing follows the one format.
    EXPECT_EQ(in.GetPosition(), static_cast<int64>(bytes.size()));

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(list->Length(), 20);
    EXPECT_EQ(Impl(list.get())->CountUserDefined(), 0);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    ASSERT_EQ(list->Length(), 21);
    EXPECT_EQ(Utf8(list->GetByIndex(20).GetMask()), "[PRECISION=1]");

    // Gives up the reference to the old session's list before the host goes down. The list is
    // queried again after the restart.
    list = InterfacePtr<ITBFieldFormatList>();
    Restart();
    InterfacePtr<ITBFieldFormatList> reread(List());
    ASSERT_TRUE(reread);
    // 20 built-in formats made anew plus the 1 stored. If the built-in ones were stored as well,
    // they would turn up twice here.
    ASSERT_EQ(reread->Length(), 21);
    EXPECT_EQ(Utf8(reread->GetByIndex(20).GetMask()), "[PRECISION=1]");
    EXPECT_EQ(reread->GetByIndex(20).GetCategory(), kCustom);
    EXPECT_EQ(Utf8(reread->GetByIndex(0).GetName()), "0x53500kTBDollarNumberFormatStringKey");
}

TEST_F(TBFieldFormatListTest, ReadingReplacesTheUserFormatsAndStopsAtTheEndOfTheData)
{
    InterfacePtr<ITBFieldFormatList> list(List());
    ASSERT_TRUE(list);
    list->ProcessAddExampleCmd("#.#");
    ASSERT_EQ(list->Length(), 21);

    // Builds a list stream by hand in the order the list reads it: version, count, then the
    // formats. The count is passed apart from the masks so that it can disagree with them.
    auto stream = [](int32 count, std::initializer_list<const char*> masks) {
        MemoryStream out;
        int16 version = 1;
        out.XferInt16(version);
        out.XferInt32(count);
        for (const char* mask : masks) {
            TBNumericOptions format("", mask, kCustom);
            format.ReadWrite(&out);
        }
        return out.GetBytes();
    };

    MemoryStream two(stream(2, {"[PRECISION=3]", "[PREFIX=X]"}));
    Impl(list.get())->ReadWrite(&two, kTBFieldFormatListImpl);
    // 20 built-in and 2 read make 22. Keeping the earlier "#.#" would give 23.
    ASSERT_EQ(list->Length(), 22) << "the earlier user format is replaced, not kept";
    EXPECT_EQ(Utf8(list->GetByIndex(20).GetMask()), "[PRECISION=3]");
    EXPECT_EQ(Utf8(list->GetByIndex(21).GetMask()), "[PREFIX=X]");
    EXPECT_EQ(Impl(list.get())->CountUserDefined(), 2);

    // A count beyond the data read: only the formats that are really there.
    MemoryStream damaged(stream(1000000, {"#.##"}));
    Impl(list.get())->ReadWrite(&damaged, kTBFieldFormatListImpl);
    // The stream announces 1000000 formats and holds one, so reading has to end with the data: 20
    // + 1 = 21.
    ASSERT_EQ(list->Length(), 21);
    EXPECT_EQ(Utf8(list->GetByIndex(20).GetMask()), "#.##");
}

TEST_F(TBFieldFormatListTest, ExampleFormatCommandWithoutItsMaskFails)
{
    InterfacePtr<ITBFieldFormatList> list(List());
    ASSERT_TRUE(list);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBareExampleFormatCmdBoss));
    ASSERT_TRUE(command);
    // The boss has the command's implementation but no IID_ISTRINGDATA, so there is no mask to
    // add. The list must stay at its 20 entries.
    EXPECT_NE(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(list->Length(), 20);
    // The failure has set the global error code. It is cleared here so that the next command
    // starts from success.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    // The real command with its mask still works afterwards.
    InterfacePtr<ICommand> real(CmdUtils::CreateCommand(kTBNewExampleFormatCmdBoss));
    InterfacePtr<IStringData> mask(real, IID_ISTRINGDATA);
    ASSERT_TRUE(real && mask);
    // The mask has to be in the command's string data before the command is processed.
    mask->Set("#.###");
    EXPECT_EQ(CmdUtils::ProcessCommand(real), kSuccess);
    EXPECT_EQ(list->Length(), 21);
}

}  // namespace

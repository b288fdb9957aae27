// A script's alerts and questions with its own button titles, and the choosers of a file, a
// folder and a file to save, answered by the scripted user.

#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "objectmodel/ObjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs DIALOG calls from Lua with no person present: a test queues the answer the scripted user
// will give, runs the script, and checks both what the script got back and what the user was
// shown. The answer must be queued before the run, because the dialog is answered while the script
// is still running. Texts given per language follow the locale of the shared ObjectModel, so the
// fixture keeps the locale it found and puts it back.
class LuaDialogAlertsTest : public ModelHostTest {
protected:
    LuaDialogAlertsTest() : ModelHostTest("luaalerts") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fHostLocale = ObjectModel::Get().GetLocale();
    }

    void TearDown() override
    {
        // The locale belongs to the shared object model and would carry over into later tests. It
        // is restored before the base class tears down.
        ObjectModel::Get().SetLocale(fHostLocale);
        ModelHostTest::TearDown();
    }

    // Each call has a processor of its own, so no script sees what another left. An error is cut
    // at the first blank line and not at the first line break, so a message of several lines stays
    // whole.
    std::string Run(const std::string& script)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString text;
        text.SetUTF8String(script);
        PMString result;
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }

    // With no such event recorded this gives a default UserEvent, so a dialog that never showed
    // fails the comparison instead of reading the back of an empty list.
    static UserEvent LastOf(UserEventKind kind)
    {
        const auto events = HeadlessUser::Get().GetRecord(kind);
        return events.empty() ? UserEvent{} : events.back();
    }

    // Plain strings can be compared and printed by the test macros.
    static std::vector<std::string> Texts(const std::vector<PMString>& texts)
    {
        std::vector<std::string> out;
        for (const PMString& text : texts) out.push_back(text.GetUTF8String());
        return out;
    }

    std::string fHostLocale;
};

TEST_F(LuaDialogAlertsTest, AnAlertAnswersTheTitleOfTheButtonPressed)
{
    // Answers count the buttons from 1, so 2 presses "No". The recorded choices have three places,
    // and an unused one is empty.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(Run("return DIALOG.alert('Go on?', 'yesno')"), "No");
    EXPECT_EQ(LastOf(UserEventKind::kAlert).fIcon, 4);
    EXPECT_EQ(Texts(LastOf(UserEventKind::kAlert).fChoices), (std::vector<std::string>{"Yes", "No", ""}));

    // The locale de_DE selects the entries keyed deDE, without the underscore. A button title may
    // be a plain string or such a table, and both forms are mixed here.
    ObjectModel::Get().SetLocale("de_DE");
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(Run("return DIALOG.alert({enGB = 'Go on?', deDE = 'Weiter?'}, 'yesno', {yes = 'Ja', no = {deDE = 'Nein', "
                  "enGB = 'No'}})"),
              "Nein");
    const UserEvent question = LastOf(UserEventKind::kAlert);
    EXPECT_EQ(question.fText.GetUTF8String(), "Weiter?");
    EXPECT_EQ(Texts(question.fChoices), (std::vector<std::string>{"Ja", "Nein", ""}));

    EXPECT_EQ(Run("return DIALOG.alert('Broken', 'error')"), "Ok");
    EXPECT_EQ(LastOf(UserEventKind::kAlert).fAction, "error");
    // A nil type shows as information, and the title given for 'yes' names its button.
    EXPECT_EQ(Run("return DIALOG.alert('Note', nil, {yes = 'Fine'})"), "Fine");
    EXPECT_EQ(LastOf(UserEventKind::kAlert).fAction, "information");

    // The empty title for 'no' keeps its place among the choices, so Cancel is still answer 3.
    HeadlessUser::Get().QueueAlertAnswer(3);
    EXPECT_EQ(Run("return DIALOG.alert('Save?', 'yesnocancel', {no = ''})"), "Cancel");
    EXPECT_EQ(Texts(LastOf(UserEventKind::kAlert).fChoices), (std::vector<std::string>{"Yes", "", "Cancel"}));
}

TEST_F(LuaDialogAlertsTest, BadAlertsAreRefusedBeforeAnythingShows)
{
    struct Case {
        const char* fScript;
        const char* fError;
    };
    // The first row has both an unknown button name and an invalid type, and the error names the
    // button: the titles are checked before the type.
    const Case cases[] = {
        {"DIALOG.alert('Hm', 'question', {maybe = 'x'})",
         "error: 1: unknown argument maybe, must be 'yes', 'no' or 'cancel"},
        {"DIALOG.alert('Hm', 'question')",
         "error: 1: invalid alert type 'question', must be one of the following - 'alert', 'warning', 'error', 'yesno' "
         "or 'yesnocancel'"},
        {"DIALOG.alert('')",
         "error: 1: bad argument #1 to 'alert' (message is empty, content should be 'A message' or  { esES = 'A "
         "message ES', enGB = 'A message GB' })"},
        {"DIALOG.alert(true)", "error: 1: invalid argument type"},
        {"DIALOG.alert('Hm', 3)", "error: 1: bad argument #2 to 'alert' (invalid string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        EXPECT_EQ(Run(c.fScript), c.fError);
    }
    // Checked once after all rows, so an alert shown by any one of them would fail here.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

TEST_F(LuaDialogAlertsTest, SaveAsOffersTheTypesAsked)
{
    const std::string target = (fSandbox / "out.xml").string();
    HeadlessUser::Get().QueueChooserAnswer(PMString(target.c_str()));
    EXPECT_EQ(Run("local ok, path = DIALOG.saveas('out', 'XML') return tostring(ok) .. '|' .. path"), "true|" + target);
    UserEvent chooser = LastOf(UserEventKind::kChooser);
    EXPECT_EQ(chooser.fAction, "save-file");
    EXPECT_EQ(chooser.fDetail, "filters \"XML\" .xml name \"out\"");

    // No answer is queued this time, so the chooser gives false with an empty path. The number 12
    // is taken as the file name, and each type is shown in capitals with a lower-case extension,
    // however it was written.
    EXPECT_EQ(Run("local ok, path = DIALOG.saveas(12, {'pdf', 'CSV'}) return tostring(ok) .. '|' .. path"), "false|");
    chooser = LastOf(UserEventKind::kChooser);
    EXPECT_EQ(chooser.fDetail, "filters \"PDF\" .pdf; \"CSV\" .csv name \"12\"");

    // A type that is not known falls back to text files instead of raising an error.
    EXPECT_EQ(Run("DIALOG.saveas('x', 'word')"), "");
    EXPECT_EQ(LastOf(UserEventKind::kChooser).fDetail, "filters \"Text\" .txt name \"x\"");
    EXPECT_EQ(Run("DIALOG.saveas({})"), "error: 1: bad argument #1 to 'saveas' (invalid string)");
}

TEST_F(LuaDialogAlertsTest, ChoosersAnswerThePathChosenOrFalse)
{
    // Without a queued answer nothing is chosen. The path is then an empty string and not nil, or
    // the '..' in the script would fail.
    EXPECT_EQ(Run("local ok, path = DIALOG.choosefile('Pick') return tostring(ok) .. '|' .. path"), "false|");
    const std::string file = (fSandbox / "in.csv").string();
    HeadlessUser::Get().QueueChooserAnswer(PMString(file.c_str()));
    // Set between the runs, so the chooser's prompt is taken from the deDE entry.
    ObjectModel::Get().SetLocale("de_DE");
    EXPECT_EQ(Run("local ok, path = DIALOG.choosefile({enGB = 'Pick', deDE = 'Wählen'}) "
                  "return tostring(ok) .. '|' .. path"),
              "true|" + file);
    EXPECT_EQ(LastOf(UserEventKind::kChooser).fText.GetUTF8String(), "Wählen");
    const std::string folder = fSandbox.string();
    HeadlessUser::Get().QueueChooserAnswer(PMString(folder.c_str()));
    EXPECT_EQ(Run("local ok, path = DIALOG.choosefolder('Where') return tostring(ok) .. '|' .. path"),
              "true|" + folder);
    EXPECT_EQ(LastOf(UserEventKind::kChooser).fAction, "folder");
}

}  // namespace

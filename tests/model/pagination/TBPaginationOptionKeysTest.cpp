// The pagination options by name: a script's key and text value set one option, the
// export writes script lines that set them all back, and the command that replaces a
// data source's options as one undo step.

#include "commandlang/CatalogueFixture.h"

#include "ITBCommands.h"
#include "ITBPaginationOptions.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptOutput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the pagination options by key and text, first on free-standing option objects and then
// through the command on a project. For the round trip, the exported script runs against a stub
// object that prints each call, and the printed keys and values are set on fresh options, which
// must then equal the first. The command tests send a changed copy of the project's options and
// watch the live ones. They depend on the undo history being emptied once the project is made.
// Literal texts are marked as not for translation, so that they are taken as written.
PMString Text(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class TBPaginationOptionKeysTest : public CatalogueFixture {
protected:
    static InterfacePtr<ITBPaginationOptions> NewOptions()
    {
        // Options made this way belong to no document, which is why the rule-set folder key fails
        // on them.
        return InterfacePtr<ITBPaginationOptions>(
            static_cast<ITBPaginationOptions*>(CreateObject(kTBPaginationOptionsBoss, IID_ITBPAGINATIONOPTIONS)));
    }
    static std::vector<std::string> Lines(const PMString& script)
    {
        std::vector<std::string> lines;
        std::stringstream in(script.GetUTF8String());
        // Script lines end in a carriage return. The one after the last line adds no empty entry:
        // "a\rb\r" gives two lines.
        for (std::string line; std::getline(in, line, '\r');) lines.push_back(line);
        return lines;
    }
    static std::string KeyOf(const std::string& line)
    {
        // Takes the text between the first two quotes. In a line with the key usegeometry the
        // quotes are at 26 and 38, which gives a length of 38 - 26 - 1 = 11. The line must hold
        // two quotes.
        const size_t open = line.find('"');
        return line.substr(open + 1, line.find('"', open + 1) - open - 1);
    }
};

TEST_F(TBPaginationOptionKeysTest, AKeyAndATextSetOneOptionAsItsKindReadsIt)
{
    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    struct Case {
        const char* key;
        const char* value;
        int32 useGeometry;
    };
    // The cases share one options object, so their order counts. The third leaves 7, and the last
    // two have to leave it there: keys are matched by exact case, and a member's name is no key.
    // Both still answer success.
    for (const Case& c : {Case{"usegeometry", "TRUE", 1}, Case{"usegeometry", "false", 0},
                          Case{"usegeometry", "7", 7}, Case{"USEGEOMETRY", "1", 7}, Case{"fUseGeometry", "1", 7}}) {
        EXPECT_EQ(options->SetPaginationOptionUsingKey(Text(c.key), Text(c.value)), kSuccess) << c.key;
        EXPECT_EQ(options->GetUseItemGeometry(), c.useGeometry) << c.key << " " << c.value;
    }
    options->SetPaginationOptionUsingKey(Text("collisionoffset"), Text("2.5"));
    EXPECT_EQ(ToDouble(options->GetCollisionOffset()), 2.5);
    options->SetPaginationOptionUsingKey(Text("xsystem"), Text("4610"));
    EXPECT_EQ(options->GetXMeasurementSystem(), ClassID(4610));
    options->SetPaginationOptionUsingKey(Text("paginationtype"), Text("2"));
    EXPECT_EQ(options->GetPaginationType(), 2);
    // This key sets the style field name, so a key cannot be worked out from the name of its
    // getter.
    options->SetPaginationOptionUsingKey(Text("assetfield"), Text("Style Name"));
    EXPECT_EQ(options->GetStyleFieldName().GetUTF8String(), "Style Name");

    // The older output choice sets both flags; a choice it does not know changes nothing.
    options->SetTemplateOutputPDF(kFalse);
    options->SetTemplateOutputDocument(kFalse);
    EXPECT_EQ(options->SetPaginationOptionUsingKey(Text("templatedocumentoutputtype"), Text("2")), kSuccess);
    EXPECT_TRUE(options->GetTemplateOutputPDF() && options->GetTemplateOutputDocument());
    // Also has to clear the document flag that choice 2 has just set.
    EXPECT_EQ(options->SetPaginationOptionUsingKey(Text("templatedocumentoutputtype"), Text("1")), kSuccess);
    EXPECT_TRUE(options->GetTemplateOutputPDF() && !options->GetTemplateOutputDocument());
    EXPECT_EQ(options->SetPaginationOptionUsingKey(Text("templatedocumentoutputtype"), Text("3")), kSuccess);
    EXPECT_TRUE(options->GetTemplateOutputPDF() && !options->GetTemplateOutputDocument());

    // Options without a key of their own are left alone.
    const int32 action = options->GetMasterEmptyPositionAction();
    // Success does not mean that something was set: a key without an option gives the same answer,
    // so only the value itself can tell.
    EXPECT_EQ(options->SetPaginationOptionUsingKey(Text("masteremptypositionaction"), Text("3")), kSuccess);
    EXPECT_EQ(options->GetMasterEmptyPositionAction(), action);
    // Without a document the rule-set folder has nowhere to go.
    EXPECT_EQ(options->SetPaginationOptionUsingKey(Text("formattingrulefolder"), Text("Rules")), kFailure);
}

TEST_F(TBPaginationOptionKeysTest, TheExportHoldsThePaginationLinesThenThoseOfItsType)
{
    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    options->SetUseItemGeometry(kTrue);
    PMString script;
    options->SaveAsExtendScript(script);
    const std::vector<std::string> lines = Lines(script);
    // 15 general lines, at 0 to 14, and 7 more for the type these options start with, from 15 on.
    ASSERT_EQ(lines.size(), 22u) << script.GetUTF8String();
    EXPECT_EQ(KeyOf(lines.front()), "assettype");
    EXPECT_EQ(KeyOf(lines[14]), "masterpaginationtype");
    EXPECT_EQ(KeyOf(lines[15]), "flowbasedstylename");
    // A switch is written as the word, which the key setter reads back as 1.
    EXPECT_EQ(lines[3], "myDSO.setPaginationOption(\"usegeometry\",\"true\");");

    options->SetPaginationType(ITBPaginationOptions::ePaginationType(1));
    PMString only;
    options->SaveAsExtendScript(only);
    // Type 1 adds no lines of its own, so just the 15 general ones are left.
    EXPECT_EQ(Lines(only).size(), 15u);
}

TEST_F(TBPaginationOptionKeysTest, ValuesComeBackExactlyThroughTheScriptRunner)
{
    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    options->SetPaginationType(ITBPaginationOptions::ePaginationType(2));
    // Holds both kinds of line break, a backslash and a quote followed by what would be a call.
    // Without escaping, the string would end at the quote and the rest would run as script.
    options->SetGuideStyleFieldName(Text("two\rlines\nand \\ a \"); app.quit(); (\""));
    // Separators that end a script line too, and control characters.
    options->SetStyleFieldName(PMString(WideString(std::u16string(u"line\u2028para\u2029tab\t\u0001"))));
    // Ends in a backslash, which would swallow the closing quote if it were written as it stands.
    options->SetLibraryLocation(Text("C:\\Library\\"));
    options->SetCollisionOffset(PMReal(2.5));
    options->SetCollisionDetection(kTrue);
    PMString script;
    options->SaveAsExtendScript(script);

    // The stub data source object prints each value's code units, so that line breaks in
    // values cannot be confused with the lines printed.
    const auto path = fSandbox / "options.jsx";
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the runner opens it.
    std::ofstream(path) << "var myDSO = { setPaginationOption: function (key, value) {\n"
                           "  var codes = [];\n"
                           "  for (var i = 0; i < value.length; ++i) codes.push(value.charCodeAt(i));\n"
                           "  print(key + '=' + codes.join(','));\n"
                           "} };\n"
                        << script.GetUTF8String();
    const IDFile file(path);
    InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(file));
    ASSERT_TRUE(runner);
    // Lines left from an earlier run would be read below as options.
    ScriptOutput::Clear();
    RunScriptParams params;
    ASSERT_EQ(runner->RunFile(file, params), kSuccess) << params.GetErrorMessage().GetUTF8String();

    InterfacePtr<ITBPaginationOptions> back = NewOptions();
    for (const PMString& line : ScriptOutput::GetLines()) {
        const std::string text = line.GetUTF8String();
        // The first equals sign ends the key. What follows is only numbers and commas, so a value
        // cannot add another.
        const size_t equals = text.find('=');
        ASSERT_NE(equals, std::string::npos) << text;
        std::u16string value;
        // Rebuilds the value from its code units: 116,119,111 becomes "two". An empty value prints
        // nothing after the equals sign and comes back as an empty text.
        std::stringstream codes(text.substr(equals + 1));
        for (std::string code; std::getline(codes, code, ',');)
            if (!code.empty()) value.push_back(static_cast<char16_t>(std::stoi(code)));
        EXPECT_EQ(back->SetPaginationOptionUsingKey(Text(text.substr(0, equals)), PMString(WideString(value))),
                  kSuccess);
    }
    // One printed line for each script line shows that no value cut a call short or started
    // another.
    EXPECT_EQ(ScriptOutput::GetLines().size(), Lines(script).size());
    EXPECT_EQ(back->GetGuideStyleFieldName().GetUTF8String(), options->GetGuideStyleFieldName().GetUTF8String());
    EXPECT_EQ(back->GetStyleFieldName().Units(), std::u16string(u"line\u2028para\u2029tab\t\u0001"));
    EXPECT_EQ(back->GetLibraryLocation().GetUTF8String(), "C:\\Library\\");
    // Compares the options as objects, beyond the three texts checked by hand above.
    EXPECT_TRUE(back->Compare(options.get()));
}

class TBSetPaginationOptionsCmdTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Name"}, {{"Oak"}});
        // The project's live options, so the tests see the effect of a command, an undo or a redo
        // through this pointer without fetching it again.
        fOptions = InterfacePtr<ITBPaginationOptions>(fProject, IID_ITBPAGINATIONOPTIONS);
        ASSERT_TRUE(fOptions);
        fRef = ::GetUIDRef(fProject.get());
        // Making the catalogue may leave steps to undo. They are dropped so that a step found
        // later can only come from the command under test.
        CmdUtils::DiscardHistory(fRef.GetDataBase());
    }
    // The command carrying the project's options with `change` made.
    template <typename Change>
    InterfacePtr<ICommand> Command(Change change)
    {
        InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBSetTBPaginationOptionsCmd());
        InterfacePtr<ITBPaginationOptions> carried(command, IID_ITBPAGINATIONOPTIONS);
        EXPECT_TRUE(carried);
        if (carried) {
            // The copy has to come before the change, or it would overwrite it. Whatever the
            // change leaves alone equals the project's own value, so the command brings only the
            // intended difference.
            carried->Clone(fOptions.get());
            change(*carried);
        }
        command->SetItemList(UIDList(fRef));
        return command;
    }

    InterfacePtr<ITBPaginationOptions> fOptions;
    UIDRef fRef;
};

TEST_F(TBSetPaginationOptionsCmdTest, ANewTypeIsOneStepThatUndoesAndRedoes)
{
    IDataBase* db = fRef.GetDataBase();
    // The change does nothing, so the command carries exactly what the project already holds. It
    // must succeed without leaving a step to undo.
    InterfacePtr<ICommand> same = Command([](ITBPaginationOptions&) {});
    ASSERT_EQ(CmdUtils::ProcessCommand(same), kSuccess);
    EXPECT_EQ(fOptions->GetPaginationType(), 0);
    EXPECT_FALSE(CmdUtils::CanUndo(db)) << "equal options change nothing";

    // Two options change in one command, and a single undo below has to take both back.
    InterfacePtr<ICommand> guide = Command([](ITBPaginationOptions& o) {
        o.SetPaginationType(ITBPaginationOptions::ePaginationType(2));
        o.SetContinueOnError(kTrue);
    });
    ASSERT_EQ(CmdUtils::ProcessCommand(guide), kSuccess);
    EXPECT_EQ(fOptions->GetPaginationType(), 2);
    EXPECT_EQ(fOptions->GetContinueOnError(), kTrue) << "carried";
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(fOptions->GetPaginationType(), 0);
    EXPECT_EQ(fOptions->GetContinueOnError(), kFalse);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(fOptions->GetPaginationType(), 2);
}

TEST_F(TBSetPaginationOptionsCmdTest, WithoutADataSourceItFailsAndChangesNothing)
{
    InterfacePtr<ICommand> orphan =
        Command([](ITBPaginationOptions& o) { o.SetPaginationType(ITBPaginationOptions::ePaginationType(2)); });
    // Replaces the list filled in by the helper, so the command has options to set but no project
    // to set them on.
    orphan->SetItemList(UIDList());
    PMString error;
    EXPECT_NE(Utils<ITBCommands>()->ProcessCommand(orphan.get(), kFalse, &error), kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    // Cleared so that this expected failure is not carried into whatever runs next.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(fOptions->GetPaginationType(), 0);
}

}  // namespace

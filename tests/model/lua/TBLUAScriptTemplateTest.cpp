// A product template built by a script alone: frames made through the host's object model
// become field specifiers through the plug-in's properties (a character's field marker, a
// frame's tag), a formatting rule is made of them, carried to another document with the
// document's rules, and placed there for records the script chose, filled with them.

#include "../text/TextProjectFixture.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "TBLUACommandProcessor.h"

#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs scripts against a small project and hands back their result or error text. Lua globals last
// for one Run; the documents a script makes belong to the host and are still there for the next
// Run and for the C++ checks, which reach the newest through Front().
class TBLUAScriptTemplateTest : public TextProjectFixture {
protected:
    TBLUAScriptTemplateTest() : TextProjectFixture("luatemplate") {}

    // Makes the project in this hook because it needs the running host. It has one field, Name,
    // and two records, A1 with Lamp and B2 with Desk.
    void HostStarted() override { MakeProject({"Name"}, {{"A1", "Lamp"}, {"B2", "Desk"}}); }

    // The script's result, or its error text.
    std::pair<bool, std::string> Run(const std::string& script)
    {
        // A new processor for each call gives each script its own Lua state, so a later script
        // sees nothing of an earlier one except through the documents.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetProject(fProject.get());
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        // kCard is put in front as source text, so card() exists in every script, and line numbers
        // in an error count from the first line of kCard. Result and error text come back in the
        // same string; the flag tells which it is.
        const bool ran = processor.RunCommand(PMString((kCard + script).c_str(), PMString::kDontTranslateDuringCall),
                                              variables, &result) != 0;
        return {ran, result.GetUTF8String()};
    }
    // Uses EXPECT and still returns the text, so after a failed script the caller's own comparison
    // shows the error as well.
    std::string Value(const std::string& script)
    {
        const auto [ran, result] = Run(script);
        EXPECT_TRUE(ran) << script << ": " << result;
        return result;
    }
    static UIDRef Front() { return DocumentManager::Get().GetFrontDocument(); }

    // card(): a new document whose page holds a name frame, a specifier of Name, and a picture
    // frame that is a specifier of Name too; the document and the two frames.
    static constexpr const char* kCard = R"(
        function card()
            local doc = getdom():documents():add({pageWidth = 400, pageHeight = 400})
            local page = doc:pages(1)
            local name = page:textFrames():add({geometricBounds = {10, 10, 40, 200}, contents = "\u{FEFF}\u{FEFF}"})
            name:characters(1):setProperty("TBtg", {"4", "Name"})
            name:characters(2):setProperty("TBtg", {"5", "Name"})
            local picture = page:graphicFrames():add({geometricBounds = {50, 10, 90, 50}})
            picture:setProperty("TBpi", {"2", "2", "Name"})
            return doc, name, picture
        end
        )";
};

TEST_F(TBLUAScriptTemplateTest, ThePlugInsPropertiesMakeSpecifiersAndReadBackEachAsOneUndoStep)
{
    // Each property is read back as a list of texts and joined with commas, so the answer shows
    // both the order and the number of its parts.
    EXPECT_EQ(Value(R"(
        local doc, name, picture = card()
        return table.concat(name:characters(1):getProperty("TBtg"), ",") .. "|" ..
            table.concat(name:characters(2):getProperty("TBtg"), ",") .. "|" ..
            table.concat(picture:getProperty("TBpi"), ","))"),
              "4,Name|5,Name|2,2,Name");
    const UIDRef document = Front();
    const std::string dump = DocumentDumper::Dump(document);
    // The frame's text is two marker characters and the closing paragraph end. Each marker has a
    // run of its own, one character long: the property set with "4" appears as the start of the
    // specifier, and the one set with "5" as its end.
    EXPECT_NE(dump.find("text \"<FEFF><FEFF><000D>\"\n  run 0 1: 0x5351D specifier start project \"\" key \"\" field "
                        "\"Name\"\n  run 1 1: 0x5351D specifier end project \"\" key \"\" field \"Name\""),
              std::string::npos)
        << dump;
    // The document made, its two frames and the three properties set: one step each.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(document.GetDataBase()), 5);
    // card() sets the picture's tag last, so a single undo takes back that property and nothing
    // else.
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    // This script does not call card(), so documents(1) is the document undone above. Its tag
    // reads back as an empty list, whose length is 0.
    EXPECT_EQ(Value("return #getdom():documents(1):graphicFrames(1):getProperty('TBpi')"), "0")
        << "undone, the frame has no tag";
}

TEST_F(TBLUAScriptTemplateTest, ARuleOfTheScriptsFramesIsPlacedInAnotherDocumentFilledWithTheRecordsChosen)
{
    // getactive() follows the front document, so the template is fetched before the second
    // document is added and the target after it. Copying TBtp carries the rules across. The frames
    // span 10 to 200 across and 10 to 90 down, so the placed card measures 190 by 80 and sits at
    // the 100, 200 it was given.
    EXPECT_EQ(Value(R"(
        local doc, name, picture = card()
        local template = DOCUMENT.getactive()
        template:newrule("Card", {name, picture})
        local catalogue = getdom():documents():add({pageWidth = 400, pageHeight = 400})
        catalogue:setProperty("TBtp", doc:getProperty("TBtp"))
        local records = SELECTION.new(DATASOURCE.get("Catalogue"):getrecordset())
        local placed = DOCUMENT.getactive():placerule(1, "Card", 100, 200, records:get(2))
        return DOCUMENT.getactive():getdocname() .. "|" .. placed:x() .. "," .. placed:y() .. " " ..
            placed:width() .. "x" .. placed:height() .. "|" .. #doc:pageItems() .. " items kept")"),
              "Untitled-2|100.0,200.0 190.0x80.0|2 items kept");
    // Front() is the second document by now. Record 2 is B2, so the marker pair that was a
    // specifier encloses Desk and names project, key and field.
    const std::string dump = DocumentDumper::Dump(Front());
    EXPECT_NE(dump.find("text \"<FEFF>Desk<FEFF><000D>\"\n  run 0 1: 0x5351D field start project \"Catalogue\" key "
                        "\"B2\" field \"Name\""),
              std::string::npos)
        << "the specifier became B2's field:\n"
        << dump;
    // The rules manager is an interface of the document's root object, so it is asked for by the
    // database and its root UID.
    InterfacePtr<ITBFormattingRulesMgr> rules(Front().GetDataBase(), Front().GetDataBase()->GetRootUID(),
                                              IID_ITBFORMATTINGRULESMGR);
    ASSERT_TRUE(rules);
    EXPECT_TRUE(InterfacePtr<ITBRuleData>(rules->QueryRuleByName(PMString("Card"), nullptr, nullptr)));
}

// A template field the data lacks is left empty on every card: the call that first meets it
// warns of it, later calls of the run do not, and the next run is told again.
TEST_F(TBLUAScriptTemplateTest, ATemplateFieldTheDataLacksIsWarnedOfOnceARun)
{
    // Only Name exists in the project, so Colour is the field the data lacks. The script places
    // the card for both records, which meets the gap twice within one run.
    const std::string script = R"(
        local doc, name = card()
        local colour = doc:pages(1):textFrames():add({geometricBounds = {50, 60, 80, 200},
                                                      contents = "\u{FEFF}\u{FEFF}"})
        colour:characters(1):setProperty("TBtg", {"4", "Colour"})
        colour:characters(2):setProperty("TBtg", {"5", "Colour"})
        DOCUMENT.getactive():newrule("Card", {name, colour})
        local catalogue = getdom():documents():add({pageWidth = 400, pageHeight = 400})
        catalogue:setProperty("TBtp", doc:getProperty("TBtp"))
        local records = SELECTION.new(DATASOURCE.get("Catalogue"):getrecordset())
        DOCUMENT.getactive():placerule(1, "Card", 0, 0, records:get(1))
        DOCUMENT.getactive():placerule(1, "Card", 0, 200, records:get(2))
        return "placed")";
    // Puts the kind of alert in front of its text, so the comparison also proves that it was a
    // warning.
    auto warnings = [] {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fAction + ": " + alert.fText.GetUTF8String());
        return texts;
    };
    const std::string lacks =
        "warning: The data has no field \"Colour\", so the template's field of that name was left empty.";
    // Cleared before each run, so that the list compared holds the alerts of that run alone.
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Value(script), "placed");
    EXPECT_EQ(warnings(), std::vector<std::string>{lacks});
    HeadlessUser::Get().ClearRecord();
    // The same script can run again although it makes a rule named Card: card() adds a new
    // document, and the name is taken only within the document that holds the rule.
    EXPECT_EQ(Value(script), "placed");
    EXPECT_EQ(warnings(), std::vector<std::string>{lacks}) << "a later run is told again";
}

TEST_F(TBLUAScriptTemplateTest, WrongCallsAreRefusedSayingWhatIsWrong)
{
    // Pairs of a call and a part of the error it must raise. In the fourth the first newrule
    // succeeds and the second meets its name; in the fifth card() brings a new document to the
    // front while name still belongs to the one before.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"DOCUMENT.getactive():newrule('', {name})", "a formatting rule needs a name"},
        {"DOCUMENT.getactive():newrule('Card', {})", "the page items of the rule expected"},
        {"DOCUMENT.getactive():newrule('Card', {42})", "a page item or FRAME expected, got number"},
        {"DOCUMENT.getactive():newrule('Card', name) DOCUMENT.getactive():newrule('Card', picture)",
         "a formatting rule named \"Card\" exists already"},
        {"local other = card() DOCUMENT.getactive():newrule('Card', name)", "the page item is in another document"},
        {"name:getProperty('TBp')", "a property code of four characters expected"},
        {"name:getProperty('ZZZZ')", "TextFrame has no property ZZZZ"},
        {"doc:pageItems():everyItem():getProperty('TBpi')", "one object at a time"},
        {"picture:setProperty('TBpi', print)", "a text, number, boolean or list of them expected, got function"},
    };
    for (const auto& [call, message] : cases) {
        // Each case gets its own state, document and frames, so a rule made by one case cannot
        // make the next one fail.
        const auto [ran, result] = Run("local doc, name, picture = card() " + call);
        EXPECT_FALSE(ran) << call;
        EXPECT_NE(result.find(message), std::string::npos) << call << ": " << result;
    }
}

}  // namespace

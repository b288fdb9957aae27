// Rule sets applied to stories, unique set names, the sets' XML, and imports of rules and
// rule sets: from XML text through the import command and from another open document.
// What an import replaces is named to the user first; declined or failed, nothing changes.

#include "ModelHostTest.h"

#include "ITBAppliedRuleSet.h"
#include "ITBClassFactory.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateRuleSets.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/UserEvent.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A fixture of one document with two text frames, each showing its own story. Tests change the
// document through its two managers or through commands, then compare its state as one string from
// Dump(), so order, sets and rules are checked together. Questions to the user are answered in
// advance: a test queues an answer, runs the import, then reads the recorded questions with
// Alerts(). Commands that fail or are cancelled leave a global error code behind, which the tests
// reset before going on.
class TBRuleSetApplyImportTest : public ModelHostTest {
protected:
    TBRuleSetApplyImportTest() : ModelHostTest("ruleimport") {}

    void SetUp() override
    {
        // A fatal failure inside the base SetUp() returns from that function alone. The macro
        // passes it on, so no document is built on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 200, 200), "one")
            .TextFrame(0, PMRect(36, 250, 200, 400), "two");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        for (int32 i = 0; i < 2; ++i) {
            fFrames[i] = builder.GetFrame(i);
            fStories[i] = builder.GetStory(i);
        }
        // An item that shows no story.
        fGraphic = fDocument;
    }

    static K2Vector<WideString> List(std::initializer_list<const char*> names)
    {
        K2Vector<WideString> list;
        for (const char* name : names) list.push_back(WideString(name));
        return list;
    }
    static InterfacePtr<ITBFormattingRulesMgr> Rules(const UIDRef& document)
    {
        return InterfacePtr<ITBFormattingRulesMgr>(document, IID_ITBFORMATTINGRULESMGR);
    }
    static InterfacePtr<ITBFormattingRuleSetMgr> Sets(const UIDRef& document)
    {
        return InterfacePtr<ITBFormattingRuleSetMgr>(document, IID_ITBFORMATTINGRULESETMGR);
    }
    static void AddRules(const UIDRef& document, std::initializer_list<const char*> names)
    {
        // The ASSERT leaves this helper, not the calling test, when a rule cannot be made. Rules
        // are made one command at a time in the order given, and the expected Dump() strings rely
        // on that order.
        for (const char* name : names) ASSERT_EQ(Rules(document)->P_ProcessNewRuleCmd(WideString(name), nullptr), kSuccess);
    }
    // "rule,rule|Set:rule,rule;Set:...;"
    static std::string Dump(const UIDRef& document)
    {
        K2Vector<WideString> names;
        Rules(document)->P_GetRulesList(names);
        std::string out;
        // The comma goes before every name but the first. Rules A and B with a set Old holding A
        // give "A,B|Old:A;", a set without rules gives "Old:;", and a document with neither gives
        // "|".
        for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i].GetUTF8String();
        out += "|";
        InterfacePtr<ITBFormattingRuleSetMgr> sets = Sets(document);
        // Sets are read by index and not sorted, so a change in their order shows up as a
        // difference too.
        for (int32 i = 0; i < sets->P_GetRuleSetCount(); ++i) {
            K2Vector<WideString> rules;
            sets->P_GetRuleSetRulesList(sets->P_GetNthRuleSetName(i), rules);
            out += sets->P_GetNthRuleSetName(i).GetUTF8String() + ":";
            for (size_t r = 0; r < rules.size(); ++r) out += (r ? "," : "") + rules[r].GetUTF8String();
            out += ";";
        }
        return out;
    }
    std::string Applied(int32 story) const
    {
        InterfacePtr<ITBAppliedRuleSet> applied(fStories[story], IID_ITBAPPLIEDRULESET);
        // An empty string means the story has the interface but names no set, while "(none)" means
        // the interface is not there at all. A check against "" therefore also proves that the
        // story can hold a set name.
        return applied ? applied->GetRuleSetName().GetUTF8String() : std::string("(none)");
    }
    // The texts of the alerts shown since the last call.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        // Clearing after reading lets a test count the alerts of a single step. A test that has
        // added rules or sets beforehand clears the record itself before its first import.
        HeadlessUser::Get().ClearRecord();
        return texts;
    }
    // Processes the import-XML command on the document with `text`; its error code.
    static ErrorCode ImportXML(const UIDRef& document, const WideString& text)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesImportXMLCmdBoss, UIDList(document)));
        InterfacePtr<IWideStringData> data(command, IID_IWIDESTRINGDATA);
        if (!command || !data) return kFailure;
        data->Set(text);
        return CmdUtils::ProcessCommand(command);
    }
    // The document's rules and sets as the "FormattingRules" document.
    static std::string WriteXML(const UIDRef& document)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        {
            // The inner block ends the mapper pointer's life before the parser is asked for its
            // text. Sets and rules go through the same mapper, so both land in one document.
            TBRefCountedPtr<ITBXMLClassMapper> mapper(Utils<ITBClassFactory>()->NewXMLClassMapper(
                                                          parser.get(), PMString("FormattingRules"), ITBXMLClassMapper::eWrite),
                                                      kTrue);
            EXPECT_EQ(Sets(document)->P_ReadWriteXML(mapper.get()), kSuccess);
            EXPECT_EQ(Rules(document)->ReadWriteXML(mapper.get()), kSuccess);
        }
        PMString text;
        EXPECT_TRUE(parser->WriteToPMString(text));
        return text.GetUTF8String();
    }

    // fFrames[i] is the frame that shows fStories[i]. A UIDRef is tied to its database, so these
    // references go stale once the document is closed, even if the same file is opened again.
    UIDRef fDocument, fGraphic;
    UIDRef fFrames[2], fStories[2];
};

// The facade reads the story's own applied set; the command goes with the step before it and
// the same name again processes nothing.
TEST_F(TBRuleSetApplyImportTest, ApplyingASetNamesItOnEachStoryOnceAndSurvivesSaveAndReopen)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets = Sets(fDocument);
    // Index -1 adds a new set instead of changing an existing one. The set has no rules, so
    // applying it only records its name on the stories.
    ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString("Cards"), List({})), kSuccess);
    UIDList items(fFrames[0]);
    items.Append(fFrames[1].GetUID());
    // The third item shows no story and is passed over, because the other two can take the set. On
    // its own, further down, the same item makes the call return kCancel.
    items.Append(fGraphic.GetUID());
    ASSERT_EQ(sets->ApplyRuleSet(items, WideString("Cards"), kFalse), kSuccess);
    EXPECT_EQ(Applied(0), "Cards");
    EXPECT_EQ(Applied(1), "Cards");
    InterfacePtr<ITBRuleSetFacade> facade(fStories[0], IID_ITBRULESETFACADE);
    EXPECT_EQ(facade->GetAppliedRuleSet(), WideString("Cards"));
    EXPECT_TRUE(sets->IsRuleSetApplied(WideString("Cards")));
    EXPECT_FALSE(sets->IsRuleSetApplied(WideString("cards")));

    // Nothing to change: no command, so undo goes back past the set's creation itself.
    EXPECT_EQ(facade->ProcessSetAppliedRuleSetCmd(WideString("Cards")), kSuccess);
    // This single undo has to take back both the naming and the set's creation. Had the repeated
    // name been recorded as a step of its own, the undo would have removed only that and the set
    // count would still be 1.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Applied(0), "") << "the naming joined the set's creation step";
    EXPECT_EQ(sets->P_GetRuleSetCount(), 0);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);

    // No set called "Shelf" exists in this document. The story stores a name, and the command does
    // not require a matching set.
    ASSERT_EQ(facade->ProcessSetAppliedRuleSetCmd(WideString("Shelf")), kSuccess);
    K2Vector<WideString> applied;
    ASSERT_EQ(sets->GetAppliedRuleSets(items, applied), kSuccess);
    // Results follow the order of the items: frame 0 gives "Shelf", frame 1 still gives "Cards",
    // and the document item adds nothing, hence two entries for three items.
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0], WideString("Shelf"));
    EXPECT_EQ(applied[1], WideString("Cards"));

    // The document itself shows no story.
    EXPECT_EQ(sets->ApplyRuleSet(UIDList(fGraphic), WideString("Cards"), kTrue), kCancel);
    // The story holds no placed records yet: applying the set again has nothing to do.
    EXPECT_EQ(sets->ApplyRuleSet(UIDList(fFrames[1]), WideString("Shelf"), kTrue), kSuccess);
    EXPECT_EQ(Applied(1), "Shelf");

    const IDFile file(fSandbox / "applied.tzd");
    DocumentManager& manager = DocumentManager::Get();
    // The UID is taken before closing because it is the part of the reference that stays the same
    // in the saved file. OpenDocument() then fills fDocument with the new database, and the
    // story's reference is rebuilt from the two. The other frame and story references are not
    // renewed and must not be used after this point.
    const UID story = fStories[0].GetUID();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    fStories[0] = UIDRef(fDocument.GetDataBase(), story);
    EXPECT_EQ(Applied(0), "Shelf");
}

TEST_F(TBRuleSetApplyImportTest, TheCommandStopsAtAnItemWithoutAnAppliedSet)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesSetAppliedRuleSetCmdBoss));
    InterfacePtr<IWideStringData> name(command, IID_IWIDESTRINGDATA);
    ASSERT_TRUE(command && name);
    name->Set(WideString("Cards"));
    UIDList items(fStories[0]);
    // The frame is the item without an applied set. It stands between the two stories so that the
    // check on story 1 shows that nothing after the failing item was reached.
    items.Append(fFrames[0].GetUID());
    items.Append(fStories[1].GetUID());
    command->SetItemList(items);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
    // The global error code outlasts the failed command. It is reset so that it does not carry
    // over into later work.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Applied(1), "");
}

TEST_F(TBRuleSetApplyImportTest, NewUniqueSetNamesCountUpFromTheBase)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets = Sets(fDocument);
    const WideString base("Deck");
    // A base name that is still free comes back as it is, without a number. The base is passed by
    // pointer because null is allowed and selects the default name on the next line.
    EXPECT_EQ(sets->GetNewUniqueRuleSetName(&base), base);
    EXPECT_EQ(sets->GetNewUniqueRuleSetName(nullptr), WideString("New Rule Set"));
    for (const char* name : {"Deck", "Deck 1", "shelf"})
        ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString(name), List({"A"})), kSuccess);
    // "Deck" and "Deck 1" are both taken, so counting stops at "Deck 2".
    EXPECT_EQ(sets->GetNewUniqueRuleSetName(&base), WideString("Deck 2"));
    // In the document only the exact name blocks.
    const WideString shelf("Shelf");
    EXPECT_EQ(sets->GetNewUniqueRuleSetName(&shelf), shelf);
    EXPECT_TRUE(sets->P_DoesRuleSetExist(WideString("Deck 1")));
    EXPECT_FALSE(sets->P_DoesRuleSetExist(WideString("DECK 1")));
}

// A story whose set the document holds is no missing set; one it does not hold is.
TEST_F(TBRuleSetApplyImportTest, UpdatingTellsFoundSetsFromMissingOnes)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets = Sets(fDocument);
    ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString("Cards"), List({})), kSuccess);
    InterfacePtr<ITBRuleSetFacade>(fStories[0], IID_ITBRULESETFACADE)->ProcessSetAppliedRuleSetCmd(WideString("Cards"));
    // "Gone" is never created as a set, which is what makes it the missing one in the message.
    InterfacePtr<ITBRuleSetFacade>(fStories[1], IID_ITBRULESETFACADE)->ProcessSetAppliedRuleSetCmd(WideString("Gone"));
    TBUpdateDocumentStats stats;
    TBUpdateRuleSets::UpdateAllRuleSets(fDocument, &stats);
    const std::string message = stats.GetDocumentMessage().GetUTF8String();
    EXPECT_NE(message.find("These rule sets do not exist: Gone"), std::string::npos) << message;
    EXPECT_EQ(message.find("exist: Cards"), std::string::npos) << message;
    EXPECT_EQ(message.find("Cards"), std::string::npos) << "found, and nothing in it to place again: " << message;
}

// Two rules into three: appended in order; the sets become the XML's, less a rule no one has.
TEST_F(TBRuleSetApplyImportTest, ImportedXMLAppendsRulesAndReplacesSetsOnceConfirmed)
{
    const UIDRef source = DocumentBuilder().Pages(1).Build();
    AddRules(source, {"Kitchen", "Living"});
    // The source has neither "Nowhere" nor "A" as a rule, yet the set accepts both names. Which of
    // them survive is decided by the importing document: "A" stays where a rule A exists, and
    // "Nowhere" is dropped everywhere.
    ASSERT_EQ(Sets(source)->P_UpdateRuleSet(-1, WideString("Shop"), List({"Kitchen", "Nowhere", "A"})), kSuccess);
    const std::string xml = WriteXML(source);
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before xmllint reads it. The same file is imported again at the end of the
        // test.
        std::ofstream(fSandbox / "rules.xml") << xml;
        EXPECT_EQ(std::system(("xmllint --noout '" + (fSandbox / "rules.xml").string() + "'").c_str()), 0) << xml;
    }
    AddRules(fDocument, {"A", "B", "C"});
    ASSERT_EQ(Sets(fDocument)->P_UpdateRuleSet(-1, WideString("Old"), List({"A"})), kSuccess);
    const std::string before = Dump(fDocument);
    HeadlessUser::Get().ClearRecord();

    // Declined: nothing changes.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(ImportXML(fDocument, WideString(xml.c_str())), kCancel);
    // A cancelled import is reported through the error code as well, so it is cleared before the
    // next command runs.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const std::vector<std::string> asked = Alerts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("would be lost: Old"), std::string::npos) << asked[0];
    EXPECT_EQ(Dump(fDocument), before);

    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(ImportXML(fDocument, WideString(xml.c_str())), kSuccess);
    // The imported rules follow A, B and C. Set Old is gone, and Shop keeps Kitchen, which came
    // with the import, and A, which the document already had.
    EXPECT_EQ(Dump(fDocument), "A,B,C,Kitchen,Living|Shop:Kitchen,A;");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(fDocument), before);
    EXPECT_EQ(Alerts().size(), 1u);

    // Into a document without sets nobody is asked; from the file the same.
    const UIDRef fresh = DocumentBuilder().Pages(1).Build();
    ASSERT_EQ(ImportXML(fresh, WideString(xml.c_str())), kSuccess);
    // This document has no rule A, so the same XML leaves Shop with Kitchen alone.
    EXPECT_EQ(Dump(fresh), "Kitchen,Living|Shop:Kitchen;");
    EXPECT_TRUE(Alerts().empty());
    const UIDRef fromFile = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesImportXMLCmdBoss, UIDList(fromFile)));
    InterfacePtr<IFileData> file(command, IID_IFILEDATA);
    ASSERT_TRUE(file);
    // The command takes its XML from a file here instead of from the text data that ImportXML()
    // sets.
    file->Set(IDFile(fSandbox / "rules.xml"));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(Dump(fromFile), "Kitchen,Living|Shop:Kitchen;");
}

// A rule the document has already: the user replaces it, keeps both (the imported one renamed
// and named in a message) or cancels; no lookup ever meets two rules of one name.
TEST_F(TBRuleSetApplyImportTest, ImportedRulesOfNamesTheDocumentHasReplaceThemOrAreRenamedAsChosen)
{
    const UIDRef source = DocumentBuilder().Pages(1).Build();
    AddRules(source, {"Kitchen", "Living"});
    const std::string xml = WriteXML(source);
    AddRules(fDocument, {"Kitchen", "Own"});
    // Both rules are called Kitchen, so a name cannot tell the original from the imported one. The
    // UIDRef can, and it is compared after each import and undo.
    const UIDRef own = Rules(fDocument)->P_GetRuleUIDRef(WideString("Kitchen"));
    const std::string before = Dump(fDocument);
    HeadlessUser::Get().ClearRecord();

    // Answer 1 replaces the document's rule, 2 keeps both and 3 cancels. It must be queued first,
    // since the question comes up while the command runs.
    HeadlessUser::Get().QueueAlertAnswer(3);
    EXPECT_EQ(ImportXML(fDocument, WideString(xml.c_str())), kCancel);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    std::vector<std::string> asked = Alerts();
    ASSERT_EQ(asked.size(), 1u);
    // The return character straight after Kitchen shows that the list ends there: Living has no
    // counterpart in the document and is not named.
    EXPECT_NE(asked[0].find("of these names already: Kitchen\r"), std::string::npos) << asked[0];
    EXPECT_EQ(Dump(fDocument), before);

    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(ImportXML(fDocument, WideString(xml.c_str())), kSuccess);
    // Replacing removes the old Kitchen from the front and adds the imported rules at the end, so
    // Own moves up to first place.
    EXPECT_EQ(Dump(fDocument), "Own,Kitchen,Living|");
    EXPECT_NE(Rules(fDocument)->P_GetRuleUIDRef(WideString("Kitchen")), own) << "the imported rule took its place";
    EXPECT_EQ(Alerts().size(), 1u);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(fDocument), before);
    EXPECT_EQ(Rules(fDocument)->P_GetRuleUIDRef(WideString("Kitchen")), own);

    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_EQ(ImportXML(fDocument, WideString(xml.c_str())), kSuccess);
    EXPECT_EQ(Dump(fDocument), "Kitchen,Own,Kitchen 1,Living|");
    EXPECT_EQ(Rules(fDocument)->P_GetRuleUIDRef(WideString("Kitchen")), own);
    asked = Alerts();
    // The first alert is the question and the second the message about the renaming. The earlier
    // question was already cleared by the last Alerts() call.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "Rules of these names were there already; the imported ones were renamed: Kitchen -> Kitchen 1");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(fDocument), before);
}

// Each text fails at a different depth: the markup itself, the missing rules element, then a rule
// with no content. The document starts with a rule and a set so that a partial import or an early
// removal would show in Dump().
TEST_F(TBRuleSetApplyImportTest, TextThatIsNoRulesDocumentFailsWithTheReasonAndChangesNothing)
{
    AddRules(fDocument, {"A"});
    ASSERT_EQ(Sets(fDocument)->P_UpdateRuleSet(-1, WideString("Old"), List({"A"})), kSuccess);
    const std::string before = Dump(fDocument);
    const char* bad[] = {
        "<tabrova><FormattingRules><Rules>",  // not well-formed
        "<tabrova><Other/></tabrova>",        // no rules document
        "<tabrova><FormattingRules><Rules><Rule/></Rules></FormattingRules></tabrova>",  // a rule without its data
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_NE(ImportXML(fDocument, WideString(text)), kSuccess);
        EXPECT_EQ(Dump(fDocument), before);
        // Without this reset, the error of one text would still be set when the next one is tried.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesImportXMLCmdBoss, UIDList(fDocument)));
    InterfacePtr<IWideStringData>(command, IID_IWIDESTRINGDATA)->Set(WideString(bad[0]));
    // The loop accepts any failure, while text that is not well-formed must give this particular
    // code. The error string is read before the code is reset, while the failure still stands.
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kTBErrorReadingXMLErr);
    EXPECT_FALSE(ErrorUtils::PMGetGlobalErrorString().IsEmpty());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Another document's rules and sets: what would be overwritten is named; declining keeps it.
TEST_F(TBRuleSetApplyImportTest, ImportingADocumentNamesWhatItOverwritesAndUndoesAsOneStep)
{
    const UIDRef source = DocumentBuilder().Pages(1).Build();
    AddRules(source, {"Kitchen", "Living"});
    ASSERT_EQ(Sets(source)->P_UpdateRuleSet(-1, WideString("Shop"), List({"Kitchen", "Living"})), kSuccess);
    AddRules(fDocument, {"Kitchen", "Own"});
    ASSERT_EQ(Sets(fDocument)->P_UpdateRuleSet(-1, WideString("Shop"), List({"Own"})), kSuccess);
    const std::string before = Dump(fDocument);
    HeadlessUser::Get().ClearRecord();

    HeadlessUser::Get().QueueAlertAnswer(2);
    // Declining here refuses only the overwriting, so the call still succeeds. Living is new and
    // gets added, while the document's own Kitchen and Shop stay as they were.
    ASSERT_EQ(Sets(fDocument)->ImportFormattingRules(source, kFalse), kSuccess);
    std::vector<std::string> asked = Alerts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Rules: Kitchen\rRule sets: Shop"), std::string::npos) << asked[0];
    EXPECT_EQ(Dump(fDocument), "Kitchen,Own,Living|Shop:Own;");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(fDocument), before);

    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(Sets(fDocument)->ImportFormattingRules(source, kFalse), kSuccess);
    // The overwritten Kitchen keeps its place before Own, unlike in the XML import, where a
    // replaced rule moves behind it. Own has no counterpart in the source and stays.
    EXPECT_EQ(Dump(fDocument), "Kitchen,Own,Living|Shop:Kitchen,Living;");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(fDocument), before);

    // Replacing everything names everything; declined, it is all still there.
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(2);
    // With kTrue, declining stops the whole import, and not even the new rule Living is added.
    EXPECT_EQ(Sets(fDocument)->ImportFormattingRules(source, kTrue), kCancel);
    asked = Alerts();
    ASSERT_EQ(asked.size(), 1u);
    // Own is listed although the source has no rule of that name, because replacing everything
    // would remove it as well.
    EXPECT_NE(asked[0].find("Rules: Kitchen, Own\rRule sets: Shop"), std::string::npos) << asked[0];
    EXPECT_EQ(Dump(fDocument), before);
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(Sets(fDocument)->ImportFormattingRules(source, kTrue), kSuccess);
    EXPECT_EQ(Dump(fDocument), "Kitchen,Living|Shop:Kitchen,Living;");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(fDocument), before);

    // From itself there is nothing to import.
    EXPECT_NE(Sets(fDocument)->ImportFormattingRules(fDocument, kTrue), kSuccess);
    EXPECT_EQ(Dump(fDocument), before);
}

}  // namespace

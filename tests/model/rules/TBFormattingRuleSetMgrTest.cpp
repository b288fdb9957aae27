// The document's rule sets copied, renamed, removed and exported: what is refused changes
// nothing, a rename carries the stories that use the set along, and undo restores.

#include "ModelHostTest.h"
#include "RuleSnippet.h"
#include "SubjectRecorder.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "TBID.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISubject.h"
#include "session/LazyNotifier.h"
#include "testing/DocumentBuilder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

class TBFormattingRuleSetMgrTest : public ModelHostTest {
protected:
    TBFormattingRuleSetMgrTest() : ModelHostTest("rulesets") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(2).TextFrame(0, PMRect(36, 36, 300, 300), "one").TextFrame(1, PMRect(36, 36, 300, 300), "two");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStories[0] = builder.GetStory(0);
        fStories[1] = builder.GetStory(1);
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>(fDocument, IID_ITBFORMATTINGRULESETMGR);
        ASSERT_TRUE(fSets);
        ASSERT_EQ(fSets->P_UpdateRuleSet(-1, WideString("Cards"), List({"A", "B"})), kSuccess);
        ASSERT_EQ(fSets->P_UpdateRuleSet(-1, WideString("Shelf"), List({"C"})), kSuccess);
    }

    static K2Vector<WideString> List(std::initializer_list<const char*> names)
    {
        K2Vector<WideString> list;
        for (const char* name : names) list.push_back(WideString(name));
        return list;
    }

    // "Name:rule,rule;" for every set in order.
    std::string Dump() const
    {
        std::string out;
        for (int32 i = 0; i < fSets->P_GetRuleSetCount(); ++i) {
            const WideString name = fSets->P_GetNthRuleSetName(i);
            K2Vector<WideString> rules;
            fSets->P_GetRuleSetRulesList(name, rules);
            out += name.GetUTF8String() + ":";
            for (size_t r = 0; r < rules.size(); ++r) out += (r ? "," : "") + rules[r].GetUTF8String();
            out += ";";
        }
        return out;
    }

    std::string Applied(int32 story) const
    {
        InterfacePtr<ITBRuleSetFacade> facade(fStories[story], IID_ITBRULESETFACADE);
        return facade ? facade->GetAppliedRuleSet().GetUTF8String() : std::string("(no facade)");
    }

    UIDRef fDocument;
    UIDRef fStories[2];
    InterfacePtr<ITBFormattingRuleSetMgr> fSets;
};

TEST_F(TBFormattingRuleSetMgrTest, RefusedCopiesRenamesAndRemovalsChangeNothingAndSayWhy)
{
    const std::string before = Dump();
    struct Case {
        const char* what;
        std::function<ErrorCode(PMString&)> run;
        const char* message;  // null: succeeds
    };
    const Case cases[] = {
        {"copy onto itself", [&](PMString& e) { return fSets->CopyRuleSet(WideString("Cards"), WideString("Cards"), e); }, nullptr},
        {"rename onto itself", [&](PMString& e) { return fSets->RenameRuleSet(WideString("Cards"), WideString("Cards"), e); }, nullptr},
        {"copy of a missing set", [&](PMString& e) { return fSets->CopyRuleSet(WideString("cards"), WideString("New"), e); }, "\"cards\": rule set not found"},
        {"rename of a missing set", [&](PMString& e) { return fSets->RenameRuleSet(WideString("Nowhere"), WideString("New"), e); }, "\"Nowhere\": rule set not found"},
        {"rename onto another set", [&](PMString& e) { return fSets->RenameRuleSet(WideString("Cards"), WideString("SHELF"), e); }, "\"SHELF\" exists already"},
        {"removal naming a missing set", [&](PMString& e) { return fSets->RemoveRuleSets(List({"Shelf", "Nowhere"}), e); }, "\"Nowhere\": rule set not found"},
    };
    for (const Case& c : cases) {
        PMString error;
        const ErrorCode result = c.run(error);
        if (c.message) {
            EXPECT_NE(result, kSuccess) << c.what;
            EXPECT_NE(error.GetUTF8String().find(c.message), std::string::npos) << c.what << ": " << error.GetUTF8String();
        } else {
            EXPECT_EQ(result, kSuccess) << c.what;
        }
        EXPECT_EQ(Dump(), before) << c.what;
    }

    // A document that keeps its rules in a storage has its sets there, not in the document.
    ASSERT_EQ(fSets->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
    PMString error;
    EXPECT_NE(fSets->RemoveRuleSets(List({"Cards"}), error), kSuccess);
    EXPECT_NE(error.GetUTF8String().find("cannot be reached"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBFormattingRuleSetMgrTest, CopiesAndRemovalsAreHeardAndRemovalsUndone)
{
    SubjectRecorder heard(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESETMGR);
    PMString error;
    ASSERT_EQ(fSets->CopyRuleSet(WideString("Cards"), WideString("Spare"), error), kSuccess);
    EXPECT_EQ(Dump(), "Cards:A,B;Shelf:C;Spare:A,B;");
    ASSERT_EQ(fSets->RemoveRuleSets(List({"Cards", "Shelf"}), error), kSuccess);
    EXPECT_EQ(Dump(), "Spare:A,B;");
    LazyNotifier::Flush();
    bool deleted = false;
    for (const auto& h : heard.fHeard) deleted = deleted || h.fMessage == kTBRuleSetsDeletedMsg;
    EXPECT_TRUE(deleted);

    // Each removal is a step of its own; a copy goes with the step before it.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(), "Shelf:C;Spare:A,B;");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(), "Cards:A,B;Shelf:C;Spare:A,B;");
}

// Only a story naming the set exactly follows it.
TEST_F(TBFormattingRuleSetMgrTest, RenamingASetRepointsTheStoriesThatUseIt)
{
    InterfacePtr<ITBRuleSetFacade> first(fStories[0], IID_ITBRULESETFACADE);
    InterfacePtr<ITBRuleSetFacade> second(fStories[1], IID_ITBRULESETFACADE);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->ProcessSetAppliedRuleSetCmd(WideString("Cards")), kSuccess);
    ASSERT_EQ(second->ProcessSetAppliedRuleSetCmd(WideString("cards")), kSuccess);

    PMString error;
    ASSERT_EQ(fSets->RenameRuleSet(WideString("Cards"), WideString("Deck"), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Dump(), "Deck:A,B;Shelf:C;");
    EXPECT_EQ(Applied(0), "Deck");
    EXPECT_EQ(Applied(1), "cards");

    // A case-only rename is a rename too.
    ASSERT_EQ(fSets->RenameRuleSet(WideString("Deck"), WideString("DECK"), error), kSuccess);
    EXPECT_EQ(Applied(0), "DECK");
    EXPECT_EQ(Dump(), "DECK:A,B;Shelf:C;");
}

// Each rule of the set that exists becomes "<name>.idms" holding its snippet bytes; a file
// already there is replaced, a name that would leave the folder writes nothing, and one rule
// that cannot be written fails the export though the others are written.
TEST_F(TBFormattingRuleSetMgrTest, ExportingASetWritesOneSnippetFilePerRule)
{
    namespace fs = std::filesystem;
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    ASSERT_TRUE(rules);
    for (const char* name : {"A", "B", "../Out"}) {
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess) << name;
        InterfacePtr<ITBRuleData> data(rule, IID_ITBRULEDATA);
        InterfacePtr<ITBRuleData> edited(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        ASSERT_TRUE(data && edited);
        edited->Copy(data);
        SetRuleSnippet(edited.get(), std::string("<snippet ") + name + ">" + std::string("\0\x01", 2));
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, edited, nullptr), kSuccess);
    }
    const fs::path folder = fSandbox / "export";
    fs::create_directories(folder);
    std::ofstream(folder / "A.idms") << "old";

    EXPECT_EQ(fSets->ExportRuleSet(WideString("Cards"), IDFile(folder)), kSuccess);
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(folder / "A.idms"), std::string("<snippet A>\0\x01", 13));
    EXPECT_EQ(read(folder / "B.idms"), std::string("<snippet B>\0\x01", 13));

    ASSERT_EQ(fSets->P_UpdateRuleSet(-1, WideString("Odd"), List({"../Out", "Gone"})), kSuccess);
    EXPECT_NE(fSets->ExportRuleSet(WideString("Odd"), IDFile(folder)), kSuccess);
    EXPECT_FALSE(fs::exists(folder.parent_path() / "Out.idms"));
    EXPECT_NE(fSets->ExportRuleSet(WideString("Nowhere"), IDFile(folder)), kSuccess);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);

    // The first rule cannot be written (a folder stands where its file is put together), the
    // last can: the export still failed.
    const fs::path blocked = fSandbox / "blocked";
    fs::create_directories(blocked / "A.idms.partial");
    EXPECT_NE(fSets->ExportRuleSet(WideString("Cards"), IDFile(blocked)), kSuccess);
    EXPECT_TRUE(fs::exists(blocked / "B.idms"));
}

// A rule leaves one set (names letter case ignored) and stays in the document; no such set
// changes nothing; undo puts it back.
TEST_F(TBFormattingRuleSetMgrTest, ARuleLeavesOneSetUndoably)
{
    PMString error;
    ASSERT_EQ(fSets->RemoveRuleFromRuleSet(WideString("cards"), WideString("a"), error), kSuccess);
    EXPECT_EQ(Dump(), "Cards:B;Shelf:C;");
    EXPECT_EQ(fSets->RemoveRuleFromRuleSet(WideString("Nowhere"), WideString("B"), error), kSuccess);
    EXPECT_EQ(Dump(), "Cards:B;Shelf:C;");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(), "Cards:A,B;Shelf:C;");
}

// Deleting rules takes their names out of every set, also a name that names no rule; a
// renamed rule keeps its place in the sets under the new name. Undo restores both.
TEST_F(TBFormattingRuleSetMgrTest, DeletedAndRenamedRulesCarryIntoTheSets)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    for (const char* name : {"A", "B", "C"}) ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), nullptr), kSuccess);
    ASSERT_EQ(fSets->P_UpdateRuleSet(-1, WideString("Spare"), List({"b", "C"})), kSuccess);

    UIDRef a = rules->P_GetRuleUIDRef(WideString("A"));
    InterfacePtr<ITBRuleData> renamed(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    renamed->Copy(InterfacePtr<ITBRuleData>(a, IID_ITBRULEDATA));
    const WideString newName("Alpha");
    ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(a, renamed, &newName), kSuccess);
    EXPECT_EQ(Dump(), "Cards:Alpha,B;Shelf:C;Spare:b,C;");

    ASSERT_EQ(rules->P_ProcessDeleteRulesCmd(List({"B", "Gone", "C"})), kSuccess);
    EXPECT_EQ(Dump(), "Cards:Alpha;Shelf:;Spare:;");
    EXPECT_EQ(rules->P_GetRuleCount(), 1);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(), "Cards:Alpha,B;Shelf:C;Spare:b,C;");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(), "Cards:A,B;Shelf:C;Spare:b,C;");
}

}  // namespace

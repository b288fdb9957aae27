// Rules and rule sets imported into a document that keeps them in a rule storage: from another
// open document, from another storage and from a document file. What would be overwritten
// or removed is named first; an import that fails leaves the storage's files as they were.

#include "ModelHostTest.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferences.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"
#include "user/UserEvent.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets up a target document whose rules live in the storage folder "Shop" and a second document to
// import from, both new for each test. The tests fill the two through AddRule and AddSet, queue
// the answers a user would give, run an import and then compare what the document reports (Script,
// SetsDump) with what lies on disk (Files). Where an import has to fail, a copy of the whole file
// state is usually taken first and expected back byte for byte. Alerts empties the shared user
// record as it reads it, so a call sees only what came since the last clearing.
class TBRuleStorageImportTest : public ModelHostTest {
protected:
    TBRuleStorageImportTest() : ModelHostTest("rulestorageimport") {}

    void SetUp() override
    {
        // A fatal failure in the base set-up only leaves that function; the wrapper ends this one
        // as well, before it goes on with a host that is not there.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        fRuleFolder = fSandbox / "Formatting Rules";
        fStorage = fRuleFolder / "Shop";
        fs::create_directories(fStorage);
        fDocument = DocumentBuilder().Pages(1).Build();
        fSource = DocumentBuilder().Pages(1).Build();
        ASSERT_TRUE(fDocument.GetDataBase() && fSource.GetDataBase());
        // The name "Shop" is looked up below the project home, as the folder "Formatting
        // Rules/Shop", so the home has to be set before this.
        ASSERT_EQ(Sets(fDocument)->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
    }

    static InterfacePtr<ITBFormattingRulesMgr> Rules(const UIDRef& document)
    {
        return InterfacePtr<ITBFormattingRulesMgr>(document, IID_ITBFORMATTINGRULESMGR);
    }
    static InterfacePtr<ITBFormattingRuleSetMgr> Sets(const UIDRef& document)
    {
        return InterfacePtr<ITBFormattingRuleSetMgr>(document, IID_ITBFORMATTINGRULESETMGR);
    }
    static K2Vector<WideString> List(std::initializer_list<const char*> names)
    {
        K2Vector<WideString> list;
        for (const char* name : names) list.push_back(WideString(name));
        return list;
    }
    static ITBRuleData* Free(const char* name, const char* script)
    {
        // The new object is handed out as a bare pointer; the caller takes over its reference, as
        // AddRule does with an InterfacePtr.
        auto* rule = static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA));
        rule->SetName(WideString(name));
        rule->SetFunction(WideString(script));
        return rule;
    }
    // A rule of that name and script in the document's store in use.
    static void AddRule(const UIDRef& document, const char* name, const char* script)
    {
        PMString error;
        // Two steps: the store in use first makes a rule of that name, then UpdateRuleData gives
        // it the script from a second rule object made on the side.
        InterfacePtr<ITBRuleData> rule(Rules(document)->QueryNewRule(WideString(name), error));
        ASSERT_TRUE(rule) << error.GetUTF8String();
        InterfacePtr<ITBRuleData> data(Free(name, script));
        ASSERT_EQ(Rules(document)->UpdateRuleData(rule, data, error), kSuccess) << error.GetUTF8String();
    }
    // The listed rules need not exist: tests give "Rooms" the member "Own" without adding such a
    // rule, which makes it easy to see whose set is there.
    static void AddSet(const UIDRef& document, const char* name, std::initializer_list<const char*> rules)
    {
        PMString error;
        ASSERT_EQ(Sets(document)->AddRuleSet(WideString(name), List(rules), error), kSuccess) << error.GetUTF8String();
    }
    // "none" stands for a rule that is not found, so no test may use it as a script.
    std::string Script(const char* name) const
    {
        InterfacePtr<ITBRuleData> rule(Rules(fDocument)->QueryRuleByName(PMString(name), nullptr, nullptr));
        return rule ? rule->GetFunction().GetUTF8String() : std::string("none");
    }
    // "Set:rule,rule;" for every set of the store in use.
    std::string SetsDump() const
    {
        K2Vector<WideString> names;
        Sets(fDocument)->GetRuleSets(names, nullptr);
        std::string out;
        for (const WideString& name : names) {
            K2Vector<WideString> rules;
            Sets(fDocument)->GetRules(name, rules, nullptr);
            out += name.GetUTF8String() + ":";
            for (size_t r = 0; r < rules.size(); ++r) out += (r ? "," : "") + rules[r].GetUTF8String();
            out += ";";
        }
        return out;
    }
    // Every path below the rule folder with its bytes: the whole file state.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(fRuleFolder)) {
            const std::string path = fs::relative(entry.path(), fRuleFolder).string();
            // Folders are entered with a trailing "/", so an empty set still counts and a folder
            // never looks like a file. The map sorts by path, which gives Paths one fixed order
            // whatever order the directory is walked in.
            if (entry.is_directory()) {
                files[path + "/"] = "";
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            files[path] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    // Each path is followed by a space, the last one too, so the expected strings end in one.
    static std::string Paths(const std::map<std::string, std::string>& files)
    {
        std::string out;
        for (const auto& [path, bytes] : files) out += path + " ";
        return out;
    }
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        HeadlessUser::Get().ClearRecord();
        return texts;
    }
    // The source document with "Kitchen" (script "theirs") and "Living", both in "Rooms".
    void FillSource()
    {
        ASSERT_NO_FATAL_FAILURE(AddRule(fSource, "Kitchen", "theirs"));
        ASSERT_NO_FATAL_FAILURE(AddRule(fSource, "Living", "living"));
        ASSERT_NO_FATAL_FAILURE(AddSet(fSource, "Rooms", {"Kitchen", "Living"}));
    }

    fs::path fRuleFolder;
    fs::path fStorage;
    // fDocument takes the imports and is the one Script and SetsDump read. Tests that close
    // fSource may not use it afterwards.
    UIDRef fDocument;
    UIDRef fSource;
};

TEST_F(TBRuleStorageImportTest, ADocumentsRulesAndSetsBecomeFilesAndFoldersOnlyOverwritingWhatTheUserAllows)
{
    ASSERT_NO_FATAL_FAILURE(FillSource());
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "Kitchen", "mine"));
    ASSERT_NO_FATAL_FAILURE(AddSet(fDocument, "Rooms", {"Own"}));
    // Set-up may have raised alerts of its own; without this the count below would include them.
    HeadlessUser::Get().ClearRecord();

    // Answer 2 keeps what is there but does not stop the import: "Kitchen" and "Rooms" stay,
    // "Living" clashes with nothing and still comes in, and the result is success.
    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_EQ(Sets(fDocument)->ImportFormattingRules(fSource, kFalse), kSuccess);
    std::vector<std::string> asked = Alerts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Rules: Kitchen\rRule sets: Rooms"), std::string::npos) << asked[0];
    EXPECT_EQ(Script("Kitchen"), "mine");
    EXPECT_EQ(Script("Living"), "living");
    EXPECT_EQ(SetsDump(), "Rooms:Own;");

    // Answer 1 overwrites. A set is replaced as a whole, not merged: "Rooms" loses "Own" and gets
    // the source's two rules.
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(Sets(fDocument)->ImportFormattingRules(fSource, kFalse), kSuccess);
    EXPECT_EQ(Script("Kitchen"), "theirs");
    EXPECT_EQ(SetsDump(), "Rooms:Kitchen,Living;");
    // A rule is a file with the ending ".rule"; a set is a folder holding one file without an
    // ending for each member.
    EXPECT_EQ(Paths(Files()), "Shop/ Shop/Kitchen.rule Shop/Living.rule Shop/Rooms/ Shop/Rooms/Kitchen Shop/Rooms/Living ");
    EXPECT_EQ(Sets(fSource)->P_GetRuleSetCount(), 1) << "the source gives, it loses nothing";
}

// The set "Bad.Set" cannot be a folder: the import stops after it wrote rules and a set.
TEST_F(TBRuleStorageImportTest, AnImportThatFailsPartWayLeavesTheStoragesFilesAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(FillSource());
    ASSERT_NO_FATAL_FAILURE(AddSet(fSource, "Bad.Set", {"Living"}));
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "Kitchen", "mine"));
    ASSERT_NO_FATAL_FAILURE(AddSet(fDocument, "Rooms", {"Own"}));
    // Reads the rule once before the import, so that the same call after the failure shows whether
    // a copy held in memory went stale.
    ASSERT_EQ(Script("Kitchen"), "mine");
    const auto before = Files();
    HeadlessUser::Get().ClearRecord();

    // Overwriting is allowed, so the import gets past the question and "Kitchen" is really at
    // stake when "Bad.Set" stops it.
    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_NE(Sets(fDocument)->ImportFormattingRules(fSource, kFalse), kSuccess);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 2u) << "the question, then why the import failed";
    EXPECT_NE(alerts[1].find("Bad.Set"), std::string::npos) << alerts[1];
    // The paths come first because a difference in them prints readably; the next check also
    // covers the bytes.
    EXPECT_EQ(Paths(Files()), Paths(before));
    EXPECT_TRUE(Files() == before) << "every file holds what it held";
    EXPECT_EQ(Script("Kitchen"), "mine") << "nothing the import wrote is served from memory";
    EXPECT_EQ(Script("Living"), "none");
}

TEST_F(TBRuleStorageImportTest, ReplacingEverythingInAStorageNamesAllThatGoes)
{
    ASSERT_NO_FATAL_FAILURE(FillSource());
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "Kitchen", "mine"));
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "Old", "old"));
    ASSERT_NO_FATAL_FAILURE(AddSet(fDocument, "Rooms", {"Own"}));
    ASSERT_NO_FATAL_FAILURE(AddSet(fDocument, "Spare", {"Old"}));
    const auto before = Files();
    HeadlessUser::Get().ClearRecord();

    // With kTrue the whole store is to be replaced, so answer 2 does not mean "bring the rest" as
    // it does for a merge: it ends the import with kCancel and no file changes.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(Sets(fDocument)->ImportFormattingRules(fSource, kTrue), kCancel);
    const std::vector<std::string> asked = Alerts();
    ASSERT_EQ(asked.size(), 1u);
    // The question lists all the storage holds, also "Old" and "Spare", which the source does not
    // have and which would simply go.
    EXPECT_NE(asked[0].find("Rules: Kitchen, Old\rRule sets: Rooms, Spare"), std::string::npos) << asked[0];
    EXPECT_TRUE(Files() == before);

    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(Sets(fDocument)->ImportFormattingRules(fSource, kTrue), kSuccess);
    // "Old.rule" and the folder "Spare/" are gone; nothing in the source has their names, so only
    // a full replacement removes them.
    EXPECT_EQ(Paths(Files()), "Shop/ Shop/Kitchen.rule Shop/Living.rule Shop/Rooms/ Shop/Rooms/Kitchen Shop/Rooms/Living ");
    EXPECT_EQ(Script("Kitchen"), "theirs");
}

TEST_F(TBRuleStorageImportTest, AnotherStoragesSetsComeAlongAndOneUnreadableRuleUndoesTheImport)
{
    // "Other" holds A, B and a rule file that is none.
    fs::create_directories(fRuleFolder / "Other");
    // The document is switched to "Other" for a while so that the ordinary calls write that
    // storage's files, then back to "Shop" to be the target.
    ASSERT_EQ(Sets(fDocument)->ProcessSetRuleSetCmd(PMString("Other")), kSuccess);
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "A", "a"));
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "B", "b"));
    ASSERT_NO_FATAL_FAILURE(AddSet(fDocument, "Letters", {"A", "B"}));
    std::ofstream(fRuleFolder / "Other" / "Broken.rule") << "no rule";
    ASSERT_EQ(Sets(fDocument)->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "A", "mine"));
    const auto before = Files();

    const PMString other("Other");
    PMString error;
    // "A" and "B" can be read, yet nothing of them may stay: one bad file fails the import as a
    // whole, and the error names it.
    EXPECT_NE(Sets(fDocument)->ImportFormattingRuleSet(other, error), kSuccess);
    EXPECT_NE(error.GetUTF8String().find("Broken"), std::string::npos) << error.GetUTF8String();
    EXPECT_TRUE(Files() == before) << Paths(Files());
    EXPECT_EQ(Script("A"), "mine");

    fs::remove(fRuleFolder / "Other" / "Broken.rule");
    // "Shop" has its own "A" with the script "mine", so overwriting it needs the user's consent; 1
    // gives it.
    HeadlessUser::Get().QueueAlertAnswer(1);
    error.clear();
    ASSERT_EQ(Sets(fDocument)->ImportFormattingRuleSet(other, error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Script("A"), "a");
    EXPECT_EQ(Script("B"), "b");
    EXPECT_EQ(SetsDump(), "Letters:A,B;");
}

// A document's rule may bear a name no storage takes ("Bad.Rule", from another program): the
// import fails naming it, rather than answering success without it.
TEST_F(TBRuleStorageImportTest, ADocumentRuleTheStorageCannotTakeFailsTheImportAndLeavesTheFiles)
{
    ASSERT_NO_FATAL_FAILURE(FillSource());
    ASSERT_EQ(Rules(fSource)->P_ProcessNewRuleCmd(WideString("Bad.Rule"), nullptr), kSuccess);
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "Own", "mine"));
    const auto before = Files();
    HeadlessUser::Get().ClearRecord();

    EXPECT_NE(Sets(fDocument)->ImportFormattingRules(fSource, kFalse), kSuccess);
    const std::vector<std::string> alerts = Alerts();
    // "Own" does not clash with anything in the source, so there is no question and the one alert
    // is the reason for the failure.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("\"Bad.Rule\" is no valid name"), std::string::npos) << alerts[0];
    EXPECT_TRUE(Files() == before) << Paths(Files());
    EXPECT_EQ(Script("Kitchen"), "none");
    EXPECT_EQ(Script("Own"), "mine");

    // Through the document's file the same.
    DocumentManager& documents = DocumentManager::Get();
    const IDFile file(fSandbox / "source.tzd");
    ASSERT_EQ(documents.SaveDocumentAs(fSource, file), kSuccess);
    ASSERT_EQ(documents.CloseDocument(fSource), kSuccess);
    PMString error;
    EXPECT_NE(Rules(fDocument)->ImportDocumentRules(fDocument, file, error), kSuccess);
    EXPECT_TRUE(Files() == before) << Paths(Files());
}

// U+0000 cuts a name where the file system reads it: a rule "\0" would name the storage
// folder itself, which a failed import would then remove and copy back.
TEST_F(TBRuleStorageImportTest, ADocumentRuleNamedWithAZeroIsRefusedBeforeTheStorageIsTouched)
{
    ASSERT_NO_FATAL_FAILURE(FillSource());
    // The length is given because a plain u"\0" would be read as an empty string, ending at its
    // first zero.
    ASSERT_EQ(Rules(fSource)->P_ProcessNewRuleCmd(WideString(std::u16string_view(u"\0", 1)), nullptr), kSuccess);
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "Own", "mine"));
    const auto before = Files();
    // A folder removed and copied back would pass the comparison of paths and bytes. Its inode
    // number would normally differ, so that is kept as well.
    struct stat folder {};
    ASSERT_EQ(::stat(fStorage.c_str(), &folder), 0);
    HeadlessUser::Get().ClearRecord();

    EXPECT_NE(Sets(fDocument)->ImportFormattingRules(fSource, kFalse), kSuccess);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("nothing was imported"), std::string::npos) << alerts[0];
    EXPECT_TRUE(Files() == before) << Paths(Files());
    struct stat after {};
    ASSERT_EQ(::stat(fStorage.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, folder.st_ino) << "the storage folder is the one the user had";
    EXPECT_EQ(Script("Own"), "mine");
}

// On a volume that tells letter case apart a storage may hold "Living" and "LIVING", or sets
// "Rooms" and "rooms": the document keeps rules apart by name without case, and every store
// keeps sets so. The import would pass one of each pair over: it brings nothing and says why.
TEST_F(TBRuleStorageImportTest, NamesThatDifferOnlyInCaseStopTheImportBeforeAnythingChanges)
{
    const fs::path other = fRuleFolder / "Other";
    fs::create_directories(other);
    ASSERT_EQ(Sets(fDocument)->ProcessSetRuleSetCmd(PMString("Other")), kSuccess);
    ASSERT_NO_FATAL_FAILURE(AddRule(fDocument, "Living", "living"));
    ASSERT_NO_FATAL_FAILURE(AddSet(fDocument, "Rooms", {"Living"}));
    ASSERT_EQ(Sets(fDocument)->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
    const PMString storage("Other");
    // The listing's order of names equal but for case is the folder's.
    const auto names = [](const PMString& error, const char* label, const char* one, const char* other) {
        // Accepts the pair in either order, but only directly after its label: "Rules: Living,
        // LIVING" and "Rules: LIVING, Living" both pass.
        const std::string text = error.GetUTF8String();
        return text.find(std::string(label) + one + ", " + other) != std::string::npos ||
               text.find(std::string(label) + other + ", " + one) != std::string::npos;
    };
    const struct {
        const char* fCopy;
        const char* fAs;
        const char* fLabel;
        const char* fOne;
        const char* fOther;
    } cases[] = {
        {"Living.rule", "LIVING.rule", "Rules: ", "Living", "LIVING"},
        {"Rooms", "rooms", "Rule sets: ", "Rooms", "rooms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fAs);
        // The recursive option lets one call copy either the rule file or the set's folder with
        // its members.
        fs::copy(other / c.fCopy, other / c.fAs, fs::copy_options::recursive);
        // A new document each round, not switched to any storage, so the import goes into the
        // document's own rules and starts from none.
        const UIDRef embedded = DocumentBuilder().Pages(1).Build();
        PMString error;
        EXPECT_NE(Sets(embedded)->ImportFormattingRuleSet(storage, error), kSuccess);
        EXPECT_TRUE(names(error, c.fLabel, c.fOne, c.fOther)) << error.GetUTF8String();
        EXPECT_NE(error.GetUTF8String().find("Nothing was imported."), std::string::npos) << error.GetUTF8String();
        K2Vector<WideString> rules;
        Rules(embedded)->GetRulesList(rules, nullptr);
        EXPECT_TRUE(rules.empty());
        EXPECT_EQ(Sets(embedded)->P_GetRuleSetCount(), 0);
        // The copy has to go before the next round, or the second case would also meet the pair of
        // rules from the first.
        fs::remove_all(other / c.fAs);
    }

    // Into a storage, rules of both cases are two files there too; sets are not.
    fs::copy(other / "Rooms", other / "rooms", fs::copy_options::recursive);
    // Taken after the copy, so the second folder belongs to the state that has to stay.
    const auto before = Files();
    PMString error;
    EXPECT_NE(Sets(fDocument)->ImportFormattingRuleSet(storage, error), kSuccess);
    EXPECT_TRUE(names(error, "Rule sets: ", "Rooms", "rooms")) << error.GetUTF8String();
    EXPECT_EQ(error.GetUTF8String().find("Rules: "), std::string::npos) << "two rule files there as here";
    EXPECT_TRUE(Files() == before) << Paths(Files());
}

// The file is opened for the import alone; one the user has open stays open.
TEST_F(TBRuleStorageImportTest, ADocumentFilesRulesComeInAndTheFileIsClosedUnlessItWasOpen)
{
    ASSERT_NO_FATAL_FAILURE(FillSource());
    DocumentManager& documents = DocumentManager::Get();
    const IDFile file(fSandbox / "source.tzd");
    ASSERT_EQ(documents.SaveDocumentAs(fSource, file), kSuccess);
    ASSERT_EQ(documents.CloseDocument(fSource), kSuccess);
    // Counted after the source was closed: this is the number the import has to return to.
    const int32 open = documents.GetDocumentCount();

    PMString error;
    ASSERT_EQ(Rules(fDocument)->ImportDocumentRules(fDocument, file, error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Script("Kitchen"), "theirs");
    EXPECT_EQ(SetsDump(), "Rooms:Kitchen,Living;");
    EXPECT_EQ(documents.GetDocumentCount(), open);

    UIDRef reopened;
    ASSERT_EQ(documents.OpenDocument(file, &reopened), kSuccess);
    // The first import left "Kitchen" and the rest in "Shop", so this one finds clashes and needs
    // an answer.
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(Rules(fDocument)->ImportDocumentRules(fDocument, file, error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(documents.GetDocumentCount(), open + 1);
    // The reference from OpenDocument still leads to a rules manager, so the import did not close
    // the document under its user.
    EXPECT_NE(InterfacePtr<ITBFormattingRulesMgr>(reopened, IID_ITBFORMATTINGRULESMGR), nullptr);
    ASSERT_EQ(documents.CloseDocument(reopened), kSuccess);

    // Neither a missing file nor one that is no document opens: the path is named.
    const IDFile garbage(fSandbox / "garbage.tzd");
    std::ofstream(garbage.GetPath()) << "no document";
    for (const IDFile& bad : {IDFile(fSandbox / "missing.tzd"), garbage}) {
        error.clear();
        EXPECT_EQ(Rules(fDocument)->ImportDocumentRules(fDocument, bad, error), kTBFileNotFoundErr);
        EXPECT_NE(error.GetUTF8String().find(bad.GetPath().filename().string()), std::string::npos)
            << error.GetUTF8String();
        // A failed open may not leave a document behind; with "reopened" closed the count is back
        // at its first value.
        EXPECT_EQ(documents.GetDocumentCount(), open);
    }
}

}  // namespace

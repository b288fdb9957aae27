// Rule sets kept as folders of a storage, and the storages of the rule folder: entry files,
// what a set holds after adds, updates, copies and renames, rules deleted out of every set,
// and storages tested, created, listed and removed only after the user said yes.

#include "ModelHostTest.h"
#include "SubjectRecorder.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferences.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a sandboxed rule folder holding the storage "Shop" and a one-page document that
// keeps its rule sets there. The tests act through fSets and fRules, then compare strings: Sets()
// is what the manager reads back, Tree() is what lies on disk. A refused call has to leave the
// string it is compared with as it was.
class TBRuleSetFolderTest : public ModelHostTest {
protected:
    TBRuleSetFolderTest() : ModelHostTest("rulesetfolders") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // Answers queued and alerts recorded earlier must not leak in: a left-over "yes" would let
        // a removal through, and some tests count the alerts.
        HeadlessUser::Get().Reset();
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The rule folder is looked for below the project home, so the home has to point at the
        // sandbox before a storage is chosen.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        fRuleFolder = fSandbox / "Formatting Rules";
        fStorage = fRuleFolder / "Shop";
        // Makes the rule folder and "Shop" in one call; the storage exists before the document is
        // switched to it.
        fs::create_directories(fStorage);
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "one");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = builder.GetStory(0);
        fRules = InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>(fDocument, IID_ITBFORMATTINGRULESETMGR);
        ASSERT_TRUE(fRules && fSets);
        // Comes last because it needs the folder and a manager that is not null. From here on sets
        // are read from and written to fStorage instead of the document.
        ASSERT_EQ(fSets->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
    }

    // Takes C strings, so a name holding U+0000 would end at the zero; tests that need such a name
    // build the WideString with an explicit length instead.
    static K2Vector<WideString> List(std::initializer_list<const char*> names)
    {
        K2Vector<WideString> list;
        for (const char* name : names) list.push_back(WideString(name));
        return list;
    }

    // "Set:rule,rule;" for every set of the storage in use, as the manager reads them.
    std::string Sets() const
    {
        K2Vector<WideString> names;
        fSets->GetRuleSets(names, nullptr);
        std::string out;
        for (const WideString& name : names) {
            K2Vector<WideString> rules;
            fSets->GetRules(name, rules, nullptr);
            out += name.GetUTF8String() + ":";
            // The comma goes before every rule but the first, so two members give
            // "Cards:Name,Price;" and a set without members still shows, as "Shelf:;".
            for (size_t r = 0; r < rules.size(); ++r) out += (r ? "," : "") + rules[r].GetUTF8String();
            out += ";";
        }
        return out;
    }

    // Everything below the rule folder, relative and sorted: the whole file state.
    std::string Tree() const
    {
        std::vector<std::string> paths;
        // Only paths and their kind enter the string, not file contents. The iterator does not
        // descend into linked folders by default, so a link adds one path and nothing below it.
        for (const auto& entry : fs::recursive_directory_iterator(fRuleFolder))
            paths.push_back(fs::relative(entry.path(), fRuleFolder).string() + (entry.is_directory() ? "/" : ""));
        // Directory iteration has no defined order; without the sort two equal trees could give
        // different strings.
        std::sort(paths.begin(), paths.end());
        std::string out;
        for (const std::string& path : paths) out += path + " ";
        return out;
    }

    // Makes a rule in the store in use, which for a storage means a file such as "Price.rule". The
    // ASSERT macros only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void CreateRule(const char* name)
    {
        PMString error;
        InterfacePtr<ITBRuleData> rule(fRules->QueryNewRule(WideString(name), error));
        ASSERT_TRUE(rule) << error.GetUTF8String();
        // The rule is written from a separate data object. That object is not copied from the new
        // rule, so it has to be given the name itself.
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->SetName(WideString(name));
        ASSERT_EQ(fRules->UpdateRuleData(rule, data, error), kSuccess) << error.GetUTF8String();
    }

    // Reads in binary mode so that no line ends are translated. A file that cannot be opened gives
    // an empty string, which shows up as a failed comparison.
    static std::string Bytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Reads the set name applied to the story, not to the document. A missing facade gives a text
    // no set has, so the comparison fails instead of a null pointer being used.
    std::string Applied() const
    {
        InterfacePtr<ITBRuleSetFacade> facade(fStory, IID_ITBRULESETFACADE);
        return facade ? facade->GetAppliedRuleSet().GetUTF8String() : std::string("(no facade)");
    }

    fs::path fRuleFolder;
    fs::path fStorage;
    UIDRef fDocument;
    // The story of the only text frame; it carries the rule-set facade and with it the name of the
    // applied set.
    UIDRef fStory;
    // Both managers are interfaces of the same document: fRules also offers the F_ calls that work
    // on folders directly, fSets goes through whichever store is in use.
    InterfacePtr<ITBFormattingRulesMgr> fRules;
    InterfacePtr<ITBFormattingRuleSetMgr> fSets;
};

// Membership rests on file names alone, so the test mixes sets filled through the manager with a
// file written by hand, and removes entries through both managers.
TEST_F(TBRuleSetFolderTest, ASetIsAFolderOfEntryFilesAndAnyFileOfARuleNameMakesItAMember)
{
    PMString error;
    ASSERT_EQ(fSets->AddRuleSet(WideString("Cards"), List({"Price", "Name"}), error), kSuccess)
        << error.GetUTF8String();
    // The entry holds a fixed text and none of the rule's data; the file's name is what ties it to
    // the rule.
    EXPECT_EQ(Bytes(fStorage / "Cards" / "Price"), "Formatting Rule");
    // An existing folder keeps its entries and takes the new ones; a file of any content is one.
    std::ofstream(fStorage / "Cards" / "Stock") << "anything";
    ASSERT_EQ(fSets->AddRuleSet(WideString("Cards"), List({"Offer"}), error), kSuccess);
    // The names come back sorted, though "Price" was added before "Name" and "Stock" was dropped
    // in before "Offer".
    EXPECT_EQ(Sets(), "Cards:Name,Offer,Price,Stock;");
    EXPECT_TRUE(fSets->SetExists(WideString("CARDS")));
    EXPECT_FALSE(fSets->SetExists(WideString("Shelf")));

    // Removing what is not there is no failure.
    EXPECT_EQ(fRules->F_RemoveRuleInRuleSet(WideString("Cards"), WideString("Ghost"), error), kSuccess);
    // The folder call accepts a set that does not exist, while RemoveRuleSets of the set manager
    // refuses one with "rule set not found".
    EXPECT_EQ(fRules->F_RemoveRuleSets(List({"Nowhere"}), error), kSuccess);
    EXPECT_EQ(fRules->F_RemoveRuleInRuleSet(WideString("Cards"), WideString("Offer"), error), kSuccess);
    EXPECT_EQ(Sets(), "Cards:Name,Price,Stock;");
    // Through the set manager, as for a set kept in the document.
    EXPECT_EQ(fSets->RemoveRuleFromRuleSet(WideString("cards"), WideString("Stock"), error), kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(Sets(), "Cards:Name,Price;");
}

// Each refusal has to give its own reason and leave the tree alone. Several cases put a valid name
// before the bad one, which shows that the whole list is checked before anything is written or
// removed.
TEST_F(TBRuleSetFolderTest, BadNamesAndAFileInTheWayAreRefusedAndTouchNothing)
{
    // A set is a folder, so this plain file takes the place a set "Shelf" would need. It has to
    // exist before the snapshot is taken.
    std::ofstream(fStorage / "Shelf") << "the user's file";
    PMString added;
    ASSERT_EQ(fSets->AddRuleSet(WideString("Cards"), List({"Price"}), added), kSuccess);
    const std::string before = Tree();
    struct Case {
        const char* what;
        // Answers true when the call was refused, which brings the calls returning an ErrorCode
        // and those returning a bool to one meaning.
        std::function<bool(PMString&)> run;
        const char* message;
    } cases[] = {
        {"a plain file where the set would be",
         [&](PMString& e) { return fRules->F_AddRuleSet(WideString("Shelf"), List({"Price"}), e) != kSuccess; },
         "a file of that name is in the way"},
        {"a set name with a dot",
         [&](PMString& e) { return fRules->F_AddRuleSet(WideString("../Out"), List({"Price"}), e) != kSuccess; },
         "is no valid name"},
        {"one bad rule among good ones",
         [&](PMString& e) {
             // "Good" is valid and comes first, yet neither a folder "New" nor an entry in it may
             // be left behind.
             return fRules->F_AddRuleSet(WideString("New"), List({"Good", "a/b"}), e) != kSuccess;
         },
         "is no valid name"},
        {"an empty rule name",
         [&](PMString& e) { return fRules->F_AddRuleInRuleSet(WideString("Cards"), WideString(""), e) != kSuccess; },
         "is no valid name"},
        {"removing a set named with a colon",
         [&](PMString& e) {
             return fRules->F_RemoveRuleSets(List({"Cards", "a:b"}), e) != kSuccess;
         },
         "is no valid name"},
        {"removing a set that is a file",
         [&](PMString& e) {
             // "Shelf" is a valid name, so the refusal comes from what lies on disk. "Cards"
             // stands before it in the list and must still be there afterwards.
             return fRules->F_RemoveRuleSets(List({"Cards", "Shelf"}), e) != kSuccess;
         },
         "could not be deleted"},
        {"a storage name with a backslash", [&](PMString& e) { return !fRules->F_CreateStorage(PMString("a\\b"), e); },
         "is no valid name"},
        {"removing a storage named with a dot",
         [&](PMString& e) { return !fRules->F_RemoveStorage(PMString(".."), e); }, "is no valid name"},
    };
    for (const Case& c : cases) {
        PMString error;
        EXPECT_TRUE(c.run(error)) << c.what;
        EXPECT_NE(error.GetUTF8String().find(c.message), std::string::npos) << c.what << ": " << error.GetUTF8String();
        EXPECT_EQ(Tree(), before) << c.what;
    }
}

// Covers a rule that is in two sets and one that is in none. The sets themselves stay, even when
// their last member goes.
TEST_F(TBRuleSetFolderTest, DeletedRulesLeaveEverySetBeforeTheirFilesGo)
{
    ASSERT_NO_FATAL_FAILURE(CreateRule("Price"));
    ASSERT_NO_FATAL_FAILURE(CreateRule("Stock"));
    PMString error;
    ASSERT_EQ(fSets->AddRuleSet(WideString("Cards"), List({"Price", "Stock"}), error), kSuccess);
    ASSERT_EQ(fSets->AddRuleSet(WideString("Shelf"), List({"Price"}), error), kSuccess);
    ASSERT_NO_FATAL_FAILURE(CreateRule("Loose"));
    // Attached after the rules and sets are made, so whatever it hears comes from the deletion.
    SubjectRecorder heard(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESMGR);
    ASSERT_EQ(fRules->DeleteRules(List({"Price", "Loose"}), error), kSuccess) << error.GetUTF8String();
    // "Shelf" lost its only rule but remains as an empty folder, hence the colon with nothing
    // after it.
    EXPECT_EQ(Sets(), "Cards:Stock;Shelf:;");
    EXPECT_FALSE(fs::exists(fStorage / "Price.rule"));
    EXPECT_FALSE(fs::exists(fStorage / "Loose.rule"));
    EXPECT_TRUE(fs::exists(fStorage / "Stock.rule"));
    EXPECT_FALSE(heard.fHeard.empty());
}

// The steps build on one another: each expected string is the state the next step starts from, so
// a step cannot be moved or dropped without changing those after it.
TEST_F(TBRuleSetFolderTest, UpdatesCopiesAndRenamesKeepTheSourceAndReportWhatIsMissing)
{
    PMString error;
    ASSERT_EQ(fSets->AddRuleSet(WideString("Cards"), List({"A", "B"}), error), kSuccess);
    ASSERT_EQ(fSets->AddRuleSet(WideString("Shelf"), List({"C"}), error), kSuccess);
    // Listens only from here on, so the two AddRuleSet calls above are not heard. The "added"
    // message checked at the end has to come from a later copy, update or rename.
    SubjectRecorder heard(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESETMGR);

    // A copy replaces the target's members; onto the source itself (any letter case) it
    // changes nothing.
    ASSERT_EQ(fSets->CopyRuleSet(WideString("Cards"), WideString("Shelf"), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Sets(), "Cards:A,B;Shelf:A,B;");
    // Emptying the target before reading the source would lose the set here, since both are the
    // same folder.
    for (const char* self : {"Cards", "cards"}) {
        ASSERT_EQ(fSets->CopyRuleSet(WideString("Cards"), WideString(self), error), kSuccess) << self;
        EXPECT_EQ(Sets(), "Cards:A,B;Shelf:A,B;") << self;
    }
    EXPECT_EQ(fRules->F_CopyRuleSet(WideString("Cards"), WideString("Cards"), error), kSuccess);
    EXPECT_EQ(Sets(), "Cards:A,B;Shelf:A,B;");

    // An update replaces the members of the set it names (letter case ignored).
    ASSERT_EQ(fSets->UpdateRuleSet(WideString("shelf"), List({"B", "D"}), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Sets(), "Cards:A,B;Shelf:B,D;");

    // What is missing, or a rename onto another set, is refused and changes nothing.
    struct Case {
        const char* what;
        std::function<ErrorCode(PMString&)> run;
        const char* message;
    } refused[] = {
        {"update of a missing set",
         [&](PMString& e) { return fSets->UpdateRuleSet(WideString("Box"), List({"A"}), e); }, "rule set not found"},
        {"copy of a missing set",
         [&](PMString& e) { return fSets->CopyRuleSet(WideString("Box"), WideString("Shelf"), e); },
         "rule set not found"},
        {"rename of a missing set",
         [&](PMString& e) { return fSets->RenameRuleSet(WideString("Box"), WideString("Crate"), e); },
         "rule set not found"},
        {"removal naming a missing set",
         [&](PMString& e) {
             // "Shelf" exists and is named first, yet it has to survive because "Box" is missing:
             // the list is removed whole or not at all.
             return fSets->RemoveRuleSets(List({"Shelf", "Box"}), e);
         },
         "rule set not found"},
        {"rename onto another set",
         [&](PMString& e) { return fSets->RenameRuleSet(WideString("Cards"), WideString("SHELF"), e); },
         "exists already"},
    };
    for (const Case& c : refused) {
        PMString message;
        EXPECT_NE(c.run(message), kSuccess) << c.what;
        EXPECT_NE(message.GetUTF8String().find(c.message), std::string::npos)
            << c.what << ": " << message.GetUTF8String();
        // The same state is expected after each case, so a partly done change would also show up
        // in the cases that follow.
        EXPECT_EQ(Sets(), "Cards:A,B;Shelf:B,D;") << c.what;
    }

    // A rename carries the story that uses the set along; a change of letter case alone
    // renames the folder itself.
    InterfacePtr<ITBRuleSetFacade> facade(fStory, IID_ITBRULESETFACADE);
    ASSERT_TRUE(facade);
    // The story has to use the set before the rename, or there would be no applied name to carry
    // along.
    ASSERT_EQ(facade->ProcessSetAppliedRuleSetCmd(WideString("Cards")), kSuccess);
    ASSERT_EQ(fSets->RenameRuleSet(WideString("Cards"), WideString("Box"), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Sets(), "Box:A,B;Shelf:B,D;");
    EXPECT_EQ(Applied(), "Box");
    // A lookup that ignores case finds "Box" itself under the new name. That must not count as
    // "exists already", unlike "Cards" to "SHELF" above, where the name belongs to another set.
    ASSERT_EQ(fSets->RenameRuleSet(WideString("Box"), WideString("BOX"), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Sets(), "BOX:A,B;Shelf:B,D;");
    EXPECT_EQ(Applied(), "BOX");
    ASSERT_EQ(fSets->RenameRuleSet(WideString("BOX"), WideString("BOX"), error), kSuccess);
    EXPECT_EQ(Sets(), "BOX:A,B;Shelf:B,D;") << "a rename onto itself keeps the set";

    ASSERT_EQ(fSets->RemoveRuleSets(List({"shelf"}), error), kSuccess);
    EXPECT_EQ(Sets(), "BOX:A,B;");
    // Both kinds of message must have been heard at least once; their order and number are left
    // open.
    bool added = false;
    bool deleted = false;
    for (const auto& h : heard.fHeard) {
        added = added || h.fMessage == kTBRuleSetAddedMsg;
        deleted = deleted || h.fMessage == kTBRuleSetsDeletedMsg;
    }
    EXPECT_TRUE(added && deleted);
}

TEST_F(TBRuleSetFolderTest, StoragesAreTestedCreatedAndListedWithoutRegardToCase)
{
    std::ofstream(fRuleFolder / "Loose") << "a file";
    PMString error;
    // Despite its name this call tests a storage name: "Shop" is a folder directly below the rule
    // folder, not a set inside a storage.
    EXPECT_FALSE(fRules->F_CanCreateSet(PMString("Shop"), error));
    EXPECT_NE(error.GetUTF8String().find("already exists"), std::string::npos) << error.GetUTF8String();
    EXPECT_FALSE(fRules->F_CanCreateSet(PMString("Loose"), error)) << "a file blocks the name too";
    EXPECT_TRUE(fRules->F_CanCreateSet(PMString("alpha"), error));

    ASSERT_TRUE(fRules->F_CreateStorage(PMString("alpha"), error)) << error.GetUTF8String();
    ASSERT_TRUE(fRules->F_CreateStorage(PMString("Beta"), error));
    EXPECT_TRUE(fRules->F_CreateStorage(PMString("Beta"), error)) << "an existing storage counts as created";
    // A link to a storage folder is listed like a storage, under the link's own name.
    fs::create_directory_symlink(fRuleFolder / "Beta", fRuleFolder / "Gamma");
    K2Vector<PMString> storages;
    // The list goes in with one name already in it. The call adds to it and sorts the whole:
    // "Delta" has no folder and still ends up between "Beta" and "Gamma".
    storages.push_back(PMString("Delta"));
    fRules->F_GetAvailableSetList(storages);
    std::string listed;
    for (const PMString& name : storages) listed += name.GetUTF8String() + " ";
    // Sorted by plain character codes, "alpha" would come last, as capitals precede small letters.
    // "Loose" is left out because it is a file.
    EXPECT_EQ(listed, "alpha Beta Delta Gamma Shop ");
}

TEST_F(TBRuleSetFolderTest, RemovingAStorageAsksNamingWhatGoesAndTheOneInUseGivesWayToTheDocument)
{
    ASSERT_NO_FATAL_FAILURE(CreateRule("Price"));
    PMString error;
    ASSERT_EQ(fSets->AddRuleSet(WideString("Cards"), List({"Price"}), error), kSuccess);
    ASSERT_TRUE(fRules->F_CreateStorage(PMString("Spare"), error));
    const std::string before = Tree();

    // Nobody answers: "No" stands, nothing goes, and it is no error.
    EXPECT_FALSE(fRules->F_RemoveStorage(PMString("Shop"), error));
    EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8String();
    EXPECT_EQ(Tree(), before);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    const std::string asked = alerts[0].fText.GetUTF8String();
    EXPECT_NE(asked.find(FileUtils::SysFileToPMString(IDFile(fStorage)).GetUTF8String()), std::string::npos) << asked;
    // The counts match what was set up: "Price.rule" is the one rule, the folder "Cards" the one
    // set, and nothing else lies in the storage.
    EXPECT_NE(asked.find("1 rules, 1 rule sets, 0 other items"), std::string::npos) << asked;

    // A link to a storage is not removed through: the folder it points to stays whole.
    fs::create_directory_symlink(fStorage, fRuleFolder / "Link");
    // Answer 1 is the "yes", so the refusal that follows is due to the link and not to the
    // question.
    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_FALSE(fRules->F_RemoveStorage(PMString("Link"), error));
    EXPECT_NE(error.GetUTF8String().find("could not be deleted"), std::string::npos) << error.GetUTF8String();
    // Takes away the link itself, not its target. The snapshot was made without the link, so it
    // has to go before the trees are compared.
    fs::remove(fRuleFolder / "Link");
    EXPECT_EQ(Tree(), before);

    // Another storage goes and the document keeps its own; the one in use goes and the
    // document keeps its rules itself again.
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_TRUE(fRules->F_RemoveStorage(PMString("Spare"), error)) << error.GetUTF8String();
    EXPECT_FALSE(fs::exists(fRuleFolder / "Spare"));
    // Removing a storage that is not in use must not switch the document away from "Shop".
    EXPECT_EQ(fSets->GetSetName().GetUTF8String(), "Shop");
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_TRUE(fRules->F_RemoveStorage(PMString("Shop"), error)) << error.GetUTF8String();
    EXPECT_FALSE(fs::exists(fStorage));
    EXPECT_TRUE(fRules->EmbedInDocument());
    // "Price" lived only in the storage's file, so the document, now keeping its own rules, no
    // longer finds it.
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(fRules->QueryRuleByName(PMString("Price"), nullptr, nullptr)));
}

// U+0000 cuts a name short where the file system reads it: "Sale\0x" would make "Sale", and
// removing "Shop\0x" would take "Shop". Every such name is refused, a yes to a question
// included, and touches nothing.
TEST_F(TBRuleSetFolderTest, StorageSetAndMemberNamesHoldingControlCharactersAreRefusedAndTouchNothing)
{
    ASSERT_NO_FATAL_FAILURE(CreateRule("Price"));
    PMString added;
    ASSERT_EQ(fSets->AddRuleSet(WideString("Cards"), List({"Price"}), added), kSuccess);
    const std::string before = Tree();
    // The length is given because a plain literal would end at the zero: four letters, the zero
    // and the "x" make 6.
    const PMString saleCut{WideString(std::u16string_view(u"Sale\0x", 6))};
    const PMString shopCut{WideString(std::u16string_view(u"Shop\0x", 6))};
    const WideString cardsCut(std::u16string_view(u"Cards\0x", 7));
    // Here the zero is the last character, so a cut name would be exactly the existing member
    // "Price".
    const WideString priceCut(std::u16string_view(u"Price\0", 6));
    struct Case {
        const char* what;
        std::function<bool(PMString&)> run;
    } cases[] = {
        {"testing a storage name", [&](PMString& e) { return !fRules->F_CanCreateSet(saleCut, e); }},
        {"creating a storage", [&](PMString& e) { return !fRules->F_CreateStorage(saleCut, e); }},
        {"creating a storage with a tab", [&](PMString& e) { return !fRules->F_CreateStorage(PMString("Sale\t"), e); }},
        {"removing a storage", [&](PMString& e) { return !fRules->F_RemoveStorage(shopCut, e); }},
        {"adding a set", [&](PMString& e) { return fRules->F_AddRuleSet(cardsCut, List({"Price"}), e) != kSuccess; }},
        {"adding a member",
         [&](PMString& e) { return fRules->F_AddRuleInRuleSet(WideString("Cards"), priceCut, e) != kSuccess; }},
        {"removing a member",
         [&](PMString& e) { return fRules->F_RemoveRuleInRuleSet(WideString("Cards"), priceCut, e) != kSuccess; }},
        {"removing a set",
         [&](PMString& e) {
             // Filled by hand because List() takes C strings and would pass on just "Cards", a
             // valid name.
             K2Vector<WideString> sets;
             sets.push_back(cardsCut);
             return fRules->F_RemoveRuleSets(sets, e) != kSuccess;
         }},
    };
    for (const Case& c : cases) {
        // A "yes" is ready for every case, so a removal cannot pass the test merely because its
        // question went unanswered.
        HeadlessUser::Get().QueueAlertAnswer(1);
        PMString error;
        EXPECT_TRUE(c.run(error)) << c.what;
        EXPECT_NE(error.GetUTF8String().find("is no valid name"), std::string::npos)
            << c.what << ": " << error.GetUTF8String();
        EXPECT_EQ(Tree(), before) << c.what;
        // Drops the answer a refused call may not have used, so that it does not reach the next
        // case.
        HeadlessUser::Get().Reset();
    }
    EXPECT_EQ(Sets(), "Cards:Price;");
}

// "\0" names the rule folder itself where the file system reads it: its removal would walk
// the folder within itself until the process died.
TEST_F(TBRuleSetFolderTest, RemovingAStorageNamedWithOnlyAZeroIsRefusedAndTheRuleFolderStays)
{
    ASSERT_NO_FATAL_FAILURE(CreateRule("Price"));
    const std::string before = Tree();
    HeadlessUser::Get().QueueAlertAnswer(1);
    PMString error;
    // The length of 1 makes this a name of one zero character rather than an empty one.
    EXPECT_FALSE(fRules->F_RemoveStorage(PMString(WideString(std::u16string_view(u"\0", 1))), error));
    EXPECT_NE(error.GetUTF8String().find("is no valid name"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(Tree(), before);
}

}  // namespace

// A storage's rules and sets brought into the document's own store: what would be overwritten
// is named once, a "No" keeps it, and the whole import is one undo step.
TEST_F(TBRuleSetFolderTest, ImportingAStorageNamesWhatItOverwritesAndUndoesAsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(CreateRule("Price"));
    ASSERT_NO_FATAL_FAILURE(CreateRule("Name"));
    PMString error;
    ASSERT_EQ(fSets->AddRuleSet(WideString("Cards"), List({"Price", "Name"}), error), kSuccess);
    // Leaves the storage, so that the document keeps its own rules and the import has a separate
    // store to write to.
    ASSERT_EQ(fSets->ProcessSetRuleSetCmd(PMString()), kSuccess);
    ASSERT_TRUE(fRules->EmbedInDocument());
    // The document's own "Price" clashes with the one in "Shop", while "Name" exists only there;
    // one rule is asked about and the other comes in unasked.
    ASSERT_EQ(fRules->P_ProcessNewRuleCmd(WideString("Price"), nullptr), kSuccess);
    // Puts the document's rules and sets into one string, such as "Price,|" before the import, so
    // that one comparison covers both.
    const auto own = [&] {
        K2Vector<WideString> names;
        fRules->P_GetRulesList(names);
        std::string out;
        for (const WideString& name : names) out += name.GetUTF8String() + ",";
        return out + "|" + Sets();
    };
    const std::string before = own();
    // Forgets earlier events, so the single alert counted below is the import's own.
    HeadlessUser::Get().ClearRecord();

    // Answer 2 is the "No". It keeps the clashing rule but does not cancel: the import still
    // succeeds and brings "Name" and the set "Cards".
    HeadlessUser::Get().QueueAlertAnswer(2);
    ASSERT_EQ(fSets->ImportFormattingRuleSet(PMString("Shop"), error), kSuccess) << error.GetUTF8String();
    const auto asked = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].fText.GetUTF8String().find("Rules: Price"), std::string::npos) << asked[0].fText.GetUTF8String();
    EXPECT_EQ(own(), "Price,Name,|Cards:Name,Price;") << "the document's own Price is kept";
    // A single undo has to take back the imported rule and the set together.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(own(), before);

    // A storage that is not there brings nothing and says so.
    EXPECT_NE(fSets->ImportFormattingRuleSet(PMString("Nowhere"), error), kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(own(), before);
}

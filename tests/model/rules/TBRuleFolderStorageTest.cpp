// Rules kept as files of a storage in the workspace's rule folder: written, read through the
// cache, listed, filtered, renamed, duplicated and deleted, and the bad files that are refused.

#include "ModelHostTest.h"
#include "RuleSnippet.h"
#include "SubjectRecorder.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferences.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "base/FileUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "layout/IDocument.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/LazyNotifier.h"
#include "session/SessionIDs.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs a document's rule manager against a real folder in the sandbox and checks both sides: what
// the manager answers and which bytes lie on disk. SetUp points the project home at the sandbox,
// creates the storage folder and names it on the document, so a test starts with an empty storage
// and a document that does not embed its rules. Create and Function are the usual pair, one
// writing a rule through the manager and the other looking it up by name. Tests that must get past
// the cache use Reread, and those that judge the disk itself use Bytes or StorageFiles.
class TBRuleFolderStorageTest : public ModelHostTest {
protected:
    TBRuleFolderStorageTest() : ModelHostTest("rulefiles") {}

    void SetUp() override
    {
        // A failed ASSERT only leaves the function it stands in, so the base's SetUp needs this
        // wrapper for its failure to stop the steps below.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        // The document will name just "Shop"; the manager has to arrive at this path from the
        // project home set above. The tests look straight into this folder, so both must agree.
        fStorage = fSandbox / "Formatting Rules" / "Shop";
        fs::create_directories(fStorage);
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 200, 200), "card");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fFrame = builder.GetFrame(0);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
        ASSERT_TRUE(sets);
        ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
        // A document that embeds its rules would keep them in its own store, and no test here
        // would find a file.
        ASSERT_FALSE(Rules()->EmbedInDocument());
    }

    // Queried anew on each call, so it follows whatever document fDocument refers to. It is usable
    // only once SetUp has built that document.
    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
    }

    // A written rule of that name with `script` as its function.
    void Create(const char* name, const char* script = "")
    {
        // Works in two steps: the manager hands out a new rule, then UpdateRuleData takes name and
        // function from a second, free rule and writes them. Its ASSERTs leave only this helper,
        // so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        PMString error;
        InterfacePtr<ITBRuleData> rule(Rules()->QueryNewRule(WideString(name), error));
        ASSERT_TRUE(rule) << error.GetUTF8String();
        InterfacePtr<ITBRuleData> edited(Free(name, script));
        ASSERT_EQ(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << error.GetUTF8String();
    }
    static ITBRuleData* Free(const char* name, const char* script)
    {
        // The object comes back as a bare pointer with its reference still to be taken over;
        // callers put it straight into an InterfacePtr, which releases it. Both texts are C
        // strings, so a name holding U+0000 has to be set afterwards with SetName.
        auto* rule = static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA));
        rule->SetName(WideString(name));
        rule->SetFunction(WideString(script));
        return rule;
    }
    std::string Function(const char* name, PMString* error = nullptr)
    {
        // The null storage means the one the document names at the moment, so the answer changes
        // with the document's rule set. "none" stands for a lookup that gave no rule, which is why
        // no test uses it as a function text.
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString(name), error, nullptr));
        return rule ? rule->GetFunction().GetUTF8String() : std::string("none");
    }
    std::string Listed()
    {
        K2Vector<WideString> names;
        // The names are joined in the order the manager gives them, so comparing with a text such
        // as "Back,Cover" checks the order too. An empty list gives an empty text.
        Rules()->GetRulesList(names, nullptr);
        std::string out;
        for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i].GetUTF8String();
        return out;
    }
    // Every file of the storage with its bytes: what a refused step must leave.
    std::map<std::string, std::string> StorageFiles() const
    {
        std::map<std::string, std::string> files;
        // Folders are entered with "/" in place of bytes, so a stray empty folder shows up as a
        // difference as well. With a rule "Card" and a companion file the keys are "Card.rule",
        // "Cards" and "Cards/Card".
        for (const auto& entry : fs::recursive_directory_iterator(fStorage))
            files[fs::relative(entry.path(), fStorage).string()] = entry.is_directory() ? "/" : Bytes(entry.path());
        return files;
    }
    static std::string Bytes(const fs::path& file)
    {
        // A file that cannot be opened gives an empty text, not a failure. Stream-buffer iterators
        // skip no white space, so the zero bytes and line ends of a rule file arrive unchanged.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& file, const std::string& bytes)
    {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file when the helper returns and a lookup may follow at once.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Rules the cache has not seen, as another session would read them.
    InterfacePtr<ITBRuleData> Reread(const char* name)
    {
        // The refresh has to come first: without it the lookup could be answered from the cache
        // and would prove nothing about the file. No error text is asked for, so a failed read is
        // just a null pointer.
        Rules()->F_RefreshRulesAndRuleSets();
        return InterfacePtr<ITBRuleData>(Rules()->QueryRuleByName(PMString(name), nullptr, nullptr));
    }
    bool WorkspaceHears(const std::function<void()>& step)
    {
        InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
        // The recorder gets a bare pointer and the InterfacePtr is gone after this statement, so
        // the document must stay open while the step runs. It is attached before the step, because
        // it hears only what is sent from then on.
        SubjectRecorder workspace(InterfacePtr<ISubject>(document->GetDocWorkSpace(), IID_ISUBJECT).get(),
                                  IID_IPAGEITEMCHANGE_PROTOCOL);
        step();
        // Notices may be held back for later delivery; without the flush the search below could
        // miss one that the step did cause.
        LazyNotifier::Flush();
        return std::any_of(workspace.fHeard.begin(), workspace.fHeard.end(),
                           [](const auto& heard) { return heard.fMessage == kTBRulePropertyChangedMsg; });
    }

    // Folder of the storage "Shop", where a rule lies as its name plus ".rule".
    fs::path fStorage;
    UIDRef fDocument;
    // The one frame on the page, used where a rule is made from page items or gets new ones.
    UIDRef fFrame;
};

TEST_F(TBRuleFolderStorageTest, ARuleFileStartsWithTheMarkerAndIsReadAgainAfterARewrite)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "first"));
    const fs::path file = fStorage / "Price.rule";
    ASSERT_TRUE(fs::is_regular_file(file));
    // The marker is 18 characters and a closing zero, 19 bytes in all. The length is given to the
    // string because the plain constructor would stop before the zero.
    EXPECT_EQ(Bytes(file).substr(0, 19), std::string("tbformattingruleV1\0", 19));
    EXPECT_EQ(Function("Price"), "first");

    // Another process writes the file: the next lookup reads it, not the cached rule.
    const std::string first = Bytes(file);
    // A second rule supplies bytes that are a valid file, though with another name and function
    // inside.
    ASSERT_NO_FATAL_FAILURE(Create("Stock", "second"));
    const std::string second = Bytes(fStorage / "Stock.rule");
    Write(file, second);
    // Moving the time five seconds on makes it differ from the one seen at the last lookup,
    // however quickly the test runs.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_EQ(Function("Price"), "second") << "the name inside the file is not trusted";

    // A file of the same size and time put in its place is another file all the same.
    ASSERT_NO_FATAL_FAILURE(Create("Other", "thirds"));
    // "Other" is as long as "Stock" and "thirds" as long as "second", so the two files come out
    // equally large. The assertion below holds on to that: with different sizes the last check
    // would show less than it claims.
    const fs::path other = fStorage / "Other.rule";
    ASSERT_EQ(fs::file_size(other), fs::file_size(file));
    fs::last_write_time(other, fs::last_write_time(file));
    // After the rename, name, size and time are what the cache last saw, and only the file itself
    // is another. A cache that compared just size and time would still answer "second".
    fs::rename(other, file);
    EXPECT_EQ(Function("Price"), "thirds");
}

TEST_F(TBRuleFolderStorageTest, InvalidNamesAreRefusedBeforeAnyFileIsTouched)
{
    // The list covers an empty name, a colon, a dot and both kinds of slash. A dot is refused even
    // in "a.rule", so a name cannot bring its own extension.
    for (const char* name : {"", "a:b", "a.rule", "a/b", "a\\b"}) {
        // Declared inside the loop, so a message left by the name before cannot satisfy the check
        // for this one.
        PMString error;
        EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewRule(WideString(name), error))) << name;
        EXPECT_NE(error.GetUTF8String().find("is no valid name"), std::string::npos) << error.GetUTF8String();
    }
    // The refusals came from QueryNewRule alone, so even asking for a new rule must leave nothing
    // in the folder.
    EXPECT_TRUE(fs::is_empty(fStorage));
}

TEST_F(TBRuleFolderStorageTest, ShortOrDamagedFilesGiveTheBadFileMessage)
{
    ASSERT_NO_FATAL_FAILURE(Create("Good", "kept"));
    // The damaged files are built from a real one, so each differs from a readable file in the one
    // respect under test.
    const std::string good = Bytes(fStorage / "Good.rule");
    std::string huge = good;
    // The name's length field after the marker, the version, the type and the usage, set far
    // past the end.
    huge[25] = '\x7f';
    // "Short" ends after 16 of the marker's 19 bytes. "NoZero" is complete except that the byte at
    // index 18 is an x and not the closing zero. "Huge" has a correct marker, so only a check of
    // the length against the file's end can refuse it.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"Short", "tbformattingrule"},
                 {"NoZero", std::string("tbformattingruleV1x") + good.substr(19)},
                 {"Huge", huge}};
    for (const auto& c : cases) {
        Write(fStorage / (std::string(c.name) + ".rule"), c.bytes);
        PMString error;
        EXPECT_EQ(Function(c.name, &error), "none") << c.name;
        EXPECT_NE(error.GetUTF8String().find("is no valid rule file"), std::string::npos)
            << c.name << ": " << error.GetUTF8String();
    }
    // A file that is not there gives a different message from a damaged one, so the reader of the
    // message can tell the two apart.
    PMString error;
    EXPECT_EQ(Function("Missing", &error), "none");
    EXPECT_NE(error.GetUTF8String().find("could not be read"), std::string::npos) << error.GetUTF8String();
    // The refused files lie in the same storage and must not spoil the lookup of a sound one.
    EXPECT_EQ(Function("Good"), "kept");
}

TEST_F(TBRuleFolderStorageTest, ListingAndFilteringFollowTheStorage)
{
    for (const char* name : {"Price", "Sprite", "Cover"}) ASSERT_NO_FATAL_FAILURE(Create(name));
    Write(fStorage / "notes.txt", "x");
    // The extension counts in any case, and the listed name comes from the file: these bytes are a
    // copy of "Cover", yet the rule is listed as "Back". "notes.txt" stays out of the list.
    Write(fStorage / "Back.RULE", Bytes(fStorage / "Cover.rule"));
    EXPECT_EQ(Listed(), "Back,Cover,Price,Sprite");
    // The filter ignores case and matches anywhere in the name: "PR" finds "Price" at its start
    // and "Sprite" after the first letter, but neither "Back" nor "Cover".
    Rules()->SetRuleFilterText(PMString("PR"));
    K2Vector<WideString> filtered;
    int32 count = 0;
    Rules()->GetFilteredRules(filtered, count);
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_EQ(filtered[0], WideString("Price"));
    EXPECT_EQ(filtered[1], WideString("Sprite"));
    // The count is that of all rules in the storage, not of those the filter let through: 4 here,
    // while 2 names are returned.
    EXPECT_EQ(count, 4);
    // An explicitly empty storage is the document's own store, which holds nothing.
    const PMString own;
    K2Vector<WideString> inDocument;
    Rules()->GetRulesList(inDocument, &own);
    EXPECT_TRUE(inDocument.empty());
}

// Linux keeps names that differ in case apart: the cache serves only the looked-up file.
TEST_F(TBRuleFolderStorageTest, ACacheEntryServesOnlyTheFileItsNameResolvesTo)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "upper"));
    // This lookup puts "Price" into the cache before a second file appears whose name differs only
    // in case.
    EXPECT_EQ(Function("Price"), "upper");
    fs::copy_file(fStorage / "Price.rule", fStorage / "price.rule");
    EXPECT_EQ(Function("price"), "upper");
    // No file has this spelling. A cache that ignored case would find the entry of "Price" and
    // hand out a rule that the storage does not hold under this name.
    EXPECT_EQ(Function("PRICE"), "none");
}

TEST_F(TBRuleFolderStorageTest, RenamingMovesTheFileAndACaseOnlyRenameOnOneFileKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    fs::create_directories(fStorage / "Cards");
    // The storage also keeps an entry by the rule's name in the folder "Cards". A rename has to
    // move it together with the rule file, as the checks below ask for both.
    Write(fStorage / "Cards" / "Price", "Formatting Rule");
    PMString error;
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    SubjectRecorder workspace(InterfacePtr<ISubject>(document->GetDocWorkSpace(), IID_ISUBJECT).get(),
                              IID_IPAGEITEMCHANGE_PROTOCOL);
    {
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Price"), nullptr, nullptr));
        // The function stays "p", so the name is the only thing that changes, and the notice below
        // can come from nothing but the rename.
        InterfacePtr<ITBRuleData> edited(Free("Cost", "p"));
        ASSERT_EQ(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << error.GetUTF8String();
    }
    // Needed before searching fHeard, as in WorkspaceHears.
    LazyNotifier::Flush();
    EXPECT_TRUE(std::any_of(workspace.fHeard.begin(), workspace.fHeard.end(),
                            [](const auto& heard) { return heard.fMessage == kTBRulePropertyChangedMsg; }))
        << "the workspace hears that frames now name another rule";
    // Both old names must be gone; a rename that only wrote the new file would leave two rules.
    EXPECT_FALSE(fs::exists(fStorage / "Price.rule"));
    EXPECT_EQ(Function("Cost"), "p");
    EXPECT_TRUE(fs::exists(fStorage / "Cards" / "Cost"));
    EXPECT_FALSE(fs::exists(fStorage / "Cards" / "Price"));

    // A hard link stands in for a case-blind volume: "cost.rule" is "Cost.rule".
    fs::create_hard_link(fStorage / "Cost.rule", fStorage / "cost.rule");
    {
        // With the link in place the target name already exists, but it is the rule's own file.
        // The manager has to tell this from a name taken by another rule, which it refuses.
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Cost"), nullptr, nullptr));
        InterfacePtr<ITBRuleData> edited(Free("cost", "renamed"));
        ASSERT_EQ(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << error.GetUTF8String();
    }
    // Where both spellings are one file, writing the new name and then deleting the old one would
    // take away the rule just saved.
    EXPECT_TRUE(fs::exists(fStorage / "cost.rule"));
    EXPECT_EQ(Function("cost"), "renamed");
}

TEST_F(TBRuleFolderStorageTest, DuplicatingAndDeletingRuleFiles)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    PMString error;
    InterfacePtr<ITBRuleData> copy(Rules()->QueryDuplicateRule(WideString("Price"), WideString("Offer"), error));
    ASSERT_TRUE(copy) << error.GetUTF8String();
    // The copy can be looked up with no further save, so QueryDuplicateRule has already written
    // it.
    EXPECT_EQ(Function("Offer"), "p");
    // The same call again must fail, because "Offer" now has a file that a second copy would
    // overwrite.
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryDuplicateRule(WideString("Price"), WideString("Offer"), error)));
    EXPECT_NE(error.GetUTF8String().find("already exists"), std::string::npos) << error.GetUTF8String();

    K2Vector<WideString> names;
    names.push_back(WideString("Offer"));
    // No rule has this name. DeleteRules passes over it and still reports success for the list.
    names.push_back(WideString("Never"));
    ASSERT_EQ(Rules()->DeleteRules(names, error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Listed(), "Price");
    // The rule was in the cache from the lookup above; deleting its file must make the cached one
    // unavailable too.
    EXPECT_EQ(Function("Offer"), "none");

    // A name that leads out of the storage reaches no file there or beside it.
    const fs::path outside = fStorage.parent_path() / "Outside.rule";
    // Joined to the storage folder, "../Outside" with the rule extension would lead to exactly
    // this file.
    Write(outside, "the user's own file");
    names.clear();
    names.push_back(WideString("../Outside"));
    // The result is not looked at: whether the name counts as a failure is left open, and only the
    // untouched file matters.
    Rules()->DeleteRules(names, error);
    EXPECT_EQ(Bytes(outside), "the user's own file");
    fs::remove(outside);
}

TEST_F(TBRuleFolderStorageTest, AMissingStorageIsReportedAndTheDocumentStoreComesBackWithAnEmptyName)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    // The folder "Gone" is never created. Naming it succeeds all the same; the failure shows only
    // when a rule is looked up.
    ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString("Gone")), kSuccess);
    PMString error;
    EXPECT_EQ(Function("Price", &error), "none");
    EXPECT_NE(error.GetUTF8String().find("cannot be reached"), std::string::npos) << error.GetUTF8String();
    // Listing has no error text here, so an unreachable storage looks the same as an empty one.
    EXPECT_EQ(Listed(), "");

    // Choosing a storage is an undoable command, so a single undo brings back "Shop" and its rule.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Function("Price"), "p");
    ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString()), kSuccess);
    EXPECT_TRUE(Rules()->EmbedInDocument());
    // The document's own store is empty, and the rule in the folder must not show through under
    // its name.
    EXPECT_EQ(Function("Price"), "none");
    EXPECT_TRUE(fs::exists(fStorage / "Price.rule")) << "changing the store copies and deletes nothing";
}

TEST_F(TBRuleFolderStorageTest, ARuleMadeFromPageItemsIsWrittenWithTheirSnippet)
{
    PMString error;
    {
        InterfacePtr<ITBRuleData> rule(Rules()->QueryNewRuleFromPageItems(WideString("Card"), UIDList(fFrame), error));
        ASSERT_TRUE(rule) << error.GetUTF8String();
        // A storage rule lives in a file, so the object handed back belongs to no document
        // database.
        EXPECT_FALSE(rule->HasDataBase());
    }
    InterfacePtr<ITBRuleData> read = Reread("Card");
    ASSERT_TRUE(read);
    // The rule is read from its file after a refresh, so a snippet found here was written there
    // and not just kept in memory.
    EXPECT_FALSE(RuleSnippet(read).empty());
    const std::string written = Bytes(fStorage / "Card.rule");

    // A taken name, no page items and a bad name: each says why and writes nothing.
    const struct {
        const char* name;
        // False passes a list that knows the database but holds no items, so the request fails for
        // want of items and not for a missing document.
        bool items;
        const char* message;
    } refused[] = {{"Card", true, "already exists"},
                   {"card2", false, "needs page items"},
                   {"Bad.Name", true, "is no valid name"}};
    for (const auto& c : refused) {
        error.clear();
        // A list built from the database alone is empty. "card2" is a free and valid name, so
        // nothing but the missing items can refuse it.
        const UIDList items = c.items ? UIDList(fFrame) : UIDList(fDocument.GetDataBase());
        EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewRuleFromPageItems(WideString(c.name), items, error)))
            << c.name;
        EXPECT_NE(error.GetUTF8String().find(c.message), std::string::npos) << c.name << ": " << error.GetUTF8String();
    }
    EXPECT_EQ(Listed(), "Card");
    // The first refused case asked for this very name; equal bytes show that the refusal came
    // before any writing.
    EXPECT_EQ(Bytes(fStorage / "Card.rule"), written);
}

TEST_F(TBRuleFolderStorageTest, PageItemsAssignedToAStorageRuleRewriteItsFileAndAFailureKeepsTheRule)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    PMString error;
    InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Price"), nullptr, nullptr));
    ASSERT_TRUE(rule);
    // A rule made by Create has no snippet yet, so the one found further down can only come from
    // the assignment.
    ASSERT_TRUE(RuleSnippet(rule).empty());
    ASSERT_TRUE(Rules()->AssignPageItemsToRule(rule, UIDList(fFrame), error)) << error.GetUTF8String();
    const std::string snippet = RuleSnippet(Reread("Price"));
    EXPECT_FALSE(snippet.empty());
    EXPECT_EQ(Reread("Price")->GetFunction(), WideString("p")) << "only the content changes";

    // No page items would empty the rule: refused, the file as it was.
    rule = InterfacePtr<ITBRuleData>(Rules()->QueryRuleByName(PMString("Price"), nullptr, nullptr));
    const std::string written = Bytes(fStorage / "Price.rule");
    // An empty list is treated as a mistake and not as a request to clear the rule's content.
    EXPECT_FALSE(Rules()->AssignPageItemsToRule(rule, UIDList(fDocument.GetDataBase()), error));
    EXPECT_NE(error.GetUTF8String().find("needs page items"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(Bytes(fStorage / "Price.rule"), written);

    // A file that cannot be written: the rule in memory stays what the file held.
    const fs::path aside = fStorage.parent_path() / "aside";
    // Moving the whole folder away leaves the save no place to write to, while the rule object
    // stays usable in memory.
    fs::rename(fStorage, aside);
    // This text is set on the object only and is in no file. Finding it again after the failed
    // call shows that the new snippet did not stay in the rule.
    SetRuleSnippet(rule.get(), "held before");
    error.clear();
    EXPECT_FALSE(Rules()->AssignPageItemsToRule(rule, UIDList(fFrame), error));
    EXPECT_NE(error.GetUTF8String().find("could not be written"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(RuleSnippet(rule), "held before");
    // Puts the storage back under its own name, since fStorage still points there.
    fs::rename(aside, fStorage);
}

TEST_F(TBRuleFolderStorageTest, AFunctionRuleIsWrittenAtOnceAndScriptRulesCannotBeMade)
{
    PMString error;
    ASSERT_TRUE(InterfacePtr<ITBRuleData>(Rules()->QueryNewFunctionRule(WideString("Pick"), error)))
        << error.GetUTF8String();
    // The pointer returned above is dropped at once and nothing was saved by hand, so this read
    // succeeds only if the call itself wrote the file.
    InterfacePtr<ITBRuleData> read = Reread("Pick");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetType(), ITBRuleData::eFunction);
    // A new function rule starts with this usage, though the caller never chose one.
    EXPECT_EQ(read->GetUsage(), ITBRuleData::eOncePerRecord);
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewFunctionRule(WideString("Pick"), error)));
    EXPECT_NE(error.GetUTF8String().find("already exists"), std::string::npos) << error.GetUTF8String();
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewFunctionRule(WideString("a/b"), error)));
    EXPECT_NE(error.GetUTF8String().find("is no valid name"), std::string::npos) << error.GetUTF8String();

    // The text is set beforehand so that the check can tell "no message" from "an emptied
    // message": a refused script rule must not touch it.
    error = PMString("untouched");
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewScriptRule(WideString("Script"), error)));
    EXPECT_EQ(error.GetUTF8String(), "untouched");
    EXPECT_EQ(Rules()->P_ProcessNewScriptRuleCmdSequence(WideString("Script")), kFailure);
    // Neither way of asking for a script rule may leave a file behind.
    EXPECT_EQ(Listed(), "Pick");
}

// Frames show which rule they name and how it stands: every change of a storage rule reaches
// the workspace, a change without a rename as well.
TEST_F(TBRuleFolderStorageTest, AStorageRuleUpdatedUnderItsOwnNameTellsTheWorkspace)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    PMString error;
    // The lambda returns nothing, so ASSERT may be used in it; a failure there leaves only the
    // lambda, and the search for the notice still runs.
    EXPECT_TRUE(WorkspaceHears([&] {
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Price"), nullptr, nullptr));
        InterfacePtr<ITBRuleData> edited(Free("Price", "changed"));
        ASSERT_EQ(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << error.GetUTF8String();
    }));
    EXPECT_EQ(Function("Price"), "changed");
}

// A name with U+0000 would be cut short where the file system reads it, and "Card\0" would
// write, rename onto or read "Card"; other control characters show as nothing in a list.
TEST_F(TBRuleFolderStorageTest, NamesHoldingControlCharactersAreRefusedAndReachNoOtherRulesFile)
{
    ASSERT_NO_FATAL_FAILURE(Create("Card", "card"));
    fs::create_directories(fStorage / "Cards");
    Write(fStorage / "Cards" / "Card", "Formatting Rule");
    // Taken with the "Cards" entry in place, so a change to that file counts as much as one to the
    // rule file.
    const auto before = StorageFiles();
    // The lengths are given because a plain literal would end at the first zero: 5 units keep
    // "Card" and its U+0000, 6 also keep the x behind it. The others hold a tab, U+007F and
    // U+0085, so the refusal covers control characters beyond the ASCII range below the space.
    const std::u16string_view names[] = {std::u16string_view(u"Card\0", 5),
                                         std::u16string_view(u"Card\0x", 6),
                                         std::u16string_view(u"\0", 1),
                                         u"Card\t",
                                         u"Ca\x7Frd",
                                         u"Card\x85"};
    for (const std::u16string_view units : names) {
        const WideString name(units);
        // Failure messages show the escaped form; printed raw, several of these names would look
        // just like "Card".
        const std::string shown = DocumentDumper::EscapeText(name);
        PMString error;
        EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewFunctionRule(name, error))) << shown;
        EXPECT_NE(error.GetUTF8String().find("is no valid name"), std::string::npos)
            << shown << ": " << error.GetUTF8String();
        error.clear();
        EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryDuplicateRule(WideString("Card"), name, error))) << shown;
        EXPECT_NE(error.GetUTF8String().find("is no valid name"), std::string::npos) << shown;
        // Renaming "Card" onto the name would write "Card" and then delete the rule's file.
        {
            InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Card"), nullptr, nullptr));
            ASSERT_TRUE(rule) << shown;
            InterfacePtr<ITBRuleData> edited(Free("Card", "renamed"));
            // Free takes a C string and would cut the name at the zero, so the real name is set
            // here.
            edited->SetName(name);
            error.clear();
            EXPECT_NE(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << shown;
            EXPECT_NE(error.GetUTF8String().find("is no valid name"), std::string::npos) << shown;
        }
        // Compared for each name, after all three attempts, so a failure points to the name that
        // changed the storage.
        EXPECT_TRUE(StorageFiles() == before) << shown;
    }
    // A lookup under a name holding U+0000 does not read the file of the name it is cut to.
    PMString error;
    // The name keeps its zero through both conversions. A lookup answers "could not be read" here,
    // where the calls that create or rename answer "is no valid name".
    InterfacePtr<ITBRuleData> cut(Rules()->QueryRuleByName(PMString(WideString(names[0])), &error, nullptr));
    EXPECT_FALSE(cut) << (cut ? cut->GetName().GetUTF8String() : std::string());
    EXPECT_NE(error.GetUTF8String().find("could not be read"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(Listed(), "Card");
    EXPECT_EQ(Function("Card"), "card");
}

// A name from a document that leads out of the storage opens no file there or beside it.
TEST_F(TBRuleFolderStorageTest, ALookupByANameLeadingOutOfTheStorageOpensNoFileThereOrBeside)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "price"));
    const fs::path elsewhere = fSandbox / "Elsewhere";
    fs::create_directories(elsewhere);
    // Both decoys are complete, valid rules. If a lookup followed the path, it would return a rule
    // and not fail for some other reason.
    fs::copy_file(fStorage / "Price.rule", fStorage.parent_path() / "Outside.rule");
    fs::copy_file(fStorage / "Price.rule", elsewhere / "Price.rule");
    // Emptying the cache before the watch starts means that any rule found afterwards has to be
    // read from disk.
    Rules()->F_RefreshRulesAndRuleSets();
    // The kernel tells every opening of a file in the watched folders, by the file's name.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // A folder's watch reports its direct entries, not the files inside its subfolders, so opening
    // rule files within "Shop" is not counted.
    ASSERT_GE(::inotify_add_watch(watch, fStorage.parent_path().c_str(), IN_OPEN), 0);
    ASSERT_GE(::inotify_add_watch(watch, elsewhere.c_str(), IN_OPEN), 0);
    const PMString shop("Shop");
    // The first name would reach "Outside.rule" beside the storage, the second the copy in
    // "Elsewhere". "./Price" would even end at a file of the storage, but it is a path and not a
    // rule's name, so it is refused too.
    for (const char* name : {"../Outside", "../../Elsewhere/Price", "./Price", "..", "."}) {
        // Each name is tried with the document's current storage and with the same storage given
        // by name, as the two are separate ways in.
        for (const PMString* storage : {static_cast<const PMString*>(nullptr), &shop}) {
            PMString error;
            InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString(name), &error, storage));
            EXPECT_FALSE(rule) << name;
            EXPECT_NE(error.GetUTF8String().find("could not be read"), std::string::npos)
                << name << ": " << error.GetUTF8String();
        }
    }
    std::string opened;
    // The kernel writes event records into this buffer and they are read in place, so it must be
    // aligned like the record type.
    alignas(inotify_event) char events[4096];
    // The descriptor does not block: once the pending events are used up, read returns -1 and the
    // loop ends.
    for (ssize_t length; (length = ::read(watch, events, sizeof events)) > 0;)
        for (const char* at = events; at < events + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // An event without a name concerns the watched folder itself, and opening a folder is
            // marked as such. Both may happen while names are resolved and do not count as reading
            // a file.
            if (event->len > 0 && !(event->mask & IN_ISDIR)) opened += std::string(event->name) + " ";
            // Records vary in length: the name follows the fixed part, and len already includes
            // its padding.
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(opened, "") << "files outside the storage were opened";
    // Shows that the rule is still readable and the failures above came from the names alone.
    EXPECT_EQ(Function("Price"), "price");
}

// Renaming onto the name of another rule would write over that rule's file.
TEST_F(TBRuleFolderStorageTest, RenamingOntoAnotherRulesNameIsRefusedAndBothRulesStay)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "price"));
    ASSERT_NO_FATAL_FAILURE(Create("Stock", "stock"));
    // On Linux this is a third file, not a new spelling of "Price". The case-only rename to it
    // must therefore be refused, unlike the one onto a link to the same file.
    ASSERT_NO_FATAL_FAILURE(Create("price", "lower"));
    const auto before = StorageFiles();
    // "price" is another rule on this volume: a case-only rename is refused onto it as well.
    for (const char* target : {"Stock", "price"}) {
        PMString error;
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Price"), nullptr, nullptr));
        ASSERT_TRUE(rule);
        InterfacePtr<ITBRuleData> edited(Free(target, "renamed"));
        EXPECT_NE(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << target;
        EXPECT_NE(error.GetUTF8String().find("already exists"), std::string::npos)
            << target << ": " << error.GetUTF8String();
        EXPECT_TRUE(StorageFiles() == before) << target;
        // The manager must not take over the new name before it knows that the save can go ahead;
        // otherwise the object and its file would disagree.
        EXPECT_EQ(rule->GetName(), WideString("Price")) << "the rule in memory is what its file holds";
    }
    EXPECT_EQ(Function("Price"), "price");
    EXPECT_EQ(Function("Stock"), "stock");
    EXPECT_EQ(Function("price"), "lower");
    // The lookups above may have come from the cache; this one reads the target's file after a
    // refresh.
    InterfacePtr<ITBRuleData> stock = Reread("Stock");
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->GetFunction(), WideString("stock"));
}

// A full disk stands in as a cap on the size of any file this process writes.
TEST_F(TBRuleFolderStorageTest, ASaveThatFailsPartWayLeavesTheRuleFileAndTheRuleAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "short"));
    const auto before = StorageFiles();
    const std::string longer(20000, 'x');
    PMString error;
    // Kept outside the block so that the checks run only after the size limit is lifted again.
    ErrorCode saved = kSuccess;
    {
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Price"), nullptr, nullptr));
        ASSERT_TRUE(rule);
        InterfacePtr<ITBRuleData> edited(Free("Price", longer.c_str()));
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit small = limit;
        // Only the soft limit is lowered, which a process may raise again up to the hard one. The
        // cap leaves 100 bytes more than the present file needs, so writing can begin but 20000
        // characters cannot fit.
        small.rlim_cur = static_cast<rlim_t>(fs::file_size(fStorage / "Price.rule") + 100);
        // Going over the limit raises this signal, whose default action ends the process. Ignored,
        // it lets the write return an error that the manager can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        saved = Rules()->UpdateRuleData(rule, edited, error);
        // Lifted directly after the save, before any check, because the limit covers whatever this
        // process writes to a file. The signal's handling is restored after it, so no write can
        // meet the cap with the default action in force.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_NE(saved, kSuccess);
    EXPECT_NE(error.GetUTF8String().find("could not be written"), std::string::npos) << error.GetUTF8String();
    EXPECT_TRUE(StorageFiles() == before) << "no cut file and nothing left beside it";
    EXPECT_EQ(Function("Price"), "short") << "the cache hands out what the file holds";
    InterfacePtr<ITBRuleData> reread = Reread("Price");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->GetFunction(), WideString("short"));
}

}  // namespace

// A document names its storage: one that leads out of the rule folder reaches no file there.
TEST_F(TBRuleFolderStorageTest, AStorageNameThatLeadsOutOfTheRuleFolderNamesNoStorage)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    const fs::path elsewhere = fSandbox / "Elsewhere";
    fs::create_directories(elsewhere);
    // A valid rule under the name looked up below: a storage name that was followed there would
    // find it.
    fs::copy_file(fStorage / "Price.rule", elsewhere / "Price.rule");
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    // "Shop\0x" would be cut to "Shop" where the file system reads it: another storage's name.
    const PMString cut{WideString(std::u16string_view(u"Shop\0x", 6))};
    // The first and third names both lead to "Elsewhere", the third by way of the existing folder
    // "Shop", so looking only at how the name begins is not enough. ".." is the sandbox itself.
    for (const PMString& name : {PMString("../Elsewhere"), PMString(".."), PMString("Shop/../../Elsewhere"), cut}) {
        const std::string shown = DocumentDumper::EscapeText(WideString(name));
        // The command accepts any name. The refusal is made where the storage is used, so each use
        // is tried below.
        ASSERT_EQ(sets->ProcessSetRuleSetCmd(name), kSuccess);
        EXPECT_EQ(Function("Price"), "none") << shown;
        EXPECT_EQ(Listed(), "") << shown;
        PMString error;
        K2Vector<WideString> names;
        names.push_back(WideString("Price"));
        Rules()->DeleteRules(names, error);
        EXPECT_TRUE(fs::exists(elsewhere / "Price.rule")) << shown;
        // For the name with U+0000 this is the check that counts: cut short, it would have deleted
        // the rule of "Shop".
        EXPECT_TRUE(fs::exists(fStorage / "Price.rule")) << shown;
    }
}

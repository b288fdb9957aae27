// Rules kept as files of a storage in the workspace's rule folder: written, read through the
// cache, listed, filtered, renamed, duplicated and deleted, and the bad files that are refused.

#include "ModelHostTest.h"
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

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class TBRuleFolderStorageTest : public ModelHostTest {
protected:
    TBRuleFolderStorageTest() : ModelHostTest("rulefiles") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        fStorage = fSandbox / "Formatting Rules" / "Shop";
        fs::create_directories(fStorage);
        fDocument = DocumentBuilder().Pages(1).Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
        ASSERT_TRUE(sets);
        ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
        ASSERT_FALSE(Rules()->EmbedInDocument());
    }

    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
    }

    // A written rule of that name with `script` as its function.
    void Create(const char* name, const char* script = "")
    {
        PMString error;
        InterfacePtr<ITBRuleData> rule(Rules()->QueryNewRule(WideString(name), error));
        ASSERT_TRUE(rule) << error.GetUTF8String();
        InterfacePtr<ITBRuleData> edited(Free(name, script));
        ASSERT_EQ(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << error.GetUTF8String();
    }
    static ITBRuleData* Free(const char* name, const char* script)
    {
        auto* rule = static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA));
        rule->SetName(WideString(name));
        rule->SetFunction(WideString(script));
        return rule;
    }
    std::string Function(const char* name, PMString* error = nullptr)
    {
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString(name), error, nullptr));
        return rule ? rule->GetFunction().GetUTF8String() : std::string("none");
    }
    std::string Listed()
    {
        K2Vector<WideString> names;
        Rules()->GetRulesList(names, nullptr);
        std::string out;
        for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i].GetUTF8String();
        return out;
    }
    static std::string Bytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path fStorage;
    UIDRef fDocument;
};

TEST_F(TBRuleFolderStorageTest, ARuleFileStartsWithTheMarkerAndIsReadAgainAfterARewrite)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "first"));
    const fs::path file = fStorage / "Price.rule";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(Bytes(file).substr(0, 19), std::string("tbformattingruleV1\0", 19));
    EXPECT_EQ(Function("Price"), "first");

    // Another process writes the file: the next lookup reads it, not the cached rule.
    const std::string first = Bytes(file);
    ASSERT_NO_FATAL_FAILURE(Create("Stock", "second"));
    const std::string second = Bytes(fStorage / "Stock.rule");
    Write(file, second);
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_EQ(Function("Price"), "second") << "the name inside the file is not trusted";

    // A file of the same size and time put in its place is another file all the same.
    ASSERT_NO_FATAL_FAILURE(Create("Other", "thirds"));
    const fs::path other = fStorage / "Other.rule";
    ASSERT_EQ(fs::file_size(other), fs::file_size(file));
    fs::last_write_time(other, fs::last_write_time(file));
    fs::rename(other, file);
    EXPECT_EQ(Function("Price"), "thirds");
}

TEST_F(TBRuleFolderStorageTest, InvalidNamesAreRefusedBeforeAnyFileIsTouched)
{
    for (const char* name : {"", "a:b", "a.rule", "a/b", "a\\b"}) {
        PMString error;
        EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryNewRule(WideString(name), error))) << name;
        EXPECT_NE(error.GetUTF8String().find("is no valid name"), std::string::npos) << error.GetUTF8String();
    }
    EXPECT_TRUE(fs::is_empty(fStorage));
}

TEST_F(TBRuleFolderStorageTest, ShortOrDamagedFilesGiveTheBadFileMessage)
{
    ASSERT_NO_FATAL_FAILURE(Create("Good", "kept"));
    const std::string good = Bytes(fStorage / "Good.rule");
    std::string huge = good;
    // The name's length field right after the marker and version, set far past the end.
    huge[21] = '\x7f';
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
    PMString error;
    EXPECT_EQ(Function("Missing", &error), "none");
    EXPECT_NE(error.GetUTF8String().find("could not be read"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(Function("Good"), "kept");
}

TEST_F(TBRuleFolderStorageTest, ListingAndFilteringFollowTheStorage)
{
    for (const char* name : {"Price", "Sprite", "Cover"}) ASSERT_NO_FATAL_FAILURE(Create(name));
    Write(fStorage / "notes.txt", "x");
    Write(fStorage / "Back.RULE", Bytes(fStorage / "Cover.rule"));
    EXPECT_EQ(Listed(), "Back,Cover,Price,Sprite");
    Rules()->SetRuleFilterText(PMString("PR"));
    K2Vector<WideString> filtered;
    int32 count = 0;
    Rules()->GetFilteredRules(filtered, count);
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_EQ(filtered[0], WideString("Price"));
    EXPECT_EQ(filtered[1], WideString("Sprite"));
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
    EXPECT_EQ(Function("Price"), "upper");
    fs::copy_file(fStorage / "Price.rule", fStorage / "price.rule");
    EXPECT_EQ(Function("price"), "upper");
    EXPECT_EQ(Function("PRICE"), "none");
}

TEST_F(TBRuleFolderStorageTest, RenamingMovesTheFileAndACaseOnlyRenameOnOneFileKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    fs::create_directories(fStorage / "Cards");
    Write(fStorage / "Cards" / "Price", "Formatting Rule");
    PMString error;
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    SubjectRecorder workspace(InterfacePtr<ISubject>(document->GetDocWorkSpace(), IID_ISUBJECT).get(),
                              IID_IPAGEITEMCHANGE_PROTOCOL);
    {
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Price"), nullptr, nullptr));
        InterfacePtr<ITBRuleData> edited(Free("Cost", "p"));
        ASSERT_EQ(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << error.GetUTF8String();
    }
    LazyNotifier::Flush();
    EXPECT_TRUE(std::any_of(workspace.fHeard.begin(), workspace.fHeard.end(),
                            [](const auto& heard) { return heard.fMessage == kTBRulePropertyChangedMsg; }))
        << "the workspace hears that frames now name another rule";
    EXPECT_FALSE(fs::exists(fStorage / "Price.rule"));
    EXPECT_EQ(Function("Cost"), "p");
    EXPECT_TRUE(fs::exists(fStorage / "Cards" / "Cost"));
    EXPECT_FALSE(fs::exists(fStorage / "Cards" / "Price"));

    // A hard link stands in for a case-blind volume: "cost.rule" is "Cost.rule".
    fs::create_hard_link(fStorage / "Cost.rule", fStorage / "cost.rule");
    {
        InterfacePtr<ITBRuleData> rule(Rules()->QueryRuleByName(PMString("Cost"), nullptr, nullptr));
        InterfacePtr<ITBRuleData> edited(Free("cost", "renamed"));
        ASSERT_EQ(Rules()->UpdateRuleData(rule, edited, error), kSuccess) << error.GetUTF8String();
    }
    EXPECT_TRUE(fs::exists(fStorage / "cost.rule"));
    EXPECT_EQ(Function("cost"), "renamed");
}

TEST_F(TBRuleFolderStorageTest, DuplicatingAndDeletingRuleFiles)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    PMString error;
    InterfacePtr<ITBRuleData> copy(Rules()->QueryDuplicateRule(WideString("Price"), WideString("Offer"), error));
    ASSERT_TRUE(copy) << error.GetUTF8String();
    EXPECT_EQ(Function("Offer"), "p");
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(Rules()->QueryDuplicateRule(WideString("Price"), WideString("Offer"), error)));
    EXPECT_NE(error.GetUTF8String().find("already exists"), std::string::npos) << error.GetUTF8String();

    K2Vector<WideString> names;
    names.push_back(WideString("Offer"));
    names.push_back(WideString("Never"));
    ASSERT_EQ(Rules()->DeleteRules(names, error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Listed(), "Price");
    EXPECT_EQ(Function("Offer"), "none");

    // A name that leads out of the storage reaches no file there or beside it.
    const fs::path outside = fStorage.parent_path() / "Outside.rule";
    Write(outside, "the user's own file");
    names.clear();
    names.push_back(WideString("../Outside"));
    Rules()->DeleteRules(names, error);
    EXPECT_EQ(Bytes(outside), "the user's own file");
    fs::remove(outside);
}

TEST_F(TBRuleFolderStorageTest, AMissingStorageIsReportedAndTheDocumentStoreComesBackWithAnEmptyName)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString("Gone")), kSuccess);
    PMString error;
    EXPECT_EQ(Function("Price", &error), "none");
    EXPECT_NE(error.GetUTF8String().find("cannot be reached"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(Listed(), "");

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Function("Price"), "p");
    ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString()), kSuccess);
    EXPECT_TRUE(Rules()->EmbedInDocument());
    EXPECT_EQ(Function("Price"), "none");
    EXPECT_TRUE(fs::exists(fStorage / "Price.rule")) << "changing the store copies and deletes nothing";
}

}  // namespace

// A document names its storage: one that leads out of the rule folder reaches no file there.
TEST_F(TBRuleFolderStorageTest, AStorageNameThatLeadsOutOfTheRuleFolderNamesNoStorage)
{
    ASSERT_NO_FATAL_FAILURE(Create("Price", "p"));
    const fs::path elsewhere = fSandbox / "Elsewhere";
    fs::create_directories(elsewhere);
    fs::copy_file(fStorage / "Price.rule", elsewhere / "Price.rule");
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    for (const char* name : {"../Elsewhere", "..", "Shop/../../Elsewhere"}) {
        ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString(name)), kSuccess);
        EXPECT_EQ(Function("Price"), "none") << name;
        EXPECT_EQ(Listed(), "") << name;
        PMString error;
        K2Vector<WideString> names;
        names.push_back(WideString("Price"));
        Rules()->DeleteRules(names, error);
        EXPECT_TRUE(fs::exists(elsewhere / "Price.rule")) << name;
    }
    EXPECT_TRUE(fs::exists(fStorage / "Price.rule"));
}

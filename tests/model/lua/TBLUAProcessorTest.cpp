// A data provider whose logic is a Lua script: loading it, and each provider call with the
// options, records and definitions it exchanges, its errors and its no-ops.

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBLUAProcessor.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ModelHostTest.h"
#include "TBRecordTableBuilder.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using Option = ITBDataProvider::Option;
using Options = ITBLUAProcessor::Options;

// Drives a data provider written in Lua through its C++ calls and checks the result code, the
// error text, the options and the project's records and definitions afterwards. The fixture opens
// a test project, puts one record in it and makes a processor; a test then loads a script and
// calls into it, often several times, since the script's globals last from one call to the next.
// The result is 0 for success, 1 for failure and 2 for a cancel or, for some calls, a function the
// script lacks. Small helpers build options and print option lists and record keys as strings, so
// a whole state is compared at once.
Option LUAProcessorText(const char* name, const char* value) { return Option(WideString(name), WideString(value), WideString()); }
Option Integer(const char* name, int32 value) { return Option(WideString(name), value); }
// The type has to be set together with the value: Describe picks the member it prints by fType, so
// a real under another type would print a member that was never filled.
Option Real(const char* name, double value)
{
    Option real;
    real.fName = WideString(name);
    real.fType = Option::kReal;
    real.fRealValue = PMReal(value);
    return real;
}

// Every option as "name=value" in list order.
std::string Describe(const Options& options)
{
    // An empty list gives an empty string. Each entry ends in a space, which lets a search for
    // "Port=80 " pass over "Port=8080 ".
    std::string text;
    for (const Option& option : options) {
        text += option.fName.GetUTF8String() + "=";
        switch (option.fType) {
            case Option::kText:
                text += option.fStringValue.GetUTF8String();
                break;
            case Option::kInteger:
                text += std::to_string(option.fIntValue);
                break;
            case Option::kBoolean:
                text += option.fBoolValue ? "true" : "false";
                break;
            // Reals end up here, and std::to_string writes six decimals: 0.5 becomes "0.500000". A
            // search for a real must therefore leave out the closing space.
            default:
                text += std::to_string(::ToDouble(option.fRealValue));
        }
        text += " ";
    }
    return text;
}

class TBLUAProcessorTest : public ModelHostTest {
protected:
    TBLUAProcessorTest() : ModelHostTest("luaprovider") {}

    void SetUp() override
    {
        // The lines below use fSandbox and fHost from the base class, so a fatal failure there
        // ends this method at once.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        const std::filesystem::path workspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The home is set before the project is opened, and it lies in the sandbox, so the test
        // works in its own folder. The folder's name has a space in it, which puts such paths to
        // use as well.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        fHost->RunIdle();
        ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
        fProject.reset(QueryTestProject(PMString("Shop")));
        ASSERT_TRUE(fProject);
        // The temporary pointer fetches the interface and holds its reference; forget hands that
        // reference to the member instead of releasing it when the statement ends.
        fRecords.reset(InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST).forget());
        fDefinitions.reset(InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST).forget());
        ASSERT_TRUE(fRecords && fDefinitions);
        // This one record is what scripts see as the old data: ds:size() in Synchronize and
        // records:size() in SaveRecords both give 1 because of it.
        TBRecordTableBuilder builder({PMString("SKU"), PMString("Name")}, {PMString("SKU")});
        builder.AddRow({PMString("OLD-1"), PMString("Lamp")});
        PMString error;
        ASSERT_TRUE(builder.Deliver(fRecords.get(), fDefinitions.get(), error)) << error.GetUTF8String();
        Utils<ITBClassFactory> factory;
        ASSERT_TRUE(factory);
        fProcessor = factory->NewLUAProcessor();
        ASSERT_TRUE(fProcessor);
        // Paired with the Release in TearDown. fProcessor is a plain pointer, so nothing else
        // gives this reference back.
        fProcessor->AddRef();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, and then there may be no processor yet. The
        // processor and the interfaces are released before the base class takes its part down.
        if (fProcessor) fProcessor->Release();
        fProcessor = nullptr;
        fRecords.reset();
        fDefinitions.reset();
        fProject.reset();
        ModelHostTest::TearDown();
    }
    // A failed assertion leaves only this helper: the test that called it is marked as failed but
    // runs on with whatever script was loaded before.
    void Load(const std::string& script)
    {
        PMString error;
        ASSERT_TRUE(fProcessor->LoadScript(script, error)) << error.GetUTF8String();
    }
    // Reads the first field as the key, which holds as long as the builder and the scripts put the
    // key column first. An empty list gives an empty string.
    std::string Keys() const
    {
        std::string keys;
        for (int32 i = 0; i < fRecords->Length(); ++i) {
            ITBRecord* record = fRecords->GetAt(i);
            keys += record->GetFieldAt(0)->GetContent().GetUTF8String() + " ";
        }
        return keys;
    }
    int32 Synchronize(Options& options, PMString& error)
    {
        return fProcessor->CallSynchronizeWithDataSource(options, fProject.get(), fRecords.get(), fDefinitions.get(),
                                                         error);
    }

    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBRecordList> fRecords;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
    ITBLUAProcessor* fProcessor = nullptr;
};

TEST_F(TBLUAProcessorTest, SynchronizeHandsBackItsRecordSetOrLeavesEverythingOnCancel)
{
    Load(R"(
function Synchronize(options, ds)
  if options.Mode == "cancel" then return nil end
  if options.Mode == "boom" then
    error("boom")
  end
  if options.Mode == "number" then return 7 end
  if options.Mode == "table" then error({}) end
  options.Seen = ds:size()
  return RECORDSET.new({{name = "Code", key = "true"}, {name = "Title"}, {name = "Price"}},
                       {{"A", "Alpha", "1"}, {"B", "Beta", "2"}, {"C", "Gamma", "3"}})
end)");
    Options options{LUAProcessorText("Mode", "go"), Integer("Port", 80)};
    PMString error;
    ASSERT_EQ(Synchronize(options, error), 0) << error.GetUTF8String();
    EXPECT_EQ(Keys(), "A B C ");
    ASSERT_EQ(fDefinitions->Length(), 3);
    EXPECT_EQ(fDefinitions->GetByIndex(1)->GetName().GetUTF8String(), "Title");
    const std::string after = Describe(options);
    // Seen is not among the options passed in: the script writes it into its table and it comes
    // back as a new entry. Its 1 counts OLD-1, so ds still shows the old records while the new set
    // is being made.
    EXPECT_NE(after.find("Seen=1 "), std::string::npos) << "the data source as it was: " << after;
    EXPECT_NE(after.find("Port=80 "), std::string::npos) << after;

    // A cancel is 2 with no message, and each failure is 1 with one. Any value that is neither a
    // RECORDSET nor nil is refused, as the 7 is, and error({}) raises a value without text, so a
    // general message takes its place. The records of the earlier successful call must survive all
    // four rows.
    const struct {
        const char* fMode;
        int32 fResult;
        const char* fError;
    } cases[] = {
        {"cancel", 2, ""},
        {"boom", 1, "call to 'Synchronize' gave error : 5: boom"},
        {"number", 1, "Unexpected return from Synchronize, expected new RECORDSET or nil when canceled"},
        {"table", 1, "Synchronize failed with no error"},
    };
    for (const auto& row : cases) {
        Options given{LUAProcessorText("Mode", row.fMode), Integer("Port", 80)};
        PMString message;
        EXPECT_EQ(Synchronize(given, message), row.fResult) << row.fMode;
        EXPECT_EQ(message.GetUTF8String(), row.fError) << row.fMode;
        EXPECT_EQ(Describe(given), std::string("Mode=") + row.fMode + " Port=80 ") << "options unchanged";
        EXPECT_EQ(Keys(), "A B C ") << "records unchanged by " << row.fMode;
        EXPECT_EQ(fDefinitions->Length(), 3) << row.fMode;
    }

    // This script replaces the former one and has no Synchronize, which counts as a failure and
    // not as a cancel.
    Load("x = 1");
    PMString missing;
    EXPECT_EQ(Synchronize(options, missing), 1);
    EXPECT_EQ(missing.GetUTF8String(), "Synchronize not found");
}

// The provider's state lives as long as its data source: a data source object a call made and
// left behind would keep the two alive for good once the data source closes.
TEST_F(TBLUAProcessorTest, TheDataSourceObjectsOfACallGoWithTheCall)
{
    // The table given holds its values weakly, so it records the objects without keeping them
    // alive, and CanResolveAssetURI answers true as long as one is left. The script never collects
    // garbage itself, so an entry disappears only if a collection has taken place by the time the
    // question is asked.
    Load(R"(
given = setmetatable({}, {__mode = "v"})
function Synchronize(options, ds)
  given[#given + 1] = ds
  if options.Mode == "boom" then error("boom") end
  return RECORDSET.new({{name = "Code", key = "true"}}, {{"A"}})
end
function SaveRecords(options, ds, records) given[#given + 1] = ds given[#given + 1] = records end
function CanResolveAssetURI(field, uri) return next(given) ~= nil end)");
    for (const char* mode : {"go", "boom"}) {
        Options options{LUAProcessorText("Mode", mode)};
        PMString error;
        // The result is left unchecked because the "boom" round is bound to fail; what counts is
        // that a call ended by an error leaves no object behind either.
        Synchronize(options, error);
        EXPECT_FALSE(fProcessor->CanResolveImageURI(PMString("x"), nullptr)) << mode;
    }
    Options options;
    PMString error;
    // SaveRecords is handed a record set beside the data source, and the script notes both, so one
    // false answer covers the two.
    EXPECT_EQ(fProcessor->CallSaveRecords(options, fProject.get(), fRecords.get(), error), 0) << error.GetUTF8String();
    EXPECT_FALSE(fProcessor->CanResolveImageURI(PMString("x"), nullptr));
}

TEST_F(TBLUAProcessorTest, LoadingKeepsTheLastGoodScriptAndNothingRunsBeforeOne)
{
    // Before any script, every call fails with its internal error.
    Options options{Integer("x", 1)};
    PMString error, info, uri("a");
    EXPECT_EQ(Synchronize(options, error), 1);
    EXPECT_NE(error.GetUTF8String().find("TBLUAProcessor"), std::string::npos) << error.GetUTF8String();
    // The lambdas give calls with different parameters one signature, with only the error text
    // left open. They share options by reference, and the Describe after the loop shows that none
    // of them touched it.
    const std::function<int32(PMString&)> calls[] = {
        [&](PMString& e) { return fProcessor->CallPreconfigure(options, e); },
        [&](PMString& e) { return fProcessor->CallReconfigure(options, e); },
        [&](PMString& e) { return fProcessor->CallConfigureUI(options, e); },
        [&](PMString& e) { return fProcessor->CallSaveRecords(options, fProject.get(), fRecords.get(), e); },
        [&](PMString& e) { return fProcessor->CallGetDataSourceInfo(options, info, e); },
        [&](PMString& e) { return fProcessor->ResolveAssetURI(options, uri, e); },
        [&](PMString& e) { return fProcessor->GetImage(options, uri, IDFile(fSandbox / "a.png"), e); },
    };
    for (const auto& call : calls) {
        PMString message;
        EXPECT_EQ(call(message), 1);
        EXPECT_NE(message.GetUTF8String().find("TBLUAProcessor"), std::string::npos) << message.GetUTF8String();
    }
    EXPECT_FALSE(fProcessor->CanResolveImageURI(uri, nullptr));
    EXPECT_EQ(Describe(options), "x=1 ");

    PMString syntax;
    EXPECT_FALSE(fProcessor->LoadScript("x = 1\nfunction (", syntax));
    EXPECT_NE(syntax.GetUTF8String().find("]:2:"), std::string::npos) << "Lua's message with its line: "
                                                                       << syntax.GetUTF8String();
    EXPECT_EQ(fProcessor->GetState(), nullptr);

    // The function reads first when it is called, not when it is defined, so the assignment after
    // it still counts and the info is 'one'.
    Load("function GetDataSourceInfo() return {info = first} end first = 'one'");
    PMString failed;
    // This script compiles and sets first to 'two' before it stops. Run among the old script's
    // globals it would change the info to "two", so a new script needs globals of its own until it
    // has loaded without error.
    EXPECT_FALSE(fProcessor->LoadScript("first = 'two' error('stop')", failed));
    EXPECT_NE(failed.GetUTF8String().find("stop"), std::string::npos);
    EXPECT_FALSE(fProcessor->LoadScript("function (", failed));
    ASSERT_EQ(fProcessor->CallGetDataSourceInfo(options, info, error), 0) << error.GetUTF8String();
    EXPECT_EQ(info.GetUTF8String(), "one") << "the first script's globals, untouched by the failed loads";

    Load("function Other() end");
    EXPECT_EQ(fProcessor->CallGetDataSourceInfo(options, info, error), 1) << "a good load replaces the script";
}

TEST_F(TBLUAProcessorTest, TheOptionCallsAndTheirNoOps)
{
    // Some Lua names differ from the C++ calls that reach them: CallPreconfigure runs Initialize,
    // CanResolveImageURI runs CanResolveAssetURI, and GetImage runs GetAsset. Reconfigure is left
    // out on purpose for the no-op check below.
    Load(R"(
function Initialize() return {Server = "db", Port = 8080} end
function ConfigureUI(options) if options.Mode == "none" then return nil end return {Chosen = true} end
function GetDataSourceInfo(options)
  if options.Mode == "number" then return {info = 5} end
  if options.Mode == "none" then return {other = "x"} end
  return {info = "Shop at " .. (options.Server or "?")}
end
function SaveRecords(options, ds, records)
  options.Port = records:size()
end
function CanResolveAssetURI(field, uri) if uri == "text" then return "yes" end return field == "Name" end
function ResolveAssetURI(options, uri) if uri == "bad" then return 1 end return "file:" .. uri end
function GetAsset(options, uri, path) local f = io.open(path, "w") f:write(uri) f:close() end
)");
    Options options{LUAProcessorText("Mode", "go")};
    PMString error;
    // The returned table is added behind the existing options, so Mode stays at position 0. The
    // order of Server and Port is not checked, because Lua promises none when a table is walked.
    EXPECT_EQ(fProcessor->CallPreconfigure(options, error), 0);
    const std::string initial = Describe(options);
    EXPECT_EQ(initial.find("Mode=go "), 0u) << "appended to what was there: " << initial;
    EXPECT_NE(initial.find("Port=8080 "), std::string::npos);

    PMString info;
    EXPECT_EQ(fProcessor->CallGetDataSourceInfo(options, info, error), 0);
    EXPECT_EQ(info.GetUTF8String(), "Shop at db");
    // An info of the wrong type is still a success and empties the "Shop at db" left from the call
    // before, whereas a table without info is a failure.
    Options number{LUAProcessorText("Mode", "number")}, none{LUAProcessorText("Mode", "none")};
    EXPECT_EQ(fProcessor->CallGetDataSourceInfo(number, info, error), 0);
    EXPECT_TRUE(info.IsEmpty()) << "an info that is no text";
    EXPECT_EQ(fProcessor->CallGetDataSourceInfo(none, info, error), 1);

    // SaveRecords changes one entry in place: it comes back once, changed, beside the others.
    Options saved{LUAProcessorText("Server", "db"), Integer("Port", 5), Real("Ratio", 0.5)};
    EXPECT_EQ(fProcessor->CallSaveRecords(saved, fProject.get(), fRecords.get(), error), 0) << error.GetUTF8String();
    const std::string afterSave = Describe(saved);
    for (const char* expected : {"Server=db ", "Port=1 ", "Ratio=0.5"})
        EXPECT_NE(afterSave.find(expected), std::string::npos) << expected << " in " << afterSave;
    EXPECT_EQ(saved.size(), 3u) << afterSave;

    // A nil keeps the options and reports 2. A returned table takes the place of the whole list,
    // unlike CallPreconfigure, so Mode, Server and Port are gone after the next call.
    EXPECT_EQ(fProcessor->CallConfigureUI(none, error), 2);
    EXPECT_EQ(Describe(none), "Mode=none ");
    EXPECT_EQ(fProcessor->CallConfigureUI(options, error), 0);
    EXPECT_EQ(Describe(options), "Chosen=true ") << "the table replaces the options";
    EXPECT_EQ(fProcessor->CallReconfigure(options, error), 0) << "no Reconfigure: nothing to do";

    // Index 1 is the Name column, and the script compares that field's name. For "text" it returns
    // "yes", which Lua itself would take as true, but only a real boolean counts as an answer
    // here.
    ITBField* image = fRecords->GetAt(0)->GetFieldAt(1);
    EXPECT_TRUE(fProcessor->CanResolveImageURI(PMString("x"), image));
    error.clear();
    EXPECT_FALSE(fProcessor->CanResolveImageURI(PMString("text"), image)) << "a string is no answer";

    // The URI is both input and output: it is overwritten on success and keeps its old value on
    // failure. A number is refused as a result, although Lua converts numbers to text readily.
    PMString uri("pic.png");
    EXPECT_EQ(fProcessor->ResolveAssetURI(options, uri, error), 0);
    EXPECT_EQ(uri.GetUTF8String(), "file:pic.png");
    PMString bad("bad");
    EXPECT_EQ(fProcessor->ResolveAssetURI(options, bad, error), 1);
    EXPECT_EQ(error.GetUTF8String(), "unexpected return type");
    EXPECT_EQ(bad.GetUTF8String(), "bad");

    // The script writes the URI into the file at the path it was given, so finding "asset" there
    // proves that both arguments arrived.
    EXPECT_EQ(fProcessor->GetImage(options, PMString("asset"), IDFile(fSandbox / "a.bin"), error), 0);
    std::ifstream in(fSandbox / "a.bin");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "asset");

    // A function the script lacks is judged by the call: CallReconfigure gave 0 above,
    // CallConfigureUI fails with 1, and CallSaveRecords reports 2.
    Load("x = 1");
    EXPECT_EQ(fProcessor->CallConfigureUI(options, error), 1);
    EXPECT_EQ(fProcessor->CallSaveRecords(options, fProject.get(), fRecords.get(), error), 2);
}

TEST_F(TBLUAProcessorTest, OptionListsMatchWhenEveryOptionHasAnEqualFirstNamesake)
{
    // The comparison has a direction: each option of fA needs its match in fB, while extras in fB
    // are ignored and an empty fA matches. Only the first option of a name counts, so x=1 against
    // x=2, x=1 fails on the 2. Types must agree, and reals may differ slightly, here by
    // 0.000000005.
    const struct {
        Options fA, fB;
        bool fMatch;
    } cases[] = {
        {{Integer("x", 1)}, {Integer("y", 2), Integer("x", 1)}, true},
        {{Integer("x", 1)}, {Integer("x", 2), Integer("x", 1)}, false},
        {{}, {Integer("x", 1)}, true},
        {{Real("r", 1.0)}, {Real("r", 1.000000005)}, true},
        {{Integer("x", 1), Integer("y", 2)}, {Integer("x", 1)}, false},
        {{Integer("x", 1)}, {LUAProcessorText("x", "1")}, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(fProcessor->OptionListsMatch(row.fA, row.fB) != 0, row.fMatch)
            << Describe(row.fA) << "against " << Describe(row.fB);
}

}  // namespace

// Any names in a rule storage, as another process or another machine may leave them (rule
// files, rule-set folders and their entry files), are listed and imported without crashing
// or running away. An import into a document that keeps its rules in the document, or into
// an empty storage, brings the rules and sets the storage lists (where the listed names are
// the files' names); an import that fails leaves the document's rules and the target
// storage's files as they were.
//
// The input is one line per name, after a first byte that picks the target (even: the
// document's own rules, odd: the storage "Shop"): "set/rule" is an entry file of a set's
// folder, any other line a rule file of that name holding a valid rule. One host, a document
// of each kind and the rule folder run for the whole session; every input's names are
// removed after it.

#include "FuzzHost.h"

#include "ITBClassFactory.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferences.h"
#include "ITBRuleData.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path gRuleFolder;
std::string gRuleBytes;
UIDRef gEmbedded;
UIDRef gFiled;

const PMString kSource("Other", PMString::kDontTranslateDuringCall);
const PMString kTarget("Shop", PMString::kDontTranslateDuringCall);

InterfacePtr<ITBFormattingRulesMgr> Rules(const UIDRef& document)
{
    return InterfacePtr<ITBFormattingRulesMgr>(document, IID_ITBFORMATTINGRULESMGR);
}

InterfacePtr<ITBFormattingRuleSetMgr> Sets(const UIDRef& document)
{
    return InterfacePtr<ITBFormattingRuleSetMgr>(document, IID_ITBFORMATTINGRULESETMGR);
}

// "rule,rule|set:rule,rule;..." as the document lists them from `storage` (nil: its own store).
std::string Listed(const UIDRef& document, const PMString* storage)
{
    K2Vector<WideString> names;
    Rules(document)->GetRulesList(names, storage);
    std::string out;
    for (const WideString& name : names) out += name.GetUTF8String() + ",";
    out += "|";
    K2Vector<WideString> sets;
    Sets(document)->GetRuleSets(sets, storage);
    for (const WideString& set : sets) {
        K2Vector<WideString> rules;
        Sets(document)->GetRules(set, rules, storage);
        out += set.GetUTF8String() + ":";
        for (const WideString& rule : rules) out += rule.GetUTF8String() + ",";
        out += ";";
    }
    return out;
}

// The embedded document's rules and sets as XML: the whole state an import may change.
std::string Written()
{
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            Utils<ITBClassFactory>()->NewXMLClassMapper(parser.get(), PMString("FormattingRules"),
                                                        ITBXMLClassMapper::eWrite),
            kTrue);
        if (Sets(gEmbedded)->P_ReadWriteXML(mapper.get()) != kSuccess ||
            Rules(gEmbedded)->ReadWriteXML(mapper.get()) != kSuccess)
            __builtin_trap();
    }
    PMString text;
    if (!parser->WriteToPMString(text)) __builtin_trap();
    return text.GetUTF8String();
}

// Every path below the folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code failed;
    for (fs::recursive_directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string path = fs::relative(it->path(), folder).string();
        if (it->is_directory()) {
            files[path + "/"] = "";
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        files[path] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

bool UsableName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.size() < 200 &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The input's lines as files of the source storage.
void MakeSource(std::string_view lines)
{
    const fs::path source = gRuleFolder / "Other";
    int32 count = 0;
    while (!lines.empty() && count++ < 64) {
        const size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        const size_t slash = line.find('/');
        std::error_code failed;
        if (slash == std::string_view::npos) {
            if (!UsableName(line)) continue;
            std::ofstream(source / (std::string(line) + ".rule"), std::ios::binary) << gRuleBytes;
            continue;
        }
        const std::string_view set = line.substr(0, slash), rule = line.substr(slash + 1);
        if (!UsableName(set) || !UsableName(rule)) continue;
        fs::create_directories(source / std::string(set), failed);
        if (!failed)
            std::ofstream(source / std::string(set) / std::string(rule), std::ios::binary) << "Formatting Rule";
    }
}

// Whether every name the source storage lists names its file or folder. A name the file
// system holds in a form the listing cannot give back (bytes that are no UTF-8) lists as
// another name; what such a storage brings in is not compared with its listing.
bool ListedNamesAreTheFiles(const UIDRef& document)
{
    const fs::path source = gRuleFolder / "Other";
    std::error_code failed;
    K2Vector<WideString> rules;
    Rules(document)->GetRulesList(rules, &kSource);
    for (const WideString& rule : rules)
        if (!fs::is_regular_file(source / (rule.GetUTF8String() + ".rule"), failed)) return false;
    K2Vector<WideString> sets;
    Sets(document)->GetRuleSets(sets, &kSource);
    for (const WideString& set : sets) {
        if (!fs::is_directory(source / set.GetUTF8String(), failed)) return false;
        K2Vector<WideString> members;
        Sets(document)->GetRules(set, members, &kSource);
        for (const WideString& member : members)
            if (!fs::is_regular_file(source / set.GetUTF8String() / member.GetUTF8String(), failed)) return false;
    }
    return true;
}

void Empty(const fs::path& folder)
{
    std::error_code failed;
    fs::remove_all(folder, failed);
    fs::create_directories(folder, failed);
    if (failed) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const fs::path sandbox = StartFuzzHost("rulestorage");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) std::abort();
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(sandbox)));
    gRuleFolder = sandbox / "Formatting Rules";
    Empty(gRuleFolder / "Other");
    Empty(gRuleFolder / "Shop");
    gEmbedded = DocumentBuilder().Pages(1).Build();
    gFiled = DocumentBuilder().Pages(1).Build();
    if (!Sets(gEmbedded) || !Rules(gEmbedded)->EmbedInDocument()) std::abort();
    if (!Sets(gFiled) || Sets(gFiled)->ProcessSetRuleSetCmd(kTarget) != kSuccess) std::abort();

    // The rule every rule-file line holds, as the storage writes it.
    InterfacePtr<ITBRuleData> rule(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    rule->SetName(WideString("Template"));
    rule->SetFunction(WideString("return 1"));
    auto* store = dynamic_cast<TBFormattingRulesMgr*>(Rules(gFiled).get());
    if (!store || !store->SaveFileRule(rule, kFalse)) std::abort();
    const fs::path written = gRuleFolder / "Shop" / "Template.rule";
    gRuleBytes = Files(gRuleFolder / "Shop")["Template.rule"];
    fs::remove(written);
    if (gRuleBytes.empty()) std::abort();
    CmdUtils::DiscardHistory(gEmbedded.GetDataBase());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool intoStorage = (data[0] & 1) != 0;
    MakeSource(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const UIDRef target = intoStorage ? gFiled : gEmbedded;
    Rules(target)->F_RefreshRulesAndRuleSets();
    const std::string source = Listed(target, &kSource);
    const bool comparable = ListedNamesAreTheFiles(target);
    const std::string before = intoStorage ? std::string() : Written();
    const auto files = Files(gRuleFolder / "Shop");

    PMString error;
    const ErrorCode result = Sets(target)->ImportFormattingRuleSet(kSource, error);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    HeadlessUser::Get().ClearRecord();
    if (result != kSuccess) {
        if (Files(gRuleFolder / "Shop") != files) __builtin_trap();
        if (!intoStorage && Written() != before) __builtin_trap();
    } else if (comparable && Listed(target, nullptr) != source) {
        __builtin_trap();
    }
    IDataBase* db = gEmbedded.GetDataBase();
    if (!intoStorage && CmdUtils::CanUndo(db) && (CmdUtils::Undo(db) != kSuccess || Written() != before))
        __builtin_trap();
    Empty(gRuleFolder / "Other");
    Empty(gRuleFolder / "Shop");
    Rules(target)->F_RefreshRulesAndRuleSets();
    return 0;
}

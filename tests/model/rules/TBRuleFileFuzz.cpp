// Any bytes as a ".rule" file of a storage are read as a rule or refused with a message,
// never a crash. A rule that was read, saved as its file and read back, has every setting it
// had (its scripts, metadata, usage, size, filters and snippet) and saves to the same bytes:
// a rule file read and written keeps what it held. A rule's snippet is placed on a page of a
// document of its own, as applying the rule places it. One host and one document that keeps
// its rules in the storage "Shop" run for the whole session.

#include "FuzzHost.h"
#include "RuleSnippet.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferences.h"
#include "ITBRuleData.h"
#include "TBFormattingRulesMgr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "commands/ErrorUtils.h"
#include "layout/DocumentManager.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path gStorage;
ITBFormattingRulesMgr* gRules = nullptr;
TBFormattingRulesMgr* gStore = nullptr;

const PMString kStorage("Shop", PMString::kDontTranslateDuringCall);

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rule of the file as a lookup naming the storage reads it, past the cache.
InterfacePtr<ITBRuleData> Read(PMString* error)
{
    return InterfacePtr<ITBRuleData>(gRules->QueryRuleByName(PMString("Fuzz"), error, &kStorage));
}

// Every setting of the rule that its file holds, as text.
std::string Settings(const ITBRuleData* rule)
{
    std::string text = WideString(rule->GetFunction()).GetUTF8String() + "|" +
                       std::to_string(rule->GetType()) + "|" + std::to_string(rule->GetRegenerateFlags()) + "|" +
                       rule->GetRegenerationKeyGenerationScript().GetUTF8String() + "|" +
                       rule->GetMetadataScript().GetUTF8String() + "|" + rule->GetMetadata().GetUTF8String() + "|" +
                       rule->GetUpdateScript().GetUTF8String() + "|" + std::to_string(rule->GetUsage()) + "|" +
                       rule->GetGroupUsageName().GetUTF8String() + "|" + std::to_string(ToDouble(rule->GetSize().X())) +
                       "," + std::to_string(ToDouble(rule->GetSize().Y())) + "|" + RuleSnippet(rule);
    for (int32 i = 0; i < rule->GetFilterCount(); ++i) {
        WideString field;
        WideString value;
        ITBDSVFilter::eOperand op{};
        rule->GetNthFilter(i, field, op, value);
        text += "|" + field.GetUTF8String() + " " + std::to_string(op) + " " + value.GetUTF8String();
    }
    return text;
}

void PlaceSnippet(const ITBRuleData* rule)
{
    if (!rule->HasSnippet()) return;
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).Build();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    UIDList placed(document.GetDataBase());
    PMString error;
    rule->ImportFromStream(UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(0)), nullptr,
                           PMRect::kCenter, placed, &error);
    DocumentManager::Get().CloseDocument(document);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const fs::path sandbox = StartFuzzHost("rulefile");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) std::abort();
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(sandbox)));
    gStorage = sandbox / "Formatting Rules" / "Shop";
    fs::create_directories(gStorage);
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!sets || sets->ProcessSetRuleSetCmd(kStorage) != kSuccess) std::abort();
    static InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    gRules = rules.get();
    gStore = dynamic_cast<TBFormattingRulesMgr*>(gRules);
    if (!gStore || gRules->EmbedInDocument()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path file = gStorage / "Fuzz.rule";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PMString error;
    InterfacePtr<ITBRuleData> rule = Read(&error);
    HeadlessUser::Get().ClearRecord();
    if (!rule) {
        if (error.IsEmpty()) __builtin_trap();
        return 0;
    }
    if (rule->GetName() != WideString("Fuzz")) __builtin_trap();

    // Saved as the store saves a rule, and read back.
    if (!gStore->SaveFileRule(rule, kFalse)) __builtin_trap();
    const std::string saved = Bytes(file);
    InterfacePtr<ITBRuleData> again = Read(&error);
    if (!again || Settings(again) != Settings(rule)) __builtin_trap();
    if (!gStore->SaveFileRule(again, kFalse) || Bytes(file) != saved) __builtin_trap();
    PlaceSnippet(rule);
    HeadlessUser::Get().ClearRecord();
    return 0;
}

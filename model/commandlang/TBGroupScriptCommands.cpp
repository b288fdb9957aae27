#include "TBGroupScriptCommands.h"

#include "TBGroupRun.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTabularData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "TBStringUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using RecordIterator = TBGroupRun::RecordIterator;

constexpr auto kGroupScriptAvailability = static_cast<TBLUARunValues::eCommandAvailability>(0x90DC6);

PMString ScriptMessage(const char* text, const PMString& name)
{
    PMString message(text, PMString::kDontTranslateDuringCall);
    message.Append(name);
    message.Append("'");
    message.SetTranslatable(kFalse);
    return message;
}

// The name comes from the field's text and is joined to the Scripts folder: only a plain
// file name stays inside it.
void RequirePlainScriptName(const PMString& name)
{
    const std::u16string& units = name.Units();
    bool plain = !units.empty() && name != PMString(".") && name != PMString("..");
    for (const char16_t unit : units) plain = plain && unit >= 0x20 && unit != u'/' && unit != u'\\' && unit != u':';
    if (!plain) throw TBError(1, ScriptMessage("A group script must be a file of the Scripts folder: '", name), kTrue);
}

PMString ReadGroupScript(const TBCommandCall& call)
{
    const PMString& name = call.Param(2);
    RequirePlainScriptName(name);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ITBProject* project = call.fParser.GetProject();
    if (!manager || !project) throw TBError(__FILE__, __LINE__);
    PMString path;
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, &path, nullptr);
    Utils<ITBFileUtils> files;
    files->BuildPath(name, path);
    IDFile file;
    std::error_code error;
    if (!files->DoesFileExist(path, &file) || !std::filesystem::is_regular_file(file.GetPath(), error))
        throw TBError(kTBFileNotFoundErr, path);
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) throw TBError(kTBFileNotFoundErr, path);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw TBError(1);
    PMString script;
    script.SetUTF8String(bytes);
    return script;
}

TBLUARunValues::Variable ScriptTextVariable(const PMString& name, const PMString& text)
{
    TBLUARunValues::Variable variable;
    variable.fName = name;
    variable.fType = TBLUARunValues::kVariableText;
    variable.fText = text;
    return variable;
}

void RunGroupScript(const TBCommandCall& call, const ITBUtils* utils, const PMString& script, RecordIterator first,
                    RecordIterator end)
{
    if (first == end) return;
    ITBProject* project = call.fParser.GetProject();
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!records) throw TBError(__FILE__, __LINE__);
    for (RecordIterator at = first; at != end; ++at) records->Append(*at);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    K2Vector<TBLUARunValues::Variable> variables;
    variables.push_back(TBLUARunValues::Variable(PMString("recordset"), records.get(), definitions.get()));
    for (int32 i = 3; i < call.Count(); ++i) {
        PMString name("arg");
        name.AppendNumber(i - 2);
        variables.push_back(ScriptTextVariable(name, call.Param(i)));
    }
    ITBField* field = TBGroupRun::RequireField(call, *first, call.fParser.GetFieldName());
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    PMString result;
    if (definition && definition->GetType() == ITBFieldDefinition::kTabular) {
        TBRefCountedPtr<ITBTabularData> table(Utils<ITBClassFactory>()->NewTabularData(), kTrue);
        if (!table.get()) throw TBError(__FILE__, __LINE__);
        PMString error;
        table->Initialize_CustomField(project, nullptr, nullptr, script, &variables, 0, error);
        K2Vector<PMString> keys;
        for (RecordIterator at = first; at != end; ++at) keys.push_back((*at)->GetUniqueIdentifier());
        project->CachePersistentTabularData(call.fParser.GetFieldName(), keys, table.get());
    } else {
        utils->RunLUACommand(script, variables, project, nullptr, field, &result, kGroupScriptAvailability);
    }
    TBGroupRun::StoreOnAll(call, first, end, result);
}

void HandleGroupScript(const TBCommandCall& call)
{
    // Collecting dependencies runs no script: the group and sort fields are all it learns.
    if (call.fParser.IsCollectingDependencies()) {
        TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
            TBGroupRun::StoreOnAll(call, first, end, PMString());
        });
        return;
    }
    const PMString script = ReadGroupScript(call);
    Utils<ITBUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        RunGroupScript(call, utils.get(), script, first, end);
    });
}

// The format of a variant label takes the variant's number once: one integer conversion with
// flags, width and precision of at most 1,023, and any number of "%%". Anything else could
// read arguments that are not there.
bool IsVersionFormat(const std::string& format)
{
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos) ++i;
        for (int part = 0; part < 2; ++part) {
            if (part == 1) {
                if (i >= format.size() || format[i] != '.') break;
                ++i;
            }
            size_t digits = 0;
            int value = 0;
            for (; i < format.size() && format[i] >= '0' && format[i] <= '9' && digits < 5; ++i, ++digits)
                value = value * 10 + (format[i] - '0');
            if (value > 1023 || (i < format.size() && format[i] >= '0' && format[i] <= '9')) return false;
        }
        if (i >= format.size() || std::string("diuxXo").find(format[i]) == std::string::npos) return false;
        ++conversions;
    }
    return conversions == 1;
}

PMString VersionLabel(const std::string& format, int32 number)
{
    char buffer[1024];
    const int written = std::snprintf(buffer, sizeof buffer, format.c_str(), number);  // NOLINT: checked above
    size_t length = written < 0 ? 0 : std::min(static_cast<size_t>(written), sizeof buffer - 1);
    // A label cut at the limit loses the character the cut went through.
    size_t lead = length;
    while (lead > 0 && (static_cast<unsigned char>(buffer[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead > 0) {
        const auto byte = static_cast<unsigned char>(buffer[lead - 1]);
        const size_t size = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length - (lead - 1) < size) length = lead - 1;
    }
    PMString label;
    label.SetUTF8String(std::string_view(buffer, length));
    label.SetTranslatable(kFalse);
    return label;
}

void HandlePseudoVersion(const TBCommandCall& call)
{
    const std::string format = call.Param(3).GetUTF8String();
    TBStringUtils::StringList compared;
    TBStringUtils::GetParts(call.Param(4), PMString(","), compared);
    TBGroupRun::ProcessGroups(call, call.Param(0), PMString(), [&](RecordIterator first, RecordIterator end) {
        std::vector<std::vector<ITBRecord*>> buckets;
        std::unordered_map<PMString, size_t> byKey;
        for (RecordIterator at = first; at != end; ++at) {
            const auto [found, added] =
                byKey.try_emplace(TBGroupRun::Content(call, *at, call.Param(1)), buckets.size());
            if (added) buckets.emplace_back();
            buckets[found->second].push_back(*at);
        }
        for (const std::vector<ITBRecord*>& bucket : buckets) {
            std::unordered_map<PMString, int32> distinct;
            std::vector<int32> numbers;
            for (ITBRecord* record : bucket) {
                PMString signature;
                for (const PMString& name : compared)
                    signature.Append(TBGroupRun::Content(call, record, name)).Append("||");
                numbers.push_back(
                    distinct.try_emplace(signature, static_cast<int32>(distinct.size()) + 1).first->second);
            }
            if (distinct.size() == 1) {
                for (ITBRecord* record : bucket) TBGroupRun::Store(call, record, call.Param(2));
                continue;
            }
            if (!IsVersionFormat(format))
                throw TBError(1, ScriptMessage("A version label takes one whole number: '", call.Param(3)), kTrue);
            for (size_t i = 0; i < bucket.size(); ++i)
                TBGroupRun::Store(call, bucket[i], VersionLabel(format, numbers[i]));
        }
    });
}

}  // namespace

void TBGroupScriptCommands::Register(TBCommandHandler* table)
{
    table[136] = &HandleGroupScript;
    table[146] = &HandlePseudoVersion;
}

/*
 * Runs a data source through the script in its folder. Loading and saving both go through
 * LoadedProcessor, which reads the script again and hands back the one processor this object
 * keeps, and both pass it fOptions, the project and the records. A failure in either ends as the
 * provider's last error text. The folder and the options are the state that ReadWriteConfiguration
 * carries to and from a stream.
 */
#include "TBLuaDataProvider.h"

#include "ITBClassFactory.h"
#include "ITBLUAProcessor.h"
#include "ITBProject.h"
#include "ITBXMLClassMapper.h"
#include "TBLuaProviderID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

PMString LuaProviderText(const std::string& text) { return PMString(text.c_str(), PMString::kDontTranslateDuringCall); }

}  // namespace

TBLuaDataProvider::~TBLuaDataProvider()
{
    // Balances the AddRef in LoadedProcessor; null when no script was ever asked for.
    if (fProcessor) fProcessor->Release();
}

void TBLuaDataProvider::SetSpecifier(const PMString& specifier)
{
    fFolder = specifier;
    fFolder.SetTranslatable(kFalse);
}

void TBLuaDataProvider::GetDisplayName(PMString& name)
{
    name = LuaProviderText("Lua script");
}

// The pointer returned is borrowed: this object holds the reference, so callers must not release
// it. The file is read before a processor is made, so a missing script creates none. A file that
// cannot be opened fails even when an earlier script is still loaded; the fallback to that script
// covers only one that was read but did not load.
ITBLUAProcessor* TBLuaDataProvider::LoadedProcessor(PMString& error)
{
    IDFile folder;
    if (fFolder.IsEmpty() || !FileUtils::PMStringToIDFile(fFolder, folder)) {
        error = LuaProviderText("no script folder is named");
        return nullptr;
    }
    const std::filesystem::path file = folder.GetPath() / "Provider.lua";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = LuaProviderText(file.string() + ": the script cannot be read");
        return nullptr;
    }
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!fProcessor) {
        Utils<ITBClassFactory> factory;
        // Made on first use and then kept, so a later call loads into the same processor.
        fProcessor = factory ? factory->NewLUAProcessor() : nullptr;
        if (!fProcessor) {
            error = LuaProviderText("Lua is not available");
            return nullptr;
        }
        fProcessor->AddRef();
    }
    // Loaded afresh each time, so that an edited script counts at the next synchronisation;
    // one that does not load leaves the last good one in use.
    if (!fProcessor->LoadScript(script, error) && !fProcessor->GetState()) return nullptr;
    return fProcessor;
}

int32 TBLuaDataProvider::LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                     ITBProject::eSynchronizeType, PMString* error)
{
    PMString failure;
    if (ITBLUAProcessor* processor = LoadedProcessor(failure)) {
        InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
        const int32 result = processor->CallSynchronizeWithDataSource(fOptions, project, records, definitions, failure);
        // Only 1 counts as failure; every other result, a cancelled run included, answers 0.
        if (result != 1) return 0;
    }
    // Reached both when no processor could be had and when the script failed; `failure` holds the
    // reason from whichever it was.
    failure.SetTranslatable(kFalse);
    SetLastErrorText(failure);
    if (error) *error = failure;
    return 6;
}

int32 TBLuaDataProvider::SaveRecords(ITBRecordList* records, eSaveOptions)
{
    PMString failure;
    if (ITBLUAProcessor* processor = LoadedProcessor(failure)) {
        InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
        const int32 result = processor->CallSaveRecords(fOptions, project, records, failure);
        if (result == 0) return 0;
        // A result of 2 gets this fixed text; any other nonzero result keeps what the call left in
        // `failure`. All of them answer 1.
        if (result == 2) failure = LuaProviderText("The data source's script does not save records.");
    }
    failure.SetTranslatable(kFalse);
    SetLastErrorText(failure);
    return 1;
}

// One routine for both directions, so the order of transfers is the stream's format: folder,
// count, then name and value for each option. Two options are written as folder, 2, name, value,
// name, value.
bool16 TBLuaDataProvider::ReadWriteConfiguration(IPMStream* stream)
{
    if (!stream) return kFalse;
    fFolder.ReadWrite(stream);
    int32 count = static_cast<int32>(fOptions.size());
    stream->XferInt32(count);
    // Cleared only after the count has been transferred, and only when reading, so the options
    // read replace the old ones instead of joining them.
    if (stream->IsReading()) fOptions.clear();
    for (int32 i = 0; i < count; ++i) {
        PMString name, value;
        // When writing, the pair is filled from the list first; when reading, it stays empty until
        // the stream fills it. Only the name and the text value travel, so an option's other
        // members are not restored.
        if (!stream->IsReading()) {
            name = PMString(fOptions[i].fName);
            value = PMString(fOptions[i].fStringValue);
        }
        name.ReadWrite(stream);
        value.ReadWrite(stream);
        if (stream->IsReading()) fOptions.push_back(Option(WideString(name), WideString(value), WideString()));
    }
    if (stream->IsReading()) fFolder.SetTranslatable(kFalse);
    return kTrue;
}

bool16 TBLuaDataProvider::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFalse;
    mapper->ReadWriteAttribute(LuaProviderText("folder"), fFolder, kFalse);
    if (mapper->IsReading()) fFolder.SetTranslatable(kFalse);
    return kTrue;
}

bool16 TBLuaDataProvider::SetOption(const WideString& key, const WideString& value)
{
    for (Option& option : fOptions)
        if (option.fName == key) {
            // The whole entry is replaced in place, so a name set twice stays one option and keeps
            // its position in the list.
            option = Option(key, value, WideString());
            return kTrue;
        }
    fOptions.push_back(Option(key, value, WideString()));
    return kTrue;
}

// Finds text options only: one of another type is answered kFalse, as an unknown name is, and
// `value` is left untouched.
bool16 TBLuaDataProvider::GetOption(const WideString& key, WideString& value)
{
    for (const Option& option : fOptions)
        if (option.fName == key && option.fType == Option::kText) {
            value = option.fStringValue;
            return kTrue;
        }
    return kFalse;
}

void TBLuaDataProvider::GetAvailableOptions(K2Vector<Option>& options)
{
    // The base class's options come first, then those set so far, with their current values.
    TBCDataProvider::GetAvailableOptions(options);
    for (const Option& option : fOptions) options.push_back(option);
}

REGISTER_IMPLEMENTATION(TBLuaDataProvider, kTBLuaDataProviderImpl)

#include "TBErrorUtils.h"

#include "TBID.h"
#include "TBUntranslatable.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Where the text of one of the plug-in's codes comes from; codes not listed take the host's.
enum class Source {
    kKey,             // a string-table key, translated
    kFixedText,       // English text, never translated
    kFirstParameter,  // the first parameter itself: the message travels in it
    kNone,            // no message at all (cancel, and failures already reported)
};

struct CodeText {
    int32 fCode;
    Source fSource;
    const char* fText;
};

constexpr CodeText kCodeTexts[] = {
    {kCancel, Source::kNone, nullptr},
    {kTBBadFileFormatErr, Source::kKey, "0x53500kTBBadFileFormatErrTextKey"},
    {kTBUnknownProviderErr, Source::kKey, "0x53500kTBUnknownProviderErrTextKey"},
    {kTBBadProjectNameErr, Source::kKey, "0x53500kTBErrorBadProjectNameErrorKey"},
    {kTBNotEnoughMemoryErr, Source::kKey, "0x53500kTBNotEnoughMemoryTextKey"},
    {kTBErrorLoadingProjectErr, Source::kKey, "0x53500kTBErrorLoadingProjectTextKey"},
    {kTBProjectExistsErr, Source::kKey, "0x53500kTBProjectExistsTextKey"},
    {kTBColumnMismatchErr, Source::kKey, "0x53500kTBColumnMismatchErrTextKey"},
    {kTBSyncErr, Source::kKey, "0x53500kTBSyncErrTextKey"},
    {kTBSilentErr, Source::kNone, nullptr},
    {kTBInternalErr, Source::kKey, "0x53500kTBInternalErrTextKey"},
    {kTBUnexpectedErr, Source::kFirstParameter, nullptr},
    {kTBInvalidDirectoryErr, Source::kKey, "0x53500kTBInvalidDirectoryTextKey"},
    {kTBKeyFieldIsMissingErr, Source::kKey, "0x53500kTBKeyFieldIsMissingKey"},
    {kTBOrderOfKeyFieldsChangedErr, Source::kKey, "0x53500kTBOrderOfKeyFieldsHasChanged"},
    {kTBFieldNameIsBlankErr, Source::kKey, "0x53500kTBFieldNameIsBlankErrorKey"},
    {kTBMessageErr, Source::kFirstParameter, nullptr},
    {kTBFileNotFoundErr, Source::kFixedText, "File '~1' Not Found"},
    {kTBErrorDeletingPIFFileErr, Source::kFixedText, "Error Deleting PIF File"},
    {kTBProductsNotUniqueErr, Source::kKey, "0x53500kTBProductsNotUniqueTextKey"},
    {kTBFieldNamesNotUniqueErr, Source::kKey, "0x53500kTBFieldNamesAreNotUniqueTextKey"},
    {kTBGroupGeometryErrorCopyingErr, Source::kKey, "0x53500kTBGroupGeometryErrorCopyingText"},
    {kTBUnhandledExceptionErr, Source::kKey, "0x53500kTBUnhandledExceptionStringKey"},
    {kTBErrorReadingXMLErr, Source::kKey, "0x53500kTBErrorReadingXMLStringKey"},
    {kTBErrorCreatingStorageErr, Source::kKey, "0x53500kTBErrorCreatingStorageErrorKey"},
    {kTBErrorDeletingStorageErr, Source::kKey, "0x53500kTBErrorDeletingStorageErrorKey"},
    {kTBErrorWritingStorageErr, Source::kKey, "0x53500kTBErrorWritingStorageErrorKey"},
    {kTBErrorReadingStorageErr, Source::kKey, "0x53500kTBErrorReadingStorageErrorKey"},
    {kTBErrorCopyingStorageErr, Source::kKey, "0x53500kTBErrorCopyingStorageErrorKey"},
    {kTBNoKeysDefinedErr, Source::kKey, "0x53500kTBNoKeysDefinedErrorKey"},
    {kTBTooManyKeysDefinedErr, Source::kKey, "0x53500kTBTooManyKeysDefinedErrorKey"},
    {kTBSpecialNameNoFieldErr, Source::kKey, "0x53500kTBSpecialNameNoFieldErrorKey"},
    {kTBSpecialNameNoParameterErr, Source::kKey, "0x53500kTBSpecialNameNoParameterErrorKey"},
    {kTBSpecialNameUnknownErr, Source::kKey, "0x53500kTBSpecialNameUnknownErrorKey"},
    {kTBWorkspaceFolderNotFoundErr, Source::kKey, "0x53500kTBWorkspaceFolderNotFoundKey"},
    {kTBProviderDoesNotSupportTemplateErr, Source::kKey, "0x53500kTBProviderDoesNotSupportTemplate"},
    {kTBErrorRenamingStorageErr, Source::kKey, "0x53500kTBErrorRenamingStorageErrorKey"},
    {kTBXMLModuleNotAvailableErr, Source::kFixedText, "XML module not available"},
    {kTBErrorLoadingRuleDataErr, Source::kKey, "0x53500kTBErrorLoadingRuleData"},
    {kTBErrorCreatingFileErr, Source::kKey, "0x53500kTBErrorCreatingFileErrorKey"},
    {kTBPackageDataSourceNotFoundErr, Source::kKey, "0x53500kTBPackageDataSourceNotFoundKey"},
    {kTBPackageInsideWorkspaceErr, Source::kKey, "0x53500kTBPackageInsideWorkspaceKey"},
};

constexpr const char* kUnexpectedErrorKey = "0x53500kTBUnexpectedErrorStringKey";

const CodeText* FindCodeText(int32 code)
{
    for (const CodeText& entry : kCodeTexts)
        if (entry.fCode == code) return &entry;
    return nullptr;
}

// The host's text for a code: the key its error-string tables list, still to be translated.
PMString HostErrorString(int32 code)
{
    const std::string key = ObjectModel::Get().LookUpErrorStringKey(code);
    if (key.empty()) return Untranslatable(PMString());
    return PMString(key);
}

// The user reads a path as the file system names it: a value in the host's path form
// ("Volume:home:shop:products.csv") is shown as "/home/shop/products.csv".
std::u16string Shown(const PMString& value)
{
    const PMString volume = Untranslatable(PMString(std::string(FileUtils::kHostVolumeName) + ":"));
    IDFile file;
    if (value.Units().rfind(volume.Units(), 0) != 0 || !FileUtils::PMStringToIDFile(value, file)) return value.Units();
    return PMString(file.GetPath().string()).Units();
}

// Fills "~1".."~4" in one pass over the message, so that no inserted value is searched
// again: a name or path holding "~2" stays as it is even when a second parameter follows.
// Tags without a parameter stay in the text.
void FillParameters(PMString& message, const std::array<const PMString*, 4>& parameters)
{
    const std::u16string& units = message.Units();
    std::u16string filled;
    filled.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const bool isTag = units[i] == u'~' && i + 1 < units.size() && units[i + 1] >= u'1' && units[i + 1] <= u'4';
        const PMString* value = isTag ? parameters[units[i + 1] - u'1'] : nullptr;
        if (!value) {
            filled.push_back(units[i]);
            continue;
        }
        filled += Shown(*value);
        ++i;
    }
    message.Units() = std::move(filled);
}

PMString ChooseMessage(int32 code, const PMString* p1)
{
    const CodeText* entry = FindCodeText(code);
    if (!entry) return HostErrorString(code);
    switch (entry->fSource) {
    case Source::kKey:
        return PMString(entry->fText);
    case Source::kFixedText:
        return Untranslatable(PMString(entry->fText));
    case Source::kFirstParameter:
        return Untranslatable(p1 ? *p1 : PMString(kUnexpectedErrorKey, PMString::kTranslateDuringCall));
    case Source::kNone:
        break;
    }
    return Untranslatable(PMString());
}

}  // namespace

TBErrorUtils::TBErrorUtils(IPMUnknown* boss) : CPMUnknown<ITBErrorUtils>(boss) {}

int32 TBErrorUtils::GetErrorString(int32 code, PMString& message, const PMString* p1, const PMString* p2,
                                   const PMString* p3, const PMString* p4) const
{
    message = ChooseMessage(code, p1);
    if (message.IsTranslatable()) message.Translate();

    // A message that is the first parameter is complete as given: filling its own "~1"
    // with itself would only garble it.
    const CodeText* entry = FindCodeText(code);
    const bool messageIsFirstParameter = entry && entry->fSource == Source::kFirstParameter && p1;
    FillParameters(message, {messageIsFirstParameter ? nullptr : p1, p2, p3, p4});
    return code;
}

// Every occurrence, left to right; the search goes on after each inserted value, so the
// value is never searched itself.
void TBErrorUtils::ReplaceParameter(const char* tag, const PMString& value, PMString& message) const
{
    const std::u16string what = PMString(tag).Units();
    std::u16string& units = message.Units();
    size_t at = what.empty() ? std::u16string::npos : units.find(what);
    if (at == std::u16string::npos) return;
    std::u16string replaced;
    size_t from = 0;
    for (; at != std::u16string::npos; at = units.find(what, from)) {
        replaced.append(units, from, at - from);
        replaced += value.Units();
        from = at + what.size();
    }
    replaced.append(units, from);
    units = std::move(replaced);
}

REGISTER_IMPLEMENTATION(TBErrorUtils, kTBErrorUtilsImpl)

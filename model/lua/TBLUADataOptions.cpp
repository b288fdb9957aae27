#include "TBLUADataOptions.h"

#include "ITBFileUtils.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Option = ITBDataProvider::Option;

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

PMString FromUTF8(const char* utf8)
{
    PMString text;
    TBStringUtils::SetUTF8String(text, utf8 ? utf8 : "");
    text.SetTranslatable(kFalse);
    return text;
}

std::string UTF8(const WideString& text)
{
    return text.GetUTF8String();
}

bool16 ReadBoolean(const PMString& text)
{
    PMString upper(text);
    upper.ToUpper();
    const std::string value = upper.GetUTF8String();
    return value == "TRUE" || value == "YES" || value == "Y" || value == "1" ? kTrue : kFalse;
}

PMString RealText(const PMReal& value)
{
    return Untranslatable(PMString::AsNumber(value, -1, kFalse, kFalse));
}

// A Lua number that is a 32-bit integer's value becomes an integer option, any other a real.
Option NumberOption(const WideString& name, lua_State* L, int32 index)
{
    const lua_Number number = lua_tonumberx(L, index, nullptr);
    if (number >= INT32_MIN && number <= INT32_MAX && number == std::trunc(number))
        return Option(name, static_cast<int32>(lua_tointegerx(L, index, nullptr)));
    Option real;
    real.fName = name;
    real.fType = Option::kReal;
    real.fRealValue = PMReal(number);
    return real;
}

void PushValue(lua_State* L, const Option& option)
{
    switch (option.fType) {
        case Option::kText:
            lua_pushstring(L, UTF8(option.fStringValue).c_str());
            break;
        case Option::kInteger:
            lua_pushinteger(L, option.fIntValue);
            break;
        case Option::kBoolean:
            lua_pushboolean(L, option.fBoolValue ? 1 : 0);
            break;
        case Option::kReal:
            lua_pushnumber(L, ::ToDouble(option.fRealValue));
            break;
        default:
            lua_pushnil(L);
            break;
    }
}

bool IsKept(const Option& option)
{
    return option.fType == Option::kText || option.fType == Option::kInteger || option.fType == Option::kBoolean ||
           option.fType == Option::kReal;
}

// Appends the option `name` of the string, number or boolean at `index`; false for any other
// kind of value, which is left out.
bool AppendValue(lua_State* L, TBLUADataOptions::Options& options, const WideString& name, int32 index)
{
    switch (lua_type(L, index)) {
        case LUA_TSTRING:
            options.push_back(Option(name, WideString(FromUTF8(lua_tolstring(L, index, nullptr))), WideString()));
            return true;
        case LUA_TNUMBER:
            options.push_back(NumberOption(name, L, index));
            return true;
        case LUA_TBOOLEAN:
            options.push_back(Option(name, lua_toboolean(L, index) ? kTrue : kFalse));
            return true;
        default:
            return false;
    }
}

// Whether `name` can stand as an element name of Options.xml (an XML name without a colon);
// other names are written as the "name" attribute of an "option" element.
bool16 DataOptionsIsElementName(const std::string& utf8)
{
    const std::u32string name = [&utf8] {
        std::u32string decoded;
        for (size_t i = 0; i < utf8.size();) {
            const unsigned char lead = static_cast<unsigned char>(utf8[i]);
            const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
            if (length == 0 || i + length > utf8.size()) return std::u32string(1, U'\0');
            char32_t code = length == 1 ? lead : lead & (0x7F >> length);
            for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            decoded.push_back(code);
            i += length;
        }
        return decoded;
    }();
    auto isStart = [](char32_t c) {
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' || (c >= 0xC0 && c <= 0xD6) ||
               (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
               (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
               (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
               (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
    };
    auto isPart = [&isStart](char32_t c) {
        return isStart(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
               (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
    };
    if (name.empty() || !isStart(name[0])) return kFalse;
    for (char32_t c : name)
        if (!isPart(c)) return kFalse;
    return kTrue;
}

const char* const kDataOptionsNamedElement = "option";

}  // namespace

bool16 TBLUADataOptions::Init(const PMString& folder)
{
    ResetError();
    const PMString before = fPath;
    IDFile folderFile;
    FileUtils::PMStringToIDFile(folder, folderFile);
    fPath = Untranslatable(FileUtils::SysFileToPMString(IDFile(folderFile.GetPath() / "Options.xml")));
    if (fCache && fPath != before) fLoaded = kFalse;
    std::error_code error;
    return std::filesystem::is_regular_file(folderFile.GetPath() / "Options.xml", error) ? kTrue : kFalse;
}

bool16 TBLUADataOptions::Init(const PMString& folder, bool16 cache)
{
    fCache = cache;
    return Init(folder);
}

void TBLUADataOptions::ResetError()
{
    fErrorPending = kFalse;
    fErrorText.clear();
}

void TBLUADataOptions::RecordError(const PMString& text)
{
    fErrorPending = kTrue;
    fErrorText = Untranslatable(text);
}

const ITBDataProvider::Option* TBLUADataOptions::Find(const PMString& name) const
{
    const WideString wanted(name);
    for (const Option& option : fOptions)
        if (option.fName == wanted) return &option;
    return nullptr;
}

bool16 TBLUADataOptions::ReadXML()
{
    if (fLoaded) return kTrue;
    IDFile file;
    FileUtils::PMStringToIDFile(fPath, file);
    std::error_code error;
    if (fPath.IsEmpty() || !std::filesystem::is_regular_file(file.GetPath(), error)) return kFalse;
    Options read;
    if (!ParseFileContent(read)) {
        if (!fErrorPending) RecordError(Untranslatable("failed to read Options.xml"));
        return kFalse;
    }
    fOptions = read;
    if (fCache) fLoaded = kTrue;
    return kTrue;
}

bool16 TBLUADataOptions::ParseFileContent(Options& options)
{
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) return kFalse;
    IDFile file;
    FileUtils::PMStringToIDFile(fPath, file);
    if (!parser->ParseFile(file, 0, nullptr, kFalse, nullptr)) {
        PMString reason;
        parser->GetErrorString(reason);
        if (!reason.IsEmpty()) RecordError(reason);
        return kFalse;
    }
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* document = root ? root->GetUniqueChildNode(Untranslatable("tabrova"), kFalse) : nullptr;
    ITBXMLNode* list = document ? document->GetUniqueChildNode(Untranslatable("options"), kFalse) : nullptr;
    // A file without the options element holds no options; an empty one holds an empty list,
    // which is what saving an empty table writes.
    if (!list) return kFalse;
    for (int32 i = 0; i < list->NoOfChildren(); ++i) {
        const ITBXMLNode* element = list->GetNthChild(i);
        if (!element) continue;
        PMString attributeName;
        const bool16 named = element->GetName() == Untranslatable(kDataOptionsNamedElement) &&
                             element->GetAttributeValueByName(Untranslatable("name"), attributeName);
        const WideString name(named ? attributeName : element->GetName());
        PMString type, value;
        element->GetAttributeValueByName(Untranslatable("type"), type);
        const bool16 hasValue = element->GetAttributeValueByName(Untranslatable("value"), value);
        type.ToLower();
        const std::string kind = type.GetUTF8String();
        if (kind == "int") {
            options.push_back(Option(name, hasValue ? value.GetAsNumber() : 0));
        } else if (kind == "str") {
            options.push_back(Option(name, WideString(value), WideString()));
        } else if (kind == "bool") {
            options.push_back(Option(name, hasValue ? ReadBoolean(value) : kFalse));
        } else if (kind == "real") {
            Option real;
            real.fName = name;
            real.fType = Option::kReal;
            real.fRealValue = PMReal(hasValue ? value.GetAsDouble() : 0.0);
            options.push_back(real);
        }
    }
    return kTrue;
}

bool16 TBLUADataOptions::Save()
{
    PMString text;
    if (!BuildXML(fOptions, text)) return kFalse;
    return WriteXML(text);
}

bool16 TBLUADataOptions::BuildXML(const Options& options, PMString& text) const
{
    InterfacePtr<ITBXMLParser> parser = NewParser();
    ITBXMLNode* root = parser ? parser->ResetRoot() : nullptr;
    ITBXMLNode* document = root ? root->GetUniqueChildNode(Untranslatable("tabrova"), kTrue) : nullptr;
    ITBXMLNode* list = document ? document->GetUniqueChildNode(Untranslatable("options"), kTrue) : nullptr;
    if (!list) return kFalse;
    for (const Option& option : options) {
        const PMString name = Untranslatable(PMString(option.fName));
        // One element per option, in list order: a file that holds a name twice keeps both, and
        // the first, which lookups take, stays first. "option" itself goes the named way, so
        // that its element never reads as a named one.
        const std::string utf8 = option.fName.GetUTF8String();
        ITBXMLNode* element = nullptr;
        if (utf8 != kDataOptionsNamedElement && DataOptionsIsElementName(utf8)) {
            element = list->NewChild(name);
        } else if ((element = list->NewChild(Untranslatable(kDataOptionsNamedElement))) != nullptr) {
            element->SetAttribute(Untranslatable("name"), name);
        }
        if (!element) return kFalse;
        const PMString typeKey = Untranslatable("type"), valueKey = Untranslatable("value");
        switch (option.fType) {
            case Option::kText:
                element->SetAttribute(typeKey, Untranslatable("str"));
                element->SetAttribute(valueKey, Untranslatable(PMString(option.fStringValue)));
                break;
            case Option::kInteger:
                element->SetAttribute(typeKey, Untranslatable("int"));
                element->SetAttribute(valueKey, Untranslatable(PMString::AsNumber(option.fIntValue)));
                break;
            case Option::kBoolean:
                element->SetAttribute(typeKey, Untranslatable("bool"));
                element->SetAttribute(valueKey, Untranslatable(option.fBoolValue ? "true" : "false"));
                break;
            case Option::kReal:
                element->SetAttribute(typeKey, Untranslatable("real"));
                element->SetAttribute(valueKey, RealText(option.fRealValue));
                break;
            default:
                break;
        }
    }
    PMString body;
    if (!parser->WriteToPMString(body)) return kFalse;
    text = Untranslatable(kDeclaration);
    text.Append("\n");
    text.Append(body);
    text.SetTranslatable(kFalse);
    return kTrue;
}

bool16 TBLUADataOptions::WriteXML(const PMString& text) const
{
    std::unique_ptr<char[]> utf8(TBStringUtils::ConvertStringToUTF8(text));
    Utils<ITBFileUtils> fileUtils;
    if (!utf8 || !utf8[0] || !fileUtils) return kFalse;
    IDFile file;
    FileUtils::PMStringToIDFile(fPath, file);
    return fileUtils->WriteFile(file, utf8.get(), std::char_traits<char>::length(utf8.get()));
}

bool16 TBLUADataOptions::GetOption(lua_State* L)
{
    ResetError();
    if (!Load()) {
        lua_pushnil(L);
        return kFalse;
    }
    return GetOption(L, fOptions);
}

bool16 TBLUADataOptions::GetOption(lua_State* L, Options& options)
{
    const PMString key = FromUTF8(lua_tolstring(L, 2, nullptr));
    const WideString wanted(key);
    if (!key.IsEmpty())
        for (const Option& option : options)
            if (option.fName == wanted) {
                PushValue(L, option);
                return kTrue;
            }
    lua_pushnil(L);
    return kFalse;
}

bool16 TBLUADataOptions::SetOption(lua_State* L)
{
    Load();
    ResetError();
    if (SetOption(L, fOptions)) return Save();
    RecordError(Untranslatable("failed to set option in Options.xml"));
    return kFalse;
}

bool16 TBLUADataOptions::SetOption(lua_State* L, Options& options)
{
    const PMString key = FromUTF8(lua_tolstring(L, 2, nullptr));
    if (key.IsEmpty()) return kFalse;
    const WideString wanted(key);
    for (Option& option : options) {
        if (!(option.fName == wanted)) continue;
        switch (option.fType) {
            case Option::kText:
                option.fStringValue = WideString(FromUTF8(lua_tolstring(L, 3, nullptr)));
                break;
            case Option::kInteger: {
                // A text of digits converts; anything else is 0.
                int isNumber = 0;
                const lua_Integer value = lua_tointegerx(L, 3, &isNumber);
                option.fIntValue = isNumber ? static_cast<int32>(value) : 0;
                break;
            }
            case Option::kBoolean:
                option.fBoolValue = lua_toboolean(L, 3) ? kTrue : kFalse;
                break;
            case Option::kReal:
                option.fRealValue = PMReal(lua_tonumberx(L, 3, nullptr));
                break;
            default:
                return kFalse;
        }
        return kTrue;
    }
    return PopOption(L, options, 2, 3);
}

bool16 TBLUADataOptions::PopOption(lua_State* L, Options& options, int32 keyIndex, int32 valueIndex)
{
    if (lua_type(L, valueIndex) == LUA_TTABLE) {
        RecordError(Untranslatable("configuration contains an unsupported data type"));
        return kFalse;
    }
    return AppendValue(L, options, WideString(FromUTF8(lua_tolstring(L, keyIndex, nullptr))), valueIndex) ? kTrue
                                                                                                          : kFalse;
}

bool16 TBLUADataOptions::GetOptions(lua_State* L)
{
    ResetError();
    if (Load()) return PushOptions(L, fOptions);
    lua_pushnil(L);
    return kFalse;
}

bool16 TBLUADataOptions::SetOptions(lua_State* L)
{
    ResetError();
    Options read;
    PMString error;
    if (PopOptions(L, read, 2, 2, -2, -1, kFalse, &error)) {
        fOptions = read;
        return Save();
    }
    RecordError(error.IsEmpty() ? Untranslatable("failed to set options in Options.xml") : error);
    return kFalse;
}

bool16 TBLUADataOptions::PushOptions(lua_State* L, const Options& options)
{
    if (!L) return kFalse;
    lua_createtable(L, 0, 0);
    for (const Option& option : options) {
        if (!IsKept(option)) continue;
        lua_pushstring(L, UTF8(option.fName).c_str());
        PushValue(L, option);
        lua_settable(L, -3);
    }
    return kTrue;
}

bool16 TBLUADataOptions::PopOptions(lua_State* L, Options& options, int32 tableIndex, int32 iterationIndex,
                                    int32 keyIndex, int32 valueIndex, bool16 raise, PMString* errorText)
{
    if (!L) throw TBError(__FILE__, __LINE__);
    if (!lua_istable(L, tableIndex)) {
        const PMString message = Untranslatable("function expected to return a table");
        if (errorText) *errorText = message;
        if (raise) throw TBError(1, message, kTrue);
        return kFalse;
    }
    lua_pushnil(L);
    while (lua_next(L, iterationIndex) != 0) {
        // The key is read as text on a copy, so that lua_next still finds it as it was.
        lua_pushvalue(L, keyIndex);
        const WideString name(FromUTF8(lua_tolstring(L, -1, nullptr)));
        lua_pop(L, 1);
        if (lua_type(L, valueIndex) == LUA_TTABLE) {
            if (errorText) *errorText = Untranslatable("configuration contains an unsupported data type");
            lua_pop(L, 2);
            return kFalse;
        }
        AppendValue(L, options, name, valueIndex);
        lua_pop(L, 1);
    }
    return kTrue;
}

bool16 TBLUADataOptions::GetOption(const PMString& key, PMString& value)
{
    ResetError();
    Load();
    value.clear();
    if (key.IsEmpty()) return kFalse;
    const Option* option = Find(key);
    if (!option) return kFalse;
    switch (option->fType) {
        case Option::kText:
            value = PMString(option->fStringValue);
            break;
        case Option::kInteger:
            value.AppendNumber(option->fIntValue);
            break;
        case Option::kBoolean:
            value = Untranslatable(option->fBoolValue ? "true" : "false");
            break;
        case Option::kReal:
            value.AppendNumber(option->fRealValue, -1, kFalse, kFalse);
            break;
        default:
            return kFalse;
    }
    value.SetTranslatable(kFalse);
    return kTrue;
}

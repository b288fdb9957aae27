#include "TBTextConversions.h"

#include "ITBDebugUtils.h"
#include "TBUIMetaCharacters.h"

#include "base/PMString.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/Utils.h"

#include <unicode/uchar.h>
#include <nlohmann/json.hpp>

#include <string_view>
#include <unordered_map>

namespace {

constexpr textchar kCaret = u'^';

// ---- Field names

bool IsIllegalInFieldName(textchar unit)
{
    return u_charType(unit) == U_CONTROL_CHAR;
}

// ---- JSON to XML

// JSON that would nest its elements deeper than this is not converted: the XML readers
// of the system refuse such nesting, and the indentation grows with the square of it.
constexpr int kMaxXMLDepth = 1000;

// Whether the UTF-8 sequence at `at` is U+FFFE or U+FFFF, which XML does not allow.
bool IsNonCharacterAt(const std::string& text, size_t at)
{
    return text.compare(at, 2, "\xEF\xBF") == 0 && at + 2 < text.size() &&
           (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
}

// Characters XML cannot hold at all (control characters other than tab, line feed and
// carriage return, U+FFFE, U+FFFF) are left out; a JSON string may escape them all.
// A carriage return (a paragraph end) is written as a reference, since a reader would turn
// it into a line feed; so are tab and line feed in an attribute, which a reader would turn
// into spaces.
std::string Escape(const std::string& text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) break;
                if (IsNonCharacterAt(text, i)) {
                    i += 2;
                    break;
                }
                out += c;
        }
    }
    return out;
}

std::string EscapeText(const std::string& text)
{
    return Escape(text, false);
}

std::string EscapeAttribute(const std::string& text)
{
    return Escape(text, true);
}

bool IsAsciiAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Every byte other than an ASCII letter or digit becomes "_". A name that would start with
// a digit gets a "_" in front, since XML names cannot.
std::string ElementName(const std::string& key)
{
    if (key.empty()) return "JsonItem";
    std::string name;
    if (key[0] >= '0' && key[0] <= '9') name += '_';
    for (char c : key) name += IsAsciiAlphanumeric(c) ? c : '_';
    return name;
}

const char* TypeName(const nlohmann::json& value)
{
    if (value.is_object()) return "json:object";
    if (value.is_array()) return "json:array";
    if (value.is_string()) return "json:string";
    if (value.is_boolean()) return "json:boolean";
    if (value.is_number()) return "json:number";
    return "json:null";
}

std::string OpenTag(const std::string& key, const nlohmann::json& value)
{
    std::string tag = "<" + ElementName(key) + " type=\"" + TypeName(value) + "\"";
    if (!key.empty()) tag += " name=\"" + EscapeAttribute(key) + "\"";
    return tag;
}

std::string ScalarText(const nlohmann::json& value)
{
    if (value.is_string()) return EscapeText(value.get<std::string>());
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

void AppendValue(std::string& xml, size_t depth, const std::string& key, const nlohmann::json& value)
{
    const std::string tabs(depth, '\t');
    if (value.is_null()) {
        xml += tabs + OpenTag(key, value) + " />\n";
        return;
    }
    const std::string close = "</" + ElementName(key) + ">\n";
    if (!value.is_structured()) {
        xml += tabs + OpenTag(key, value) + ">" + ScalarText(value) + close;
        return;
    }
    xml += tabs + OpenTag(key, value) + ">\n";
    if (value.is_object()) {
        for (const auto& [member, child] : value.items()) AppendValue(xml, depth + 1, member, child);
    } else {
        for (const auto& child : value) AppendValue(xml, depth + 1, std::string(), child);
    }
    xml += tabs + close;
}

}  // namespace

void TBTextConversions::ConvertFromUI(PMString& text)
{
    const std::u16string& units = text.Units();
    std::u16string converted;
    converted.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const textchar c = units[i];
        if (c != kCaret || i + 1 == units.size()) {
            converted.push_back(c);
            continue;
        }
        const UTF32TextChar actual = FindActualCharFromMetaChar(units[i + 1]);
        if (!actual) {
            converted.push_back(c);
            continue;
        }
        UnicodeUtils::AppendCodePoint(converted, actual);
        ++i;
    }
    text.Units() = std::move(converted);
}

void TBTextConversions::ConvertToUI(PMString& text)
{
    const std::u16string& units = text.Units();
    std::u16string converted;
    converted.reserve(units.size());
    for (const textchar c : units) {
        const UTF32TextChar meta = FindMetaCharFromActualChar(c);
        if (!meta) {
            converted.push_back(c);
            continue;
        }
        converted.push_back(kCaret);
        UnicodeUtils::AppendCodePoint(converted, meta);
    }
    text.Units() = std::move(converted);
}

UTF32TextChar TBTextConversions::FindActualCharFromMetaChar(UTF32TextChar meta)
{
    for (const TBUIMetaCharacter& row : kTBUIMetaCharacters) {
        if (row.fMeta == 0) break;
        if (row.fMeta == meta) return row.fActual;
    }
    return 0;
}

UTF32TextChar TBTextConversions::FindMetaCharFromActualChar(UTF32TextChar actual)
{
    for (const TBUIMetaCharacter& row : kTBUIMetaCharacters) {
        if (row.fMeta == 0) break;
        if (row.fActual == actual) return row.fMeta;
    }
    return 0;
}

bool16 TBTextConversions::RemoveIllegalFieldNameChars(PMString& name)
{
    const std::string original = name.GetUTF8String();
    Utils<ITBDebugUtils> debug;
    const bool logging = debug && debug->IsLogging();
    std::u16string& units = name.Units();
    bool removed = false;
    for (size_t i = units.size(); i-- > 0;) {
        const textchar c = units[i];
        if (!IsIllegalInFieldName(c)) continue;
        if (logging && !removed) {
            debug->SuperLog(ITBDebugUtils::kLogError,
                            "Illegal control characters were detected in the field '%s':", original.c_str());
        }
        if (logging) debug->SuperLog(ITBDebugUtils::kLogError, "0x%lx ", static_cast<unsigned long>(c));
        units.erase(i, 1);
        removed = true;
    }
    if (logging && removed) debug->SuperLog(ITBDebugUtils::kLogError, "\n");
    return removed ? kTrue : kFalse;
}

std::string TBTextConversions::ConvertJSONtoXML(const std::string& json)
{
    const bool isObject = !json.empty() && json[0] == '{';
    bool tooDeep = false;
    // The outermost value has depth 0 and becomes the element at depth 1.
    const auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth >= kMaxXMLDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json value = nlohmann::json::parse(json, limitDepth, false);
    const bool parsed = !tooDeep && !value.is_discarded() && (isObject ? value.is_object() : value.is_array());
    if (!parsed) value = isObject ? nlohmann::json::object() : nlohmann::json::array();
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    AppendValue(xml, 0, std::string(), value);
    return xml;
}

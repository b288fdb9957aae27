#include "TBTextConversions.h"

#include "ITBDebugUtils.h"
#include "TBHTMLCleanup.h"
#include "TBHTMLEntities.h"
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

// ---- Named references

const std::unordered_map<UTF32TextChar, const char*>& NamesByCharacter()
{
    static const auto* names = [] {
        auto* map = new std::unordered_map<UTF32TextChar, const char*>;
        for (const TBHTMLEntity& entity : kTBHTMLEntities) map->emplace(entity.fCharacter, entity.fName);
        return map;
    }();
    return *names;
}

const std::unordered_map<std::string_view, UTF32TextChar>& CharactersByName()
{
    static const auto* characters = [] {
        auto* map = new std::unordered_map<std::string_view, UTF32TextChar>;
        for (const TBHTMLEntity& entity : kTBHTMLEntities) map->emplace(entity.fName, entity.fCharacter);
        return map;
    }();
    return *characters;
}

// Letters of the Nordic alphabets that their users' content keeps as they are.
bool IsNeverEncoded(UTF32TextChar c)
{
    return c == 0x00E5 || c == 0x00C5 || c == 0x00E4 || c == 0x00C4 || c == 0x00F6 || c == 0x00D6;
}

constexpr size_t kMaxReferenceLength = 12;

bool IsValidCodePoint(uint64 value)
{
    return value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// The number of "#65" or "#x41" (without "&" and ";"), or 0 when it is not one.
UTF32TextChar NumericReference(std::u16string_view body)
{
    if (body.size() < 2 || body[0] != u'#') return 0;
    const bool hex = body[1] == u'x' || body[1] == u'X';
    const std::u16string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    uint64 value = 0;
    for (char16_t d : digits) {
        int digit = -1;
        if (d >= u'0' && d <= u'9')
            digit = d - u'0';
        else if (hex && d >= u'a' && d <= u'f')
            digit = d - u'a' + 10;
        else if (hex && d >= u'A' && d <= u'F')
            digit = d - u'A' + 10;
        if (digit < 0) return 0;
        value = value * (hex ? 16 : 10) + static_cast<uint64>(digit);
        if (value > 0x10FFFF) return 0;
    }
    return IsValidCodePoint(value) ? static_cast<UTF32TextChar>(value) : 0;
}

UTF32TextChar NamedReference(std::u16string_view body)
{
    std::string name;
    for (char16_t c : body) {
        if (c > 0x7F) return 0;
        name.push_back(static_cast<char>(c));
    }
    const auto& characters = CharactersByName();
    const auto found = characters.find(name);
    return found == characters.end() ? 0 : found->second;
}

// The character of the reference starting with the "&" at `ampersand`, and the position
// after its ";"; 0 when there is none.
UTF32TextChar ReferenceAt(const std::u16string& text, size_t ampersand, size_t& next)
{
    // Only as far as the longest reference reaches: a long text full of ampersands without
    // semicolons must not be searched to its end for each of them.
    const std::u16string_view window = std::u16string_view(text).substr(ampersand + 1, kMaxReferenceLength + 1);
    const size_t length = window.find(u';');
    if (length == std::u16string_view::npos) return 0;
    const size_t semicolon = ampersand + 1 + length;
    if (length < 1 || length > kMaxReferenceLength) return 0;
    const std::u16string_view body(text.data() + ampersand + 1, length);
    const UTF32TextChar character = body[0] == u'#' ? NumericReference(body) : NamedReference(body);
    if (character) next = semicolon + 1;
    return character;
}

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

void TBTextConversions::EncodeEntities(PMString& text)
{
    const std::u16string& units = text.Units();
    const auto& names = NamesByCharacter();
    std::u16string encoded;
    encoded.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        size_t length = 1;
        const UTF32TextChar c = UnicodeUtils::CodePointAt(units, i, &length);
        const auto found = IsNeverEncoded(c) ? names.end() : names.find(c);
        if (found == names.end()) {
            encoded.append(units, i, length);
        } else {
            encoded.push_back(u'&');
            for (const char* n = found->second; *n; ++n) encoded.push_back(static_cast<char16_t>(*n));
            encoded.push_back(u';');
        }
        i += length;
    }
    text.Units() = std::move(encoded);
}

void TBTextConversions::DecodeEntities(PMString& text)
{
    const std::u16string& units = text.Units();
    std::u16string decoded;
    decoded.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        size_t next = i + 1;
        const UTF32TextChar character = units[i] == u'&' ? ReferenceAt(units, i, next) : 0;
        if (character) {
            UnicodeUtils::AppendCodePoint(decoded, character);
        } else {
            decoded.push_back(units[i]);
        }
        i = next;
    }
    text.Units() = std::move(decoded);
}

void TBTextConversions::CleanUpHTML(PMString& text)
{
    std::u16string cleaned;
    TBHTMLCleanup::ParseForCleanup(text.Units(), cleaned);
    text.Units() = std::move(cleaned);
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

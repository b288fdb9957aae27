#include "TBRuleFieldData.h"

#include "ITBRecord.h"
#include "ITBTagUtils.h"
#include "TBError.h"
#include "TBStringUtils.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The packed form of earlier builds: a version tag, then each part as its UTF-8 byte count,
// ":" and its bytes. Only read now.
constexpr std::string_view kPackedTag = "TBRFD1;";

// Reads "<bytes>:<text>" at `at`; throws when the text is not of that form.
std::string Take(const std::string& in, size_t& at)
{
    const size_t colon = in.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 9) throw TBError(__FILE__, __LINE__);
    size_t length = 0;
    for (size_t i = at; i < colon; ++i) {
        if (in[i] < '0' || in[i] > '9') throw TBError(__FILE__, __LINE__);
        length = length * 10 + static_cast<size_t>(in[i] - '0');
    }
    if (length > in.size() - colon - 1) throw TBError(__FILE__, __LINE__);
    at = colon + 1 + length;
    return in.substr(colon + 1, length);
}

PMString FromUTF8(const std::string& text)
{
    PMString out;
    out.SetUTF8String(text);
    return out;
}

uint64 RevisionOf(const std::string& text)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    try {
        return static_cast<uint64>(std::stoull(text));
    } catch (const std::out_of_range&) {
        return 0;
    }
}

// Paragraph and line separators are what the text model holds for CR and LF.
PMString WithBreaks(const PMString& text)
{
    std::string utf8 = text.GetUTF8String();
    const auto replace = [&](const std::string& from, char to) {
        for (size_t at = utf8.find(from); at != std::string::npos; at = utf8.find(from, at + 1))
            utf8.replace(at, from.size(), 1, to);
    };
    replace("\xE2\x80\xA9", '\r');
    replace("\xE2\x80\xA8", '\n');
    return FromUTF8(utf8);
}

const PMString kFieldDataRoot("tbscript", PMString::kDontTranslateDuringCall);

// Every marker of a table cell carries this document, and edits read it back from each
// marker they touch: it is written and read here directly, byte for byte as the XML nodes
// write it. Texts of any other shape (hand-made, from other builds) go to the XML parser.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The UTF-8 bytes the XML nodes write for a text: nothing for one holding an unpaired
// surrogate, and the text up to its first NUL.
std::string NodeUTF8(const std::u16string& units)
{
    std::unique_ptr<char[]> utf8(TBStringUtils::ConvertStringToUTF8(PMString(units)));
    return utf8 ? std::string(utf8.get()) : std::string();
}

// XML 1.0 carries neither C0 controls but tab, line feed and carriage return nor U+FFFE and
// U+FFFF: they are written as U+FFFD. Only what XML itself needs is escaped.
void AppendEscaped(std::string& out, const std::string& utf8, bool attribute)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += kReplacement;
            continue;
        }
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(utf8[i + 2]) == 0xBE || static_cast<unsigned char>(utf8[i + 2]) == 0xBF)) {
            out += kReplacement;
            i += 2;
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '\r':
                out += "&#13;";
                continue;
            default:
                break;
        }
        if (attribute) {
            switch (c) {
                case '"':
                    out += "&quot;";
                    continue;
                case '\t':
                    out += "&#9;";
                    continue;
                case '\n':
                    out += "&#10;";
                    continue;
                default:
                    break;
            }
        }
        out += static_cast<char>(c);
    }
}

void AppendAttribute(std::string& out, std::string_view name, const std::u16string& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, NodeUTF8(value), true);
    out += '"';
}

// An element without children: its content, or an empty element when it has none.
void AppendLeaf(std::string& out, std::string_view head, std::string_view name, const std::u16string& content)
{
    out += head;
    if (content.empty()) {
        out += "/>\n";
        return;
    }
    out += '>';
    AppendEscaped(out, NodeUTF8(content), false);
    out += "</";
    out += name;
    out += ">\n";
}

// Reads the written form back: `at` moves past what was read. Each answers false, reading
// nothing certain, for anything the writer does not write, so that the parser decides.
class WrittenFormReader {
public:
    explicit WrittenFormReader(std::string_view in) : fIn(in) {}

    bool Take(std::string_view expected)
    {
        if (fIn.substr(fAt, expected.size()) != expected) return false;
        fAt += expected.size();
        return true;
    }
    bool AtEnd() const { return fAt == fIn.size(); }
    bool Next(char c) const { return fAt < fIn.size() && fIn[fAt] == c; }

    // An attribute's value up to its closing quote, which is taken too.
    bool AttributeValue(std::string& value) { return Text(value, true); }
    // An element's content up to the "<" of its end tag, which is left.
    bool Content(std::string& value) { return Text(value, false); }

    bool Number(uint64& value)
    {
        const size_t from = fAt;
        uint64 number = 0;
        for (; fAt < fIn.size() && fIn[fAt] >= '0' && fIn[fAt] <= '9'; ++fAt) {
            const auto digit = static_cast<uint64>(fIn[fAt] - '0');
            if (number > (UINT64_MAX - digit) / 10) return false;
            number = number * 10 + digit;
        }
        if (fAt == from) return false;
        value = number;
        return true;
    }

private:
    bool Text(std::string& value, bool attribute)
    {
        value.clear();
        while (fAt < fIn.size()) {
            const auto c = static_cast<unsigned char>(fIn[fAt]);
            if (attribute && c == '"') {
                ++fAt;
                return true;
            }
            if (!attribute && c == '<') return true;
            // Raw white space in a value, markup and controls are not written; a parser would
            // normalise or refuse them.
            if (c < 0x20 && (attribute || (c != '\n' && c != '\t'))) return false;
            if (c == '>') return false;
            if (c == '&') {
                if (!Reference(value, attribute)) return false;
                continue;
            }
            if (c < 0x80) {
                value += static_cast<char>(c);
                ++fAt;
                continue;
            }
            if (!Character(value)) return false;
        }
        return false;
    }

    bool Reference(std::string& value, bool attribute)
    {
        static constexpr std::pair<std::string_view, char> kContent[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&#13;", '\r'}};
        static constexpr std::pair<std::string_view, char> kAttribute[] = {
            {"&quot;", '"'}, {"&#9;", '\t'}, {"&#10;", '\n'}};
        for (const auto& [reference, character] : kContent)
            if (Take(reference)) return value += character, true;
        if (!attribute) return false;
        for (const auto& [reference, character] : kAttribute)
            if (Take(reference)) return value += character, true;
        return false;
    }

    // One well-formed UTF-8 sequence of a character XML allows (no surrogates, U+FFFE or U+FFFF).
    bool Character(std::string& value)
    {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(fIn[fAt + i]); };
        const unsigned char lead = byte(0);
        const size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead < 0xC2 || lead > 0xF4 || fAt + count > fIn.size()) return false;
        uint32 code = lead & (count == 2 ? 0x1F : count == 3 ? 0x0F : 0x07);
        for (size_t i = 1; i < count; ++i) {
            if ((byte(i) & 0xC0) != 0x80) return false;
            code = (code << 6) | (byte(i) & 0x3F);
        }
        const uint32 least = count == 2 ? 0x80 : count == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            return false;
        value.append(fIn.substr(fAt, count));
        fAt += count;
        return true;
    }

    std::string_view fIn;
    size_t fAt = 0;
};

// The written form, read without a parser; false (nothing changed) for any other text.
bool ReadWrittenForm(const std::string& in, TBRuleFieldData& out)
{
    WrittenFormReader reader(in);
    std::string rule, command, source;
    uint64 revision = 0;
    if (!reader.Take(kDeclaration) || !reader.Take("<tbscript rulename=\"") || !reader.AttributeValue(rule) ||
        !reader.Take(" command=\"") || !reader.AttributeValue(command) || !reader.Take(" revision=\"") ||
        !reader.Number(revision) || !reader.Take("\">\n<sourcedata"))
        return false;
    if (!reader.Take("/>\n") && !(reader.Take(">") && reader.Content(source) && reader.Take("</sourcedata>\n")))
        return false;
    std::vector<PMString> dependencies;
    if (reader.Take("<depends>\n")) {
        do {
            std::string name, value;
            if (!reader.Take("<field name=\"") || !reader.AttributeValue(name)) return false;
            if (!reader.Take("/>\n") && !(reader.Take(">") && reader.Content(value) && reader.Take("</field>\n")))
                return false;
            dependencies.push_back(Untranslatable(name));
            dependencies.push_back(WithBreaks(Untranslatable(value)));
        } while (!reader.Take("</depends>\n"));
    }
    if (!reader.Take("</tbscript>\n") || !reader.AtEnd()) return false;
    // The written form holds every part, so nothing of what `out` held stays.
    TBRuleFieldData read;
    read.SetRuleName(Untranslatable(rule));
    read.SetCommand(WideString(Untranslatable(command)));
    read.SetRevision(revision);
    read.SetSourceData(WithBreaks(Untranslatable(source)));
    for (size_t i = 0; i + 1 < dependencies.size(); i += 2) read.AddDependency(dependencies[i], dependencies[i + 1]);
    out = read;
    return true;
}

}  // namespace

PMString TBRuleFieldData::GetAsString() const
{
    PMString out;
    GetAsString(out);
    return out;
}

bool16 TBRuleFieldData::GetAsString(PMString& out) const
{
    std::string xml(kDeclaration);
    xml += "<tbscript";
    AppendAttribute(xml, "rulename", fRuleName.Units());
    AppendAttribute(xml, "command", fCommand.Units());
    char revision[32];
    std::snprintf(revision, sizeof revision, "%llu", static_cast<unsigned long long>(fRevision));
    xml += " revision=\"";
    xml += revision;
    xml += "\">\n";
    AppendLeaf(xml, "<sourcedata", "sourcedata", fSourceData.Units());
    if (!fDependentFields.empty()) {
        xml += "<depends>\n";
        for (int32 i = 0; i < CountDependencies(); ++i) {
            std::string head = "<field";
            AppendAttribute(head, "name", GetDependencyName(i).Units());
            AppendLeaf(xml, head, "field", GetDependencyValue(i).Units());
        }
        xml += "</depends>\n";
    }
    xml += "</tbscript>\n";
    out = FromUTF8(xml);
    return kTrue;
}

bool16 TBRuleFieldData::SetFromString(const PMString& text)
{
    if (text.IsEmpty()) return kFalse;
    const std::string in = text.GetUTF8String();
    // Read into a copy: a text that cannot be read leaves this one as it was.
    TBRuleFieldData read(*this);
    if (in.compare(0, kPackedTag.size(), kPackedTag) == 0) {
        size_t at = kPackedTag.size();
        read.fRuleName = FromUTF8(Take(in, at));
        read.fCommand = WideString(FromUTF8(Take(in, at)));
        read.fRevision = RevisionOf(Take(in, at));
        read.fSourceData = FromUTF8(Take(in, at));
        const std::string count = Take(in, at);
        if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos)
            throw TBError(__FILE__, __LINE__);
        read.fDependentFields.clear();
        for (int32 i = 0, n = std::stoi(count); i < n; ++i) read.fDependentFields.push_back(FromUTF8(Take(in, at)));
        if (at != in.size()) throw TBError(__FILE__, __LINE__);
        *this = read;
        return kTrue;
    }
    if (ReadWrittenForm(in, *this)) return kTrue;
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    Utils<ITBClassFactory> factory;
    if (!parser || !factory) throw TBError(__FILE__, __LINE__);
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(in.data()), static_cast<int32>(in.size()))) {
        PMString message;
        parser->GetErrorString(message);
        message.SetTranslatable(kFalse);
        throw TBError(1, message, kTrue);
    }
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* element = root ? root->GetUniqueChildNode(kFieldDataRoot, kFalse) : nullptr;
    if (!element) throw TBError(__FILE__, __LINE__);
    {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(element, ITBXMLClassMapper::eRead),
                                                  kTrue);
        if (!mapper) throw TBError(__FILE__, __LINE__);
        mapper->ReadWriteAttribute(PMString("rulename"), read.fRuleName, kFalse, kFalse);
        mapper->ReadWriteAttribute(PMString("command"), read.fCommand, kFalse, kFalse);
        mapper->ReadWriteAttribute(PMString("revision"), read.fRevision, kFalse);
    }
    ITBXMLNode* source = element->GetUniqueChildNode(PMString("sourcedata"), kTrue);
    read.fSourceData = source ? WithBreaks(source->GetContent()) : PMString();
    read.fDependentFields.clear();
    if (ITBXMLNode* depends = element->GetUniqueChildNode(PMString("depends"), kFalse)) {
        for (int32 i = 0; i < depends->NoOfChildren(PMString("field")); ++i) {
            ITBXMLNode* field = depends->GetNthChild(i, PMString("field"));
            PMString name;
            if (!field || !field->GetAttributeValueByName(PMString("name"), name)) continue;
            read.AddDependency(name, WithBreaks(field->GetContent()));
        }
    }
    *this = read;
    return kTrue;
}

const PMString* TBRuleFieldData::FindFieldData(const PMString& fieldName) const
{
    for (int32 i = 0; i < CountDependencies(); ++i)
        if (GetDependencyName(i) == fieldName) return &GetDependencyValue(i);
    return nullptr;
}

void TBRuleFieldData::AddDependency(const PMString& fieldName, const PMString& value)
{
    fDependentFields.push_back(fieldName);
    fDependentFields.push_back(value);
}

namespace {

// The dependency value the record gives `field` now; false when it cannot be had.
bool16 RuleFieldCurrentValue(ITBProject* project, ITBRecord* record, ITBField* field, PMString& value)
{
    Utils<ITBTagUtils> tags;
    PMString error;
    return field && tags && tags->GetFieldDependancyString(project, record, field, value, error);
}

}  // namespace

bool16 TBRuleFieldData::ContentMatch(ITBProject* project, ITBRecord* record, ITBField* field) const
{
    PMString value;
    if (!record || !RuleFieldCurrentValue(project, record, field, value) || value != fSourceData) return kFalse;
    for (int32 i = 0; i < CountDependencies(); ++i) {
        ITBField* dependency = record->GetFieldByName(GetDependencyName(i));
        if (!RuleFieldCurrentValue(project, record, dependency, value) || value != GetDependencyValue(i)) return kFalse;
    }
    return kTrue;
}

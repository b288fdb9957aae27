#include "TBXMLParser.h"

#include "TBEncryption.h"
#include "ITBXMLNode.h"
#include "TBGrowMemoryXferBytes.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "TBXMLAttribute.h"
#include "TBXMLNode.h"
#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/IXMLOutStream.h"
#include "base/StreamUtil.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <expat.h>

#include <cctype>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

REGISTER_IMPLEMENTATION(TBXMLParser, kTBXMLParserImpl)

namespace {

constexpr const char* kPrivateRootName = "XMLROOTPRIVATE";
constexpr uchar kKeyedMarker[] = {0x24, 0xC2, 0xA3};
constexpr int32 kKeyedMarkerLength = 3;
constexpr const char* kPermissionMessage = "Insufficient permissions to open data source";
// 55 bytes, with the first start tag directly after them.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
static_assert(sizeof kDeclaration - 1 == 55);

// The expat here is built for UTF-8, so every name and text is converted to UTF-16 as it
// arrives. With namespace processing expat joins URI and local name with a separator; a
// code unit that can never appear in a document (U+0001 is not an XML character) stands
// in for the caller's separator, which need not fit in one UTF-8 byte.
constexpr XML_Char kSeparatorStandIn = '\x01';

// Trees are built, written and released by recursion, so a document nested without bound
// (it may come from any file or page item) would exhaust the stack. No file of the system
// comes near this depth.
constexpr int32 kMaxNestingDepth = 1000;

struct ParseState {
    ITBXMLNode* current;
    textchar separator;
    TBXMLNamespaceList namespaces;
    XML_Parser parser = nullptr;
    int32 depth = 0;
    bool tooDeep = false;
};

PMString Text(const XML_Char* utf8, textchar separator = 0)
{
    std::u16string units = UnicodeUtils::UTF8ToUTF16(utf8 ? std::string_view(utf8) : std::string_view());
    if (separator != 0) {
        for (char16_t& unit : units)
            if (unit == static_cast<char16_t>(kSeparatorStandIn)) unit = separator;
    }
    PMString text(units);
    text.SetTranslatable(kFalse);
    return text;
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* state = static_cast<ParseState*>(data);
    if (++state->depth > kMaxNestingDepth) {
        state->tooDeep = true;
        XML_StopParser(state->parser, XML_FALSE);
        return;
    }
    ITBXMLNode* node = state->current->NewChild(Text(name, state->separator));
    for (const XML_Char** pair = attributes; pair && pair[0]; pair += 2) {
        auto* attribute =
            new TBXMLAttribute(Text(pair[0], state->separator), Text(pair[1]), PMString::kDontTranslateDuringCall);
        node->AddAttribute(attribute);
    }
    state->current = node;
}

void XMLCALL EndElement(void* data, const XML_Char*)
{
    auto* state = static_cast<ParseState*>(data);
    --state->depth;
    if (ITBXMLNode* parent = state->current->GetParent()) state->current = parent;
}

void XMLCALL CharacterData(void* data, const XML_Char* text, int length)
{
    auto* state = static_cast<ParseState*>(data);
    PMString piece(UnicodeUtils::UTF8ToUTF16(std::string_view(text, static_cast<size_t>(length))));
    piece.SetTranslatable(kFalse);
    state->current->AddContent(piece, PMString::kDontTranslateDuringCall);
}

void XMLCALL StartNamespace(void* data, const XML_Char* prefix, const XML_Char* uri)
{
    auto* state = static_cast<ParseState*>(data);
    state->namespaces.AddNamespace(WideString(Text(prefix)), WideString(Text(uri)));
}

// Whether unscrambled bytes can be the start of a document: markup after an optional
// byte-order mark and white space. A key that does not open the file gives noise here.
bool StartsAsXML(const uchar* bytes, size_t length)
{
    std::string_view text(reinterpret_cast<const char*>(bytes), length);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    if (text.size() < 2 || text[0] != '<') return false;
    const auto next = static_cast<unsigned char>(text[1]);
    const bool nameStart =
        (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || next == '_' || next == ':' || next >= 0x80;
    return nameStart || next == '?' || next == '!';
}

// Keyed files carry a check of their key as a processing instruction right after the
// declaration (readers that do not know it skip it). Files written before it existed go
// straight on with their root element, and are upgraded by their next keyed write.
constexpr std::string_view kKeyCheckStart = "<?tabrova-keycheck value=\"";
constexpr std::string_view kKeyCheckEnd = "\"?>";

// Where the markup after the declaration's line begins, or npos when the text has no
// declaration.
size_t AfterDeclaration(std::string_view text)
{
    size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (text.substr(at, 5) != "<?xml") return std::string_view::npos;
    const size_t end = text.find("?>", at);
    if (end == std::string_view::npos) return end;
    at = end + 2;
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
    return at;
}

enum class KeyCheck { kMatches, kDiffers, kNone };

// Whether unscrambled bytes carry a check of the key, and whether `key` passes it. A text
// without the check is taken as written before it (kNone) only when its root element
// follows the declaration; anything else there is what another key makes of the bytes.
KeyCheck CheckKey(const uchar* bytes, size_t length, const PMString& key)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), length);
    const size_t at = AfterDeclaration(text);
    if (at == std::string_view::npos) return KeyCheck::kNone;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(kKeyCheckStart)) {
        const std::string_view value = rest.substr(kKeyCheckStart.size());
        const size_t end = value.find(kKeyCheckEnd);
        if (end == std::string_view::npos || end > 256) return KeyCheck::kDiffers;
        return TBEncryption::KeyMatchesVerifier(key, value.substr(0, end)) ? KeyCheck::kMatches : KeyCheck::kDiffers;
    }
    const bool rootFollows = rest.size() >= 2 && rest[0] == '<' && rest[1] != '?' &&
                             (std::isalpha(static_cast<unsigned char>(rest[1])) || rest[1] == '_' || rest[1] == '!' ||
                              static_cast<unsigned char>(rest[1]) >= 0x80);
    return rootFollows ? KeyCheck::kNone : KeyCheck::kDiffers;
}

// The document with the check of `key` put after its declaration's line.
std::string WithKeyCheck(const uchar* bytes, size_t length, const PMString& key)
{
    std::string text(reinterpret_cast<const char*>(bytes), length);
    const size_t at = AfterDeclaration(text);
    const std::string verifier = TBEncryption::MakeKeyVerifier(key, text);
    if (at == std::string::npos || verifier.empty()) return text;
    const size_t declarationEnd = text.find("?>") + 2;
    const std::string lineEnd = text.substr(declarationEnd, at - declarationEnd);
    text.insert(at, std::string(kKeyCheckStart) + verifier + std::string(kKeyCheckEnd) + lineEnd);
    return text;
}

// `count` bytes from the stream's position; nothing when they do not all arrive.
std::optional<std::vector<uchar>> ReadBytes(IPMStream* stream, int64 count)
{
    if (count < 0 || count > std::numeric_limits<int32>::max()) return std::nullopt;
    std::vector<uchar> bytes(static_cast<size_t>(count));
    if (count == 0) return bytes;
    const int32 read = stream->XferBytes(bytes.data(), static_cast<int32>(count));
    if (read != count || stream->GetStreamState() != IPMStream::kStreamStateGood) return std::nullopt;
    return bytes;
}

bool StreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

}  // namespace

TBXMLParser::TBXMLParser(IPMUnknown* boss) : CPMUnknown<ITBXMLParser>(boss)
{
    NewRoot(nullptr);
}

TBXMLParser::~TBXMLParser()
{
    if (fRoot) fRoot->Release();
}

ITBXMLNode* TBXMLParser::NewRoot(ITBXMLNode* root)
{
    // Take the new root before letting go of the old one, which may hold it.
    ITBXMLNode* next = root ? root : new TBXMLNode(PMString(kPrivateRootName, PMString::kDontTranslateDuringCall));
    next->AddRef();
    if (fRoot) fRoot->Release();
    fRoot = next;
    return fRoot;
}

bool16 TBXMLParser::ParseBuffer(const uchar* bytes, int32 length, textchar separator, ITBXMLNode* root)
{
    NewRoot(root);
    ParseState state{fRoot, separator, {}};
    XML_Parser parser = separator != 0 ? XML_ParserCreateNS(nullptr, kSeparatorStandIn) : XML_ParserCreate(nullptr);
    if (!parser) throw std::bad_alloc();
    state.parser = parser;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, &StartElement, &EndElement);
    XML_SetCharacterDataHandler(parser, &CharacterData);
    XML_SetNamespaceDeclHandler(parser, &StartNamespace, nullptr);

    const int size = bytes && length > 0 ? static_cast<int>(length) : 0;
    if (XML_Parse(parser, reinterpret_cast<const char*>(bytes), size, 1) == XML_STATUS_OK) {
        fNamespaces = state.namespaces;
        XML_ParserFree(parser);
        return kTrue;
    }
    char message[512];
    const char* what = state.tooDeep ? "elements nested too deeply" : XML_ErrorString(XML_GetErrorCode(parser));
    std::snprintf(message, sizeof message, "%s at line %ld\n", what,
                  static_cast<long>(XML_GetCurrentLineNumber(parser)));
    fErrorString = PMString(message, PMString::kDontTranslateDuringCall);
    fErrorString.SetTranslatable(kFalse);
    XML_ParserFree(parser);
    return kFalse;
}

bool16 TBXMLParser::ParseStream(IPMStream* stream, textchar separator, PMString* key, bool16 allowDecryption,
                                bool16* wasEncrypted)
{
    if (wasEncrypted) *wasEncrypted = kFalse;
    if (!stream) return kFalse;
    const int64 length = stream->Seek(0, IPMStream::kSeekFromEnd);
    if (!StreamIsGood(stream)) return kFalse;
    stream->Seek(0, IPMStream::kSeekFromStart);
    auto bytes = ReadBytes(stream, length);
    if (!bytes) return kFalse;

    int32 start = 0;
    const bool marked = bytes->size() >= 4 && (*bytes)[0] == kKeyedMarker[0] && (*bytes)[1] == kKeyedMarker[1] &&
                        (*bytes)[2] == kKeyedMarker[2];
    if (key && allowDecryption && marked) {
        PMString keyCopy(*key);
        uchar* body = bytes->data() + kKeyedMarkerLength;
        const size_t bodyLength = bytes->size() - kKeyedMarkerLength;
        // The scrambling cannot tell a wrong key itself; the bytes it gives back can.
        if (!TBEncryption::Decrypt(body, static_cast<int>(bodyLength), &keyCopy) || !StartsAsXML(body, bodyLength) ||
            CheckKey(body, bodyLength, *key) == KeyCheck::kDiffers) {
            fErrorString = PMString(kPermissionMessage, PMString::kDontTranslateDuringCall);
            fErrorString.SetTranslatable(kFalse);
            return kFalse;
        }
        if (wasEncrypted) *wasEncrypted = kTrue;
        start = kKeyedMarkerLength;
    }
    return ParseBuffer(bytes->data() + start, static_cast<int32>(bytes->size()) - start, separator, nullptr);
}

bool16 TBXMLParser::ParseFile(const IDFile& file, textchar separator, PMString* key, bool16 allowDecryption,
                              bool16* wasEncrypted)
{
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream || !StreamIsGood(stream)) return kFalse;
    const bool16 result = ParseStream(stream, separator, key, allowDecryption, wasEncrypted);
    stream->Close();
    return result;
}

bool16 TBXMLParser::ParseStream_FromCurrentPointInStream(IPMStream* stream, textchar separator)
{
    if (!stream) return kFalse;
    const int64 position = stream->Seek(0, IPMStream::kSeekFromCurrent);
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    if (!StreamIsGood(stream) || end < position) return kFalse;
    stream->Seek(position, IPMStream::kSeekFromStart);
    auto bytes = ReadBytes(stream, end - position);
    if (!bytes) return kFalse;
    return ParseBuffer(bytes->data(), static_cast<int32>(bytes->size()), separator, nullptr);
}

void TBXMLParser::WriteElements(IXMLOutStream* stream, bool16 writeContent) const
{
    for (int32 i = 0; i < fRoot->NoOfChildren(); ++i) fRoot->GetNthChild(i)->WriteToStream(stream, writeContent);
}

bool TBXMLParser::WriteDocument(IXMLOutStream* stream, bool16 writeContent, const PMString* instructions)
{
    stream->DocHeader(WideString("1.0"), kTrue);
    if (instructions) stream->Write(WideString(*instructions), kTrue, kFalse, kFalse);
    WriteElements(stream, writeContent);
    return stream->Close() == kSuccess;
}

bool16 TBXMLParser::WriteToFile(const IDFile& file, PMString* key)
{
    if (!key) {
        InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(file, IXMLOutStream::kUTF8, kTrue));
        if (!xml) return kFalse;
        return WriteDocument(xml, kTrue, nullptr) ? kTrue : kFalse;
    }

    // Keyed: the whole document is made in memory, then scrambled behind the marker.
    TBGrowMemoryXferBytes buffer(TBGrowMemoryXferBytes::eGrowSmall);
    {
        InterfacePtr<IPMStream> memory(StreamUtil::CreateMemoryStreamWrite(&buffer));
        if (!memory) return kFalse;
        InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(memory.get(), IXMLOutStream::kUTF8, kTrue));
        if (!xml || !WriteDocument(xml, kTrue, nullptr)) return kFalse;
        memory->Close();
        if (memory->GetStreamState() != IPMStream::kStreamStateGood) return kFalse;
    }
    if (buffer.GetEnd() > static_cast<uint64>(std::numeric_limits<int32>::max() - kKeyedMarkerLength - 256))
        return kFalse;
    std::string document = WithKeyCheck(buffer.GetBufferPtr(), static_cast<size_t>(buffer.GetEnd()), *key);
    const auto length = static_cast<int32>(document.size());

    FileReplacer replacer(file);
    IPMStream* out = replacer.GetStream();
    if (!out || !StreamIsGood(out)) return kFalse;
    uchar marker[kKeyedMarkerLength] = {kKeyedMarker[0], kKeyedMarker[1], kKeyedMarker[2]};
    out->XferBytes(marker, kKeyedMarkerLength);
    if (length > 0) {
        auto* bytes = reinterpret_cast<uchar*>(document.data());
        TBEncryption::Encrypt(bytes, length, key);
        out->XferBytes(bytes, length);
    }
    if (!StreamIsGood(out)) return kFalse;
    return replacer.Commit() == kSuccess ? kTrue : kFalse;
}

bool16 TBXMLParser::WriteToFileWithIntructions(const IDFile& file, const PMString& instructions, bool16 writeContent)
{
    InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(file, IXMLOutStream::kUTF8, kTrue));
    if (!xml) return kFalse;
    return WriteDocument(xml, writeContent, &instructions) ? kTrue : kFalse;
}

bool16 TBXMLParser::WriteToStream(IXMLOutStream* stream, bool16 writeContent)
{
    if (!stream) return kFalse;
    WriteElements(stream, writeContent);
    return stream->GetError() == kSuccess ? kTrue : kFalse;
}

bool16 TBXMLParser::WriteToStream(IPMStream* stream, bool16 writeContent)
{
    if (!stream) return kFalse;
    std::string declaration(kDeclaration);
    stream->XferBytes(declaration.data(), static_cast<int32>(declaration.size()));
    for (int32 i = 0; i < fRoot->NoOfChildren(); ++i) fRoot->GetNthChild(i)->WriteToStream(stream, writeContent);
    return stream->GetStreamState() == IPMStream::kStreamStateFailure ? kFalse : kTrue;
}

bool16 TBXMLParser::WriteToPMString(PMString& text)
{
    TBGrowMemoryXferBytes buffer(TBGrowMemoryXferBytes::eGrowSmall);
    if (!buffer.GetBufferPtr()) return kFalse;
    {
        InterfacePtr<IPMStream> memory(StreamUtil::CreateMemoryStreamWrite(&buffer));
        if (!memory) return kFalse;
        InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(memory.get(), IXMLOutStream::kUTF8, kTrue));
        if (!xml) return kFalse;
        WriteElements(xml, kTrue);
        if (xml->Close() != kSuccess) return kFalse;
        memory->Close();
    }
    const std::string utf8(reinterpret_cast<const char*>(buffer.GetBufferPtr()), static_cast<size_t>(buffer.GetEnd()));
    TBStringUtils::SetUTF8String(text, utf8.c_str());
    return kTrue;
}

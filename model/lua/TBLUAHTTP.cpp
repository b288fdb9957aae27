// HTTP: the functions through which scripts fetch and send data over HTTP and HTTPS, encode
// URLs, wait for an OAuth authorisation code and read parameters out of a request line. Every
// transfer goes through the system's HTTP client (ITBURLAccess on the utility boss).
//
// Bodies cross in both directions with their lengths: a zero byte inside binary data is data.
// A body that goes to a file is written only after a complete transfer of a success status,
// through a replacement file, so a failed download leaves the file as it was.

#include "ITBURLAccess.h"
#include "TBLUAText.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "TBURLConnectionSettings.h"
#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
// File-local names of their own: the folder's sources are compiled in batches.
namespace scripthttp {

constexpr const char* kHTTPType = "Tabrova HTTP";
constexpr int32 kAuthorisationWaitSeconds = 60;
// What the script sees when the wait for the browser did not end with a request.
constexpr int32 kNoAuthorisationStatus = 501;

// A string or a number at `index`, as its bytes (zero bytes kept); argument error "invalid
// string" at `position` otherwise. The value is copied first, so converting a number does
// not change the slot a table walk reads its key from.
std::string CheckBytes(lua_State* state, int index, int position)
{
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) FailArgument(position, "invalid string");
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    std::string copy(bytes, length);
    lua_pop(state, 1);
    return copy;
}

std::string CheckBytes(lua_State* state, int index)
{
    return CheckBytes(state, index, index);
}

PMString HostText(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

ITBURLAccess& RequireURLAccess(const Utils<ITBURLAccess>& access, int line)
{
    if (!access) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(line));
    return *access.get();
}

// The request header lines of the table at `index`, one "name:value" line per entry; any
// other value means no headers. Entries that are not texts are argument errors at `index`,
// and so are a line break in a name or value (it would end the line and add headers of the
// script's own to the request) and a colon or blank in a name.
bool ReadHeaderLines(lua_State* state, int index, K2Vector<PMString>& lines)
{
    if (lua_type(state, index) != LUA_TTABLE) return false;
    const size_t before = lines.size();
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        const std::string name = CheckBytes(state, -2, index);
        const std::string value = CheckBytes(state, -1, index);
        if (name.empty() || name.find_first_of("\r\n: \t") != std::string::npos)
            FailArgument(index, "invalid header name");
        if (value.find_first_of("\r\n") != std::string::npos) FailArgument(index, "invalid header value");
        lines.push_back(HostText(name + ":" + value));
        lua_pop(state, 1);
    }
    return lines.size() > before;
}

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The connection settings of the table at `index` (keys compared without case). True when
// the table held an entry: only then are settings passed, else the client's defaults hold.
// The texts are credentials: no error names them.
bool ReadConnectionSettings(lua_State* state, int index, TBURLConnectionSettings& settings)
{
    if (lua_type(state, index) != LUA_TTABLE) return false;
    bool any = false;
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        if (lua_type(state, -2) != LUA_TSTRING) FailArgument(index, "invalid string");
        const std::string key = Lowered(lua_tostring(state, -2));
        if (key == "useauthentication") {
            settings.fUseHTTPAuthentication = lua_toboolean(state, -1) ? kTrue : kFalse;
        } else if (key == "usernamepassword") {
            settings.fHTTPUserNamePassword = HostText(CheckBytes(state, -1, index));
        } else if (key == "useproxy") {
            settings.fUseProxy = lua_toboolean(state, -1) ? kTrue : kFalse;
        } else if (key == "proxyusernamepassword") {
            settings.fProxyUserNamePassword = HostText(CheckBytes(state, -1, index));
        } else if (key == "proxyaddress") {
            settings.fProxyServer = HostText(CheckBytes(state, -1, index));
        } else {
            Fail("unknown connection option " + key);
        }
        any = true;
        lua_pop(state, 1);
    }
    return any;
}

// A block the client hands over; the caller frees it.
struct FreeBlock {
    void operator()(char* block) const { std::free(block); }
};
using Block = std::unique_ptr<char, FreeBlock>;

std::string BlockBytes(const Block& block, int32 length)
{
    if (!block || length <= 0) return std::string();
    return std::string(block.get(), static_cast<size_t>(length));
}

// A complete answer of a success status (file and other schemes answer no status).
bool IsGoodTransfer(int32 result, int32 status)
{
    return result == ITBURLAccess::kSuccess && (status == 0 || (status >= 200 && status < 300));
}

// Writes the bytes over the file named by the host path text; false when it cannot.
bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    IDFile file;
    if (!FileUtils::PMStringToIDFile(HostText(path), file) || file.IsEmpty()) return false;
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!stream) return false;
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
        const int32 part = static_cast<int32>(std::min<size_t>(bytes.size() - done, 1u << 30));
        written = stream->XferBytes(const_cast<char*>(bytes.data() + done), part) == part &&
                  stream->GetStreamState() != IPMStream::kStreamStateFailure;
        done += static_cast<size_t>(part);
    }
    return written && replacer.Commit() == kSuccess;
}

// After a good transfer the body goes to the file; a file that cannot be written is the
// script's error. After any other outcome the file is left alone.
void DeliverToFile(const std::string& path, int32 result, int32 status, const std::string& body)
{
    if (!IsGoodTransfer(result, status)) return;
    if (!WriteWholeFile(path, body)) Fail("failed to write to file " + path);
}

// The response header lines as a table of name to value, split at the first colon and not
// trimmed; nil when none came back.
void PushResponseHeaders(lua_State* state, const K2Vector<PMString>& lines)
{
    if (lines.empty()) {
        lua_pushnil(state);
        return;
    }
    lua_createtable(state, 0, static_cast<int>(lines.size()));
    for (const PMString& line : lines) {
        const std::string text = line.GetUTF8String();
        const size_t colon = text.find(':');
        if (colon == std::string::npos) continue;
        lua_pushlstring(state, text.data(), colon);
        lua_pushlstring(state, text.data() + colon + 1, text.size() - colon - 1);
        lua_settable(state, -3);
    }
}

// The two results every transfer gives: the client's result code and its error text after
// a failure, else the HTTP status and the body.
int PushOutcome(lua_State* state, int32 result, int32 status, const PMString& error, const std::string& body)
{
    if (result != ITBURLAccess::kSuccess) {
        lua_pushinteger(state, result);
        TBLUAText::Push(state, error);
        return 2;
    }
    lua_pushinteger(state, status);
    lua_pushlstring(state, body.data(), body.size());
    return 2;
}

// What a transfer hands the script: the status and body (the body delivered into the file at
// `path` instead, when one is given), then the response headers when they were asked for.
int PushTransfer(lua_State* state, ITBURLAccess& client, int32 result, const PMString& error, std::string body,
                 const std::string* path, K2Vector<PMString>* responseHeaders)
{
    const int32 status = client.GetLastHTTPErrorCode();
    if (path) {
        DeliverToFile(*path, result, status, body);
        body.clear();
    }
    PushOutcome(state, result, status, error, body);
    if (!responseHeaders) return 2;
    if (result != ITBURLAccess::kSuccess) responseHeaders->clear();
    PushResponseHeaders(state, *responseHeaders);
    return 3;
}

// get and getwithheaders: url, headers, settings, optional file path (argument 4).
int GetToMemory(lua_State* state, bool withHeaders)
{
    const int arguments = lua_gettop(state);
    const std::string url = CheckBytes(state, 1);
    K2Vector<PMString> headers;
    ReadHeaderLines(state, 2, headers);
    TBURLConnectionSettings settings;
    const bool hasSettings = ReadConnectionSettings(state, 3, settings);
    const bool toFile = arguments > 3;
    const std::string path = toFile ? CheckBytes(state, 4) : std::string();

    Utils<ITBURLAccess> access;
    ITBURLAccess& client = RequireURLAccess(access, __LINE__);
    char* data = nullptr;
    int32 length = 0;
    PMString error;
    K2Vector<PMString> responseHeaders;
    const int32 result =
        client.HTTPGetToMemory(url, &headers, &data, &length, &error, hasSettings ? &settings : nullptr,
                               withHeaders ? &responseHeaders : nullptr);
    const Block block(data);
    return PushTransfer(state, client, result, error, BlockBytes(block, length), toFile ? &path : nullptr,
                        withHeaders ? &responseHeaders : nullptr);
}

int HTTPGet(lua_State* state)
{
    return GetToMemory(state, false);
}

int HTTPGetWithHeaders(lua_State* state)
{
    return GetToMemory(state, true);
}

// post and postwithheaders: url, data, headers, settings, and for postwithheaders an
// optional file path (argument 5).
int Post(lua_State* state, bool withHeaders)
{
    const int arguments = lua_gettop(state);
    const std::string url = CheckBytes(state, 1);
    const std::string data = CheckBytes(state, 2);
    K2Vector<PMString> headers;
    ReadHeaderLines(state, 3, headers);
    TBURLConnectionSettings settings;
    const bool hasSettings = ReadConnectionSettings(state, 4, settings);
    const bool toFile = withHeaders && arguments > 4;
    const std::string path = toFile ? CheckBytes(state, 5) : std::string();

    Utils<ITBURLAccess> access;
    ITBURLAccess& client = RequireURLAccess(access, __LINE__);
    char* response = nullptr;
    int32 length = 0;
    PMString error;
    K2Vector<PMString> responseHeaders;
    const int32 result = client.HTTPPost(url, &headers, data.data(), static_cast<int32>(data.size()), &error,
                                         hasSettings ? &settings : nullptr, &response, &length, kFalse,
                                         withHeaders ? &responseHeaders : nullptr, kTrue);
    const Block block(response);
    return PushTransfer(state, client, result, error, BlockBytes(block, length), toFile ? &path : nullptr,
                        withHeaders ? &responseHeaders : nullptr);
}

int HTTPPost(lua_State* state)
{
    return Post(state, false);
}

int HTTPPostWithHeaders(lua_State* state)
{
    return Post(state, true);
}

int HTTPGetToFile(lua_State* state)
{
    const std::string url = CheckBytes(state, 1);
    const std::string path = CheckBytes(state, 2);
    K2Vector<PMString> headers;
    const bool hasHeaders = ReadHeaderLines(state, 3, headers);
    TBURLConnectionSettings settings;
    const bool hasSettings = ReadConnectionSettings(state, 4, settings);

    Utils<ITBURLAccess> access;
    ITBURLAccess& client = RequireURLAccess(access, __LINE__);
    PMString error;
    const int32 result = client.HTTPGetToFile(HostText(url), HostText(path), &error, hasHeaders ? &headers : nullptr,
                                              hasSettings ? &settings : nullptr);
    return PushOutcome(state, result, client.GetLastHTTPErrorCode(), error, std::string());
}

int HTTPURLEncode(lua_State* state)
{
    const std::string text = CheckBytes(state, 1);
    Utils<ITBURLAccess> access;
    const std::string encoded = RequireURLAccess(access, __LINE__).URLEncode(text);
    lua_pushlstring(state, encoded.data(), encoded.size());
    return 1;
}

int HTTPAuthorisationCode(lua_State* state)
{
    const std::string url = CheckBytes(state, 1);
    const lua_Integer port = lua_tointegerx(state, 2, nullptr);
    // A port outside the range would be cut to another one, where no redirect ever arrives.
    if (port < 1 || port > 65535) FailArgument(2, "invalid port");
    const std::string location = CheckBytes(state, 3);

    Utils<ITBURLAccess> access;
    ITBURLAccess& client = RequireURLAccess(access, __LINE__);
    std::string received;
    const int32 result = client.oathgetauthrorizationcode(url, static_cast<int32>(port), K2Vector<PMString>(),
                                                          kAuthorisationWaitSeconds, received, location);
    // Cancelled, or no listener at all: the status of an earlier transfer must not pass for
    // an answer.
    const int32 status = result == 0 ? client.GetLastHTTPErrorCode() : kNoAuthorisationStatus;
    lua_pushinteger(state, status);
    lua_pushlstring(state, received.data(), received.size());
    return 2;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" escapes decoded; a "%" that starts no escape stays as it is.
std::string PercentDecoded(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// The value of a parameter of a request line or query: the name counts only as a whole
// parameter name (at the query's start or after "&"), so a parameter whose value or name
// merely contains it, as a redirect address inside the query may, cannot shadow it.
int HTTPGetParam(lua_State* state)
{
    std::string text = CheckBytes(state, 1);
    const std::string key = CheckBytes(state, 2) + "=";
    const size_t protocol = text.find(" HTTP/");
    if (protocol != std::string::npos) text.erase(protocol);
    const size_t query = text.find('?');
    const size_t start = query == std::string::npos ? 0 : query + 1;
    for (size_t at = start; at <= text.size();) {
        size_t end = text.find('&', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, key.size(), key) == 0 && at + key.size() <= end) {
            const std::string value = PercentDecoded(text.substr(at + key.size(), end - at - key.size()));
            lua_pushlstring(state, value.data(), value.size());
            return 1;
        }
        at = end + 1;
    }
    lua_pushliteral(state, "");
    return 1;
}

const luaL_Reg kHTTPFunctions[] = {
    {"get", Guarded<HTTPGet>},
    {"post", Guarded<HTTPPost>},
    {"urlencode", Guarded<HTTPURLEncode>},
    {"gettofile", Guarded<HTTPGetToFile>},
    {"oathgetauthrorizationcode", Guarded<HTTPAuthorisationCode>},
    {"getparam", Guarded<HTTPGetParam>},
    {"getwithheaders", Guarded<HTTPGetWithHeaders>},
    {"postwithheaders", Guarded<HTTPPostWithHeaders>},
    {nullptr, nullptr},
};

}  // namespace scripthttp
}  // namespace

void TBLUACommandProcessor::RegisterHTTP(lua_State* state)
{
    if (luaL_newmetatable(state, scripthttp::kHTTPType)) {
        luaL_setfuncs(state, scripthttp::kHTTPFunctions, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
    lua_setglobal(state, "HTTP");
}

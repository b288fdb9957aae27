#include "ExpandScriptDocumentation.h"

#include "ITBErrorUtils.h"
#include "ITBPreferences.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

// Paths are the file system's ("/" between folders); the package's own relative paths use ":"
// and are turned into those as they are appended to the folder. Only the index path handed
// back is the host's form of a path.

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileMarker = ";FILE;";
constexpr const char* kContentMarker = ";BASE64_CONTENT;";
constexpr size_t kFileMarkerLength = 6;
constexpr size_t kContentMarkerLength = 16;

PMString DocumentationText(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

std::string DocumentationJoin(const PMString& folder, const char* name)
{
    return (fs::path(folder.GetUTF8String()) / name).string();
}

int DocumentationDigit(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard base64; characters outside the alphabet (line ends, padding) are passed over.
std::vector<char> DocumentationDecode(const std::string& base64)
{
    std::vector<char> bytes;
    bytes.reserve(base64.size() * 3 / 4);
    uint32 bits = 0;
    int count = 0;
    for (char c : base64) {
        const int digit = DocumentationDigit(c);
        if (digit < 0) continue;
        bits = ((bits << 6) | static_cast<uint32>(digit)) & 0xFFFFFF;
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

bool DocumentationIsFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::path(path), error);
}

// Replaces the file with the bytes: false when it cannot be written.
bool DocumentationWrite(const std::string& path, const char* bytes, size_t length)
{
    std::error_code error;
    if (fs::is_regular_file(fs::path(path), error)) fs::remove(fs::path(path), error);
    std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes, static_cast<std::streamsize>(length));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

bool16 ExpandScriptDocumentation::ExpandScriptDocumentationProcess(PMString& indexPath)
{
    indexPath.Clear();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!workspace || !preferences || preferences->GetProjectHome().IsEmpty()) return kFalse;
    IDFile home;
    if (!FileUtils::PMStringToIDFile(preferences->GetProjectHome(), home)) return kFalse;
    const PMString folder = DocumentationText((home.GetPath() / "Tabrova Zodi Scripting Documentation").string());
    FileUtils::CreateFolderIfNeeded(IDFile(fs::path(folder.GetUTF8String())));
    ExpandScriptDocumentation expansion;
    if (expansion.ExtractionRequired(folder)) {
        if (!expansion.ExpandDataToDirectory(folder)) return kFalse;
    } else if (!expansion.IndexFileExists(folder)) {
        return kFalse;
    }
    indexPath = FileUtils::SysFileToPMString(IDFile(fs::path(DocumentationJoin(folder, "index.html"))));
    return kTrue;
}

bool16 ExpandScriptDocumentation::ExtractionRequired(const PMString& folder)
{
    const std::string stampFile = DocumentationJoin(folder, "cdts.txt");
    if (!DocumentationIsFile(DocumentationJoin(folder, "index.html")) || !DocumentationIsFile(stampFile)) return kTrue;
    if (!dataBlocksDateTime || !*dataBlocksDateTime) return kTrue;
    std::ifstream in(fs::path(stampFile), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string stored = text.str();
    if (!in || stored.empty()) return kTrue;
    const std::string stamp = dataBlocksDateTime;
    if (stored.size() != stamp.size()) return kTrue;
    for (size_t i = 0; i < stamp.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(stored[i])) != std::tolower(static_cast<unsigned char>(stamp[i])))
            return kTrue;
    return kFalse;
}

bool16 ExpandScriptDocumentation::IndexFileExists(const PMString& folder)
{
    return DocumentationIsFile(DocumentationJoin(folder, "index.html")) ? kTrue : kFalse;
}

bool16 ExpandScriptDocumentation::ExpandDataToDirectory(const PMString& folder)
{
    const std::string root = folder.GetUTF8String();
    std::string current;
    std::string base64;
    int32 files = 0;
    for (const char* const* piece = dataBlocks; *piece && fError == 0; ++piece) {
        if (!**piece) continue;
        if (NewFileEntryMarker(*piece)) {
            ++files;
            if (!current.empty()) DecodeAndWriteToFile(current, base64);
            std::string name;
            if (fError == 0 && ExtractFileName(*piece, name)) {
                std::string relative = name;
                for (char& c : relative)
                    if (c == ':') c = '/';
                current = root + (relative.front() == '/' ? "" : "/") + relative;
                fCurrentPath = DocumentationText(current);
                CreateFolderStructure(current, root);
                BuildBase64Stream(*piece, base64, kTrue);
            }
        } else {
            BuildBase64Stream(*piece, base64, kFalse);
        }
    }
    if (fError == 0 && !current.empty()) DecodeAndWriteToFile(current, base64);
    if (files == 0) {
        fError = 1;
        if (Utils<ITBErrorUtils> errors; errors) errors->GetErrorString(kTBMessageErr, fErrorText);
        CAlert::ErrorAlert(fErrorText);
    }
    if (fError == 0) CreateCompressedDateTimeTextFile(folder, dataBlocksDateTime);
    return fError == 0 ? kTrue : kFalse;
}

bool16 ExpandScriptDocumentation::NewFileEntryMarker(const char* piece) const
{
    return piece && std::strncmp(piece, kFileMarker, kFileMarkerLength) == 0 ? kTrue : kFalse;
}

bool16 ExpandScriptDocumentation::ExtractFileName(const char* piece, std::string& name) const
{
    name.clear();
    const char* content = std::strstr(piece, kContentMarker);
    if (!content || content <= piece + kFileMarkerLength) return kFalse;
    name.assign(piece + kFileMarkerLength, content);
    return kTrue;
}

void ExpandScriptDocumentation::BuildBase64Stream(const char* piece, std::string& base64, bool16 newFile)
{
    const char* content = piece && newFile ? std::strstr(piece, kContentMarker) : nullptr;
    if (!piece || (newFile && !content)) {
        Fail(GetFileName(fCurrentPath), fCurrentPath);
        return;
    }
    if (newFile)
        base64.assign(content + kContentMarkerLength);
    else
        base64.append(piece);
}

bool16 ExpandScriptDocumentation::DecodeAndWriteToFile(const std::string& path, const std::string& base64)
{
    const std::vector<char> bytes = path.empty() || base64.empty() ? std::vector<char>() : DocumentationDecode(base64);
    if (bytes.empty() || !DocumentationWrite(path, bytes.data(), bytes.size())) {
        Fail(GetFileName(fCurrentPath), fCurrentPath);
        return kFalse;
    }
    return kTrue;
}

bool16 ExpandScriptDocumentation::CreateFolderStructure(const std::string& path, const std::string& root)
{
    const size_t last = path.rfind('/');
    return CreateDirExtra(last == std::string::npos ? std::string() : path.substr(0, last + 1), root);
}

bool16 ExpandScriptDocumentation::CreateDirExtra(const std::string& folder, const std::string& root)
{
    if (folder.compare(0, root.size(), root) != 0) return kTrue;
    for (size_t at = folder.find('/', root.size()); at != std::string::npos; at = folder.find('/', at + 1))
        CreateDir(folder.substr(0, at));
    return kTrue;
}

bool16 ExpandScriptDocumentation::CreateDir(const std::string& folder)
{
    FileUtils::CreateFolderIfNeeded(IDFile(fs::path(folder)));
    return kTrue;
}

PMString ExpandScriptDocumentation::GetFileName(const PMString& path)
{
    const std::string text = path.GetUTF8String();
    const size_t last = text.rfind('/');
    return DocumentationText(last == std::string::npos ? text : text.substr(last + 1));
}

bool16 ExpandScriptDocumentation::CreateCompressedDateTimeTextFile(const PMString& folder, const char* stamp)
{
    const std::string path = DocumentationJoin(folder, "cdts.txt");
    if (stamp && *stamp && DocumentationWrite(path, stamp, std::strlen(stamp))) return kTrue;
    Fail(PMString("cdts.txt", PMString::kDontTranslateDuringCall), DocumentationText(path));
    return kFalse;
}

void ExpandScriptDocumentation::Fail(const PMString& name, const PMString& path)
{
    fError = 1;
    if (Utils<ITBErrorUtils> errors; errors) errors->GetErrorString(kTBErrorCreatingFileErr, fErrorText, &name, &path);
    CAlert::ErrorAlert(fErrorText);
}

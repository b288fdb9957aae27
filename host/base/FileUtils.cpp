#include "base/FileUtils.h"

#include "base/URI.h"
#include "base/UnicodeUtils.h"

#include <algorithm>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ToUTF8(const std::u16string& units)
{
    return UnicodeUtils::UTF16ToUTF8(units);
}

// A real file name shows its ":" as "/" in host strings, and the other way round.
std::u16string SwapColonsAndSlashes(std::u16string name)
{
    for (auto& c : name) {
        if (c == u':') c = u'/';
        else if (c == u'/') c = u':';
    }
    return name;
}

bool IsHostVolume(const std::u16string& name)
{
    return PMString(name).Compare(kFalse, PMString(FileUtils::kHostVolumeName)) == 0;
}

// Appends the components of a partial host path (":" separates, "/" stands for ":");
// empty components are skipped.
fs::path AppendHostComponents(fs::path path, const std::u16string& partial)
{
    size_t start = 0;
    while (start <= partial.size()) {
        size_t end = partial.find(u':', start);
        if (end == std::u16string::npos) end = partial.size();
        if (end > start) path /= ToUTF8(SwapColonsAndSlashes(partial.substr(start, end - start)));
        start = end + 1;
    }
    return path;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

struct Settings {
    fs::path sandboxRoot;
    PMString computerName{"Headless Host"};
    PMString userName{"user"};
};

Settings& TheSettings()
{
    static Settings settings;
    return settings;
}

bool16 WellKnownFolder(IDFile& folder, const char* name, const PMString& subFolder = PMString())
{
    fs::path path = FileUtils::GetSandboxRoot().GetPath() / name;
    path = AppendHostComponents(path, subFolder.Units());
    folder = IDFile(path);
    return FileUtils::CreateFolderIfNeeded(folder) == kSuccess ? kTrue : kFalse;
}

PMString NotTranslatable(PMString text)
{
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

namespace FileUtils {

IDFile PMStringToSysFile(const PMString& path)
{
    const std::u16string& units = path.Units();
    if (units.empty()) return IDFile();
    if (units[0] == u'/') return IDFile(fs::path(ToUTF8(units)));
    size_t colon = units.find(u':');
    if (colon == std::u16string::npos || !IsHostVolume(units.substr(0, colon))) return IDFile();
    std::u16string rest = units.substr(colon + 1);
    if (rest.empty()) return IDFile(fs::path("/"));
    // One trailing colon marks a folder; any other empty component names nothing.
    if (rest.back() == u':') rest.pop_back();
    if (rest.empty() || rest.front() == u':' || rest.back() == u':' || rest.find(u"::") != std::u16string::npos) {
        return IDFile();
    }
    return IDFile(AppendHostComponents(fs::path("/"), rest));
}

bool16 PMStringToIDFile(const PMString& path, IDFile& file)
{
    file = PMStringToSysFile(path);
    return file.HasPath();
}

PMString SysFileToPMString(const IDFile& file)
{
    if (file.IsEmpty()) return NotTranslatable(PMString());
    std::error_code ec;
    fs::path path = fs::absolute(file.GetPath(), ec).lexically_normal();
    if (ec) return NotTranslatable(PMString());
    PMString result(kHostVolumeName);
    int32 components = 0;
    for (const fs::path& part : path.relative_path()) {
        if (part.empty()) continue;
        result.AppendW(u':');
        result.Append(PMString(SwapColonsAndSlashes(UnicodeUtils::UTF8ToUTF16(part.string()))));
        ++components;
    }
    if (components == 0) result.AppendW(u':');
    return NotTranslatable(result);
}

void IDFileToPMString(const IDFile& file, PMString& path)
{
    path = SysFileToPMString(file);
}

std::string UTF8ToURL(const std::string& utf8, const std::string& keep)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (unsigned char c : utf8) {
        if (IsUnreserved(c) || (c != 0 && keep.find(static_cast<char>(c)) != std::string::npos)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
    return out;
}

std::string URLToUTF8(const std::string& url)
{
    std::string out;
    out.reserve(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2])));
            i += 2;
            continue;
        }
        out.push_back(url[i]);
    }
    return out;
}

PMString PMStringToURL(const PMString& text)
{
    return NotTranslatable(PMString(UTF8ToURL(text.GetUTF8String())));
}

PMString URLToPMString(const PMString& url)
{
    return NotTranslatable(PMString(URLToUTF8(url.GetUTF8String())));
}

PMString PMStringToFileURL(const PMString& path)
{
    return SysFileToFileURL(PMStringToSysFile(path));
}

PMString SysFileToFileURL(const IDFile& file)
{
    if (file.IsEmpty()) return NotTranslatable(PMString());
    return NotTranslatable(PMString(URI::FromFile(file).GetURI()));
}

ErrorCode CreateFolderIfNeeded(const IDFile& folder, bool16 createParents)
{
    if (folder.IsEmpty()) return kFailure;
    std::error_code ec;
    if (fs::is_directory(folder.GetPath(), ec)) return kSuccess;
    if (createParents) fs::create_directories(folder.GetPath(), ec);
    else fs::create_directory(folder.GetPath(), ec);
    return !ec && fs::is_directory(folder.GetPath(), ec) ? kSuccess : kFailure;
}

ErrorCode CreateFolderIfNeeded(const PMString& path, bool16 createParents)
{
    return CreateFolderIfNeeded(PMStringToSysFile(path), createParents);
}

bool16 GetParentDirectory(const IDFile& file, IDFile& parent)
{
    const fs::path& path = file.GetPath();
    if (!path.has_relative_path() || !path.has_parent_path()) return kFalse;
    parent = IDFile(path.parent_path());
    return kTrue;
}

void GetFileName(const IDFile& file, PMString& name)
{
    name = NotTranslatable(PMString(SwapColonsAndSlashes(UnicodeUtils::UTF8ToUTF16(file.GetPath().filename().string()))));
}

void GetBaseFileName(const IDFile& file, PMString& name)
{
    name = NotTranslatable(PMString(SwapColonsAndSlashes(UnicodeUtils::UTF8ToUTF16(file.GetPath().stem().string()))));
}

void GetExtension(const IDFile& file, PMString& extension)
{
    std::string ext = file.GetPath().extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    extension = NotTranslatable(PMString(ext));
}

IDFile AppendPath(const IDFile& folder, const PMString& name)
{
    return IDFile(AppendHostComponents(folder.GetPath(), name.Units()));
}

void SetSandboxRoot(const fs::path& root)
{
    TheSettings().sandboxRoot = root;
}

IDFile GetSandboxRoot()
{
    const fs::path& root = TheSettings().sandboxRoot;
    if (!root.empty()) return IDFile(root);
    return IDFile(fs::path("/tmp") / ("tz-host-sandbox-" + std::to_string(::getuid())));
}

bool16 GetDocumentsFolder(IDFile& folder) { return WellKnownFolder(folder, "Documents"); }
bool16 GetDesktopFolder(IDFile& folder) { return WellKnownFolder(folder, "Desktop"); }
bool16 GetUserPreferencesFolder(IDFile& folder) { return WellKnownFolder(folder, "Preferences"); }
bool16 GetAppFolder(IDFile& folder) { return WellKnownFolder(folder, "Application"); }
bool16 GetTemporaryFolder(IDFile& folder) { return WellKnownFolder(folder, "Temp"); }

bool16 GetAppRoamingDataFolder(IDFile& folder, const PMString& subFolder)
{
    return WellKnownFolder(folder, "Roaming", subFolder);
}

bool16 GetAppLocalCachedDataFolder(IDFile& folder, const PMString& subFolder)
{
    return WellKnownFolder(folder, "Caches", subFolder);
}

void SetComputerName(const PMString& name) { TheSettings().computerName = NotTranslatable(name); }
PMString GetComputerName() { return TheSettings().computerName; }
void SetUserName(const PMString& name) { TheSettings().userName = NotTranslatable(name); }
PMString GetUserName() { return TheSettings().userName; }

}  // namespace FileUtils

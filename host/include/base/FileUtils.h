#pragma once
// Host path strings, well-known folders and small file helpers.
//
// Host path strings are colon-separated and absolute from the fixed volume name
// kHostVolumeName, which stands for "/": "/Users/ann/a.txt" is "Volume:Users:ann:a.txt"
// and "/" is "Volume:". A ":" inside a real file name appears as "/" in the host form and
// the other way round. A string that starts with "/" is taken as a POSIX path.
//
// Every well-known folder lies under one sandbox root that the host program and tests set
// (SetSandboxRoot); a folder is created when it is asked for.

#include "base/IDFile.h"
#include "base/PMString.h"

namespace FileUtils {

inline constexpr const char* kHostVolumeName = "Volume";

// Path strings. An empty string, another volume or an empty component inside the path
// name no file: the result is empty (and PMStringToIDFile answers false).
IDFile PMStringToSysFile(const PMString& path);
bool16 PMStringToIDFile(const PMString& path, IDFile& file);
PMString SysFileToPMString(const IDFile& file);  // absolute; empty for an empty file
void IDFileToPMString(const IDFile& file, PMString& path);

// Percent-encoding. URL encoding keeps ASCII letters, digits, "-", "." "_", "~" and the
// characters in `keep`; every other UTF-8 byte becomes "%" and two upper-case hex digits.
// Decoding turns each "%" + two hex digits into its byte and leaves anything else as it is.
PMString PMStringToURL(const PMString& text);
PMString URLToPMString(const PMString& url);
std::string UTF8ToURL(const std::string& utf8, const std::string& keep = std::string());
std::string URLToUTF8(const std::string& url);
// "file://" URLs of a host path string or a file.
PMString PMStringToFileURL(const PMString& path);
PMString SysFileToFileURL(const IDFile& file);

// Folders and names.
ErrorCode CreateFolderIfNeeded(const IDFile& folder, bool16 createParents = kTrue);
ErrorCode CreateFolderIfNeeded(const PMString& path, bool16 createParents = kTrue);
bool16 GetParentDirectory(const IDFile& file, IDFile& parent);  // false at "/" or for an empty file
void GetFileName(const IDFile& file, PMString& name);  // with the extension
void GetBaseFileName(const IDFile& file, PMString& name);  // without the last extension
void GetExtension(const IDFile& file, PMString& extension);  // without the point; "" when none
IDFile AppendPath(const IDFile& folder, const PMString& name);

// The sandbox. Unset, it is "/tmp/tz-host-sandbox-<uid>".
void SetSandboxRoot(const std::filesystem::path& root);
IDFile GetSandboxRoot();

// Well-known folders under the sandbox root, created when missing; false when they
// cannot be created. The roaming and cache folders take an optional sub-folder.
bool16 GetDocumentsFolder(IDFile& folder);  // "Documents"
bool16 GetDesktopFolder(IDFile& folder);  // "Desktop"
bool16 GetUserPreferencesFolder(IDFile& folder);  // "Preferences"
bool16 GetAppRoamingDataFolder(IDFile& folder, const PMString& subFolder = PMString());  // "Roaming"
bool16 GetAppLocalCachedDataFolder(IDFile& folder, const PMString& subFolder = PMString());  // "Caches"
bool16 GetAppFolder(IDFile& folder);  // "Application"
bool16 GetTemporaryFolder(IDFile& folder);  // "Temp"

// The names the system reports for this computer and its user; fixed values unless set,
// so that nothing depends on the machine a test runs on.
void SetComputerName(const PMString& name);  // default "Headless Host"
PMString GetComputerName();
void SetUserName(const PMString& name);  // default "user"
PMString GetUserName();

}  // namespace FileUtils

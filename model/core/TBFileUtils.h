#pragma once
// ITBFileUtils on the utility boss. Stateless: every operation works on its arguments and
// the host's file layer.

#include "ITBFileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>

class PMString;

// True when `a` sorts before `b` in the host's case-insensitive comparison.
bool16 CompareCaseInsensitive(const PMString& a, const PMString& b);
// The same for the path strings of two files, both in normalisation form C.
bool16 CompareCaseInsensitiveIDFiles(const IDFile& a, const IDFile& b);

class TBFileUtils : public CPMUnknown<ITBFileUtils> {
public:
    explicit TBFileUtils(IPMUnknown* boss);

    void GetFileName(PMString& path) override;
    bool16 MoveFolder(const PMString& from, const PMString& to) override;
    bool16 DeleteFolder(const IDFile& folder) const override;
    bool16 DeleteFolder(const PMString& path) const override;
    bool16 DoesFileExist(const PMString& path, IDFile* file = nullptr, bool16 tryAlternative = kFalse) override;
    bool16 DoesFolderExist(const PMString& path) override;
    void BuildPath(const PMString& name, PMString& path, bool16 addSeparator = kTrue) override;
    bool16 GetFileList(const IDFile& folder, K2Vector<PMString>& names, bool16 recursive) override;
    bool16 GetFileList(const IDFile& folder, K2Vector<IDFile>& files, bool16 recursive, bool16 sort) override;
    bool16 GetFolderList(const IDFile& folder, K2Vector<PMString>& names, bool16 resolveAliases) override;
    bool16 GetFolderList(const IDFile& folder, K2Vector<IDFile>& folders) override;
    bool16 GetDefaultWorkspaceFolderLocation(PMString& path) override;
    bool16 GetPreferenceFile(const PMString& name, IDFile& file) override;
    void RevealFile(const PMString& path) const override;
    void RevealFolder(const PMString& path) const override;
    bool16 ResolveAlias(const IDFile& file, IDFile& target) const override;
    bool16 CopyFolder(const PMString& from, const PMString& to, bool16 overwrite) override;
    bool16 DeleteFile(const PMString& path) const override;
    bool16 GetDesktopFolder(PMString& path) override;
    bool16 CreateFolderIfNeeded(const PMString& path, bool16 createParents) override;
    bool16 CopyFile(const PMString& from, const PMString& to, bool overwrite) override;
    PMString GetUserDocumentsFolder() const override;
    bool16 DoSaveAsTextFileDialog(const PMString& defaultName, IDFile& file) override;
    IDFile GetDefaultSuppressedUIFile() const override;
    bool16 WriteBufferToWorkspaceFolder(const char* name, const char* data, size_t length,
                                        IDFile* file) const override;
    bool16 WriteBufferToFile(IDFile& file, const char* data, size_t length) const override;
    PMString MakeFilenameSafe(const PMString& name) const override;
    bool16 IsSubFolderOf(const IDFile& folder, const IDFile& item) const override;
    ErrorCode LoadUnicodeFile(const IDFile& file, PMString& text) const override;
    bool16 WriteFile(const IDFile& file, const char* data, size_t length) const override;
    bool16 EncryptFile(IDFile& file, PMString& key) override;
    bool16 DecryptFile(IDFile& file, PMString* key, bool16* flag) override;
    bool16 IsEncryptedFile(IDFile& file) override;
    bool16 DoesFileExist(const IDFile& file) override;
    bool16 GetEncryptionKey(IDFile& file, PMString& key) override;

    // 0 with `file` set, or the host's error code when the path names no file.
    int32 PMStringToSysFile(const PMString& path, IDFile& file) const;
    // The POSIX form of a host path string as NUL-terminated UTF-8; null when the path
    // names no file.
    std::unique_ptr<char[]> HFSToPosixPath(const PMString& path) const;

private:
    enum class FolderTransfer { kCopy, kMove };
    bool16 TransferFolder(FolderTransfer transfer, const PMString& from, const PMString& to, bool16 overwrite) const;
    // Writes the text back over the file as UTF-8.
    bool16 WriteText(const IDFile& file, const PMString& text) const;
};

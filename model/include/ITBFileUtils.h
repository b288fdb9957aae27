#pragma once
// The model plug-in's file-system service, on the utility boss: existence tests, listings,
// the well-known folders, copying, moving and deleting, whole-file reads and writes, safe
// file names and the encryption of whole text files. It holds no state.
//
// Paths are host path strings: ":" separates folders, and a string that begins with "/"
// is a POSIX path. Listings append to the caller's vector without clearing it. Nothing
// here throws: results are false, an error code, an empty string or an empty file.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"

#include <cstddef>

class IDFile;
class PMString;

class ITBFileUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFILEUTILS;

    // Cuts `path` through its last ":" unless that ":" is the first character.
    virtual void GetFileName(PMString& path) = 0;
    // Moves the folder `from` to `to` (new parent and name); `to` must hold a ":".
    virtual bool16 MoveFolder(const PMString& from, const PMString& to) = 0;
    // Deletes a folder with everything in it.
    virtual bool16 DeleteFolder(const IDFile& folder) const = 0;
    virtual bool16 DeleteFolder(const PMString& path) const = 0;
    // True when `path` names an existing file (not a folder); `file` receives it. With
    // `tryAlternative` a path the host conversion does not accept is read a second way
    // (a "file:" URL).
    virtual bool16 DoesFileExist(const PMString& path, IDFile* file = nullptr, bool16 tryAlternative = kFalse) = 0;
    // True when anything, file or folder, exists at `path`.
    virtual bool16 DoesFolderExist(const PMString& path) = 0;
    // Appends `name` to `path`, with a separator ("/" for POSIX paths, else ":") when one
    // is wanted and neither side has it.
    virtual void BuildPath(const PMString& name, PMString& path, bool16 addSeparator = kTrue) = 0;
    // The listings answer false unless `folder` is a folder (or a link to one); links to
    // folders met below it are never entered.
    // Names of the files below `folder`, relative to it, without names that begin with ".";
    // sub-folders (hidden ones too) entered when `recursive`. Sorted without regard to case.
    virtual bool16 GetFileList(const IDFile& folder, K2Vector<PMString>& names, bool16 recursive) = 0;
    // The visible files below `folder`, optionally sorted without regard to case.
    virtual bool16 GetFileList(const IDFile& folder, K2Vector<IDFile>& files, bool16 recursive, bool16 sort) = 0;
    // Names of the sub-folders in listing order; with `resolveAliases` a link to a folder counts.
    virtual bool16 GetFolderList(const IDFile& folder, K2Vector<PMString>& names, bool16 resolveAliases) = 0;
    virtual bool16 GetFolderList(const IDFile& folder, K2Vector<IDFile>& folders) = 0;
    // The documents folder + ":" + "Tabrova Workspace", whether it exists or not.
    virtual bool16 GetDefaultWorkspaceFolderLocation(PMString& path) = 0;
    // The named file in the preferences folder's "Norvane Software" (created when
    // missing); the file itself is not created.
    virtual bool16 GetPreferenceFile(const PMString& name, IDFile& file) = 0;
    // Shows the file or folder in the file browser, or an error alert when it is missing.
    virtual void RevealFile(const PMString& path) const = 0;
    virtual void RevealFolder(const PMString& path) const = 0;
    // `target` := `file`; true when `file` is a link and `target` became what it points to.
    virtual bool16 ResolveAlias(const IDFile& file, IDFile& target) const = 0;
    // Copies the folder `from` to `to` (new parent and name); `to` must hold a ":".
    virtual bool16 CopyFolder(const PMString& from, const PMString& to, bool16 overwrite) = 0;
    // Deletes one file (never a folder).
    virtual bool16 DeleteFile(const PMString& path) const = 0;
    virtual bool16 GetDesktopFolder(PMString& path) = 0;
    // The folder and, when `createParents`, the folders above it.
    virtual bool16 CreateFolderIfNeeded(const PMString& path, bool16 createParents) = 0;
    virtual bool16 CopyFile(const PMString& from, const PMString& to, bool overwrite) = 0;
    // Empty when the system has none.
    virtual PMString GetUserDocumentsFolder() const = 0;
    // Asks the user for a file to save to, offering `defaultName`; true when one was chosen.
    virtual bool16 DoSaveAsTextFileDialog(const PMString& defaultName, IDFile& file) = 0;
    // The workspace's "SuppressedUI.xml" (an existing file of that name in another letter
    // case is taken as it is); empty without the workspace's preferences or project manager.
    virtual IDFile GetDefaultSuppressedUIFile() const = 0;
    // Writes `length` bytes to `name` in the workspace folder, or, with an empty name, to
    // `*file`; `*file` receives the file written. False for no data or no bytes.
    virtual bool16 WriteBufferToWorkspaceFolder(const char* name, const char* data, size_t length,
                                                IDFile* file) const = 0;
    virtual bool16 WriteBufferToFile(IDFile& file, const char* data, size_t length) const = 0;
    // Without control characters; ":" and "/" written as "%3a" and "%2f". A name made only
    // of dots (or of nothing) is no file name: the answer is then empty.
    virtual PMString MakeFilenameSafe(const PMString& name) const = 0;
    // True when `item` is `folder` or lies below it.
    virtual bool16 IsSubFolderOf(const IDFile& folder, const IDFile& item) const = 0;
    // The whole file as text: UTF-16 after a byte-order mark, else UTF-8, else the bytes
    // one by one. 0 on success, 1 when the file cannot be read (text then unchanged).
    virtual ErrorCode LoadUnicodeFile(const IDFile& file, PMString& text) const = 0;
    // Replaces the file's content with the bytes; an empty write leaves an empty file. The
    // old content stays when the write fails.
    virtual bool16 WriteFile(const IDFile& file, const char* data, size_t length) const = 0;
    // Encrypt or decrypt the file's whole text in place through the utility service.
    virtual bool16 EncryptFile(IDFile& file, PMString& key) = 0;
    virtual bool16 DecryptFile(IDFile& file, PMString* key, bool16* flag) = 0;
    virtual bool16 IsEncryptedFile(IDFile& file) = 0;
    // Exists and is a file, not a folder.
    virtual bool16 DoesFileExist(const IDFile& file) = 0;
    // Whether the encrypted file was made with `key`, the caller's candidate (the form holds
    // no key to report): true with the key kept when it opens the file; false with the key
    // emptied when it does not, or when the file cannot be read or is not encrypted.
    virtual bool16 GetEncryptionKey(IDFile& file, PMString& key) = 0;
};

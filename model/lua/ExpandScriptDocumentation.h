#pragma once
// The documentation of the host-scripting interface, a site compiled into the plug-in as a
// package of base64 file records, unpacked into "Tabrova Zodi Scripting Documentation" under
// the project home. The folder's "cdts.txt" keeps the stamp of the package last written
// there: a folder with index.html and that stamp is complete, anything else is written again.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <string>

// The package in pieces, ended by a null pointer: a piece ";FILE;<path>;BASE64_CONTENT;<base64>"
// starts a file (the path relative, ":" between folders), the pieces after it continue its
// base64 text.
extern const char* const dataBlocks[];
// The package's stamp, weekday, month, day, time and year.
extern const char* const dataBlocksDateTime;

class ExpandScriptDocumentation {
public:
    // The operation the utility service offers: true with `indexPath` the site's index.html.
    static bool16 ExpandScriptDocumentationProcess(PMString& indexPath);

    bool16 ExtractionRequired(const PMString& folder);
    bool16 IndexFileExists(const PMString& folder);
    // Every file of the package and then the stamp: true when all were written.
    bool16 ExpandDataToDirectory(const PMString& folder);
    bool16 CreateCompressedDateTimeTextFile(const PMString& folder, const char* stamp);

    bool16 NewFileEntryMarker(const char* piece) const;
    bool16 ExtractFileName(const char* piece, std::string& name) const;
    void BuildBase64Stream(const char* piece, std::string& base64, bool16 newFile);
    bool16 DecodeAndWriteToFile(const std::string& path, const std::string& base64);
    bool16 CreateFolderStructure(const std::string& path, const std::string& root);
    bool16 CreateDirExtra(const std::string& folder, const std::string& root);
    bool16 CreateDir(const std::string& folder);
    static PMString GetFileName(const PMString& path);

private:
    // Error 0x535e9 for the current file in an alert; no file is written after it.
    void Fail(const PMString& name, const PMString& path);

    PMString fCurrentPath;
    PMString fErrorText;
    int16 fError = 0;
};

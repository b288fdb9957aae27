#pragma once
// The structured log and report document (see ITBLogFile), held in an XML document object
// of the plug-in. When that object cannot be made the log stays without document and every
// building and writing operation does nothing.

#include "ITBLogFile.h"
#include "ITBXMLParser.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"

#include <string>

class TBLogFile : public ITBLogFile {
public:
    explicit TBLogFile(const PMString& title);
    TBLogFile(const TBLogFile&) = delete;
    TBLogFile& operator=(const TBLogFile&) = delete;

    ITBXMLNode* NewEntry(ITBXMLNode* parent) override;
    ITBXMLNode* NewEntriesCollection(ITBXMLNode* parent) override;
    ITBXMLNode* AppendToEntry(const PMString& key, const PMString& value) override;
    ITBXMLNode* AppendToEntry(const PMString& key, int32 value) override;
    void SetAttribute(const PMString& name, const PMString& value, ITBXMLNode* node) override;
    ITBXMLNode* GetRootElement() const override { return fRoot; }
    const PMString& GetTitle() const override { return fTitle; }
    void SetOutputFormat(int32 format) override { fFormat = format; }
    int32 GetOutputFormat() const override { return fFormat; }
    bool16 Write(const IDFile& file, bool16 withStylesheet, bool16 content) override;

    void SetXSLTFileName(const PMString& name) { fXSLTFileName = name; }
    // Writes the document as XML under `name` into the workspace's "Reports" folder (made
    // when missing); false when there is no workspace folder or nothing was written. In the
    // browser format the XML names the stylesheet, which is written beside it (see
    // WriteStylesheet).
    bool16 WriteToWorkspaceReportsFolder(const PMString& name) override;
    // The report stylesheet as written: the XSLT behind a mark line with its checksum.
    static std::string GetStylesheetText();
    // Writes the report stylesheet to `file` when the file is missing or is an unedited copy
    // of another version of ours; a copy the user edited (or any other file) stays as it is.
    // False when it had to be written and could not be.
    static bool16 WriteStylesheet(const IDFile& file);
    void OpenInBrowser() const override;
    // The local date in the host's short form, ", ", and the time.
    static void GetDateTimeString(PMString& text);
    // Appends the characters of `in` that XML 1.0 can carry to `out`.
    static void StripInvalid(const PMString& in, PMString& out);

private:
    InterfacePtr<ITBXMLParser> fDocument;
    ITBXMLNode* fRoot = nullptr;
    ITBXMLNode* fEntries = nullptr;
    ITBXMLNode* fEntry = nullptr;
    int32 fNextIndex = 1;
    PMString fTitle;
    PMString fXSLTFileName;
    int32 fFormat = kBrowser;
    IDFile fWrittenFile;
};

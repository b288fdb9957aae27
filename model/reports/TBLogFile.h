#pragma once
// The structured log and report document (see ITBLogFile), held in an XML document object
// of the plug-in. When that object cannot be made the log stays without document and every
// building and writing operation does nothing.

#include "ITBLogFile.h"
#include "ITBXMLParser.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"

#include <string>

class ITBHTMLTable;

class TBLogFile : public ITBLogFile {
public:
    explicit TBLogFile(const PMString& title);
    TBLogFile(const TBLogFile&) = delete;
    TBLogFile& operator=(const TBLogFile&) = delete;

    ITBXMLNode* NewEntry(ITBXMLNode* parent) override;
    ITBXMLNode* NewEntriesCollection(ITBXMLNode* parent) override;
    ITBXMLNode* AppendToEntry(const char* key, const PMString& value) override;
    ITBXMLNode* AppendToEntry(const PMString& key, const PMString& value) override;
    ITBXMLNode* AppendToEntry(const PMString& key, int32 value) override;
    void SetAttribute(const PMString& name, const PMString& value, ITBXMLNode* node) override;
    void SetAttribute(const char* name, const char* value, ITBXMLNode* node) override;
    void SetAttribute(const char* name, const PMString& value, ITBXMLNode* node) override;
    // Writes the document as XML under `name` into the workspace's "Reports" folder (made
    // when missing); false when there is no workspace folder or nothing was written. In the
    // browser format the XML names the stylesheet, which is written beside it (see
    // WriteStylesheet).
    bool16 WriteToWorkspaceReportsFolder(const PMString& name) override;
    void OpenInBrowser() override;
    void SetXSLTFileName(const PMString& name) override { fXSLTFileName = name; }
    void SetOutputFormat(int32 format) override { fFormat = format; }

    ITBXMLNode* GetRootElement() const override { return fRoot; }
    const PMString& GetTitle() const override { return fTitle; }
    int32 GetOutputFormat() const override { return fFormat; }
    bool16 Write(const IDFile& file, bool16 withStylesheet, bool16 content) override;
    bool16 Write(const IDFile& file, bool16 withStylesheet, bool16 content, PMString& error) override;

    // The XML form, with the processing instruction that names the stylesheet when asked.
    bool16 WriteXML(const IDFile& file, bool16 withStylesheet, bool16 content);
    // The tabular forms, from the grid ConvertXMLRootToTBHTMLTable lays out; false, and no
    // file, when the document gives no heading, group name or value.
    bool16 WriteCSV(const IDFile& file, PMString& error);
    bool16 WriteExcel(const IDFile& file, PMString& error);

    // Lays the document out as a grid: the heading entry's keys in row 0, then a row per
    // collection (its "name" in column 0) and per entry with children (a column per "value").
    // With `styled`, header, group, placed and out-of-date cells carry their style codes.
    // True when anything was written.
    static bool16 ConvertXMLRootToTBHTMLTable(ITBXMLNode* documentRoot, ITBHTMLTable* table, bool16 styled);

    // The report stylesheet as written: the XSLT behind a mark line with its checksum.
    static std::string GetStylesheetText();
    // Writes the report stylesheet to `file` when the file is missing or is an unedited copy
    // of another version of ours; a copy the user edited (or any other file) stays as it is.
    // False when it had to be written and could not be.
    static bool16 WriteStylesheet(const IDFile& file);
    // The local date in the host's short form, ", ", and the time.
    static void GetDateTimeString(PMString& text);
    // Appends the characters of `in` that XML 1.0 can carry to `out`: tab, line feed,
    // carriage return and everything from the space on, but for U+FFFE and U+FFFF.
    static void StripInvalid(const PMString& in, PMString& out);

private:
    // The current collection, the root's "logentries" made when there is none yet.
    ITBXMLNode* CurrentCollection();
    ITBXMLNode* AppendPair(const PMString& key, const PMString& value);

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

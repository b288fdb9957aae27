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
    bool16 WriteToWorkspaceReportsFolder(const PMString& name) override;
    void OpenInBrowser() override;
    void OpenInBrowser(const PMString& xmlName, const PMString& stylesheetName, const PMString& htmlName) override;
    void OpenHTMLInBrowser() override;
    bool16 WriteHTMLToWorkspaceReportsFolder(const char* html) override;
    bool16 WriteToWorkspaceReportsFolderBasic(const PMString& name) override;
    bool16 WriteXSLT2ToWorkspaceReportsFolder() override;
    void SetXSLTFileName(const PMString& name) override { fXSLTFileName = name; }
    void OpenFileWithApp() override;
    void OpenInExcel() override;
    void OpenInText() override;
    void OpenApplicationFile(const PMString& path, const PMString& extension, bool16 editor) override;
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

    // The stylesheets as written: the XSLT behind a mark line with its checksum.
    static std::string GetStylesheetText();
    static std::string GetStylesheet2Text();
    // Writes a stylesheet's `text` to `file` when the file is missing or is an unedited copy
    // of another version of ours; a copy the user edited (or any other file) stays as it is.
    // False when it had to be written and could not be.
    static bool16 WriteStylesheet(const IDFile& file, const std::string& text);
    // The first stylesheet under the stylesheet name into the reports folder, which must be
    // there; true when a file of that name stays.
    bool16 WriteXSLTToWorkspaceReportsFolder();
    // Writes the HTML page the stylesheet in `stylesheet` makes of the XML in `xml` into
    // `html` through the host's XML services. False, and `html` as it was, when any step
    // fails: a missing service, an unreadable file, a broken stylesheet.
    static bool16 Transform(const IDFile& xml, const IDFile& stylesheet, const IDFile& html);

    // The workspace's reports folder; false without a workspace folder. Not made here.
    static bool16 GetReportsFolder(IDFile& folder);
    // A file name from a title that stays in the folder it is written to: the part after
    // the last path separator or ":", with control characters and a leading "." made "_".
    // Other characters ("?" among them) stay; empty when nothing is left.
    static PMString SafeFileName(const PMString& name);
    // True when the host runs as its server edition, which opens nothing.
    static bool16 IsServerEdition();
    // The local date in the host's short form, ", ", and the time.
    static void GetDateTimeString(PMString& text);
    // Appends the characters of `in` that XML 1.0 can carry to `out`: tab, line feed,
    // carriage return and everything from the space on, but for U+FFFE and U+FFFF.
    static void StripInvalid(const PMString& in, PMString& out);

private:
    bool16 WriteIntoReportsFolder(const PMString& name, bool16 withStylesheet);
    bool16 WriteNamedStylesheet(const std::string& text);
    // The reports folder's file of a name of the caller's, made safe; false when none.
    static bool16 ReportsFile(const PMString& name, IDFile& file);
    void OpenInBrowser(const IDFile& xml, const IDFile& stylesheet, const IDFile& html);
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
    // The file written last into the reports folder; none after a failed write.
    IDFile fWrittenFile;
};

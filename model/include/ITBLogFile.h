#pragma once
// The structured log and report document: a root element "tabrova" with a title, the time
// of creation and a version, and below it collections of numbered entries, each an ordered
// list of key/value pairs. Not reference-counted: its creator owns it and deletes it.
//
// The operations come in the order of the interface's table; then the accessors of this
// system.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class IDFile;
class ITBXMLNode;

class ITBLogFile {
public:
    // Output formats: the XML file shown through a stylesheet, the XML file as text, a
    // spreadsheet and comma-separated values.
    enum eFormat : int32 { kBrowser = 1, kXML = 2, kExcel = 3, kCSV = 4 };

    virtual ~ITBLogFile() = default;

    // Appends an "entry" numbered from 1 over the whole document, to `parent` or else to
    // the current collection (the root's "logentries", made on first use); it becomes the
    // current entry. Nil when the document could not be made.
    virtual ITBXMLNode* NewEntry(ITBXMLNode* parent) = 0;
    // Appends a new "logentries" collection to `parent` or else to the root; it becomes the
    // current collection and the current entry.
    virtual ITBXMLNode* NewEntriesCollection(ITBXMLNode* parent) = 0;
    // Appends a "keyvalue" pair to the current entry; nil before the first entry or
    // collection. Translatable keys and values show translated; characters XML cannot carry
    // are left out. A C-string key is taken as it stands, an integer value as its decimal.
    virtual ITBXMLNode* AppendToEntry(const char* key, const PMString& value) = 0;
    virtual ITBXMLNode* AppendToEntry(const PMString& key, const PMString& value) = 0;
    virtual ITBXMLNode* AppendToEntry(const PMString& key, int32 value) = 0;
    // Sets (or replaces) an attribute of `node`, or of the current collection when `node` is
    // nil, untranslated; characters XML cannot carry are left out of the value. Nothing
    // before the first collection exists.
    virtual void SetAttribute(const PMString& name, const PMString& value, ITBXMLNode* node) = 0;
    virtual void SetAttribute(const char* name, const char* value, ITBXMLNode* node) = 0;
    virtual void SetAttribute(const char* name, const PMString& value, ITBXMLNode* node) = 0;
    // Writes the document in its output format into the workspace's reports folder
    // "Tabrova Zodi Reports" (made when missing) under `name` made safe (SafeFileName), and
    // the report stylesheet beside it, which the XML names. False, and nothing to open
    // after, when either could not be written.
    virtual bool16 WriteToWorkspaceReportsFolder(const PMString& name) = 0;
    // Shows the file written last in the browser: the HTML page its stylesheet makes (the
    // title plus ".html" in the reports folder), or the file itself when no page could be
    // made. Nothing before a successful write, and nothing on the server edition.
    virtual void OpenInBrowser() = 0;
    // The same for three files of the reports folder, named by the caller.
    virtual void OpenInBrowser(const PMString& xmlName, const PMString& stylesheetName, const PMString& htmlName) = 0;
    // Shows the title plus ".html" of the reports folder, whether or not it is there.
    virtual void OpenHTMLInBrowser() = 0;
    // Writes `html` (UTF-8, up to its terminating zero) as the title plus ".html" into the
    // reports folder. False on the server edition and when nothing could be written.
    virtual bool16 WriteHTMLToWorkspaceReportsFolder(const char* html) = 0;
    // As WriteToWorkspaceReportsFolder, without the stylesheet: the caller writes the one
    // its XML names.
    virtual bool16 WriteToWorkspaceReportsFolderBasic(const PMString& name) = 0;
    // Writes the second stylesheet (which breaks values at every "_BR_") under the
    // stylesheet name into the reports folder; a file there the user edited stays.
    virtual bool16 WriteXSLT2ToWorkspaceReportsFolder() = 0;
    virtual void SetXSLTFileName(const PMString& name) = 0;
    // Opens the file written last in the application of the output format: the browser, the
    // text editor for XML as text, the spreadsheet application for the tabular forms.
    virtual void OpenFileWithApp() = 0;
    // The file written last in the editor of ".xlsx" files, respectively of ".txt" files.
    virtual void OpenInExcel() = 0;
    virtual void OpenInText() = 0;
    // Opens `path` in the application the system has for `extension` (without the dot), as
    // its editor or its viewer.
    virtual void OpenApplicationFile(const PMString& path, const PMString& extension, bool16 editor) = 0;
    virtual void SetOutputFormat(int32 format) = 0;

    // The "tabrova" element, for writers that add elements of their own below it.
    virtual ITBXMLNode* GetRootElement() const = 0;
    // The title as given, untranslated: the base name of the report's pages.
    virtual const PMString& GetTitle() const = 0;
    virtual int32 GetOutputFormat() const = 0;
    // Writes the document to `file` in its output format: a spreadsheet, comma-separated
    // values, or else XML (with the stylesheet instruction when asked). False, and no file,
    // when nothing could be written; `error` then says why where the writer told.
    virtual bool16 Write(const IDFile& file, bool16 withStylesheet, bool16 content) = 0;
    virtual bool16 Write(const IDFile& file, bool16 withStylesheet, bool16 content, PMString& error) = 0;
};

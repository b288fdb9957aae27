#pragma once
// The structured log and report document: a root element "tabrova" with a title, the time
// of creation and a version, and below it collections of numbered entries, each an ordered
// list of key/value pairs. Not reference-counted: its creator owns it and deletes it.
//
// The operations come in the order of the interface's table, the reports folder's opening
// and HTML forms among them as they are built; then the accessors of this system.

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
    // Writes the document as XML into the workspace's reports folder under the last part
    // of `name` only, so no name leads outside it; in the browser format with the report
    // stylesheet beside it, which the XML names. False when nothing was written.
    virtual bool16 WriteToWorkspaceReportsFolder(const PMString& name) = 0;
    // Opens the file written last in the browser; nothing before a write.
    virtual void OpenInBrowser() = 0;
    virtual void SetXSLTFileName(const PMString& name) = 0;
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

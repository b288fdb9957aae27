#pragma once
// The structured log and report document: a root element "tabrova" with a title, the time
// of creation and a version, and below it collections of numbered entries, each an ordered
// list of key/value pairs. Not reference-counted: its creator owns it and deletes it.
//
// Only what the subsystems built so far call is declared; the reports subsystem gives it
// the rest of its operations (tabular outputs, stylesheets).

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
    // the current collection (made on first use); it becomes the current entry. Nil when
    // the document could not be made.
    virtual ITBXMLNode* NewEntry(ITBXMLNode* parent) = 0;
    // Appends a "logentries" collection to `parent` or else to the root; it becomes current.
    virtual ITBXMLNode* NewEntriesCollection(ITBXMLNode* parent) = 0;
    // Appends a "keyvalue" pair to the current entry; nil without one.
    virtual ITBXMLNode* AppendToEntry(const PMString& key, const PMString& value) = 0;
    virtual ITBXMLNode* AppendToEntry(const PMString& key, int32 value) = 0;
    // Sets an attribute of `node`, or of the current entry when `node` is nil; characters
    // that XML cannot carry are left out of the value.
    virtual void SetAttribute(const PMString& name, const PMString& value, ITBXMLNode* node) = 0;
    virtual ITBXMLNode* GetRootElement() const = 0;
    virtual const PMString& GetTitle() const = 0;
    virtual void SetOutputFormat(int32 format) = 0;
    virtual int32 GetOutputFormat() const = 0;
    // Writes the document to `file` in its output format; false when nothing was written.
    virtual bool16 Write(const IDFile& file, bool16 withStylesheet, bool16 content) = 0;
    // Writes the document as XML into the workspace's "Reports" folder under the last part
    // of `name` only, so no name leads outside it; in the browser format with the report
    // stylesheet beside it, which the XML names. False when nothing was written.
    virtual bool16 WriteToWorkspaceReportsFolder(const PMString& name) = 0;
    // Opens the file written last in the browser; nothing before a write.
    virtual void OpenInBrowser() const = 0;
};

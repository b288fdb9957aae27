#pragma once
// How every report marks what it lists: a record's entry carries the record's state, and a
// field's key/value element how often the field is placed and whether what is placed is up
// to date. The stylesheets and the spreadsheet form turn these into cell classes and styles.

class ITBField;
class ITBLogFile;
class ITBRecord;
class ITBXMLNode;

namespace TBReportAttributes {

// "placecount" (decimal) and "docstate" ("uptodate" for document state 0 or 1, "outofdate"
// for 2, none for any other) on `pair`, only for a field placed at least once.
void AddFieldAttributes(ITBLogFile* log, ITBXMLNode* pair, ITBField* field);
// "state" on `entry`: "updated", "inserted", "deleted" from the last synchronisation, else
// "unchanged".
void AddRecordAttributes(ITBLogFile* log, ITBXMLNode* entry, ITBRecord* record);

}  // namespace TBReportAttributes

/*
 * Puts the shared report attributes on nodes the caller has already made in the log document. Both
 * functions do nothing when a pointer is nil, so a caller can pass on whatever node the log gave
 * it without a check of its own.
 */
#include "TBReportAttributes.h"

#include "ITBField.h"
#include "ITBLogFile.h"
#include "ITBRecord.h"

#include <string>

namespace TBReportAttributes {

void AddFieldAttributes(ITBLogFile* log, ITBXMLNode* pair, ITBField* field)
{
    // A nil node would land on the current collection instead of the pair.
    if (!log || !pair || !field) return;
    const int32 placed = field->GetPlacedCount();
    if (placed <= 0) return;
    log->SetAttribute("placecount", std::to_string(placed).c_str(), pair);
    // Not placed counts as up to date here: a field with a placed count of 2 in that state gets
    // placecount "2" and docstate "uptodate".
    switch (field->GetDocState()) {
        case ITBField::kDocStateNotPlaced:
        case ITBField::kDocStatePlaced:
            log->SetAttribute("docstate", "uptodate", pair);
            break;
        case ITBField::kDocStateContentDiffers:
            log->SetAttribute("docstate", "outofdate", pair);
            break;
        default:
            break;
    }
}

void AddRecordAttributes(ITBLogFile* log, ITBXMLNode* entry, ITBRecord* record)
{
    if (!log || !entry || !record) return;
    // Stays for each status the switch does not name, so an entry that passes the check above gets
    // a state in every case.
    const char* state = "unchanged";
    switch (record->GetSynchroniseStatus()) {
        case ITBRecord::kUpdated:
            state = "updated";
            break;
        case ITBRecord::kInserted:
            state = "inserted";
            break;
        case ITBRecord::kDeleted:
            state = "deleted";
            break;
        default:
            break;
    }
    log->SetAttribute("state", state, entry);
}

}  // namespace TBReportAttributes

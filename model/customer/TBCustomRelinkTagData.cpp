#include "TBCustomRelinkTagData.h"

TBCustomRelinkTagData::TBCustomRelinkTagData(int32 kind, const PMString& projectName, const PMString& key,
                                             const PMString& fieldName, const PMString& recordID,
                                             const PMString& fieldID, int32 state)
    : fKind(kind),
      fProjectName(projectName),
      fKey(key),
      fFieldName(fieldName),
      fState(state),
      fRecordID(recordID),
      fFieldID(fieldID)
{
}

bool16 TBCustomRelinkTagData::Matches(const TBCustomRelinkTagData& other) const
{
    return fProjectName == other.fProjectName && fKey == other.fKey && fFieldName == other.fFieldName &&
                   fRecordID == other.fRecordID && fFieldID == other.fFieldID
               ? kTrue
               : kFalse;
}

bool16 TBCustomRelinkTagData::HasChildIDs() const
{
    return !fRecordID.IsEmpty() || !fFieldID.IsEmpty() ? kTrue : kFalse;
}

bool16 TBCustomRelinkTagData::IsUnchanged() const
{
    return fNewProjectName == fProjectName && fNewKey == fKey && fNewFieldName == fFieldName &&
                   fNewRecordID == fRecordID && fNewFieldID == fFieldID
               ? kTrue
               : kFalse;
}

#pragma once
// A row of the combined data source dialog's data sources table: one member data source with
// its prefixes (each stored with its trailing ".") and automatic synchronisation, whether
// the dialog changed it, whether it is the table's header row, and what validating the
// member answered when it was loaded.

#include "ITBExternalDataSource.h"
#include "TBTableRow.h"

#include <memory>

class TBUIExternalDataPanelTableRow : public TBTableRow {
public:
    using SourcePtr = std::shared_ptr<ITBExternalDataSource>;

    TBUIExternalDataPanelTableRow() = default;
    explicit TBUIExternalDataPanelTableRow(const SourcePtr& source);
    ~TBUIExternalDataPanelTableRow() override = default;

    // Nothing for an empty source.
    void ReadFromDataSource(const SourcePtr& source, bool16 withName);
    // Nothing for an empty source; the accessible flag is the model's own and never written.
    void WriteToDataSource(const SourcePtr& source, bool16 withName) const;

    const PMString& GetName() const { return fName; }
    void SetName(const PMString& name) { fName = name; }
    const PMString& GetKeyPrefix() const { return fKeyPrefix; }
    void SetKeyPrefix(const PMString& prefix) { fKeyPrefix = prefix; }
    const PMString& GetFieldPrefix() const { return fFieldPrefix; }
    void SetFieldPrefix(const PMString& prefix) { fFieldPrefix = prefix; }
    bool16 IsAccessible() const { return fAccessible; }
    bool16 GetSynchronizeAutomatically() const { return fSynchronizeAutomatically; }
    void SetSynchronizeAutomatically(bool16 synchronize) { fSynchronizeAutomatically = synchronize; }
    bool16 IsChanged() const { return fChanged; }
    void SetChanged(bool16 changed) { fChanged = changed; }
    bool16 IsHeaderRow() const { return fIsHeaderRow; }
    void SetHeaderRow(bool16 header) { fIsHeaderRow = header; }
    int32 GetValidationError() const { return fValidationError; }
    void SetValidationError(int32 error) { fValidationError = error; }

private:
    PMString fName;
    PMString fKeyPrefix;
    PMString fFieldPrefix;
    bool16 fAccessible = kFalse;
    bool16 fSynchronizeAutomatically = kFalse;
    bool16 fChanged = kFalse;
    bool16 fIsHeaderRow = kFalse;
    int32 fValidationError = 0;
};

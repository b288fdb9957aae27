/*
 * Supplies default answers for a data source's operations, so that a test's double overrides just
 * the ones its test is about. The template sits between the interface and the double: calls the
 * double does not override end here, change no state and return a constant. Lookups find nothing,
 * counts are mostly 0, and names and folders are empty. Operations of the base that are not
 * answered here stay as the base leaves them, so the double has to supply those that are pure.
 */
#pragma once
// The operations every data source must have, answered with nothing, for the tests' own
// project doubles: a double derives from InertProject<ITBProject> (a plain object) or
// InertProject<CPMUnknown<ITBProject>> (a boss implementation) and gives what it plays.

#include "ITBProject.h"
#include "TBError.h"

// Base is a parameter so that one set of answers serves plain objects and boss implementations
// alike. Its constructors are inherited, so a double can pass on whatever its base needs. Since
// the methods are marked override, a signature changed in the interface stops the build here.
template <class Base>
class InertProject : public Base {
public:
    using Base::Base;

    // Reported as loaded from the start, so a double needs no loading step.
    bool16 IsLoaded() const override { return kTrue; }
    int32 CountRecordsDifferentToDocument() const override { return 0; }
    ITBRecord* FindRecord(const PMString&) const override { return nullptr; }
    ITBRecord* QueryRecord(const PMString&) const override { return nullptr; }
    ITBRecord* QueryRecordIgnoreWhiteSpace(const PMString&) const override { return nullptr; }
    // The int16 passed by reference is left as the caller set it; kFalse is the whole answer.
    bool16 GetTabularFieldPlacedStatus(ITBRecord*, ITBField*, const PMString&, int16&) const override { return kFalse; }
    void AdjustTabularFieldPlacedStatus(ITBRecord*, ITBField*, const PMString&, int16, int16) override {}
    int32 AddCustomField(ITBFieldDefinition*, ITBFieldDefinitionList*, ITBRecordList*) override { return 0; }
    // Unlike the overload above, which returns 0, this one returns 1.
    int32 AddCustomField(ITBFieldDefinition*) override { return 1; }
    int32 RemoveCustomField(ITBFieldDefinition*, int16) override { return 0; }
    int32 CustomFieldsAddedOrRemoved() override { return 0; }
    void RecreateFormattedContent(int16) override {}
    int32 AdoptFieldDefinitionsToAllDSVs() override { return 0; }
    // Reports success without writing anything and leaves the PMString untouched.
    int32 Save(int32, PMString&, int16) override { return kSuccess; }
    int32 GetLoadState() const override { return 3; }
    // The revision never changes, so code that compares two readings sees no update.
    uint32 GetRevisionNumber() const override { return 1; }
    uint32 GetSynchroniseCount() const override { return 0; }
    GlobalTime GetLastSynchroniseTime() const override { return GlobalTime(); }
    PMString GetProjectNamePart() const override { return PMString(); }
    PMString GetAssetFolderLocation() const override { return PMString(); }
    PMString GetDataFolderLocation() const override { return PMString(); }
    PMString GetLocalDataFolderLocation() const override { return PMString(); }
    PMString GetFullPathToPreset(const PMString&) const override { return PMString(); }
    int32 GetFirstRecordNumberOfFields() const override { return 0; }
    int64 GetUnformattedContentCount() const override { return 0; }
    int64 GetFormattedContentCount() const override { return 0; }
    void GetDSVNames(K2Vector<PMString>&) const override {}
    // The name is cleared so that no earlier text of the caller's survives. The vector getters
    // around it add nothing and do not clear.
    void GetProviderName(PMString& name) const override { name.clear(); }
    void GetFieldsBasedOnDependencies(K2Vector<PMString>&) const override {}
    int32 GetTabularDataPersistedCache(std::vector<std::pair<PMString, PMString>>&) const override { return 0; }
    int32 GetTabularDataTransientCache(std::vector<std::pair<PMString, PMString>>&) const override { return 0; }
    bool16 FlushRelatedRecordsCache() override { return kTrue; }
    void TheseFieldsHaveBeenUpdated(const K2Vector<PMString>&, int16, int16, int32, ITBRecord* const*,
                                    ITBRecord* const*) override
    {
    }
    void TheseFieldOptionsHaveBeenUpdated(const K2Vector<PMString>&, int16, int16, int32) override {}
    void FlushUpdatedFieldOptionsQueue(int16, int16, int32) override {}
    ITBRecord* FindRecordIgnoreWhiteSpace(const PMString&) const override { return nullptr; }
    bool16 GetScriptFile(const PMString&, IDFile&) const override { return kFalse; }
    bool16 GetLUAScriptFile(const PMString&, IDFile&) const override { return kFalse; }
    bool16 GetScriptFiles(K2Vector<IDFile>&, const PMString*) const override { return kFalse; }
    bool16 GetScriptFiles(K2Vector<PMString>&, const PMString*) const override { return kFalse; }
    TBLUADataOptions* GetLUADataOptions() override { return nullptr; }
    // The three logging answers agree: no statement is accepted, none is reported and IsLogging is
    // kFalse.
    ErrorCode SetLoggingStatement(const PMString&) override { return kFailure; }
    PMString GetLoggingStatement() const override { return PMString(); }
    bool16 IsLogging() const override { return kFalse; }
    ErrorCode LogEvent(ITBProject::eEventType, const PMString&, ITBProductGroupWrapper*) const override
    {
        return kFailure;
    }
    TBError ExecuteScriptEvent(const PMString&, ITBRecord*, ITBField*, UIDRef*, IDocument*, ITBProductGroupWrapper*,
                               PMString*) override
    {
        // Success although no script runs, so a caller that stops on an error carries on.
        return TBError(kSuccess);
    }
};

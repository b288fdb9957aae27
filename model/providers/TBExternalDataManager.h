/*
 * Declares a source that is a plain set of values and the manager that lists such sources. The
 * manager hands out shared pointers to its own entries, so a change made through one shows in
 * later lookups.
 */
#pragma once
// The external sources of a combined data source (see ITBExternalDataManager), and the plain
// source object it hands out.

#include "ITBExternalDataManager.h"
#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

// The values live in members inherited from the interface class; fGroupName and fAccessible have
// no accessor here, though ReadWriteXML carries them.
class TBExternalDataSource : public ITBExternalDataSource {
public:
    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) override { fName = name; }
    const PMString& GetKeyPrefix() const override { return fKeyPrefix; }
    void SetKeyPrefix(const PMString& prefix) override { fKeyPrefix = prefix; }
    const PMString& GetFieldPrefix() const override { return fFieldPrefix; }
    void SetFieldPrefix(const PMString& prefix) override { fFieldPrefix = prefix; }
    bool16 GetSynchronizeAutomatically() const override { return fSynchronizeAutomatically; }
    void SetSynchronizeAutomatically(bool16 synchronize) override { fSynchronizeAutomatically = synchronize; }
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
};

class TBExternalDataManager : public CPMUnknown<ITBExternalDataManager> {
public:
    explicit TBExternalDataManager(IPMUnknown* boss);

    int32 CountExternalDataSources() const override { return static_cast<int32>(fDataSources.size()); }
    SourcePtr GetNthExternalDataSource(int32 index) const override;
    // The new source belongs to the caller alone until it is passed to AddExternalDataSource.
    SourcePtr CreateExternalDataSource() const override;
    void AddExternalDataSource(const SourcePtr& source) override;
    SourcePtr GetExternalDataSource(const PMString& name) const override;
    SourcePtr FindDataSourceByFieldName(const PMString& fieldName) const override;
    const PMString& GetDataSourceFieldName() const override { return fDataSourceFieldName; }
    void SetDataSourceFieldName(const PMString& name) override;

private:
    // Holds no null entries, since adding is the one way in and it filters them. Ownership is
    // shared with callers.
    K2Vector<SourcePtr> fDataSources;
    // Set only through SetDataSourceFieldName, which keeps it untranslatable.
    PMString fDataSourceFieldName;
};

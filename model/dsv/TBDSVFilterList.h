#pragma once
// ITBDSVFilterList on the view boss (persistent): UIDs of filter objects in the view's own
// database.

#include "ITBDSVFilterList.h"
#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

class IDataBase;
class IPMStream;

class TBDSVFilterList : public CPMUnknown<ITBDSVFilterList> {
public:
    explicit TBDSVFilterList(IPMUnknown* boss);

    int32 Length() const override { return fUIDs.Length(); }
    UIDRef GetRef(int32 index) const override;
    UID GetNthUID(int32 index) const override;
    ITBDSVFilter* QueryNth(int32 index) const override;
    ITBDSVFilter* QueryByName(const PMString& name) const override;
    void Insert(UID filter) override;
    void Append(UID filter) override;
    int32 GetIndexByName(const PMString& name) const override;
    void Remove(UID filter) override;
    void RemoveAll() override;
    bool16 Compare(const ITBDSVFilterList* other) const override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    bool16 Compare(ITBXMLClassMapper* mapper) const override;
    void Clone(const ITBDSVFilterList* other) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

    // Deletes those of `filters` that are filter objects of `db`.
    static void DeleteFilterObjects(IDataBase* db, const K2Vector<UID>& filters);

private:
    IDataBase* GetDataBase() const;
    // Empties the list for new contents, deleting the filter objects it held.
    void ReplaceAllDeletingOld();

    K2Vector<UID> fUIDs;
};

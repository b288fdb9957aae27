#pragma once
// ITBDSVBossList on the workspace: the views in order of addition, saved with the workspace.

#include "ITBDSVBossList.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVBossList : public CPMUnknown<ITBDSVBossList> {
public:
    explicit TBDSVBossList(IPMUnknown* boss);

    void Append(const UID& uid) override;
    void Delete(const UID& uid) override;
    void Delete(const UIDList& list) override;
    const UIDList& GetList() const override { return fList; }
    int32 Length() const override { return fList.Length(); }
    UIDRef GetByIndex(int32 index) const override { return UIDRef(GetDataBase(), fList[index]); }
    UIDRef GetByName(const PMString& name) const override;
    IDataBase* GetDataBase() const override;

    // A format version, the count, then each view's UID as a reference the host remaps.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    UIDList fList;
};

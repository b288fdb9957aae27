#pragma once
// The data behind a script's DIALOG object: the description of the dialog it builds. The
// userdata owns one; a callback's DIALOG owns a copy of the shown dialog's description.

#include "IGenericDlgData.h"
#include "ITBRefCountedObject.h"
#include "TTBRefCountedObject.h"

#include <string>
#include <unordered_set>
#include <vector>

struct lua_State;

class ITBLUADIALOG : public ITBRefCountedObject {
public:
    virtual IGenericDlgData& GetData() = 0;
};

class TBLUADIALOG : public TTBRefCountedObject<ITBLUADIALOG> {
public:
    TBLUADIALOG() = default;
    ~TBLUADIALOG() override;
    TBLUADIALOG(const TBLUADIALOG&) = delete;
    TBLUADIALOG& operator=(const TBLUADIALOG&) = delete;

    IGenericDlgData& GetData() override { return fData; }
    // A copy does not own the references it copied, but does own those it took itself for
    // controls that stay in its own lists: they die with it.
    void KeepReference(lua_State* state, int32 reference);

    // The identifiers of the rows added before the dialog is shown, and the lowest number a
    // generated "draw<n>" may still take: numbering a row does not look at every row again.
    struct RowNumbering {
        std::unordered_set<std::string> fIDs;
        int64 fNext = 1;
        size_t fCount = 0;
        const void* fLast = nullptr;
    };
    RowNumbering& GetRowNumbering();
    void RowAdded(const std::string& id);

private:
    IGenericDlgData fData;
    lua_State* fReferenceState = nullptr;
    std::vector<int32> fOwnReferences;
    RowNumbering fRowNumbering;
};

#pragma once
// What kOverrideMasterPageItemCmdBoss overrides, and what it made. Each entry names a master
// item, the document page to override it on, and the matrix from the master spread's space
// to the page's spread space (IMasterPageTransform of the page gives the usual one). After
// processing, the results list per entry, in order, the master item, its override on the
// page and the page; an entry the page already overrides with a local item answers that
// item and makes no copy.

#include "base/PMMatrix.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IOverrideMasterPageItemCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOVERRIDEMASTERPAGEITEMCMDDATA;

    virtual void AddItem(const UIDRef& masterItem, UID page, const PMMatrix& masterToPage) = 0;
    virtual int32 GetItemCount() const = 0;
    virtual UIDRef GetNthItem(int32 n) const = 0;
    virtual UID GetNthPage(int32 n) const = 0;
    virtual PMMatrix GetNthTransform(int32 n) const = 0;

    virtual int32 GetResultCount() const = 0;
    virtual void GetNthResult(int32 n, UID* masterItem, UID* overrideItem, UID* page = nullptr) const = 0;
    // The command's side.
    virtual void AddResult(UID masterItem, UID overrideItem, UID page) = 0;
    virtual void ClearResults() = 0;
};

#pragma once
// What kNewSpreadCmdBoss makes: a spread of `pageCount` pages side by side (the size and
// margins of the document's first page) at spread position `at` (-1: last), its pages
// given the master pages of `masterSpread` (kInvalidUID: none). After processing, the
// command's item list holds the new spread.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class INewSpreadCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INEWSPREADCMDDATA;

    virtual void Set(const UIDRef& document, int32 pageCount, int32 at = -1, UID masterSpread = kInvalidUID) = 0;
    virtual UIDRef GetDocument() const = 0;
    virtual int32 GetPageCount() const = 0;
    virtual int32 GetPosition() const = 0;
    virtual UID GetMasterSpread() const = 0;
};

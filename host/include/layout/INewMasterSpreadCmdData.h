#pragma once
// What kNewMasterSpreadCmdBoss makes: a master spread in `document` with `pageCount` pages
// side by side (the size and margins of the document's first page), listed at `at` in the
// master spread list (-1: last), named `prefix` and `baseName`. `basedOn` is the index of
// the master spread whose master pages the new pages get applied (-1: none). `reserved` is
// kept and has no effect. The command's IBoolData is kept and has no effect either (the
// stand-in has no pages panel to show the new spread in). After processing, the command's
// item list holds the new master spread.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class INewMasterSpreadCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INEWMASTERSPREADCMDDATA;

    virtual void Set(const UIDRef& document, int32 pageCount, int32 at, int32 basedOn, const PMString& prefix,
                     const PMString& baseName, int32 reserved = 0) = 0;
    virtual UIDRef GetDocument() const = 0;
    virtual int32 GetPageCount() const = 0;
    virtual int32 GetPosition() const = 0;
    virtual int32 GetBasedOn() const = 0;
    virtual PMString GetPrefix() const = 0;
    virtual PMString GetBaseName() const = 0;
    virtual int32 GetReserved() const = 0;
};

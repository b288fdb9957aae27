#pragma once
// An import provider: a service (kImportProviderService) that reads one kind of file into a
// document. The import commands ask each provider in registration order.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "base/UIFlags.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;
class IFormatType;
class IPMStream;

class IImportProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMPORTPROVIDER;

    enum CanImport : int32 { kCannotImport = 0, kMightImport = 1, kCanImport = 2 };

    // Whether the provider recognises a file by its type alone; providers that must read the
    // file answer kCannotImport here.
    virtual int32 CanImportThisType(const IFormatType&) { return kCannotImport; }
    // Reads from the stream's current position; the caller rewinds it afterwards.
    virtual int32 CanImportThisStream(IPMStream* stream) = 0;
    // The format the provider reads ("PNG", "Text").
    virtual PMString GetFormatName(IPMStream* stream) = 0;
    // Inside a command's Do: makes in `db` what the stream holds (an image item with no
    // parent, a story) and answers it through `imported`. Whether the result is linked to
    // its file through `linkable`.
    virtual ErrorCode ImportThis(IDataBase* db, IPMStream* stream, K2::UIFlags uiFlags, UIDRef* imported,
                                 bool16* linkable) = 0;
};

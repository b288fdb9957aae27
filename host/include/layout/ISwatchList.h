#pragma once
// A document's swatches, on its workspace, in the order made. Names are unique.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/ISwatch.h"
#include "layout/SwatchIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommand;
class IDataBase;

class ISwatchList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHLIST;

    virtual int32 GetSwatchCount() const = 0;
    virtual UID GetNthSwatchUID(int32 n) const = 0;
    // The swatch of exactly that name, or kInvalidUID.
    virtual UID FindSwatch(const PMString& name) const = 0;
};

namespace SwatchUtils {
// The document's swatch list (one reference), or nil.
ISwatchList* QuerySwatchList(IDataBase* db);
// A new swatch of the document (one reference for the caller); after processing its item
// list holds the swatch. A name already taken or a value out of range fails the command.
ICommand* CreateNewSwatchCmd(IDataBase* db, const PMString& name, const ISwatch::Color& color);
}  // namespace SwatchUtils

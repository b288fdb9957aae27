#pragma once
// A document's swatches, on its workspace, in the order made; the application's workspace has a
// list of its own, for when no document is open. Names are unique.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/ISwatch.h"
#include "layout/SwatchIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class ICommand;
class IDataBase;

class ISwatchList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHLIST;

    virtual int32 GetSwatchCount() const = 0;
    virtual UID GetNthSwatchUID(int32 n) const = 0;
    // The swatch of exactly that name, or kInvalidUID.
    virtual UID FindSwatch(const PMString& name) const = 0;
    // The first swatch of that colour at full tint, or kInvalidUID.
    virtual UID FindSwatchByColor(const ISwatch::Color& color) const = 0;
};

namespace SwatchUtils {
// The swatch list of the document or application workspace `db` (one reference), or nil.
ISwatchList* QuerySwatchList(IDataBase* db);
// A new swatch of the document (one reference for the caller); after processing its item
// list holds the swatch. A name already taken or a value out of range fails the command.
ICommand* CreateNewSwatchCmd(IDataBase* db, const PMString& name, const ISwatch::Color& color);
// A new colour of the document, not in its swatch list yet (one reference for the caller),
// from a colour space code and components as fractions of 1; after processing its item list
// holds the colour. An empty name names it after its value ("#ff8000", "c0m100y100k0"). A
// value out of range or a name already taken fails the command.
ICommand* CreateNewColorCmd(IDataBase* db, const PMString& name, int32 colorSpace, const std::vector<double>& components);
// The colours of `colors` added to the end of their document's swatch list (one reference for
// the caller). A colour listed already, or whose name is taken, fails the command.
ICommand* CreateAddSwatchCmd(const UIDList& colors);
// The swatch's tint, 0 to 100 percent (one reference for the caller).
ICommand* CreateSetSwatchTintCmd(const UIDRef& swatch, double tint);
// The document's default swatch: its swatch "Black", or kInvalidUID when it has none (bars and
// codes are then drawn black).
UID GetDefaultSwatchUID(IDataBase* db);
}  // namespace SwatchUtils

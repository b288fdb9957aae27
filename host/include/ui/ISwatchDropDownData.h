#pragma once
// What a swatch drop-down lists: the swatches of one kind of a document's swatch list, in
// the list's order, each entry its display name; optionally a first entry that names no
// swatch. Its choice is the drop-down's selected entry (IDropDownListController), told as
// any drop-down's.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IDataBase;

class ISwatchDropDownData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHDROPDOWNDATA;

    // The kinds of swatches a drop-down can list.
    static constexpr int32 kColorSwatchKind = 0x1F02;  // every colour swatch (tints too)

    // Lists the swatches of `kind` of the document `db` (null: none); with `offerNone`
    // the first entry is "[None]", naming no swatch. Nothing is selected afterwards.
    virtual void SetSwatchList(IDataBase* db, int32 kind, bool16 offerNone) = 0;
    virtual IDataBase* GetDataBase() const = 0;
    // Selects the entry of `swatch`; false, selection unchanged, when the list has none.
    virtual bool16 SelectSwatch(UID swatch, bool16 notifyOfChange = kTrue) = 0;
    // The swatch of the selected entry; kInvalidUID when none is selected or "[None]" is.
    virtual UID GetSelectedSwatch() const = 0;
};

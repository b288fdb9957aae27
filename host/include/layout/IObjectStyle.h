#pragma once
// Object styles: named sets of frame attributes (a fill swatch, a stroke weight), listed on
// the document's workspace in the order made, names unique. A style inside style groups is
// named by its groups' names and its own joined by the group separator U+E00B. Applying one gives each item
// the style's attributes and remembers the style; the items keep them if the style goes.
//
// What a page item carries of them: its fill swatch, the object style applied to it and,
// for an image, the clipping path it is drawn through (its clip settings' type 3:
// layout/IImageClipping.h).

#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "layout/ObjectStyleIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommand;
class IDataBase;
class UIDList;

class IObjectStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBJECTSTYLE;

    virtual PMString GetName() const = 0;
    // kInvalidUID: the style leaves the fill alone.
    virtual UID GetFillSwatch() const = 0;
    // Negative: the style leaves the stroke alone.
    virtual PMReal GetStrokeWeight() const = 0;
};

class IObjectStyleList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBJECTSTYLELIST;

    virtual int32 GetStyleCount() const = 0;
    virtual UID GetNthStyleUID(int32 n) const = 0;
    // The style of exactly that name, or kInvalidUID.
    virtual UID FindStyle(const PMString& name) const = 0;
};

class IPageItemAppearance : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMAPPEARANCE;

    enum ClippingPath : int32 { kNoClipping = 0, kEmbeddedClippingPath = 1 };

    virtual UID GetFillSwatch() const = 0;
    virtual UID GetObjectStyle() const = 0;
    virtual ClippingPath GetClippingPath() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetFillSwatch(UID swatch) = 0;
    virtual void SetObjectStyle(UID style) = 0;
    virtual void SetClippingPath(ClippingPath path) = 0;
};

namespace ObjectStyleUtils {
constexpr char16_t kGroupSeparator = 0xE00B;
// The document's object style list (one reference), or nil.
IObjectStyleList* QueryObjectStyleList(IDataBase* db);
// Each command answers with one reference for the caller, or nil without a document.
// A new style; after processing its item list holds it. A name already taken or empty
// fails the command.
ICommand* CreateNewObjectStyleCmd(IDataBase* db, const PMString& name, UID fillSwatch, const PMReal& strokeWeight);
// The style over the items; fails for a style that is none or an item without appearance.
ICommand* CreateApplyObjectStyleCmd(const UIDList& items, UID style);
// The swatch as the items' fill (kInvalidUID: no fill); fails for a swatch that is none.
ICommand* CreateSetFillSwatchCmd(const UIDList& items, UID swatch);
// The images draw through their embedded clipping path, or through none (their clip
// settings take clip type 3 or 0, the rest of them kept); fails for what is no image.
ICommand* CreateSetClippingPathCmd(const UIDList& items, IPageItemAppearance::ClippingPath path);
}  // namespace ObjectStyleUtils

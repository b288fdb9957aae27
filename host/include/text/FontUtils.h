#pragma once
// The font families a document uses (IDocFontMgr on its workspace), named by the font-family
// attribute (kTextAttrFontFamilyBoss, ITextAttrUID) of its text. A family is added through
// the add-font-family command (kAddFontFamilyCmdBoss: item list the workspace, IStringData
// the family name; after processing the item list holds the family), so undo takes it back.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ICommand;
class IDataBase;

class IDocFontMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCFONTMGR;

    virtual int32 GetFamilyCount() const = 0;
    virtual UID GetNthFamilyUID(int32 n) const = 0;
    // The family of that name (case ignored), or kInvalidUID.
    virtual UID FindFamily(const PMString& name) const = 0;
    // A change, for the add-font-family command (journaled for undo).
    virtual void AddFamily(UID family) = 0;
};

namespace FontUtils {
// The family of `db`'s document named `family`, added when the document lacks it;
// kInvalidUID without a document or when the command fails.
UID GetOrAddFontFamily(IDataBase* db, const PMString& family);
// The name of a family of `db`'s document; empty for anything else.
PMString GetFontFamilyName(IDataBase* db, UID family);
}  // namespace FontUtils

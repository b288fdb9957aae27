/*
 * Finds an item's text-on-path frame by searching its direct children for one of class
 * kTOPFrameItemBoss, afresh on each call.
 */
#include "layout/ITextOnPathData.h"

#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Answers from the item's children, so there is nothing of its own to keep in step.
class TextOnPathData : public CPMUnknown<ITextOnPathData> {
public:
    explicit TextOnPathData(IPMUnknown* boss) : CPMUnknown<ITextOnPathData>(boss) {}

    UID GetTOPFrameUID() const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        IDataBase* db = ::GetDataBase(this);
        if (!hierarchy || !db) return kInvalidUID;
        // The first match in child order wins, and deeper descendants are not searched.
        for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) {
            const UID child = hierarchy->GetChildUID(i);
            // The class comes from the database by UID, so no interface of the child has to be
            // queried.
            if (db->GetClass(child) == kTOPFrameItemBoss) return child;
        }
        return kInvalidUID;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TextOnPathData, kTextOnPathDataImpl)

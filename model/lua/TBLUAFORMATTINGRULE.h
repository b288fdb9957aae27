#pragma once
// The data of the FORMATTINGRULE object a rule's post-processing script is handed: the rule
// item just placed and populated, its bounds as they were when the object was made (so that
// rule coordinates keep meaning the same place while the script moves things), and the
// product template that populated it.

#include "ITBRefCountedObject.h"
#include "TTBRefCountedObject.h"

#include "base/PMRect.h"
#include "base/UID.h"

#include <string>

class ITBProductStyle;

class TBLUAFORMATTINGRULE : public TTBRefCountedObject<ITBRefCountedObject> {
public:
    TBLUAFORMATTINGRULE() = default;
    TBLUAFORMATTINGRULE(const UIDRef& item, ITBProductStyle* style);
    ~TBLUAFORMATTINGRULE() override = default;

    // The bounds are measured again from the item, and at no other time.
    void SetSplineItem(const UIDRef& item);
    const UIDRef& GetSplineItem() const { return fSplineItem; }
    const PMRect& GetBounds() const { return fBounds; }
    void SetProductStyle(ITBProductStyle* style) { fProductStyle = style; }
    ITBProductStyle* GetProductStyle() const { return fProductStyle; }
    const std::string& GetSource();

private:
    PMRect fBounds;
    std::string fSource;
    UIDRef fSplineItem;
    // Borrowed from the run that populated the rule.
    ITBProductStyle* fProductStyle = nullptr;
};

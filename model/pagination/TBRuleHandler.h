#pragma once
// The placed formatting rules among a product template's items, registered while the items
// are populated: once every item is filled, each rule is given its product and placed again
// where its data changed (or always, when the template asks for every rule), and the
// template's item list takes the rule's new items in the old one's place.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <vector>

class IHierarchy;
class ITBProductGroupWrapper;
class ITBProductStyle;

// One registered rule item and the product it is placed for (a reference held).
class TBRulePosition {
public:
    TBRulePosition(const UIDRef& item, ITBProductGroupWrapper* product);
    TBRulePosition(const TBRulePosition& other);
    TBRulePosition& operator=(const TBRulePosition& other);
    ~TBRulePosition();

    UIDRef fItem;
    ITBProductGroupWrapper* fProduct = nullptr;
};

class TBRuleHandler {
public:
    // The template whose item list (and its database) Process reads and replaces; borrowed,
    // it outlives the handler.
    explicit TBRuleHandler(ITBProductStyle* style) : fStyle(style) {}

    // Whether the item carries a rule with a name.
    static bool16 CanAdd(IHierarchy* item);
    void Add(IHierarchy* item, ITBProductGroupWrapper* product);
    const std::vector<TBRulePosition>& GetPositions() const { return fPositions; }

    // Places the registered rules again for their products, in the order registered. False
    // with the rules manager's text in `error` at the first rule that fails; the item list
    // then stays as it was. Raises the internal error when the document has no rules manager.
    bool16 Process(PMString& error);

private:
    std::vector<TBRulePosition> fPositions;
    ITBProductStyle* fStyle;
};

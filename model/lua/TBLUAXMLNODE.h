#pragma once
// One node of a parsed XML document as scripts see it: the node and the XPath utilities it
// belongs to, a reference held on each, so a node keeps its document after the XML object
// that found it is gone. Table cells read from XML carry one.

#include "ITBHTMLTable.h"
#include "ITBXPathUtils.h"
#include "TTBRefCountedObject.h"

struct lua_State;

class TBLUAXMLNODE : public TTBRefCountedObject<ITBRefCountedObject> {
public:
    // `node` may be nil: a value that an XPath did not find.
    TBLUAXMLNODE(ITBXPathUtils* utilities, ITBXPathUtils::INodeWrapper* node);
    ~TBLUAXMLNODE() override;
    TBLUAXMLNODE(const TBLUAXMLNODE&) = delete;
    TBLUAXMLNODE& operator=(const TBLUAXMLNODE&) = delete;

    ITBXPathUtils* GetUtilities() const { return fUtilities; }
    ITBXPathUtils::INodeWrapper* GetNode() const { return fNode; }

private:
    ITBXPathUtils* fUtilities;
    ITBXPathUtils::INodeWrapper* fNode;
};

namespace scriptxml {
// Pushes an XMLNODE over the cell's node; nothing (0 results) when the cell has none.
int PushNodeOfCell(lua_State* state, const ITBHTMLTable::Cell& cell);
}  // namespace scriptxml

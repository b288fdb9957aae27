#pragma once
// IDs of object styles (named sets of frame attributes, kept by the document's workspace)
// and of the fill and clipping a page item carries (layout module range 0xF07B00-0xF07BFF).

#include "objectmodel/IDs.h"

constexpr PMIID IID_IOBJECTSTYLELIST{0xF07B00};     // IObjectStyleList: a document's object styles, on its workspace
constexpr PMIID IID_IOBJECTSTYLE{0xF07B01};         // IObjectStyle: an object style's name and attributes
constexpr PMIID IID_IPAGEITEMAPPEARANCE{0xF07B02};  // IPageItemAppearance: fill, object style and clipping of an item

constexpr ClassID kObjectStyleBoss{0xF07B00};          // an object style of a document
constexpr ClassID kNewObjectStyleCmdBoss{0xF07B01};    // command: a new object style (item list: the workspace)
constexpr ClassID kApplyObjectStyleCmdBoss{0xF07B02};  // command: an object style over the items of its list
constexpr ClassID kSetFillSwatchCmdBoss{0xF07B03};     // command: a fill swatch for the items of its list
constexpr ClassID kConvertShapeCmdBoss{0xF07B04};      // command: splines of its list take another shape
constexpr ClassID kSetClippingPathCmdBoss{0xF07B05};   // command: images of its list clip by another path

constexpr ImplementationID kObjectStyleListImpl{0xF07B00};
constexpr ImplementationID kObjectStyleImpl{0xF07B01};
constexpr ImplementationID kPageItemAppearanceImpl{0xF07B02};
constexpr ImplementationID kNewObjectStyleCmdImpl{0xF07B03};
constexpr ImplementationID kApplyObjectStyleCmdImpl{0xF07B04};
constexpr ImplementationID kSetFillSwatchCmdImpl{0xF07B05};
constexpr ImplementationID kConvertShapeCmdImpl{0xF07B06};
constexpr ImplementationID kSetClippingPathCmdImpl{0xF07B07};

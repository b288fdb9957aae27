#pragma once
// What the general utility service asks of graphic frames: the graphic utilities' answers
// for a frame's content and image path, an image file's aspect ratio and the outermost
// group around an item, and the placing of Data Matrix symbols as a frame's content.

#include "ITBGraphicFrameUtils.h"

#include "objectmodel/CPMUnknown.h"

class TBGraphicFrameUtils : public CPMUnknown<ITBGraphicFrameUtils> {
public:
    explicit TBGraphicFrameUtils(IPMUnknown* boss) : CPMUnknown<ITBGraphicFrameUtils>(boss) {}

    bool16 GetAspectRatio(IDFile& file, PMReal& ratio) const override;
    void GetOutermostGroup(UIDRef& item) const override;
    // The symbol is written as "DataMatrix.BMP" in the roaming data folder, imported into
    // the frame in place of its content, and its link embedded.
    bool16 ImportDataMatrix(std::string& data, const UIDRef& frame, std::string& error) const override;
};

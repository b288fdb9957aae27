#pragma once
// A tagged graphic frame shows, on screen, a small label just below its bottom-left corner:
// the record key, the field name or a label of the user's (ImageFrameLabel) between thin
// brackets, blue for a field specifier frame, magenta for a locked field or an error,
// green otherwise. Hidden with the document's field markers; printed only with
// PrintFieldMarkers. The label keeps its size whatever the frame's scaling.

#include "TBUIAdornmentLabel.h"

class IDataBase;

class TBUIFrameTagAdornment : public TBUIAdornmentLabel {
public:
    explicit TBUIFrameTagAdornment(IPMUnknown* boss) : TBUIAdornmentLabel(boss) {}

    void DrawAdornment(IPMUnknown* shape, int32 drawOrder, GraphicsData* graphics, int32 drawFlags) override;
    PMRect GetPaintedAdornmentBounds(IPMUnknown* shape, int32 drawOrder, const PMRect& itemBounds,
                                     const PMMatrix& innerToView) override;
    // The label in the item's inner coordinates; (0, 0, 0, 0) for no label, or without a
    // font or a frame box.
    virtual PMRect GetLabelBounds(IPMUnknown* shape);
    // Printed pages show the tags only with PrintFieldMarkers: the layout leaves out of print
    // every adornment that says it does not print.
    bool16 WillPrint(IPMUnknown* shape) override;

    // What the label says for the item under `frameLabel` (the ImageFrameLabel setting).
    // A label of the user's runs field commands (which may read files or ask servers): its
    // text is kept per item until a command on the item's document is done.
    static void GetLabelText(IPMUnknown* shape, const PMString& frameLabel, PMString& text);
    // Forgets the labels kept for the items of `db`.
    static void ForgetLabels(IDataBase* db);
};

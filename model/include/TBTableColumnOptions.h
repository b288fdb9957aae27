#pragma once
// How one column of a populated table is sized: a value copied with the table it belongs
// to (tabular data, HTML tables) and streamed with it.

#include "base/BaseTypes.h"
#include "base/PMReal.h"

class IPMStream;

class TBTableColumnOptions {
public:
    // How table building sizes the column (the width option).
    enum TBTableColumnWidthAttr : int32 {
        eColumnWidthFixed = 1,
        eColumnWidthVariable = 2,
        eColumnWidthFitToText = 3,
        eColumnWidthFieldSpecified = 4
    };
    // 0 leaves the column's width alone; other values let table building size it.
    int32 GetWidthOption() const { return fWidthOption; }
    void SetWidthOption(int32 option) { fWidthOption = option; }
    const PMReal& GetMinimumWidth() const { return fMinimumWidth; }
    void SetMinimumWidth(const PMReal& width) { fMinimumWidth = width; }
    const PMReal& GetMaximumWidth() const { return fMaximumWidth; }
    void SetMaximumWidth(const PMReal& width) { fMaximumWidth = width; }

    // One column's options; reads into a default-constructed object.
    void ReadWrite(IPMStream* stream);

    friend bool operator==(const TBTableColumnOptions& a, const TBTableColumnOptions& b)
    {
        return a.fWidthOption == b.fWidthOption && a.fMinimumWidth == b.fMinimumWidth &&
               a.fMaximumWidth == b.fMaximumWidth;
    }

private:
    int32 fWidthOption = 0;
    PMReal fMinimumWidth = 0.0;
    PMReal fMaximumWidth = 0.0;
};

#pragma once
// The settings of a PDF export, on the export command and in each preset.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPDFExportPrefs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPDFEXPORTPREFS;

    virtual void CopyPrefs(const IPDFExportPrefs* other) = 0;
    // 1: facing pages as one PDF page (the reader's spread); 0 (the default): a page each.
    virtual int32 GetPDFExReaderSpreads() const = 0;
    virtual void SetPDFExReaderSpreads(int32 spreads) = 0;
    // Dots per inch placed EPS files are drawn at (300 unless set; at least 36).
    virtual PMReal GetImageResolution() const = 0;
    virtual void SetImageResolution(const PMReal& dpi) = 0;
};

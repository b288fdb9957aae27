#pragma once
// The user-interface plug-in's palette of interface colours, on the session. Tables read
// entry 0 for a row's normal background and entry 8 for the row of a placed record.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

// One palette colour: red, green and blue from 0 to 1.
struct TBUIColour {
    double fRed = 1.0;
    double fGreen = 1.0;
    double fBlue = 1.0;
};

class ITBUIInterfaceColors : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIINTERFACECOLORS;

    enum eEntry : int32 { kNormalBackground = 0, kPlacedBackground = 8 };

    virtual TBUIColour GetColour(int32 entry) const = 0;
};

#pragma once
// The facade through which a data source view's behaviour is reached. So far it knows the
// view's project and starts the view; the view utilities give it the rest.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBProject;

class ITBDSVUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVUTILS;

    // The project the view shows, with one reference for the caller; nil when it is not open.
    virtual ITBProject* QueryProject() const = 0;
    // Builds the view's rows and columns.
    virtual void StartupPanel(bool16 keepSelection, bool16 draw, bool16 synchroniseWithDocument) = 0;
    // Whether StartupPanel has run for the view's project.
    virtual bool16 IsStarted() const = 0;
};

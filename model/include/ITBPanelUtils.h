#pragma once
// What a data source panel shows: its data source view, found by the name the panel holds,
// and the objects behind it. Every Query answers a new reference or nil.

#include "TBID.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVFieldViewList;
class ITBDSVUtils;
class ITBProject;
class ITBProjectUtils;
class ITBTableController;

class ITBPanelUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPANELUTILS;

    virtual ITBProject* QueryProject() const = 0;
    // The panel's view; the null reference when the panel names none that exists.
    virtual UIDRef GetDSVUIDRef() const = 0;
    virtual ITBDSVFieldViewList* QueryDSVFieldViewList() const = 0;
    virtual ITBDSVUtils* QueryDSVUtils() const = 0;
    virtual ITBProjectUtils* QueryProjectUtils() const = 0;
    virtual ITBTableController* QueryTableController() const = 0;
};

#pragma once
// Finds the table controller of the object that carries it, however that object reaches
// it: a panel through its view, a view or table widget directly.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBTableController;

class ITBTableControllerAccess : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLECONTROLLERACCESS;

    // A new reference, or nil.
    virtual ITBTableController* QueryTableController() const = 0;
};

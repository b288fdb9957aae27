#pragma once
// ITBTableControllerAccess on an object that carries the panel utilities: the controller of
// the panel's view.

#include "ITBTableControllerAccess.h"
#include "objectmodel/CPMUnknown.h"

class TBTableControllerAccess : public CPMUnknown<ITBTableControllerAccess> {
public:
    explicit TBTableControllerAccess(IPMUnknown* boss) : CPMUnknown<ITBTableControllerAccess>(boss) {}

    ITBTableController* QueryTableController() const override;
};

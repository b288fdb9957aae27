#pragma once
// The event handler of the tabular data dialog's two field tables (the registered name keeps
// its spelling): a click selects rows as the option tables of dialogs do (Shift and Command
// for several) and tells the dialog's observer (0x8cc71); the wheel scrolls the table. A
// double click is left unhandled: moving rows is the buttons' job.

#include "TBUIOptionsTableEventHander.h"

class TBUITabularDataTableEventHander : public TBUIOptionsTableMultiSelectEventHandler {
public:
    explicit TBUITabularDataTableEventHander(IPMUnknown* boss) : TBUIOptionsTableMultiSelectEventHandler(boss) {}
    ~TBUITabularDataTableEventHander() override = default;

    bool16 ButtonDblClk(IEvent*) override { return kFalse; }
};

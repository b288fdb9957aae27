#pragma once
// The tool tips of the data source panel's buttons: each names what its button does, the
// same text wherever the pointer rests on it. The widget resources put one on a button's
// boss; the find and update selection tips wait for the buttons they name.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUIPanelButtonTip : public CPMUnknown<ITip> {
public:
    explicit TBUIPanelButtonTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};

class TBUIFindSelectionTip : public TBUIPanelButtonTip {
public:
    using TBUIPanelButtonTip::TBUIPanelButtonTip;
    PMString GetTipText(const PMPoint&) override { return PMString("0x53500kTBFindTipKey"); }
};

class TBUIInsertSelectionTip : public TBUIPanelButtonTip {
public:
    using TBUIPanelButtonTip::TBUIPanelButtonTip;
    PMString GetTipText(const PMPoint&) override { return PMString("0x53500kTBInsertTipKey"); }
};

class TBUIUpdateSelectionTip : public TBUIPanelButtonTip {
public:
    using TBUIPanelButtonTip::TBUIPanelButtonTip;
    PMString GetTipText(const PMPoint&) override { return PMString("0x53500kTBUpdateTipKey"); }
};

class TBUISynchroniseButtonTip : public TBUIPanelButtonTip {
public:
    using TBUIPanelButtonTip::TBUIPanelButtonTip;
    PMString GetTipText(const PMPoint&) override { return PMString("0x53500kTBSyncButtonTipText"); }
};

class TBUIInfoButtonTip : public TBUIPanelButtonTip {
public:
    using TBUIPanelButtonTip::TBUIPanelButtonTip;
    PMString GetTipText(const PMPoint&) override { return PMString("0x53500kTBInfoButtonTipText"); }
};

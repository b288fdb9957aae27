#pragma once
// The cleansing option editor's creators: the dialog (resource 499, its panels in kind
// order), the three kinds' panels (501 regular expression, 502 plain text, 503 version 2),
// and the provider that files the dialog under the selectable dialogs and the panels under
// the editor's panel service.

#include "objectmodel/CServiceProvider.h"
#include "ui/CDialogCreator.h"
#include "ui/CPanelCreator.h"

class TBUIEditCleansingOptionsDialogCreator : public CDialogCreator {
public:
    explicit TBUIEditCleansingOptionsDialogCreator(IPMUnknown* boss) : CDialogCreator(boss) {}

    IDialog* CreateDialog() override;
    RsrcID GetOrderedPanelsRsrcID() const override;
    void GetOrderedPanelIDs(K2Vector<ClassID>& classes) const override;
};

class PlainTextPanelCreator : public CPanelCreator {
public:
    explicit PlainTextPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

class RegexTextPanelCreator : public CPanelCreator {
public:
    explicit RegexTextPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

class Regex2TextPanelCreator : public CPanelCreator {
public:
    explicit Regex2TextPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

class TBUIEditCleansingOptionProvider : public CServiceProvider {
public:
    explicit TBUIEditCleansingOptionProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override;
};

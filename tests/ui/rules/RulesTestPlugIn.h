#pragma once
// A test plug-in for the formatting rules UI: two dialogs with the rule preview widget, one
// whose boss carries rule data and one without; and a watch of the drags that start while it
// lives, which notes what each carries.

#include "session/IObserver.h"

#include <string>

class ISubject;

class PlugIn;

PlugIn* RulesTestPlugIn();

// What the last drag carried as it started: its drag-source code, the dragged rule's name
// ("none" without one) and the table's drag word.
struct RulesDragSeen {
    int drags = 0;
    int code = -1;
    std::string rule;
    std::string flavor;
};
RulesDragSeen& LastRulesDrag();

// Fills LastRulesDrag as each drag starts, while it lives.
class RulesDragWatch : public IObserver {
public:
    RulesDragWatch();
    ~RulesDragWatch() override;
    RulesDragWatch(const RulesDragWatch&) = delete;
    RulesDragWatch& operator=(const RulesDragWatch&) = delete;

    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
    void LazyUpdate(ISubject*, PMIID, MessageID) override {}
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }

private:
    ISubject* fSubject = nullptr;
};

constexpr unsigned kRulesTestPluginID = 0x79c00;
constexpr int kRulesPreviewDialogRsrc = 0x79c10;
constexpr int kRulesPreviewWithoutRuleRsrc = 0x79c11;
constexpr unsigned kRulesPreviewWidget = 0x79c12;

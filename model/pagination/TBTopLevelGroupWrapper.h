#pragma once
// The root of every wrapper tree: a group node standing for the whole selection of one
// project, which it carries itself and never asks a parent for.

#include "TBGroupWrapper.h"

class TBTopLevelGroupWrapper : public TBGroupWrapper {
public:
    // The group name the XML export recognises to leave the top-level element unnamed.
    static constexpr const char* kGroupName = "TBTopLevelGroupWrapper";

    // Takes a reference on `project`.
    TBTopLevelGroupWrapper(bool16 hasGeometry, ITBProject* project);

    PMString GetGroupName() const override { return PMString(kGroupName, PMString::kDontTranslateDuringCall); }
    PMString GetName() const override { return PMString(); }
    void Trace(int32 indent) const override;
    // Its own project only: the root ends every walk upwards.
    ITBProject* GetRootProject() const override { return GetOwnRootProject(); }
    // The whole selection: record sets of groups start with the first group level.
    void GetRecordSets_AddParentGroups(TBRecordSet&) const override {}
};

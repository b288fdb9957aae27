#pragma once
// What may be done with a container of a version slot: its kind, the versions it applies to
// and a flag. The versions model decides the actions and carries them out; the user interface
// only shows and picks them (ITBVersionData::DescribeContainerAction, DoContainerAction).

#include "TBVersionCounted.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <memory>
#include <vector>

class VersionFrameReinstator;

class ContainerAction : public TBVersionCounted {
public:
    enum eAction : int32 {
        kDelete = 0,
        kMoveTo = 1,
        kCopyTo = 2,
        kRelinkTo = 3,
        kRelinkAndCopyTo = 4,
        kConflicted = 5,
        kCreate = 6,
        kTransformTo = 7
    };
    ContainerAction(eAction action, const PMString& target) : fAction(action) { fTargets.push_back(target); }
    explicit ContainerAction(eAction action) : fAction(action) {}
    ContainerAction(eAction action, const K2Vector<PMString>& targets, bool16 made = kTrue)
        : fMade(made), fAction(action), fTargets(targets)
    {
    }

    eAction GetKind() const { return fAction; }
    const K2Vector<PMString>& GetTargets() const { return fTargets; }

    bool16 fMade = kTrue;
    // An action built from placeholders keeps each placeholder's reinstator, in target
    // order; only the model reads them.
    std::vector<std::shared_ptr<VersionFrameReinstator>> fReinstators;
    eAction fAction;
    K2Vector<PMString> fTargets;
};

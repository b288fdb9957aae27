#pragma once
// What the style commands make or change.
//   kNewStyleCmdBoss: item list the document workspace; a style of `kind` named `name` in
//     `parent` (kInvalidUID: the manager's root), based on `basedOn` (kInvalidUID: the
//     root style), defining `attributes`. After processing the item list holds the style.
//   kNewStyleGroupCmdBoss: item list the workspace; a group named `name` in `parent`.
//     After processing the item list holds the group.
//   kEditStyleCmdBoss: item list the style; `name` (empty: kept), `basedOn` (kInvalidUID:
//     kept), `attributes` applied, then the classes of `cleared` removed.
// Names must be non-empty, free of U+E00B and unique among their siblings; a based-on
// style must be of the same kind and manager, and may not lead back to the style.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/AttributeBossList.h"
#include "text/IStyleInfo.h"
#include "text/TextIDs.h"

class IStyleCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTYLECMDDATA;

    virtual void Set(IStyleInfo::StyleKind kind, const PMString& name, UID parent = kInvalidUID,
                     UID basedOn = kInvalidUID) = 0;
    virtual void SetAttributes(const AttributeBossList& attributes) = 0;
    virtual void SetCleared(const AttributeBossList& cleared) = 0;

    virtual IStyleInfo::StyleKind GetKind() const = 0;
    virtual const PMString& GetName() const = 0;
    virtual UID GetParent() const = 0;
    virtual UID GetBasedOn() const = 0;
    virtual const AttributeBossList& GetAttributes() const = 0;
    virtual const AttributeBossList& GetCleared() const = 0;
};

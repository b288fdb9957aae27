#pragma once
// Style references in text: the attribute that names the paragraph style of a paragraph
// (kTextAttrParaStyleBoss, paragraph strand) or the character style of a range
// (kTextAttrCharStyleBoss, character strand). It keeps the style's UID and its path, so
// that a copy whose UID no longer names the style (copied into another document, or
// duplicated) finds the style again by path. Text without a reference shows the root style.

#include "text/IStyleInfo.h"

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"

class IDataBase;
class IAttributeStrand;

namespace StyleRefs {
ClassID AttributeClassFor(IStyleInfo::StyleKind kind);
// A new reference attribute to `style` of `db` (one reference), or null.
InterfacePtr<IPMUnknown> MakeReference(IDataBase* db, UID style);
// The style `reference` names in `db` (by UID, else by path); the manager's root style
// when it names none or `reference` is null; kInvalidUID without a manager.
UID Resolve(IDataBase* db, IStyleInfo::StyleKind kind, const IPMUnknown* reference);
// The style the run of `strand` at `position` names (as Resolve).
UID StyleAt(IDataBase* db, IStyleInfo::StyleKind kind, const IAttributeStrand* strand, int32 position);
// Whether `attribute` is a formatting override that clearing overrides may remove: one
// that may be part of a style (style references and plug-in markers are not).
bool IsFormatting(const IPMUnknown* attribute);
}  // namespace StyleRefs

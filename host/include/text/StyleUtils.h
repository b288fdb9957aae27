#pragma once
// Styles of documents: reaching the managers, making and changing styles through the
// style commands (each one step the user can undo), and the attributes text shows.
//
// What text shows (its effective attributes), later entries winning: the paragraph
// style's chain from the root style down, the paragraph's local overrides, the character
// style's chain, the character's local overrides. Style references themselves are not
// among them.

#include "base/PMString.h"
#include "base/UID.h"
#include "text/AttributeBossList.h"
#include "text/IStyleInfo.h"

class ICommand;
class IDataBase;
class IStyleGroupManager;
class ITextModel;

namespace StyleUtils {
// The manager of `kind` on the workspace of `db`'s document (one reference), or null.
IStyleGroupManager* QueryStyleGroupManager(IDataBase* db, IStyleInfo::StyleKind kind);
// The document workspace of `db`'s document, or UIDRef::gNull.
UIDRef GetDocWorkspace(IDataBase* db);

// Commands (IStyleCmdData tells what each does); one reference for the caller, null when
// the class is not registered.
ICommand* CreateNewStyleCmd(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name,
                            UID parentGroup = kInvalidUID, UID basedOn = kInvalidUID,
                            const AttributeBossList* attributes = nullptr);
ICommand* CreateNewStyleGroupCmd(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name,
                                 UID parentGroup = kInvalidUID);
ICommand* CreateEditStyleCmd(const UIDRef& style, const PMString& name, UID basedOn = kInvalidUID,
                             const AttributeBossList* attributes = nullptr, const AttributeBossList* cleared = nullptr);
// Make and process; kInvalidUID on failure (the global error code tells why).
UID CreateStyle(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID parentGroup = kInvalidUID,
                UID basedOn = kInvalidUID, const AttributeBossList* attributes = nullptr);
UID CreateStyleGroup(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID parentGroup = kInvalidUID);

// A style's attributes with those of its based-on chain (the style's own winning).
AttributeBossList GetResolvedAttributes(const UIDRef& style);
// The chain from `style` up to its root style, `style` first. Stops at a style seen twice.
UIDList GetBasedOnChain(const UIDRef& style);

// The style applied at `position` of `story`: its UID, or the manager's root style when the
// text has none (kInvalidUID when the document has no such manager).
UID GetParagraphStyle(const ITextModel* story, int32 position);
UID GetCharacterStyle(const ITextModel* story, int32 position);
AttributeBossList GetEffectiveAttributes(const ITextModel* story, int32 position);
// The effective attribute of `cls` at `position` (interface `iid`, one reference), or null.
IPMUnknown* QueryEffectiveAttribute(const ITextModel* story, int32 position, ClassID cls, PMIID iid);

// A path in the host form (U+E00B) from the form users type (":"), and back.
PMString ToHostPath(const PMString& uiPath);
PMString ToUIPath(const PMString& hostPath);
}  // namespace StyleUtils

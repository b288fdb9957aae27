/*
 * Lets scripts list, add and rename the paragraph and character styles of a document and apply
 * them to text. The two Describe functions pair each property with its getter and setter and
 * declare it to scripts; AddStyle and StylesOf serve the document's collections. The style kind
 * picks the manager, the text strand and the wording, so one body of code handles both kinds.
 * Names pass through ToHostPath on their way to the style manager and through ToUIPath on their
 * way back to a script. Refusals leave their reason as text in the error argument.
 */
#include "StyleScriptMembers.h"

#include "LayoutScriptMembers.h"
#include "TextStyleScriptMembers.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptTextRange.h"
#include "scripting/ScriptingIDs.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

namespace StyleScriptMembers {

using namespace ScriptInfo;
using namespace ScriptDOMSupport;

namespace {

constexpr ScriptID kAppliedParagraphStyleProperty = 0x61707374;  // 'apst'
constexpr ScriptID kAppliedCharacterStyleProperty = 0x61637374;  // 'acst'

const char* KindName(IStyleInfo::StyleKind kind)
{
    return kind == IStyleInfo::kParagraphStyle ? "paragraph style" : "character style";
}

const char* CollectionName(IStyleInfo::StyleKind kind)
{
    return kind == IStyleInfo::kParagraphStyle ? "paragraphStyles" : "characterStyles";
}

std::string Quoted(const PMString& text)
{
    return "\"" + text.GetUTF8String() + "\"";
}

// Without a database the pointer is empty, so callers test the manager and need no test of the
// database.
InterfacePtr<IStyleGroupManager> ManagerOf(IDataBase* db, IStyleInfo::StyleKind kind)
{
    return InterfacePtr<IStyleGroupManager>(db ? StyleUtils::QueryStyleGroupManager(db, kind) : nullptr);
}

PMString NameOfStyle(IDataBase* db, UID style)
{
    InterfacePtr<IStyleInfo> info(db, style, IID_ISTYLEINFO);
    // A UID that is no style gives an empty name, not an error.
    return info ? StyleUtils::ToUIPath(info->GetName()) : PMString();
}

// "Heading", "Body" as a message lists a document's styles; empty when it has none.
std::string StyleNames(IDataBase* db, IStyleInfo::StyleKind kind)
{
    InterfacePtr<IStyleGroupManager> styles = ManagerOf(db, kind);
    std::string names;
    for (int32 n = 0; styles && n < styles->GetStyleCount(); ++n) {
        const UID uid = styles->GetNthStyleUID(n);
        // The root style is the built-in "no style". It is left out here and in StylesOf, although
        // SetAppliedStyle accepts its name.
        if (uid == styles->GetRootStyleUID()) continue;
        names += (names.empty() ? "" : ", ") + Quoted(NameOfStyle(db, uid));
    }
    return names;
}

// The text an object stands for: a character's range, or a text frame's whole story.
struct Range {
    UIDRef fStory = UIDRef::gNull;
    int32 fStart = 0;
    int32 fLength = 0;
};

// An object with a text range of its own answers with that; for any other the story is looked up
// by way of the layout. An object without text gives the default range, whose null story the
// callers detect by the interfaces they fail to get from it.
Range RangeOf(IScript* object)
{
    if (InterfacePtr<IScriptTextRange> range(object, IID_ISCRIPTTEXTRANGE); range)
        return {range->GetStory(), range->GetStart(), range->GetLength()};
    const UIDRef story = LayoutScriptMembers::StoryOf(RefOf(object));
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    return text ? Range{story, 0, text->TotalLength()} : Range{};
}

// The style at the start of the range stands for all of it: when the first paragraph is "Heading"
// and the second "Body", the answer is "Heading". An object without text answers an empty string,
// not an error.
template <IStyleInfo::StyleKind Kind>
ScriptData AppliedStyle(IScript* object)
{
    const Range range = RangeOf(object);
    InterfacePtr<ITextModel> story(range.fStory, IID_ITEXTMODEL);
    if (!story) return ScriptData::String(PMString());
    const UID style = Kind == IStyleInfo::kParagraphStyle ? StyleUtils::GetParagraphStyle(story, range.fStart)
                                                          : StyleUtils::GetCharacterStyle(story, range.fStart);
    return ScriptData::String(NameOfStyle(range.fStory.GetDataBase(), style));
}

// A style of the document by its name (its groups before it, "Group:Style"), or the
// built-in "no style", which takes the style away; a name it has none of is refused with
// those it has.
template <IStyleInfo::StyleKind Kind>
ErrorCode SetAppliedStyle(IScript* object, const ScriptData& value, PMString& error)
{
    const PMString name = value.GetPMString();
    const Range range = RangeOf(object);
    IDataBase* db = range.fStory.GetDataBase();
    InterfacePtr<IStyleGroupManager> styles = ManagerOf(db, Kind);
    InterfacePtr<ITextModelCmds> commands(range.fStory, IID_ITEXTMODELCMDS);
    // A null story ends here too, since it yields neither a style manager nor text commands.
    if (!styles || !commands) return Refuse(object, "it has no text to style", error);
    // The document's styles are searched first, and the root style's displayed name is compared
    // only when that finds nothing. A style of the document that has the same name therefore wins.
    UID style = styles->FindByName(StyleUtils::ToHostPath(name));
    if (!style.IsValid() && name.Compare(kFalse, NameOfStyle(db, styles->GetRootStyleUID())) == 0)
        style = styles->GetRootStyleUID();
    const char* property = Kind == IStyleInfo::kParagraphStyle ? "appliedParagraphStyle" : "appliedCharacterStyle";
    // For the name "Boddy" in a document with "Heading" and "Body" the message ends in: not
    // "Boddy"; its paragraph styles are "Heading", "Body". Without any styles it points to
    // paragraphStyles.add instead.
    if (!style.IsValid()) {
        const std::string known = StyleNames(db, Kind);
        return Refuse(object,
                      std::string(property) + " takes the name of a " + KindName(Kind) + " of the document, not " +
                          Quoted(name) +
                          (known.empty() ? std::string("; it has none (") + CollectionName(Kind) + ".add makes one)"
                                         : "; its " + std::string(KindName(Kind)) + "s are " + known),
                      error);
    }
    // The strand has to match the kind, as paragraph and character attributes are kept on separate
    // strands of the text.
    const ClassID strand = Kind == IStyleInfo::kParagraphStyle ? kParaAttrStrandBoss : kCharAttrStrandBoss;
    InterfacePtr<ICommand> apply(commands->ApplyStyleCmd(range.fStart, range.fLength, style, strand));
    // A command that could not be made counts as a failure like one that did not succeed. The
    // global error text is read while the arguments are built, before Refuse runs.
    if (apply && CmdUtils::ProcessCommand(apply) == kSuccess) return kSuccess;
    return Refuse(object, "the style could not be applied" + Because(GlobalErrorText()), error);
}

ScriptData Name(IScript* object)
{
    return ScriptData::String(StyleName(object));
}

ErrorCode SetName(IScript* object, const ScriptData& value, PMString& error)
{
    const PMString name = value.GetPMString();
    if (name.IsEmpty()) return Refuse(object, "name takes a text that is not empty", error);
    const UIDRef style = RefOf(object);
    InterfacePtr<IStyleInfo> info(style, IID_ISTYLEINFO);
    // An object without style info has no kind to search by, so it gets no manager and skips the
    // test for duplicates.
    InterfacePtr<IStyleGroupManager> styles =
        info ? ManagerOf(style.GetDataBase(), info->GetStyleKind()) : InterfacePtr<IStyleGroupManager>();
    // Finding the style itself is no clash, so "Body" may be set to "Body" again. The info pointer
    // needs no test in the message, because a manager is looked up only when there is info.
    if (const UID other = styles ? styles->FindByName(StyleUtils::ToHostPath(name)) : kInvalidUID;
        other.IsValid() && other != style.GetUID())
        return Refuse(object, "the document has a " + std::string(KindName(info->GetStyleKind())) + " " + Quoted(name) +
                                  " already",
                      error);
    InterfacePtr<ICommand> rename(StyleUtils::CreateEditStyleCmd(style, StyleUtils::ToHostPath(name)));
    if (rename && CmdUtils::ProcessCommand(rename) == kSuccess) return kSuccess;
    return Refuse(object, "it could not be named " + Quoted(name) + Because(GlobalErrorText()), error);
}

}  // namespace

PMString StyleName(IScript* style)
{
    const UIDRef ref = RefOf(style);
    return NameOfStyle(ref.GetDataBase(), ref.GetUID());
}

// The styles come in the manager's order. One without a script object is left out, so the list can
// be shorter than the manager's count less the root. A document that is not open gives an empty
// list.
ScriptObjects StylesOf(IScript* document, IStyleInfo::StyleKind kind)
{
    ScriptObjects found;
    const UIDRef root = DocumentOf(document);
    InterfacePtr<IStyleGroupManager> styles = ManagerOf(root.GetDataBase(), kind);
    for (int32 n = 0; styles && n < styles->GetStyleCount(); ++n) {
        const UID uid = styles->GetNthStyleUID(n);
        if (uid == styles->GetRootStyleUID()) continue;
        if (InterfacePtr<IScript> script = ScriptOf(UIDRef(root.GetDataBase(), uid))) found.push_back(script);
    }
    return found;
}

// Makes a style from the record of the request: the name is required and goes in at creation, the
// other properties follow. The caller gets a reference to release, or null with the reason in
// error.
IScript* AddStyle(IScript* document, IStyleInfo::StyleKind kind, const ObjectScriptElement& type,
                  const ScriptMemberProvider& members, const ScriptDOMRequest& request, PMString& error)
{
    const UIDRef root = DocumentOf(document);
    const std::string where = "a new " + std::string(KindName(kind)) + " of " + ScriptDOMSupport::NameOf(document);
    // The failure is told through error, so the global code is cleared here. A reason taken from
    // the global error text must be read before this is called.
    auto fail = [&error, &where](const std::string& reason) -> IScript* {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        error = Text(where + ": " + reason);
        return nullptr;
    };
    if (!root.GetDataBase()) return fail("the document is not open");
    const ScriptRecordData record = request.GetRecordFlag() ? request.GetRecord() : ScriptRecordData();
    const ScriptData* named = nullptr;
    // The loop does not stop at a match, so the last of several name entries counts. The pointer
    // leads into record, which therefore has to stay alive and unchanged while it is used.
    for (size_t i = 0; i < record.fKeys.size(); ++i)
        if (record.fKeys[i] == kNameProperty) named = &record.fValues[i];
    const PMString name = named ? named->GetPMString() : PMString();
    if (name.IsEmpty()) return fail("it needs its name");
    InterfacePtr<IStyleGroupManager> styles = ManagerOf(root.GetDataBase(), kind);
    // This test comes before the step begins, so that a refused name leaves nothing to abort.
    if (styles && styles->FindByName(StyleUtils::ToHostPath(name)).IsValid())
        return fail("the document has a " + std::string(KindName(kind)) + " " + Quoted(name) + " already");

    Step step(kind == IStyleInfo::kParagraphStyle ? "New Paragraph Style" : "New Character Style");
    const UID made = StyleUtils::CreateStyle(root.GetDataBase(), kind, StyleUtils::ToHostPath(name));
    InterfacePtr<IScript> script =
        made.IsValid() ? ScriptOf(UIDRef(root.GetDataBase(), made)) : InterfacePtr<IScript>();
    // This also catches a style that was made but has no script object; aborting the step then
    // takes the style back.
    if (!script) {
        // Read before Abort and before fail clears the global code, so that the message can still
        // name the cause.
        const std::string reason = GlobalErrorText();
        step.Abort();
        return fail("it could not be made" + Because(reason));
    }
    // The other properties in the order the type declares them: the font before its style.
    const std::string refused = SetMadeProperties(script.get(), type, members, record, kNameProperty);
    if (!refused.empty()) {
        step.Abort();
        return fail(refused);
    }
    // Without forget the smart pointer would release the script on return.
    return script.forget();
}

void DescribeStyle(ScriptInfoManager& d, const ObjectElement& type,
                   const std::shared_ptr<ScriptMemberProvider>& members, IStyleInfo::StyleKind kind,
                   const Enumerations& enums)
{
    // The provider gets the functions and the info manager the name and type, both under the same
    // id. A property needs both entries to be known to scripts and to work.
    members->AddProperty(kNameProperty, {&Name, &SetName});
    AddProperty(d, type, members, 0, kNameProperty, "name", TypeInfo(kStringType));
    TextStyleScriptMembers::DescribeTextStyle(d, type, members, enums, kind == IStyleInfo::kParagraphStyle);
}

void DescribeAppliedStyles(ScriptInfoManager& d, const ObjectElement& type,
                           const std::shared_ptr<ScriptMemberProvider>& members)
{
    // The kind is fixed as a template argument because a getter receives only the object and could
    // not tell which of the two properties was asked for.
    members->AddProperty(kAppliedParagraphStyleProperty,
                         {&AppliedStyle<IStyleInfo::kParagraphStyle>, &SetAppliedStyle<IStyleInfo::kParagraphStyle>});
    members->AddProperty(kAppliedCharacterStyleProperty,
                         {&AppliedStyle<IStyleInfo::kCharacterStyle>, &SetAppliedStyle<IStyleInfo::kCharacterStyle>});
    AddProperty(d, type, members, 0, kAppliedParagraphStyleProperty, "appliedParagraphStyle", TypeInfo(kStringType));
    AddProperty(d, type, members, 0, kAppliedCharacterStyleProperty, "appliedCharacterStyle", TypeInfo(kStringType));
}

}  // namespace StyleScriptMembers

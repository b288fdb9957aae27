#include "TextCommands.h"

#include "AttributeStrand.h"
#include "TextModel.h"
#include "text/IStoryList.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

namespace {

PMString Name(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

TextModel* TextCommand::GetStory() const
{
    const UIDList* items = GetItemList();
    if (!items || items->Length() != 1) return nullptr;
    InterfacePtr<ITextModel> model(items->GetRef(0), IID_ITEXTMODEL);
    return dynamic_cast<TextModel*>(model.get());
}

void TextCommand::Fail()
{
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
}

void TextCommand::DoNotify()
{
    const UIDList* items = GetItemList();
    if (!items || items->Length() != 1) return;
    InterfacePtr<ISubject> subject(items->GetRef(0), IID_ISUBJECT);
    if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
}

PMString InsertTextCmd::CreateName()
{
    return Name("Insert Text");
}

void InsertTextCmd::Do()
{
    TextModel* story = GetStory();
    if (!story || !story->Insert(fPosition, fText.Units())) Fail();
}

PMString DeleteTextCmd::CreateName()
{
    return Name("Delete Text");
}

void DeleteTextCmd::Do()
{
    TextModel* story = GetStory();
    if (!story || !story->Delete(fStart, fLength)) Fail();
}

void ApplyTextAttrCmd::Set(int32 start, int32 length, const AttributeBossList& list, ClassID strand)
{
    fStart = start;
    fLength = length;
    fList.reset(list.Duplicate());
    fStrand = strand;
}

PMString ApplyTextAttrCmd::CreateName()
{
    return Name("Apply Attributes");
}

// A range running past the story's end is cut at the end; one starting outside fails.
void ApplyTextAttrCmd::Do()
{
    TextModel* story = GetStory();
    AttributeStrand* strand = story && fStrand == kCharAttrStrandBoss ? story->GetCharStrand() : nullptr;
    if (!strand || !fList || fStart < 0 || fStart >= story->TotalLength() || fLength <= 0) return Fail();
    strand->Apply(fStart, std::min(fLength, story->TotalLength() - fStart), *fList);
}

PMString NewStoryCmd::CreateName()
{
    return Name("New Story");
}

void NewStoryCmd::Do()
{
    const UIDList* items = GetItemList();
    IDataBase* db = items ? items->GetDataBase() : nullptr;
    InterfacePtr<IStoryList> stories(db, db ? db->GetRootUID() : kInvalidUID, IID_ISTORYLIST);
    if (!stories) return ErrorUtils::PMSetGlobalErrorCode(kFailure);

    const UID story = db->NewUID(kTextStoryBoss);
    const UID strand = db->NewUID(kCharAttrStrandBoss);
    InterfacePtr<ITextModel> model(db, story, IID_ITEXTMODEL);
    auto* text = dynamic_cast<TextModel*>(model.get());
    if (!text) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    text->Initialize(strand);
    stories->AddStory(story);

    UIDList created(db);
    created.Append(story);
    SetItemList(created);
}

REGISTER_HOST_IMPLEMENTATION(InsertTextCmd, kInsertTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteTextCmd, kDeleteTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyTextAttrCmd, kApplyTextAttrCmdImpl)
REGISTER_HOST_IMPLEMENTATION(NewStoryCmd, kNewStoryCmdImpl)

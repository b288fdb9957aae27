/*
 * Creates attribute objects and builds the commands that apply or clear attributes on a range of a
 * story. The commands come from the story's own command interface and are returned unprocessed, or
 * as null if the story does not offer it.
 */
#include "text/ITextAttributeUtils.h"

#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <boost/make_shared.hpp>

namespace {

class TextAttributeUtils : public CPMUnknown<ITextAttributeUtils> {
public:
    explicit TextAttributeUtils(IPMUnknown* boss) : CPMUnknown<ITextAttributeUtils>(boss) {}

    IPMUnknown* CreateTextAttribute(ClassID cls, PMIID iid) const override { return CreateObject(cls, iid); }

    ICommand* QueryApplyAttributesCmd(ITextModel* story, int32 start, int32 length, const AttributeBossList& list,
                                      ClassID strand) const override
    {
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        if (!commands) return nullptr;
        // The list is copied, so the caller's may be gone by the time the command is processed.
        return commands->ApplyCmd(start, length, boost::make_shared<AttributeBossList>(list), strand);
    }

    // The attribute must carry a report, since that is what tells the strand; without one the
    // result is null.
    ICommand* QueryApplyAttributeCmd(ITextModel* story, int32 start, int32 length,
                                     const IPMUnknown* attribute) const override
    {
        InterfacePtr<IAttrReport> report(attribute, IID_IATTRREPORT);
        if (!report) return nullptr;
        AttributeBossList list;
        list.ApplyAttribute(attribute);
        // A paragraph attribute goes to the paragraph strand, any other to the character strand.
        const ClassID strand = report->IsParagraphAttribute() ? kParaAttrStrandBoss : kCharAttrStrandBoss;
        return QueryApplyAttributesCmd(story, start, length, list, strand);
    }

    ICommand* QueryClearOverridesCmd(ITextModel* story, int32 start, int32 length,
                                     const AttributeBossList* classes) const override
    {
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        if (!commands) return nullptr;
        boost::shared_ptr<AttributeBossList> list;
        // Null classes reach the command as an empty pointer and not as an empty list, so it can
        // tell the two apart.
        if (classes) list = boost::make_shared<AttributeBossList>(*classes);
        return commands->ClearOverridesCmd(start, length, list);
    }

    // Here the caller names the strand, as there is only a class and no attribute object whose
    // report could be asked.
    ICommand* QueryClearAttributeCmd(ITextModel* story, int32 start, int32 length, ClassID cls,
                                     ClassID strand) const override
    {
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        return commands ? commands->ClearAttributeCmd(start, length, cls, strand) : nullptr;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TextAttributeUtils, kTextAttributeUtilsImpl)

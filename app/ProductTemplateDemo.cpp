/*
 * Builds a three-frame card whose stories are field specifiers, gives the frames pagination
 * attributes, and lets a product style populate it for the Living group. The description frame is
 * then fitted for the chosen record, and everything since the template was ready is undone and
 * compared with a dump taken at that point. MakeSpecifier and Shown depend on the same story
 * layout: start marker, text, end marker, closing return. Two further table demos run at the end,
 * after the card's document is closed.
 */
#include "ProductTemplateDemo.h"

#include "CategoryTree.h"
#include "testing/FrameStory.h"
#include "DemoText.h"
#include "ListedView.h"
#include "PaginationModuleStandIn.h"
#include "MatrixTableDemo.h"
#include "TemplateTableDemo.h"

#include "ITBDSV.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace {

// The frame's story becomes one field specifier of `field`.
bool MakeSpecifier(const UIDRef& frame, const char* field)
{
    // The old text has to go first, so that the two markers become the story's whole content apart
    // from its closing return.
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
    Utils<ITBTextMarkers> markers;
    if (!edit || !markers) return false;
    InterfacePtr<ICommand> clear(edit->DeleteCmd(0, story->TotalLength() - 1));
    if (!clear || CmdUtils::ProcessCommand(clear) != kSuccess) return false;
    // The start marker takes position 0, so the end marker goes to position 1. The two calls must
    // keep this order, and the second is skipped if the first fails.
    return markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eSpecifierStart, Plain(field)) &&
           markers->InsertFieldMarker(story, 1, ITBTagBoundsAttrData::eSpecifierEnd, Plain(field));
}

// The record key of the field the frame shows and the text between its markers.
std::string Shown(const UIDRef& frame)
{
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    // Two markers and the closing return make three characters, so a shorter story cannot hold a
    // field.
    if (!story || story->TotalLength() < 3) return "nothing";
    InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(story, 0));
    const std::string key = marker ? marker->GetUniqueIdentifier().GetUTF8String() : "?";
    // Skips the start marker and leaves out the end marker and the return: for "Sofa" the story
    // has 7 characters, and 4 are read from position 1.
    return key + ", " + PMString(story->GetText(1, story->TotalLength() - 3)).GetUTF8String();
}

// The %g format drops trailing zeros, so 12.0 prints as 12 and 12.5 stays 12.5.
std::string PointsText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

bool ShowProductTemplate(std::ostream& out)
{
    out << "A product template populated for a group:\n";
    ListedView view(Plain("Catalogue"));
    TBRefCountedPtr<ITBProductGroupWrapper> top = QueryCategoryTree(view);
    // A plain pointer into the tree that top holds; it is used until the population is done, so
    // top must live as long.
    ITBProductGroupWrapper* living = nullptr;
    for (int32 i = 0; top && i < top->Length(); ++i)
        if (top->GetByIndex(static_cast<uint32>(i))->GetName() == Plain("Living"))
            living = top->GetByIndex(static_cast<uint32>(i));
    if (!living) {
        out << "  The catalogue has no Living group.\n";
        return false;
    }

    // The description frame is only 12 points high, from 64 to 76, which is the height the later
    // fitting starts from.
    DocumentBuilder builder;
    builder.Name("Card")
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 236, 60), "Name")
        .TextFrame(0, PMRect(240, 36, 300, 60), "Price")
        .TextFrame(0, PMRect(36, 64, 236, 76), "Description");
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) {
        out << "  The card's document could not be made.\n";
        return false;
    }
    const UIDRef name = builder.GetFrame(0), price = builder.GetFrame(1), description = builder.GetFrame(2);
    // The list holds the frames of one document in the order name, price, description.
    UIDList card(name);
    card.Append(price.GetUID());
    card.Append(description.GetUID());
    bool made =
        MakeSpecifier(name, "Name") && MakeSpecifier(price, "Price") && MakeSpecifier(description, "Description");
    {
        // Groups the attribute changes below into one sequence, which ends with this block, before
        // the style is created.
        CmdUtils::SequenceContext sequence;
        for (int32 i = 0; i < card.Length(); ++i) {
            PaginationModuleStandIn* attributes = PaginationModuleStandIn::Of(card.GetRef(i));
            if (!attributes) {
                made = false;
                break;
            }
            attributes->SetAttribute(Plain("0x92100kTypeAttributeStringKey"),
                                     Plain(ITBPaginationPageItemAttributes::kTypeValueItem));
            attributes->SetAttribute(Plain("0x92100kGroupLabelAttributeStringKey"), PMString());
        }
        // The loop has found attributes for all three frames by now, so the lookups below are used
        // without another test.
        if (made) {
            PaginationModuleStandIn::Of(price)->SetAttribute(Plain("0x92100kTBPaginationPositionAttributeStringKey"),
                                                             Plain("HIGHEST{Price}"));
            PaginationModuleStandIn::Of(description)
                ->SetAttribute(Plain(ITBPaginationPageItemAttributes::kFittingKey),
                               Plain(ITBPaginationPageItemAttributes::kFittingFrameDepthToContentDepth));
            PaginationModuleStandIn::Of(description)
                ->SetAttribute(Plain("0x92100kTBAnchorPointStringKey"), Plain("0x92100kTBTLStringKey"));
        }
    }
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    IDataBase* db = document.GetDataBase();
    if (!made || !style) {
        out << "  The card template could not be made.\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    // The undo count and the dump are both taken once the template is ready, so undoing leads back
    // to the specifiers and attributes, not to the bare document.
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    const std::string built = DocumentDumper::Dump(document);
    // The style gets its frames and its group here, before it is told to populate them.
    style->Initialise(card, living, 0, 0xf, kFalse, 0);
    PMString error;
    if (style->PopulateAndApplyPaginationRules(&error) != kSuccess) {
        out << "  The card could not be populated: " << error.GetUTF8String() << "\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    out << "  Card for the Living group: name " << Shown(name) << "\n";
    out << "  Price frame \"HIGHEST{Price}\": " << Shown(price) << "\n";
    out << "  Items populated: " << style->GetUIDList().Length() << "\n";
    // Measured after the population and before the fitting, so the difference from the later
    // height is due to the fitting alone.
    const double before =
        ToDouble(Utils<IGeometryFacade>()
                     ->GetItemBounds(description, Transform::SpreadCoordinates(), Geometry::kPathBounds)
                     .Height());
    // The frame is fitted for the record the price frame chose, as a run's caller does.
    ITBProductGroupWrapper* chosen = living->GetFirstRecordWrapper();
    std::string why;
    PMString failure;
    if (const ErrorCode applied =
            style->ApplyTarnolyPaginationRules(description, chosen ? chosen->GetProjectForFieldByIndex(0) : nullptr,
                                               chosen ? chosen->GetRecordForFieldByIndex(0) : nullptr, &failure);
        applied != kSuccess) {
        why = failure.GetUTF8String();
        // An empty text stands for success below, so a failure without a message gets its error
        // number as text.
        if (why.empty()) why = "error " + std::to_string(applied);
    }
    const double after =
        ToDouble(Utils<IGeometryFacade>()
                     ->GetItemBounds(description, Transform::SpreadCoordinates(), Geometry::kPathBounds)
                     .Height());
    // A frame that could not be fitted is reported here but does not change the return value.
    if (why.empty())
        out << "  Description frame fitted by the pagination rules: " << PointsText(before) << " pt to "
            << PointsText(after) << " pt high\n";
    else
        out << "  Description frame not fitted by the pagination rules: " << why << "\n";
    // Goes back step by step to the count noted earlier: from 7 steps to 5 takes two undos. A
    // failed undo ends the loop, which would otherwise never finish.
    while (CmdUtils::GetUndoStepCount(db) > steps)
        if (CmdUtils::Undo(db) != kSuccess) break;
    out << "  Population undone, the card as built: " << (DocumentDumper::Dump(document) == built ? "yes" : "NO")
        << "\n";
    DocumentManager::Get().CloseDocument(document);
    // Both results are stored before they are combined, so the matrix demo runs even when the
    // template table fails.
    const bool table = ShowTemplateTable(out);
    const bool matrix = ShowMatrixTable(out);
    out << "\n";
    return table && matrix;
}

// The custom report: a Lua script file run with the document and the panel's selection.

#include "TBTagUtils.h"

#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBUtils.h"
#include "TBError.h"

#include "base/IDFile.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// The objects and functions a report script is offered.
constexpr auto kReportAvailability = static_cast<TBLUARunValues::eCommandAvailability>(0x85FDEE);

}  // namespace

bool16 TBTagUtils::DoCustomReportMenuOption(ITBDSVUtils* viewUtilities, const UIDRef& document, const IDFile& script,
                                            PMString& error)
{
    error = PMString("Error reading file ", PMString::kDontTranslateDuringCall);
    error.Append(PMString(script.GetPathString().c_str(), PMString::kDontTranslateDuringCall));
    error.SetTranslatable(kFalse);
    Utils<ITBUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    PMString text;
    if (!utils->LoadLuaFile(script, text)) return kFalse;

    K2Vector<TBLUARunValues::Variable> variables;
    if (InterfacePtr<IDocument>(document, IID_IDOCUMENT))
        variables.push_back(TBLUARunValues::Variable(PMString("document"), document));
    InterfacePtr<ITBProductGroupWrapper> selection(viewUtilities ? viewUtilities->QueryProductGroupWrapper(1)
                                                                 : nullptr);
    variables.push_back(TBLUARunValues::Variable(PMString("selection"), selection.get()));

    InterfacePtr<ITBProject> project(viewUtilities ? viewUtilities->QueryProject() : nullptr);
    if (!project) return kFalse;
    // What a script returns is no error: only a failed run's message replaces the text.
    PMString result;
    if (!utils->RunLUACommand(text, variables, project, nullptr, nullptr, &result, kReportAvailability)) {
        error = result;
        return kFalse;
    }
    return kTrue;
}

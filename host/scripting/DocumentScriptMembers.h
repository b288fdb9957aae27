#pragma once
// The documents of the host's scripting object model and the application that opens them:
// a document's file, size and state, and its life: made (with its page size and count),
// opened, saved (to its own file or another), closed (saved first, or not, or as the user
// says) and exported as a PDF file.

#include "ScriptDOMSupport.h"

namespace DocumentScriptMembers {

// The open documents, the front one first.
ScriptObjects DocumentsOf(IScript* application);
// A new document of the request's record (pageWidth, pageHeight, pagesPerDocument); null
// with the reason in `error`.
IScript* AddDocument(const ScriptDOMRequest& request, PMString& error);

void DescribeApplication(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                         const ScriptDOMSupport::ObjectElement& document);
void DescribeDocument(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                      const ScriptDOMSupport::Enumerations& enums);

}  // namespace DocumentScriptMembers

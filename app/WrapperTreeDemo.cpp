/*
 * Builds a wrapper tree over the catalogue's view, prints it node by node, sorts it by price at
 * two levels and prints it again, then writes it out as XML. All the steps work on the same tree
 * in turn, so the sorts also hold for the XML step. The small helpers turn a node's answers into
 * text and put "-" where there is none.
 */
#include "WrapperTreeDemo.h"

#include "DemoText.h"

#include "CategoryTree.h"
#include "ListedView.h"

#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableController.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "TBXMLHelpers.h"

#include "objectmodel/InterfacePtr.h"

#include <ostream>
#include <sstream>
#include <string>

namespace {

// The special name's answer, "-" for an empty one, or the error's text.
std::string Special(const ITBProductGroupWrapper* node, const char* name)
{
    // A status other than 0 puts the error's text in the value's place, so the printed line shows
    // why a name failed. The number is not looked at: an answer given only there shows as "-".
    PMString text, error;
    PMReal number;
    if (node->GetSpecialFieldNameContent(Plain(name), text, number, &error) != 0) return error.GetUTF8String();
    return text.IsEmpty() ? std::string("-") : text.GetUTF8String();
}

std::string Price(const ITBProductGroupWrapper* node)
{
    const ITBField* field = node->GetFieldByName(Plain("Price"));
    return field ? field->GetFormattedContent().GetUTF8String() : std::string("-");
}

// Every node below `node` in pre-order: its path and what the special names answer.
void PrintNodes(const ITBProductGroupWrapper* node, std::ostream& out)
{
    for (int32 i = 0; i < node->Length(); ++i) {
        const ITBProductGroupWrapper* child = node->GetByIndex(static_cast<uint32>(i));
        if (!child) continue;
        PMString path;
        child->GetPath(path);
        out << "  " << path.GetUTF8String() << ": index " << Special(child, "index") << ", first "
            << Special(child, "first") << ", next Price " << Special(child, "next Price") << "\n";
        // The child's line is printed before its own children are visited, which gives the
        // pre-order; a node of length 0 ends the recursion.
        PrintNodes(child, out);
    }
}

}  // namespace

bool ShowWrapperTree(std::ostream& out)
{
    // Declared before the tree, the view is destroyed after it.
    ListedView view(Plain("Catalogue"));
    TBRefCountedPtr<ITBProductGroupWrapper> top = QueryCategoryTree(view);
    if (!top) {
        out << "The catalogue's view gave no wrapper tree.\n";
        return false;
    }
    out << "The catalogue's wrapper tree by Category (" << top->TotalLength() << " nodes):\n";
    PrintNodes(top.get(), out);

    // A sort moves only the node's own children: the categories by their first product's
    // price, then each category's products.
    top->SortByFieldName(Plain("Price"), kFalse);
    // The top level is already sorted here, so the categories were ordered while their products
    // still stood in the order the tree was built with.
    for (int32 i = 0; i < top->Length(); ++i)
        if (ITBProductGroupWrapper* category = top->GetByIndex(static_cast<uint32>(i)))
            category->SortByFieldName(Plain("Price"), kFalse);
    out << "Categories and their products sorted by Price, highest first:\n";
    for (int32 i = 0; i < top->Length(); ++i) {
        const ITBProductGroupWrapper* category = top->GetByIndex(static_cast<uint32>(i));
        if (!category) continue;
        out << "  " << category->GetName().GetUTF8String() << ":";
        for (int32 k = 0; k < category->Length(); ++k)
            if (const ITBProductGroupWrapper* product = category->GetByIndex(static_cast<uint32>(k)))
                out << (k ? ", " : " ") << product->GetName().GetUTF8String() << " " << Price(product);
        out << "\n";
    }

    InterfacePtr<ITBXMLParser> parser = NewParser();
    ITBXMLNode* root = parser ? parser->ResetRoot() : nullptr;
    if (!root) {
        out << "The wrapper tree's XML cannot be written: the XML module is not available.\n";
        return false;
    }
    // The walk fills the parser's document through its root node, so it has to come before the
    // text is taken from the parser.
    top->WalkWrapper(root);
    std::istringstream xml(XMLDocumentText(parser.get()).GetUTF8String());
    out << "The tree as XML, its first lines:\n";
    int32 shown = 0;
    // The count is tested before a line is read and raised after it is printed: a text of three
    // lines leaves 3, a longer one stops at 6, and an empty one leaves 0, which makes the result
    // false.
    for (std::string line; shown < 6 && std::getline(xml, line); ++shown) out << "  " << line << "\n";
    out << "\n";
    return shown > 0;
}

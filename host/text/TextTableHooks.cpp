/*
 * Keeps one process-wide function pointer that copies a table into a story; until SetCopier has
 * stored one, CanCopy and Copy both return false.
 */
#include "text/TextTableHooks.h"

namespace {

TextTableHooks::CopyFn& TheTableCopier()
{
    static TextTableHooks::CopyFn copier = nullptr;
    return copier;
}

}  // namespace

namespace TextTableHooks {

void SetCopier(CopyFn copier)
{
    TheTableCopier() = copier;
}

bool CanCopy()
{
    return TheTableCopier() != nullptr;
}

bool Copy(const UIDRef& table, const UIDRef& story, int32 at)
{
    const CopyFn copier = TheTableCopier();
    return copier && copier(table, story, at);
}

}  // namespace TextTableHooks

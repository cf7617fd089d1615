#pragma once

#include <cstddef>

// A bounded look at property-list bytes before the library parses them. The library recurses
// once per level of nesting and takes some malformed binary dictionaries for an assertion, so
// bytes from a file anyone can put there (a bundle's Info.plist, a preferences domain) are
// checked here first, without recursion and in time linear in their size.

/// False when the nesting of the binary or XML form exceeds maxDepth, or a binary form's
/// offset table, object references or dictionary keys are not well formed.
bool QorPropertyListStructureIsSafe(const char* bytes, size_t size, bool binary, int maxDepth);

// Tag-list walks used by every OM_NEW and OM_SET handler.
#pragma once

#include "platform/Intuition.h"

// Returns the next item of a tag list and advances *tagListPtr past it,
// following TAG_MORE and stepping over TAG_IGNORE and TAG_SKIP; null at the end.
TagItem* NextTagItem(TagItem** tagListPtr);

// The first item with the tag, or null.
TagItem* FindTagItem(Tag tag, TagItem* tagList);

// The data of the first item with the tag, or defaultValue.
IPTR GetTagData(Tag tag, IPTR defaultValue, TagItem* tagList);

/*
 * Walks tag lists with a cursor: NextTagItem takes one step and deals with the control tags, and
 * the lookups loop over it, so they skip and follow the same items it does.
 */
#include "platform/Utility.h"

TagItem* NextTagItem(TagItem** tagListPtr)
{
    if (!tagListPtr)
        return nullptr;
    TagItem* item = *tagListPtr;
    while (item) {
        switch (item->ti_Tag) {
        case TAG_DONE:
            *tagListPtr = nullptr;
            return nullptr;
        case TAG_MORE:
            item = reinterpret_cast<TagItem*>(item->ti_Data);
            continue;
        case TAG_IGNORE:
            ++item;
            continue;
        case TAG_SKIP:
            // ti_Data counts the items to skip after this one: with 2, the walk resumes three
            // items on.
            item += item->ti_Data + 1;
            continue;
        default:
            *tagListPtr = item + 1;
            return item;
        }
    }
    *tagListPtr = nullptr;
    return nullptr;
}

TagItem* FindTagItem(Tag tag, TagItem* tagList)
{
    TagItem* state = tagList;
    while (TagItem* item = NextTagItem(&state)) {
        if (item->ti_Tag == tag)
            return item;
    }
    return nullptr;
}

IPTR GetTagData(Tag tag, IPTR defaultValue, TagItem* tagList)
{
    TagItem* item = FindTagItem(tag, tagList);
    return item ? item->ti_Data : defaultValue;
}

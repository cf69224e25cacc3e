#include "panels/DashList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "platform/Dos.h"
#include "platform/RastPort.h"

namespace {

constexpr LONG kMinLineHeight = 14;
constexpr LONG kBarTop = 4;
constexpr LONG kBarBottom = 9;
// Repetitions of a pattern start while x is below this.
constexpr LONG kPreviewReach = 400;
// A pattern whose repetitions move the preview on by next to nothing (or
// backwards) would repeat without end; past this many lengths the preview
// is as far as it gets.
constexpr long kMaxPreviewSteps = 100000;

DashListData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<DashListData*>(INST_DATA(cl, obj));
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The pixel column a running length reaches, kept where an int can hold it.
LONG ColumnOf(double t)
{
    if (t >= kPreviewReach)
        return kPreviewReach;
    if (t <= -1.0)
        return -1;
    return static_cast<LONG>(t);
}

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        // Out of memory, or a name that is no readable file (a folder).
        return false;
    }
    return !in.bad();
}

} // namespace

MUI_CustomClass* CreateDashListClass()
{
    return DashList::CreateClass();
}

MUI_CustomClass* DashList::CreateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, sizeof(DashListData), Dispatcher);
}

// ---------------------------------------------------------------- the file

int32_t DashList::ParsePatterns(const char* text, size_t size, DashPattern* patterns, int32_t count)
{
    // strtof needs an ended string; the token is copied so that a number is
    // never read past the end of the text.
    std::string token;
    const char* end = text + size;
    const char* p = text;
    int position = 0;
    while (count < DashListData::kMaxPatterns) {
        while (p < end && IsSpace(*p))
            ++p;
        if (p >= end)
            break;
        const char* tokenStart = p;
        while (p < end && !IsSpace(*p))
            ++p;
        token.assign(tokenStart, p);
        char* numberEnd = nullptr;
        float value = std::strtof(token.c_str(), &numberEnd);
        if (numberEnd == token.c_str() || !std::isfinite(value))
            continue;
        if (value != 0.0f) {
            if (position < DashPattern::kMaxLengths)
                patterns[count].values[position++] = value;
            continue;
        }
        // A closing 0 counts only with something of the file after it.
        if (tokenStart + (numberEnd - token.c_str()) >= end)
            break;
        patterns[count].values[position] = 0.0;
        patterns[count].values[position + 1] = 0.0;
        ++count;
        position = 0;
    }
    return count;
}

void DashList::Load(Object* obj, DashListData* d, const char* fileName)
{
    const int32_t firstNew = d->count;
    std::string text;
    if (fileName && ReadFile(ResolveProgDir(fileName), text))
        d->count = ParsePatterns(text.data(), text.size(), d->patterns, d->count);
    for (int32_t i = firstNew; i < d->count; ++i) {
        if (!AddRow(obj, d->patterns[i])) {
            // Rows after one that could not be shown would not match
            // their entries.
            d->count = i;
            break;
        }
    }
    set(obj, MUIA_List_Active, 0);
}

// ---------------------------------------------------------------- previews

void DashList::DrawPreview(BitMap* bitmap, const double* values)
{
    RastPort rp;
    InitRastPort(&rp);
    AttachRastPort(&rp, bitmap);
    SetAPen(&rp, 0);
    RectFill(&rp, 0, 0, kPreviewWidth - 1, kPreviewHeight - 1);
    SetAPen(&rp, 1);
    if (values[0] == 0.0) {
        RectFill(&rp, 0, kBarTop, kPreviewWidth - 1, kBarBottom);
        return;
    }
    // An odd number of lengths swaps dashes and gaps on every other
    // repetition, so the gap flag runs on from one repetition to the next.
    LONG x = 0;
    double t = 0.0;
    bool gap = false;
    long steps = 0;
    while (x < kPreviewReach && steps < kMaxPreviewSteps) {
        for (int i = 0; i < DashPattern::kMaxValues && values[i] != 0.0; ++i, ++steps) {
            t += kPixelsPerUnit * values[i];
            LONG column = ColumnOf(t);
            if (!gap) {
                if (column >= x)
                    RectFill(&rp, x, kBarTop, std::min(column, kPreviewWidth - 1), kBarBottom);
            } else {
                x = column;
            }
            gap = !gap;
        }
    }
}

bool DashList::AddRow(Object* obj, DashPattern& entry)
{
    entry.previewWidth = kPreviewWidth;
    entry.previewBitmap = AllocBitMap(kPreviewWidth, kPreviewHeight, 1, BMF_CLEAR, nullptr);
    if (!entry.previewBitmap)
        return false;
    DrawPreview(entry.previewBitmap, entry.values);
    entry.previewObject = MUI_NewObject(MUIC_Bitmap, MUIA_Bitmap_Bitmap, entry.previewBitmap, MUIA_Bitmap_Width,
                                        kPreviewWidth, MUIA_Bitmap_Height, kPreviewHeight, MUIA_FixWidth,
                                        kPreviewWidth, MUIA_FixHeight, kPreviewHeight, MUIA_Bitmap_Transparent,
                                        FALSE, TAG_DONE);
    if (entry.previewObject)
        entry.listImage = reinterpret_cast<APTR>(DoMethod(obj, MUIM_List_CreateImage, entry.previewObject, 0));
    DoMethod(obj, MUIM_List_InsertSingle, &entry, MUIV_List_Insert_Bottom);
    return true;
}

// ---------------------------------------------------------------- the class

IPTR DashList::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return Dispose(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_List_Display: return Display(DataOf(cl, obj), reinterpret_cast<MUIP_List_Display*>(msg));
    case MUIM_DashList_Load:
        Load(obj, DataOf(cl, obj), reinterpret_cast<MUIP_DashList_Load*>(msg)->fileName);
        return 0;
    case MUIM_DashList_GetPattern: {
        DashListData* d = DataOf(cl, obj);
        // Compared unsigned: no active entry (-1) gives no pattern.
        auto index = static_cast<ULONG>(reinterpret_cast<MUIP_DashList_GetPattern*>(msg)->index);
        return index < static_cast<ULONG>(d->count) ? reinterpret_cast<IPTR>(d->patterns[index].values) : 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR DashList::New(IClass* cl, Object* obj, opSet* msg)
{
    auto* patterns = new (std::nothrow) DashPattern[DashListData::kMaxPatterns]();
    if (!patterns)
        return 0;
    Object* created = DoSuperNew(cl, obj, MUIA_List_MinLineHeight, kMinLineHeight, TAG_MORE, msg->ops_AttrList);
    if (!created) {
        delete[] patterns;
        return 0;
    }
    DashListData* d = DataOf(cl, created);
    d->patterns = patterns;
    d->count = 0;
    patterns[0].values[0] = 0.0;
    if (AddRow(created, patterns[0]))
        d->count = 1;
    DoMethod(created, MUIM_DashList_Load, "PROGDIR:linepattern");
    return reinterpret_cast<IPTR>(created);
}

// The list forgets its images with its rows; the objects and bitmaps they
// show are the list's own and go after it.
IPTR DashList::Dispose(IClass* cl, Object* obj, Msg msg)
{
    DashListData* d = DataOf(cl, obj);
    DashPattern* patterns = d->patterns;
    const int32_t count = d->count;
    IPTR result = DoSuperMethodA(cl, obj, msg);
    for (int32_t i = 0; i < count; ++i) {
        DisposeObject(patterns[i].previewObject);
        FreeBitMap(patterns[i].previewBitmap);
    }
    delete[] patterns;
    return result;
}

int32_t DashList::FindPattern(const DashListData* d, const double* pattern)
{
    for (int32_t i = 0; i < d->count; ++i) {
        const double* values = d->patterns[i].values;
        int k = 0;
        while (k < DashPattern::kMaxValues && values[k] == pattern[k] && values[k] != 0.0)
            ++k;
        if (k < DashPattern::kMaxValues && values[k] == pattern[k])
            return i;
    }
    return d->count - 1;
}

IPTR DashList::Set(IClass* cl, Object* obj, opSet* msg)
{
    DashListData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == MUIA_DashList_Pattern && tag->ti_Data && d->count > 0)
            nnset(obj, MUIA_List_Active, FindPattern(d, reinterpret_cast<const double*>(tag->ti_Data)));
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR DashList::Get(IClass* cl, Object* obj, opGet* msg)
{
    if (msg->opg_AttrID == MUIA_DashList_Pattern) {
        *msg->opg_Storage = reinterpret_cast<IPTR>(DataOf(cl, obj)->patterns);
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR DashList::Display(DashListData*, MUIP_List_Display* msg)
{
    static char text[32];
    const auto* entry = static_cast<const DashPattern*>(msg->entry);
    if (!entry) {
        msg->array[0] = const_cast<STRPTR>("");
        return 0;
    }
    std::snprintf(text, sizeof text, "\33O[%08lx]", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(entry->listImage)));
    msg->array[0] = text;
    return 0;
}

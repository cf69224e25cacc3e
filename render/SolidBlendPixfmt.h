#pragma once

#include <agg_pixfmt_rgba.h>

#include "render/SolidSpanBlend.h"
#include "render/SpanRecord.h"

// AGG's plain ARGB32 pixel format with the two solid-colour blends that the
// scanline renderer calls for every span (a run of one coverage, a run of
// coverages per pixel) done several pixels at a time. The bytes are AGG's
// own; everything else is the base format's. Given a record, the two blends
// are kept there instead of done.
class SolidBlendPixfmt : public agg::pixfmt_argb32 {
public:
    explicit SolidBlendPixfmt(agg::rendering_buffer& rows, SpanRecord* record = nullptr)
        : agg::pixfmt_argb32(rows), record(record)
    {
    }

    void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover)
    {
        const uint8_t colour[4] = {c.a, c.r, c.g, c.b};
        if (record)
            record->AddRun(x, y, len, colour, cover);
        else
            BlendSolidRun(pix_ptr(x, y), len, colour, cover);
    }

    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const agg::int8u* covers)
    {
        const uint8_t colour[4] = {c.a, c.r, c.g, c.b};
        if (record)
            record->AddSpan(x, y, len, colour, covers);
        else
            BlendSolidSpan(pix_ptr(x, y), len, colour, covers);
    }

private:
    SpanRecord* record;
};

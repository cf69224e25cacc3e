/*
 * Fills the tool factory table: each tool index is paired with a function that builds the matching
 * tool. No tool is constructed here; that happens when a registered factory is called.
 */
#include "tools/StandardTools.h"

#include "tools/DisplayTools.h"
#include "tools/BaseTool.h"
#include "tools/AlignTool.h"
#include "tools/ArcTool.h"
#include "tools/BezierTool.h"
#include "tools/CircleTool.h"
#include "tools/CompoundTool.h"
#include "tools/EditTool.h"
#include "tools/HLineTool.h"
#include "tools/LineTool.h"
#include "tools/PolygonTool.h"
#include "tools/RectangleTool.h"

namespace {

// Each instantiation is a plain function of one signature, so unrelated tool classes fit the same
// table. Tool must derive from BaseTool and be constructible without arguments.
template <class Tool>
BaseTool* Make() { return new Tool; }

} // namespace

void RegisterStandardTools()
{
    // One line per tool, in tool-index order.
    RegisterToolFactory(TOOLINDEX_RECTANGLE, &Make<RectangleTool>);
    RegisterToolFactory(TOOLINDEX_CIRCLE, &Make<CircleTool>);
    RegisterToolFactory(TOOLINDEX_BEZIER, &Make<BezierTool>);
    RegisterToolFactory(TOOLINDEX_ARC, &Make<ArcTool>);
    RegisterToolFactory(TOOLINDEX_LINE, &Make<LineTool>);
    RegisterToolFactory(TOOLINDEX_POLYGON, &Make<PolygonTool>);
    RegisterToolFactory(TOOLINDEX_EDIT, &Make<EditTool>);
    RegisterToolFactory(TOOLINDEX_COMPOUND, &Make<CompoundTool>);
    // The construct index is served by HLineTool.
    RegisterToolFactory(TOOLINDEX_CONSTRUCT, &Make<HLineTool>);
    RegisterToolFactory(TOOLINDEX_ALIGN, &Make<AlignTool>);
}

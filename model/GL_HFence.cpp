/*
 * Empty overrides silence drawing, saving and snapping; copying, type and geometry are inherited,
 * so GetType still answers OBJTYPE_CONSTRUCTION.
 */
#include "model/GL_HFence.h"

GL_HFence::~GL_HFence() = default;

GL_Object* GL_HFence::Clone()
{
    return new GL_HFence(*this);
}

void GL_HFence::DrawContent(RenderBuffer* rb)
{
    (void)rb;
}

void GL_HFence::Save(BaseSaver* saver)
{
    (void)saver;
}

void GL_HFence::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    (void)query;
    (void)engine;
    (void)current;
}

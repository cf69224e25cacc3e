/*
 * Empty overrides replace the drawing, saving and catching of GL_HLine; its type, point and angle
 * handling are inherited.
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

void GL_HFence::Catch(ToolEvent* event, SnapEngine* engine, SnapCandidate* current)
{
    (void)event;
    (void)engine;
    (void)current;
}

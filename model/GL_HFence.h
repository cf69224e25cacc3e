#pragma once

#include "model/GL_HLine.h"

// A construction line that is never drawn, saved or caught.
class GL_HFence : public GL_HLine {
public:
    GL_HFence() = default;
    GL_HFence(const GL_HFence& other) = default;
    ~GL_HFence() override;

    GL_Object* Clone() override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
};

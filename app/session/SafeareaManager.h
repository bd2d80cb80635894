#pragma once
// Process-wide scale holder: the root layer of every scene and full-screen
// backgrounds are scaled by these. Nothing sets them today, so both stay (1, 1).
#include "engine/Math.h"

class SafeareaManager {
public:
    static SafeareaManager* getInstance();
    void setScreenScale(eng::Vec2 s) { screenScale_ = s; }
    eng::Vec2 getScreenScale() const { return screenScale_; }
    void setBgScale(eng::Vec2 s) { bgScale_ = s; }
    eng::Vec2 getBgScale() const { return bgScale_; }

private:
    SafeareaManager() = default;
    eng::Vec2 screenScale_{1, 1};
    eng::Vec2 bgScale_{1, 1};
};

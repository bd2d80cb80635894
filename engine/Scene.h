#pragma once
// Scenes are the roots the director runs; layers are full-screen nodes.
#include "engine/Node.h"

namespace eng {

// Root of a screen. Content size = the design size; anchor (0.5, 0.5) with the
// position naming the bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

// A full-screen node of the design size, positioned by its bottom-left corner
// and scaled about its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace eng

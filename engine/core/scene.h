// Scene: the root of what the director shows.
//
// A scene is a plain node the size of the design area with its origin at the
// lower-left corner of the screen. Screens are built as a fresh scene holding
// one layer; the director runs one scene at a time and replaces it, usually
// through a fade (see transition.h).
#pragma once

#include "core/node.h"

namespace wisp {

class Scene : public Node {
public:
    /// An empty scene covering the design area, autoreleased.
    static Scene* create();
    bool init() override;
};

}  // namespace wisp

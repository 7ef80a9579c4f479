#pragma once
#include "EdgeMode.h"

// The edge mode the user chose with the edge-mode button, and whether the edges on
// the device still feel the one before: a change asks for a rebuild. Tarnwell starts
// with soft edges.
class ChosenEdgeMode {
public:
    EdgeMode mode() const { return mode_; }
    // The button was pressed: the other mode, for 'g' to report.
    EdgeMode toggle()
    {
        mode_ = toggled(mode_);
        changed_ = true;
        return mode_;
    }
    // True once after each toggle, for the rebuild that puts the mode on the device.
    bool takeChange()
    {
        const bool changed = changed_;
        changed_ = false;
        return changed;
    }

private:
    EdgeMode mode_ = EdgeMode::soft;
    bool changed_ = false;
};

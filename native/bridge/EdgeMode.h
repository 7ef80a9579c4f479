#pragma once

// How edges feel, in both libraries. Firm: a strong magnetic line that catches the
// hand from afar and holds it (Pellmoor's default); soft: a light line the hand
// slides off easily (Tarnwell's default). The edge-mode button switches between
// them and reports the new mode in 'g'.
enum class EdgeMode { firm, soft };

constexpr EdgeMode toggled(EdgeMode mode)
{
    return mode == EdgeMode::firm ? EdgeMode::soft : EdgeMode::firm;
}

// The value 'g' carries for a mode the button has just chosen: 1 firm, 0 soft.
constexpr int commandValue(EdgeMode mode)
{
    return mode == EdgeMode::firm ? 1 : 0;
}

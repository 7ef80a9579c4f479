#pragma once

// The device settings of Tarnwell's haptic scene. Positions are device space: metres
// of the Falcon workspace, the diagram in the plane z = 0.
namespace FalconSettings {

// The rate HAPI's haptics loop is asked to run at, in Hz.
constexpr int hapticsRate = 1024;
// The most the device is asked to push, in newtons: the Falcon's rated maximum (about
// 2 lbf). A spring towards an element far off the window would otherwise ask for any
// force at all.
constexpr double forceLimit = 8.9;

// The edge constraint's spring constant in N/m, for each edge mode: soft, a light line
// the hand slides off; firm, a line that holds it.
constexpr double softEdgeStiffness = 100;
constexpr double firmEdgeStiffness = 2000;
// The edge constraint's spring constant (N/m) while carrying or being pulled: the edges
// must not hold the device back.
constexpr double looseEdgeStiffness = 1;
// The node constraint's spring constant, in N/m.
constexpr double nodeStiffness = 20.0;
// The spring that holds a picked-up element and the one that pulls towards an
// attraction target, in N/m; neither is damped.
constexpr double springStiffness = 200.0;

// A point or segment closer than this to the hand (in x and y) is touched, in metres.
constexpr double touchReach = 0.0025;
// Movement of a held element that is reported as a drag, in metres (x and y).
constexpr double dragStep = 0.01;

// Seconds over which the device blends from one scene's effects to the next. The
// largest change a rebuild makes with the hand held still is about 12 N (the
// attraction spring switched on 60 mm from its target, before the cut to forceLimit):
// over 0.1 s that is under 0.13 N a loop at HAPI's 950-1024 Hz, with room for a late
// loop, and every switch has ended 0.1 s after the loop took it.
constexpr double effectSwitchTime = 0.1;
// Seconds the haptics loop may take to pick up a transfer (HAPI's transferObjects
// returns before it has): a switch is taken to run this much longer.
constexpr double transferAllowance = 0.02;

} // namespace FalconSettings

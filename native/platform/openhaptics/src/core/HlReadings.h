// Where the vendor's documents leave HL's behaviour open, the simulated Omni can take each
// of the readings found for it. The defaults are the simulator's long-standing behaviour;
// the strict profile takes the most hostile reading of every point at once (among the
// constraints in reach, the nearest holds the proxy).
//
// Chosen by VELTRA_SIM_OMNI_HL (read at hlCreateContext) and by the control interface:
// a profile name ("default", "strict") and/or name=value pairs, separated by commas, in
// order, e.g. "strict,button-object=first".
#pragma once

#include <string>

namespace omnisim {

// The object a button event carries, for callbacks registered for any shape.
enum class ButtonObject { MostRecent, First, Any, Plane };
// How a shape's touch and untouch reach the application when both wait for one dispatch.
enum class TouchOrder { Paired, UntouchFirst, LateTouch };
// Which of several constraints within reach holds the proxy.
enum class ConstraintChoice { ByKind, Holder, Nearest };

struct HlReadings {
    ButtonObject buttonObject = ButtonObject::MostRecent;
    TouchOrder touchOrder = TouchOrder::Paired;
    ConstraintChoice constraintChoice = ConstraintChoice::ByKind;
    int feedbackFloatsPerVertex = 4;    // room in the feedback buffer per hinted vertex
    bool queriesNeedRenderedShape = false;  // shape queries of a shape not rendered: HL_INVALID_VALUE
    bool reuseFreedIds = false;         // hlGenShapes hands out the lowest freed id at once
    bool cameraAroundProxy = false;     // HL_HAPTIC_CAMERA_VIEW takes in only the proxy's surroundings
    bool constraintFriction = false;    // material friction acts along held constraints
    bool misuseIsInvalidValue = false;  // bad ids in hlDeleteShapes, hlUpdateEffect misuse: HL_INVALID_VALUE
    bool effectChangesAtOnce = false;   // effect starts, updates and stops inside a frame reach the servo loop at once
};

// Half the side of the view volume HL_HAPTIC_CAMERA_VIEW takes around the proxy, workspace mm.
constexpr double cameraViewRadius = 25;

HlReadings strictReadings();

// Applies one reading ("button-object", "first"); false, and nothing changed, when the name
// or the value is unknown.
bool setReading(HlReadings& readings, const std::string& name, const std::string& value);

// Applies a profile and/or readings as described above, from the defaults. False when any
// part is unknown; the parts before it are applied.
bool parseReadings(const std::string& text, HlReadings& readings);

}  // namespace omnisim

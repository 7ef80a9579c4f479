/*
 * Turns a comma-separated text into a set of HL behaviour choices. parseReadings starts from the
 * defaults and applies the parts from left to right, so a later part overrides an earlier one. A
 * part without '=' must name a profile and replaces the whole set; a pair goes to setReading,
 * which changes one field.
 */
#include "HlReadings.h"

#include <sstream>

namespace omnisim {

// Starts from the defaults and overrides each field, so a reading added to HlReadings keeps its
// default here until it gets its own line.
HlReadings strictReadings() {
    HlReadings r;
    r.buttonObject = ButtonObject::Plane;
    r.touchOrder = TouchOrder::LateTouch;
    r.constraintChoice = ConstraintChoice::Nearest;
    r.feedbackFloatsPerVertex = 3;
    r.queriesNeedRenderedShape = true;
    r.reuseFreedIds = true;
    r.cameraAroundProxy = true;
    r.misuseIsInvalidValue = true;
    r.constraintFriction = true;
    r.effectChangesAtOnce = true;
    return r;
}

namespace {

// Maps two accepted words to false and true, in that order; with any other word the field stays as
// it was.
bool choose(bool& field, const std::string& value, const char* off, const char* on) {
    if (value == off) field = false;
    else if (value == on) field = true;
    else return false;
    return true;
}

}  // namespace

// Names and values must match exactly, case and spaces included: " first" with a leading blank is
// refused.
bool setReading(HlReadings& r, const std::string& name, const std::string& value) {
    if (name == "button-object") {
        if (value == "recent") r.buttonObject = ButtonObject::MostRecent;
        else if (value == "first") r.buttonObject = ButtonObject::First;
        else if (value == "any") r.buttonObject = ButtonObject::Any;
        else if (value == "plane") r.buttonObject = ButtonObject::Plane;
        else return false;
        return true;
    }
    if (name == "touch-order") {
        if (value == "paired") r.touchOrder = TouchOrder::Paired;
        else if (value == "untouch-first") r.touchOrder = TouchOrder::UntouchFirst;
        else if (value == "late-touch") r.touchOrder = TouchOrder::LateTouch;
        else return false;
        return true;
    }
    if (name == "constraint-choice") {
        if (value == "kind") r.constraintChoice = ConstraintChoice::ByKind;
        else if (value == "holder") r.constraintChoice = ConstraintChoice::Holder;
        else if (value == "nearest") r.constraintChoice = ConstraintChoice::Nearest;
        else return false;
        return true;
    }
    if (name == "feedback-floats") {
        if (value == "4") r.feedbackFloatsPerVertex = 4;
        else if (value == "3") r.feedbackFloatsPerVertex = 3;
        else return false;
        return true;
    }
    if (name == "shape-query") return choose(r.queriesNeedRenderedShape, value, "answered", "rendered");
    if (name == "id-reuse") return choose(r.reuseFreedIds, value, "never", "lowest");
    if (name == "camera-view") return choose(r.cameraAroundProxy, value, "workspace", "proxy");
    if (name == "constraint-friction") return choose(r.constraintFriction, value, "off", "on");
    if (name == "misuse-error") return choose(r.misuseIsInvalidValue, value, "operation", "value");
    if (name == "effect-update") return choose(r.effectChangesAtOnce, value, "frame-end", "at-once");
    return false;
}

bool parseReadings(const std::string& text, HlReadings& readings) {
    // Earlier contents are discarded even if parsing then fails; an empty text leaves the defaults
    // and succeeds.
    readings = HlReadings();
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        if (part.empty()) continue;
        // Splits at the first '=', so "a=b=c" has the value "b=c".
        const size_t eq = part.find('=');
        if (eq == std::string::npos) {
            // A profile also undoes the pairs before it: "button-object=first,strict" ends with
            // Plane, "strict,button-object=first" with First.
            if (part == "default") readings = HlReadings();
            else if (part == "strict") readings = strictReadings();
            else return false;
        } else if (!setReading(readings, part.substr(0, eq), part.substr(eq + 1))) {
            return false;
        }
    }
    return true;
}

}  // namespace omnisim

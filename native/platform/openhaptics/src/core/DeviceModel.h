// The simulated Phantom Omni's figures, shared by the HD queries and the force model.
#pragma once

namespace omnisim {

struct DeviceModel {
    static constexpr double maxForce = 3.3;             // N: effect magnitude 1
    static constexpr double maxContinuousForce = 0.88;  // N
    static constexpr double maxStiffness = 1.0;         // N/mm: material stiffness 1, spring gain 1
    static constexpr double maxDamping = 0.005;         // N per mm/s: material damping 1, viscous gain 1
    static constexpr double frictionSaturationSpeed = 5.0;  // mm/s: friction reaches full strength
    static constexpr double updateRate = 1000.0;        // Hz, the servo loop
    // Usable workspace, mm: min x, y, z then max x, y, z.
    static constexpr double usableWorkspace[6] = {-80, -60, -35, 80, 60, 35};
    // The whole reach of the arm, mm.
    static constexpr double maxWorkspace[6] = {-215, -110, -85, 215, 205, 130};
    static constexpr const char* modelType = "PHANTOM Omni";
    static constexpr const char* vendor = "Veltra simulated devices";
    static constexpr const char* serialNumber = "SIM-OMNI-0001";
    static constexpr const char* driverVersion = "3.30.0 (simulated)";
};

}  // namespace omnisim

#pragma once
#include <HAPI/CollisionObjects.h>
#include <HAPI/HAPIHapticObject.h>
#include <HAPI/HAPISurfaceObject.h>

#include <H3DUtil/AutoRef.h>
#include <H3DUtil/AutoRefVector.h>

namespace HAPI {

/// A shape the renderers can touch, and a collision object. The surface is
/// required for rendering; NULL is fine for a shape used only as a collision
/// object (for example in a HapticShapeConstraint). A clean-up function, if
/// given, is called with the user data when the shape is destroyed.
class HAPI_API HAPIHapticShape : public HAPIHapticObject, public Collision::CollisionObject {
public:
    HAPIHapticShape(HAPISurfaceObject* _surface, Collision::FaceType _touchable_face = Collision::FRONT_AND_BACK,
                    void* _userdata = NULL, int _shape_id = -1, void (*_clean_up_func)(void*) = 0);
    HAPIHapticShape(const Matrix4& _transform, HAPISurfaceObject* _surface,
                    Collision::FaceType _touchable_face = Collision::FRONT_AND_BACK, void* _userdata = NULL,
                    int _shape_id = -1, void (*_clean_up_func)(void*) = 0);
    ~HAPIHapticShape() override;

    void* getUserData() { return userdata; }
    int getShapeId() const { return shape_id; }
    void setShapeId(int id) { shape_id = id; }
    HAPISurfaceObject* getSurface() const { return surface.get(); }
    Collision::FaceType getTouchableFace() const { return touchable_face; }
    void setTouchableFace(Collision::FaceType f) { touchable_face = f; }
    const Matrix4& getTransform() const { return transform; }

    /// Unique ids for shapes that must be matched across transfers.
    static int genShapeId();
    static void delShapeId(int id);

protected:
    // Local to global and back; identity when no transform was given.
    bool have_transform;
    Matrix4 transform;
    Matrix4 inverse;
    H3DUtil::AutoRef<HAPISurfaceObject> surface;
    Collision::FaceType touchable_face;
    void* userdata;
    int shape_id;
    void (*clean_up_func)(void*);
};

#ifndef VELTRA_VENDOR_API_ONLY
// Stand-in only: HAPI declares HapticShapeVector in HAPIHapticsDevice and
// HAPIHapticsRenderer alone; the stand-in's own sources use it at namespace scope.
typedef H3DUtil::AutoRefVector<HAPIHapticShape> HapticShapeVector;
#endif // VELTRA_VENDOR_API_ONLY

} // namespace HAPI

/*
 * Keeps what a haptic shape carries (surface, touchable face, user data, an optional transform
 * with its inverse) and hands out shape ids from one set shared by the process, guarded by a
 * mutex. A shape neither takes nor frees an id itself: genShapeId() and delShapeId() are separate
 * calls.
 */
#include <HAPI/HAPIHapticShape.h>

#include <mutex>
#include <set>

namespace HAPI {

namespace {
std::mutex shape_ids_lock;
std::set<int>& usedShapeIds()
{
    static std::set<int> ids;
    return ids;
}
} // namespace

HAPIHapticShape::HAPIHapticShape(HAPISurfaceObject* _surface, Collision::FaceType _touchable_face, void* _userdata,
                                 int _shape_id, void (*_clean_up_func)(void*))
    : Collision::CollisionObject(true), have_transform(false), surface(_surface), touchable_face(_touchable_face), userdata(_userdata),
      shape_id(_shape_id), clean_up_func(_clean_up_func)
{
}

HAPIHapticShape::HAPIHapticShape(const Matrix4& _transform, HAPISurfaceObject* _surface,
                                 Collision::FaceType _touchable_face, void* _userdata, int _shape_id,
                                 void (*_clean_up_func)(void*))
    : Collision::CollisionObject(true), have_transform(true), transform(_transform), inverse(_transform.inverse()), surface(_surface),
      touchable_face(_touchable_face), userdata(_userdata), shape_id(_shape_id), clean_up_func(_clean_up_func)
{
}

HAPIHapticShape::~HAPIHapticShape()
{
    // The shape's last act is to pass the user data to the caller's function, if one was given.
    if (clean_up_func)
        clean_up_func(userdata);
}

int HAPIHapticShape::genShapeId()
{
    std::lock_guard<std::mutex> guard(shape_ids_lock);
    std::set<int>& ids = usedShapeIds();
    int id = 0;
    // The lowest free id is taken, so freed ids come back: with 0, 1 and 3 in use the next is 2.
    while (ids.count(id))
        ++id;
    ids.insert(id);
    return id;
}

void HAPIHapticShape::delShapeId(int id)
{
    std::lock_guard<std::mutex> guard(shape_ids_lock);
    usedShapeIds().erase(id);
}

} // namespace HAPI

#include "FalconScene.h"

#include <HAPI/GodObjectRenderer.h>

#include <limits>

#include "FalconSettings.h"
#include "PlaneDistance.h"

FalconScene::FalconScene(CollectionsManager* collections_, const FalconScale* scale_,
                         HapticListenerFunction listener_)
    : collections(collections_), scale(scale_), listener(listener_)
{
}

// The device first, then the members in reverse order: the constraints' sets
// (the device, gone, holds none of them), segmentIds, pointIds, points,
// segments, diagram, then the effects' hand-over (already empty).
FalconScene::~FalconScene()
{
    delete device;
}

bool FalconScene::initDevice()
{
    device = new HAPI::AnyHapticsDevice();
    // The device owns the renderer from here on.
    device->setHapticsRenderer(new HAPI::GodObjectRenderer(), 0);
    if (device->initDevice(FalconSettings::hapticsRate) != HAPI::HAPIHapticsDevice::SUCCESS)
        return false;
    device->setForceLimit(FalconSettings::forceLimit);
    device->enableDevice();
    return true;
}

void FalconScene::releaseDevice()
{
    device->releaseDevice();
}

int FalconScene::pointId(PrimitiveRef point) const
{
    if (!point)
        return 0;
    auto entry = pointIds.find(*point);
    return entry != pointIds.end() ? entry->second : 0;
}

int FalconScene::segmentId(PrimitiveRef segment) const
{
    if (!segment)
        return 0;
    auto entry = segmentIds.find(*segment);
    return entry != segmentIds.end() ? entry->second : 0;
}

PrimitiveRef FalconScene::pointWithinReach(int id) const
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (pointId(i) == id && distanceToPoint(i) < FalconSettings::touchReach)
            return i;
    return std::nullopt;
}

PrimitiveRef FalconScene::segmentWithinReach(int id) const
{
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segmentId(i) == id && distanceToSegment(i) < FalconSettings::touchReach)
            return i;
    return std::nullopt;
}

double FalconScene::distanceToPoint(std::size_t i) const
{
    if (i >= points.size())
        return std::numeric_limits<double>::infinity();
    return planeDistance(points[i].position, handPosition);
}

double FalconScene::distanceToSegment(std::size_t i) const
{
    if (i >= segments.size())
        return std::numeric_limits<double>::infinity();
    HAPI::Vec3 closest, normal, texCoord;
    // closestPoint is not const in HAPI; the segment is not changed by it.
    const_cast<HAPI::Collision::LineSegment&>(segments[i]).closestPoint(toVec3(handPosition), closest, normal,
                                                                          texCoord);
    return planeDistance(closest, handPosition);
}

void FalconScene::send(char cmd, int id, double x, double y, double startX, double startY)
{
    listener(cmd, id, x, y, startX, startY);
}

#include <HAPI/GodObjectRenderer.h>

#include <GL/gl.h>

#include "FalconScene.h"

namespace {

// Where HAPI's god-object renderer puts its proxy until the haptics loop has run once.
bool beforeFirstLoop(const HAPI::Vec3& proxy)
{
    return proxy.x == -200 && proxy.y == -200 && proxy.z == -202;
}

} // namespace

void FalconScene::readProxy()
{
    const HAPI::Vec3 hand = device->getPosition();
    handPosition = Point3{hand.x, hand.y, hand.z};
    HAPI::HAPIHapticsRenderer* renderer = device->getHapticsRenderer(0);
    if (renderer == nullptr) {
        proxyPosition.reset();
        return;
    }
    // Layer 0 holds the god-object renderer that initDevice gave the device.
    const HAPI::Vec3 p = static_cast<HAPI::GodObjectRenderer*>(renderer)->getProxyPosition();
    proxyPosition = Point3{p.x, p.y, p.z};
    handKnown = handKnown || !beforeFirstLoop(p);
}

void FalconScene::drawProxy()
{
    if (!proxyPosition)
        return;
    const Point3& p = *proxyPosition;
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glTranslatef(static_cast<float>(2 * p.x), static_cast<float>(2 * p.y), static_cast<float>(p.z));
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0, 0.5f, 1);
    sphere.draw();
    glPopAttrib();
    glPopMatrix();
}

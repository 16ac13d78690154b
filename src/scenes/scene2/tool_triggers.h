#pragma once
#include "runtime/script_component.h"

namespace dy {

// The tools' trigger volumes: each rubs the alpha of the duck sprites it overlaps up or
// down one step per physics step of contact. The scene learns of progress only by
// reading those alphas, so these call no step.
class ShowerCollider : public ScriptComponent {
    DY_COMPONENT(ShowerCollider)
public:
    void onTriggerEnter(BoxCollider& other) override;
    void onTriggerStay(BoxCollider& other) override;
};

class SoapCollider : public ScriptComponent {
    DY_COMPONENT(SoapCollider)
public:
    void onTriggerEnter(BoxCollider& other) override;
    void onTriggerStay(BoxCollider& other) override;
    void onTriggerExit(BoxCollider& other) override;
};

class DryerCollider : public ScriptComponent {
    DY_COMPONENT(DryerCollider)
public:
    void onTriggerEnter(BoxCollider& other) override;
    void onTriggerStay(BoxCollider& other) override;
};

}  // namespace dy

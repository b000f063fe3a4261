/*
 * Runs the unlock conditions from two triggers that both end in checkAll(): a routine started on
 * enabling, and each AddCreatureEvent heard until disabling.
 */
#include "progression/CheckActiveObject.hpp"

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;

void CheckActiveObject::onEnable() {
    KpEventManager::AddListener<AddCreatureEvent>(this);
    startRoutine(checkWhenReady());
}

void CheckActiveObject::onDisable() {
    KpEventManager::RemoveListener<AddCreatureEvent>(this);
}

void CheckActiveObject::OnKpEvent(AddCreatureEvent /*eventType*/) {
    checkAll();
}

void CheckActiveObject::checkAll() {
    for (const ObjectToCheckInfo& condition : checkObjects)
        condition.checkCondition();
}

engine::Routine CheckActiveObject::checkWhenReady() {
    // Readiness is tested before the first wait, so a scene that is already ready costs no frame
    // here.
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    checkAll();
}

}  // namespace Mub

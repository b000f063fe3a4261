/*
 * Lists the catalogue's zones as rows and turns a chosen row into a zone change. onAwake wires the
 * row template and the listener, show fills the rows, and onChooseZone either asks the unlock box
 * first or goes straight to enterZone, which hands the zone to MainScene and closes the panel.
 */
#include "map/ChooseZoneLayer.hpp"

#include <any>
#include <vector>

#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Grid.hpp"
#include "map/BoxUnlockZone.hpp"
#include "map/MainScene.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

namespace {

constexpr engine::Vec2 kFrameSize{940.0f, 1640.0f};
constexpr float kRowPitch = 240.0f;

}  // namespace

void ChooseZoneLayer::onAwake() {
    templateItem = ZoneItem::kTemplate;
    registerZoneItemTemplate(engine());
    // Only an empty list gets the default listener, so a listener set earlier is kept and one tap
    // cannot choose the zone twice.
    if (actionWithData.empty()) {
        KepaEngine::Tools::EventOnDataItem choose;
        engine::Ref<ChooseZoneLayer> self(this);
        choose.AddListener([self](const std::any& data) {
            ChooseZoneLayer* box = self.get();
            const auto* zone = std::any_cast<const ZoneObject*>(&data);
            // The pointer form of any_cast gives nullptr when the row's data has another type, so
            // such data is ignored instead of throwing.
            if (box != nullptr && zone != nullptr && *zone != nullptr) box->onChooseZone(**zone);
        });
        actionWithData.push_back(choose);
    }
}

void ChooseZoneLayer::show() {
    if (KepaEngine::Tools::UIElement* panel = container.get()) {
        panel->show();
    } else {
        gameObject().setActive(true);
    }
    executeInfos(GameDatabase::Instance().ZoneCollection);
}

void ChooseZoneLayer::onChooseZone(const ZoneObject& zone) {
    BoxUnlockZone* confirm = confirmUnlock.get();
    if (confirm != nullptr && canAffordZone(zone)) {
        engine::Ref<ChooseZoneLayer> self(this);
        // The confirmation comes after this call has returned, so the zone is kept by address and
        // must stay alive until the player answers.
        const ZoneObject* chosen = &zone;
        confirm->show(zone, [self, chosen] {
            if (ChooseZoneLayer* chooser = self.get()) chooser->enterZone(*chosen);
        });
        return;
    }
    enterZone(zone);
}

void ChooseZoneLayer::enterZone(const ZoneObject& zone) {
    if (MainScene* scene = MainScene::Instance()) scene->chooseZone(zone);
    if (KepaEngine::Tools::UIElement* panel = container.get()) panel->close();
}

ChooseZoneLayer* buildChooseZoneLayer(engine::SceneObject& parent) {
    KepaEngine::Tools::LocalizedString title{"zone.box.title", true, {}};
    kit::DialogFrame frame = kit::buildDialogFrame(
        parent, "ChooseZoneLayer", ChooseZoneLayer::kPanelDepth, kFrameSize, title.Value());
    engine::SceneObject* rows = frame.frame->createChild("Rows");
    // 820 - 150 - 120 = 550: the rows start half a row pitch below a margin of 150 units from the
    // frame's top edge.
    rows->setLocalPosition({0.0f, kFrameSize.y / 2.0f - 150.0f - kRowPitch / 2.0f, 0.0f});
    auto* grid = rows->addComponent<engine::Grid>();
    grid->arrangement = engine::Arrangement::Vertical;
    grid->maxPerLine = 0;
    grid->cellWidth = kFrameSize.x;
    grid->cellHeight = kRowPitch;
    grid->pivot = {0.0f, 1.0f};
    auto* box = frame.root->addComponent<ChooseZoneLayer>();
    box->container = engine::Ref<KepaEngine::Tools::UIElement>(frame.element);
    box->attachMent = engine::Ref<engine::SceneObject>(rows);
    box->confirmUnlock = buildBoxUnlockZone(parent);
    return box;
}

}  // namespace Mub

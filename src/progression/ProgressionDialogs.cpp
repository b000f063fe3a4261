/*
 * Builds the unlock, new-era, era-choice and album dialogs in code and registers the templates
 * their content is made from. Three dialogs hand a template name to a list or box component, while
 * the album lays out all its slots at once from the catalogue's trees. Each builder creates the
 * dialog's component first, then a frame from the kit, and stores references to the widgets in
 * that component. Buttons and tabs call back through weak references. The catalogue must be filled
 * before the album or the era previews are made, since both walk its trees.
 */
#include "progression/ProgressionDialogs.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/BoxMapInZone.hpp"
#include "progression/BoxCreatureCollection.hpp"
#include "progression/BoxCreatureInMap.hpp"
#include "progression/BoxNewEra.hpp"
#include "progression/BoxSelectEra.hpp"
#include "progression/BoxUnlockNewCreature.hpp"
#include "progression/CreatureCollectionGroup.hpp"
#include "progression/ItemCreatureCollection.hpp"
#include "progression/ItemSelectEra.hpp"
#include "progression/ItemUnlockSmall.hpp"
#include "ui/EventDelegate.hpp"
#include "ui/KepaGroupTab.hpp"
#include "ui/KepaTab.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

namespace {

// Templates of the dialogs' list entries.
constexpr const char* kUnlockSlotTemplate = "Progression/ItemUnlockSmall";
constexpr const char* kMapStatusTemplate = "Progression/ItemStatusMapInZone";
constexpr const char* kEraChoiceTemplate = "Progression/ItemSelectEra";

// Panel depths of the four dialogs, and of the album's scrolling window.
constexpr int kUnlockDepth = 50;
constexpr int kNewEraDepth = 52;
constexpr int kSelectEraDepth = 54;
constexpr int kAlbumDepth = 56;
constexpr int kAlbumWindowDepth = 57;

// The era choice's entries are laid out in grid units this many reference units wide, so the
// grid's cell widths read as the designers gave them.
constexpr float kChoiceGridScale = 2.0f;

constexpr engine::Color kGold{1.0f, 0.82f, 0.3f, 1.0f};
// White with zero alpha: a marker in this colour is present but not seen.
constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

std::string tr(const std::string& term) {
    KepaEngine::Tools::LocalizedString text{term, true, {}};
    // Resolved at this moment into a plain string, so a label made from it keeps the wording of
    // the time the dialogs were built.
    return text.Value();
}

engine::Label& addTitleLabel(engine::SceneObject& parent, const std::string& name,
                             const std::string& text, engine::Vec2 at, engine::Vec2 size,
                             float fontSize, int depth) {
    engine::Label& label = kit::addLabel(parent, name, text, at, size, fontSize, depth);
    label.setBold(true);
    // Names and translations vary in length; shrinking keeps them inside the given size.
    label.setOverflow(engine::Overflow::ShrinkContent);
    return label;
}

// A strip slot: the kind's picture over its progress bar.
void buildUnlockSlot(engine::SceneObject& root) {
    kit::addSprite(root, "Slot", "UI/Slot", {0, 10}, {120, 130}, 0, true);
    auto* item = root.addComponent<ItemUnlockSmall>();
    // Starts at the size of the claim box, the same box setInfo later fits the picture into.
    item->icon = &kit::addSprite(root, "Icon", "", {0, 14}, item->claim, 1);
    item->statusbar =
        &kit::addSprite(root, "Status", item->ColorBarlocked, {0, -70}, {120, 24}, 1, true);
}

// A page of the zone: its icon for the page's leader, the leader's face and the page's bar.
void buildMapStatusSlot(engine::SceneObject& root) {
    engine::Sprite& slot = kit::addSprite(root, "Slot", "UI/Slot", {0, 10}, {150, 150}, 0, true);
    auto* item = root.addComponent<ItemStatusMapInZone>();
    item->icon = &kit::addSprite(slot.gameObject(), "Icon", "", {0, 8},
                                 {ItemStatusMapInZone::kIconBox, ItemStatusMapInZone::kIconBox}, 0);
    item->iconLeader = &kit::addSprite(slot.gameObject(), "Leader", "", {42, -42}, item->claim, 0);
    engine::Sprite& lock =
        kit::addSprite(slot.gameObject(), "Lock", "UI/Lock", {0, 0}, {72, 72}, 1);
    // Slightly see-through, so the page's icon stays visible behind the lock.
    lock.setColor({1.0f, 1.0f, 1.0f, 0.8f});
    item->lockIcon = &lock.gameObject();
    item->statusbar =
        &kit::addSprite(root, "Status", item->ColorBarlocked, {0, -82}, {120, 24}, 1, true);
}

// One era to choose: a card with the leader and the era's name, a glow marking the choice.
void buildEraChoice(engine::SceneObject& root) {
    // Drawn whole rather than nine-sliced: the choices are scaled, and scaled slices show seams.
    engine::Sprite& marker = kit::addSprite(root, "Marker", "UI/Slot", {0, 0}, {210, 250}, 0);
    marker.setColor(kClear);
    // The card is a sprite on the root itself. At 190 by 230 over a marker of 210 by 250, it
    // leaves a rim of 10 units on each side where the marker's glow shows.
    auto* card = root.addComponent<engine::Sprite>();
    card->setSpriteName("UI/Slot");
    card->setSize({190, 230});
    card->setDepth(1);
    root.addComponent<engine::BoxCollider>();
    auto* button = root.addComponent<engine::Button>();
    // The button tints the marker, never the card, so a greyed card stays grey.
    button->setTarget(&marker);
    auto* tab = root.addComponent<KepaEngine::Tools::KepaTab>();
    // The tab colours the same marker as the button: unseen normally, gold when chosen.
    tab->target = &marker.gameObject();
    tab->colorNormal = kClear;
    tab->colorPressed = kGold;

    auto* item = root.addComponent<ItemSelectEra>();
    // setEnable greys this card and the icon, and leaves the marker to the tab and the button.
    item->card = card;
    // The picture spans -50 to 100 in height and the name below it -107 to -63, so they do not
    // overlap and both stay within the card's -115 to 115.
    item->icon = &kit::addSprite(root, "Icon", "", {0, 25}, item->claim, 2);
    engine::Label& name = addTitleLabel(root, "Name", "", {0, -85}, {176, 44}, 24.0f, 2);
    item->nameEra = &name;
}

void registerEntryTemplates(engine::Templates& templates) {
    // The checks let both public functions call this in either order; whichever runs first adds
    // the templates.
    if (!templates.has(kUnlockSlotTemplate)) templates.add(kUnlockSlotTemplate, buildUnlockSlot);
    if (!templates.has(kMapStatusTemplate)) templates.add(kMapStatusTemplate, buildMapStatusSlot);
    if (!templates.has(kEraChoiceTemplate)) templates.add(kEraChoiceTemplate, buildEraChoice);
}

// A centred one-row grid of cells `cellWidth` wide.
engine::Grid& addRow(engine::SceneObject& object, float cellWidth, float cellHeight) {
    auto* grid = object.addComponent<engine::Grid>();
    grid->cellWidth = cellWidth;
    grid->cellHeight = cellHeight;
    grid->pivot = {0.5f, 0.5f};
    return *grid;
}

void buildUnlockBox(engine::SceneObject& ui) {
    engine::SceneObject* holder = ui.createChild("BoxUnlockNewCreature");
    auto* box = holder->addComponent<BoxUnlockNewCreature>();
    kit::DialogFrame d =
        kit::buildDialogFrame(*holder, "Dialog", kUnlockDepth, {900, 1180}, tr("unlock.title"));
    // The component opens and closes through the frame's element, so it needs it before it is
    // used.
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    engine::Sprite& glow = kit::addSprite(frame, "Glow", "Effects/Ring", {0, 230}, {560, 560}, 2);
    glow.setColor({1.0f, 0.9f, 0.45f, 0.7f});
    // Sized from the component's own field, so the picture's box is given in one place.
    box->icon = &kit::addSprite(frame, "Icon", "", {0, 230}, box->size, 3);
    engine::Label& name = addTitleLabel(frame, "Name", "", {0, -30}, {760, 90}, 68.0f, 3);
    box->nameCreature = &name;

    engine::SceneObject* strip = frame.createChild("Strip");
    strip->setLocalPosition({0, -200, 0});
    // Cells of 135 leave 15 units between slots 120 wide.
    addRow(*strip, 135.0f, 160.0f);
    auto* list = strip->addComponent<BoxCreatureInMap>();
    // The list makes its slots from this name, which has to match the one registered in
    // registerEntryTemplates.
    list->templateItem = kUnlockSlotTemplate;
    box->boxCreatureInMap = list;

    engine::SceneObject* reward = frame.createChild("Reward");
    reward->setLocalPosition({0, -360, 0});
    engine::Sprite& crystal =
        kit::addSprite(*reward, "Crystal", "Icons/Crystal", {-45, 0}, {90, 90}, 3);
    engine::Label& plus =
        addTitleLabel(*reward, "Amount", tr("unlock.reward"), {45, 0}, {120, 80}, 60.0f, 3);
    plus.setColor(kit::kInk);
    box->attachMentDiamond = &crystal.gameObject();

    // The button keeps a weak reference, so a press after the element is gone does nothing.
    engine::Ref<KepaEngine::Tools::UIElement> element(d.element);
    kit::addButton(frame, "Ok", tr("unlock.ok"), {0, -480}, {420, 130}, 4, [element] {
        if (element) element->close();
    });
}

void buildNewEraBox(engine::SceneObject& ui) {
    engine::SceneObject* holder = ui.createChild("BoxNewEra");
    auto* box = holder->addComponent<BoxNewEra>();
    kit::DialogFrame d =
        kit::buildDialogFrame(*holder, "Dialog", kNewEraDepth, {940, 1300}, tr("era.box.title"));
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    engine::Label& name = addTitleLabel(frame, "EraName", "", {0, 475}, {800, 90}, 64.0f, 3);
    box->nameEra = &name;
    kit::addSprite(frame, "PreviewFrame", "UI/Slot", {0, 190}, {650, 470}, 2, true);
    // Left empty here and handed to the component; it shares its centre with the preview frame.
    engine::SceneObject* preview = frame.createChild("Preview");
    preview->setLocalPosition({0, 190, 0});
    box->attachMent = preview;
    engine::Label& hint =
        kit::addLabel(frame, "Hint", tr("era.box.hint"), {0, -100}, {820, 70}, 40.0f, 3);
    hint.setColor(kit::kPale);
    hint.setOverflow(engine::Overflow::ShrinkContent);

    engine::SceneObject* pages = frame.createChild("Pages");
    pages->setLocalPosition({0, -280, 0});
    // Cells of 170 leave 20 units between page slots 150 wide.
    addRow(*pages, 170.0f, 200.0f);
    auto* list = pages->addComponent<BoxMapInZone>();
    list->templateItem = kMapStatusTemplate;
    box->boxMap = list;

    engine::Ref<KepaEngine::Tools::UIElement> element(d.element);
    kit::addButton(frame, "Ok", tr("era.box.ok"), {0, -520}, {420, 130}, 4, [element] {
        if (element) element->close();
    });
}

void buildSelectEraBox(engine::SceneObject& ui) {
    engine::SceneObject* holder = ui.createChild("BoxSelectEra");
    auto* box = holder->addComponent<BoxSelectEra>();
    kit::DialogFrame d = kit::buildDialogFrame(*holder, "Dialog", kSelectEraDepth, {980, 960},
                                               tr("era.box.choose.title"));
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    engine::Label& hint =
        kit::addLabel(frame, "Hint", tr("era.box.choose.hint"), {0, 330}, {860, 100}, 40.0f, 3);
    hint.setColor(kit::kPale);
    hint.setOverflow(engine::Overflow::ShrinkContent);

    engine::SceneObject* choices = frame.createChild("Choices");
    choices->setLocalPosition({0, 40, 0});
    // With this scale a cell height of 250 covers 500 units of the frame.
    choices->setLocalScale({kChoiceGridScale, kChoiceGridScale, 1.0f});
    box->grid = &addRow(*choices, BoxSelectEra::kFewCellWidth, 250.0f);
    box->attachMent = choices;
    box->templateItem = kEraChoiceTemplate;
    auto* tabs = choices->addComponent<KepaEngine::Tools::KepaGroupTab>();
    // The dialog chooses its tab itself once it knows which leaders can be picked.
    tabs->autoInit = false;
    tabs->isLockOnEnable = true;
    // Shared by the tabs and the confirm button, neither of which keeps the dialog alive.
    engine::Ref<BoxSelectEra> self(box);
    // Choosing a tab only tells the dialog which entry is selected; the choice is taken when the
    // confirm button calls ok.
    tabs->onChooseIndex.emplace_back(std::function<void(int)>([self](int index) {
        if (BoxSelectEra* live = self.get()) live->selectTab(index);
    }));
    box->tabs = tabs;

    engine::Button& confirm =
        kit::addButton(frame, "Confirm", tr("era.box.confirm"), {0, -360}, {420, 130}, 4, [self] {
            if (BoxSelectEra* live = self.get()) live->ok();
        });
    box->confirm = &confirm;
    // Handed over as an object, so the dialog can switch the whole close button on or off.
    box->closeButton = &d.close->gameObject();
}

void buildAlbum(engine::SceneObject& ui) {
    engine::SceneObject* holder = ui.createChild("BoxCreatureCollection");
    auto* album = holder->addComponent<BoxCreatureCollection>();
    kit::DialogFrame d =
        kit::buildDialogFrame(*holder, "Dialog", kAlbumDepth, {1000, 1700}, tr("album.title"));
    album->box = d.element;
    engine::SceneObject& frame = *d.frame;

    // Three slots a line, each wide enough for a picture of any rank and a name in type that
    // reads on a phone (two lines for names of two words).
    constexpr engine::Vec2 kWindow{920.0f, 1440.0f};
    constexpr int kColumns = 3;
    constexpr engine::Vec2 kSlot{270.0f, 310.0f};
    constexpr engine::Vec2 kSlotPitch{290.0f, 325.0f};
    constexpr float kEraTitle = 90.0f;
    constexpr float kCardMargin = 20.0f;
    engine::SceneObject* window = frame.createChild("Window");
    window->setLocalPosition({0, -60, 0});
    auto* panel = window->addComponent<engine::Panel>();
    panel->setDepth(kAlbumWindowDepth);
    panel->setClipRect({0, 0}, kWindow);
    auto* scroll = window->addComponent<engine::ScrollView>();
    scroll->movement = engine::ScrollMovement::Vertical;

    const GameDatabase& catalogue = GameDatabase::Instance();
    // The upper edge of the next card, measured from the window's centre with y pointing up. It
    // starts at 1440 / 2 - 10 = 710 and moves down card by card; what falls below -720 is outside
    // the clip until scrolled to.
    float top = kWindow.y / 2.0f - 10.0f;
    for (const CreatureCollectionTree& tree : catalogue.treeCreature) {
        // A tree without a leader has no ID to name its card or group by.
        if (tree.creatureLeader == nullptr) continue;
        const std::string& leader = tree.creatureLeader->itemID;
        // A tree with no amount still gets one slot, which also keeps the card at least one line
        // high.
        const int slots = tree.amountCreature > 0 ? tree.amountCreature : 1;
        // Rounds up: 6 slots take 2 lines and 7 take 3.
        const int lines = (slots + kColumns - 1) / kColumns;
        // Three lines give 90 + 3 * 325 + 20 = 1085.
        const float height = kEraTitle + kSlotPitch.y * static_cast<float>(lines) + kCardMargin;
        // Sprites are placed by their centre, hence half the height below the upper edge: a first
        // card 1085 high sits at 710 - 542.5 = 167.5.
        engine::Sprite& card = kit::addSprite(*window, "Era_" + leader, "UI/Row",
                                              {0, top - height / 2.0f}, {900, height}, 0, true);
        // The card takes the finger, so a drag anywhere on an era scrolls the album.
        card.gameObject().addComponent<engine::BoxCollider>();
        auto* group = card.gameObject().addComponent<CreatureCollectionGroup>();
        group->leaderID = leader;
        group->nameEra =
            &addTitleLabel(card.gameObject(), "EraName", "",
                           {0, height / 2.0f - kEraTitle / 2.0f - 5.0f}, {820, 60}, 46.0f, 1);

        for (int j = 0; j < slots; ++j) {
            const int line = j / kColumns;
            // A short last line is centred under the full ones.
            const int inLine = std::min(kColumns, slots - line * kColumns);
            // A full line sits at -290, 0 and 290, a line of two at -145 and 145, and a single
            // slot at 0. Dividing by 2.0f matters, as an integer division would shift the line of
            // two.
            const float x = kSlotPitch.x * (static_cast<float>(j % kColumns) - (inLine - 1) / 2.0f);
            // On a card 1085 high the lines sit at 290, -35 and -360. The last line's pitch ends
            // at -522.5, which leaves the 20 units of margin above the card's lower edge.
            const float y = height / 2.0f - kEraTitle - kSlotPitch.y / 2.0f -
                            kSlotPitch.y * static_cast<float>(line);
            engine::Sprite& slot = kit::addSprite(card.gameObject(), "Slot" + std::to_string(j),
                                                  "UI/Slot", {x, y}, kSlot, 1, true);
            auto* item = slot.gameObject().addComponent<ItemCreatureCollection>();
            // Both limits are set before the picture is made, because its starting size is read
            // from them. The width limit replaces the default of none, so a wide picture stays
            // inside the slot's 270 units.
            item->claimHeight = 190.0f;
            item->claimWidth = 230.0f;
            // The picture spans -43 to 147 in height and the name -146 to -50, both inside the
            // slot's -155 to 155.
            item->sprite = &kit::addSprite(slot.gameObject(), "Picture", "", {0, 52},
                                           {item->claimWidth, item->claimHeight}, 2);
            engine::Label& name =
                kit::addLabel(slot.gameObject(), "Name", "", {0, -98}, {250, 96}, 36.0f, 2);
            name.setBold(true);
            name.setOverflow(engine::Overflow::ShrinkContent);
            item->label = &name;
            // Added in slot order, so the index in the group equals the number in the slot's name.
            group->items.emplace_back(item);
        }
        album->groups.emplace_back(group);
        // Cards differ in height, so the edge moves by this card's own height and a gap of 10:
        // from 710 past a card of 1085 to -385.
        top -= height + 10.0f;
    }
}

}  // namespace

void registerProgressionTemplates(engine::Engine& engine) {
    engine::Templates& templates = engine.templates();
    registerEntryTemplates(templates);
    for (const CreatureCollectionTree& tree : GameDatabase::Instance().treeCreature) {
        if (tree.creatureLeader == nullptr) continue;
        // A copy, since the builder below captures it and may run long after this loop.
        const std::string leader = tree.creatureLeader->itemID;
        const std::string name = "EraPreview/" + leader;
        // A second call, or a second tree with the same leader, keeps the template already there.
        if (templates.has(name)) continue;
        templates.add(name, [leader](engine::SceneObject& root) {
            auto* picture = root.addComponent<engine::Sprite>();
            picture->setSpriteName("Previews/" + leader);
            // Leaves 25 units on every side when centred in the new-era box's 650 by 470 preview
            // frame, and depth 3 puts it above that frame's 2.
            picture->setSize({600, 420});
            picture->setDepth(3);
        });
    }
}

void buildProgressionDialogs(engine::SceneObject& ui) {
    // Comes first, so the names given to the lists below are already known to the templates.
    registerEntryTemplates(ui.engine().templates());
    buildUnlockBox(ui);
    buildNewEraBox(ui);
    buildSelectEraBox(ui);
    // Lays out the trees as they are now; trees added to the catalogue afterwards get no card.
    buildAlbum(ui);
}

}  // namespace Mub

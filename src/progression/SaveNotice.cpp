/*
 * Turns the save store's incidents into one dialog text with a title, and shows it when the game
 * is ready. buildSaveNotice creates the widgets and hands them to the component; start launches a
 * routine that waits for "Main", sets the strip, then asks noticeText for the wording and opens
 * the dialog if there is some. Strip and dialog are decided separately: the strip follows
 * GameManager's savingHeld, the dialog follows the incidents.
 */
#include "progression/SaveNotice.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HudPanels.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

using Outcome = engine::SaveFolder::Incident::Outcome;

constexpr int kSaveNoticeDepth = 74;

// Joins the files of `outcome` as "A, B and C".
std::string filesOf(const std::vector<engine::SaveFolder::Incident>& incidents, Outcome outcome) {
    // Files keep the order in which they were first reported, and a file reported twice with the
    // same outcome is named once.
    std::vector<std::string> files;
    for (const auto& incident : incidents) {
        if (incident.outcome == outcome &&
            std::find(files.begin(), files.end(), incident.file) == files.end())
            files.push_back(incident.file);
    }
    std::string text;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The last file is joined by an ampersand, the earlier ones by commas: two files give "a &
        // b", three give "a, b & c".
        if (i > 0) text += i + 1 == files.size() ? " & " : ", ";
        text += files[i];
    }
    return text;
}

std::string withFiles(const std::string& term, const std::string& files) {
    std::string text = hudText(term);
    // Replaces the first placeholder of the looked-up text; a text without one is returned as it
    // is, and the files are then not named.
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, files);
    return text;
}

}  // namespace

std::string SaveNotice::noticeText(engine::Engine& engine, std::string& titleOut) {
    const auto& incidents = SaveRouting::of(engine).store().incidents();
    // The gravest news leads; the others follow in the same box.
    std::string text;
    titleOut.clear();
    for (const auto& [outcome, term, titleTerm] :
         {std::tuple{Outcome::Held, "save.notice.held", "save.notice.held.title"},
          std::tuple{Outcome::Reset, "save.notice.reset", "save.notice.damaged.title"},
          std::tuple{Outcome::Restored, "save.notice.restored", "save.notice.damaged.title"}}) {
        const std::string files = filesOf(incidents, outcome);
        if (files.empty()) continue;
        // Set by the first outcome that has files, so one held and one restored file give the held
        // title above two lines, held first.
        if (titleOut.empty()) titleOut = hudText(titleTerm);
        text += (text.empty() ? "" : "\n") + withFiles(term, files);
    }
    return text;
}

void SaveNotice::start() {
    startRoutine(showWhenReady());
}

engine::Routine SaveNotice::showWhenReady() {
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    GameManager* game = GameManager::InstanceRaw();
    // Done before the early return below, so the strip is right even when there is no text or no
    // dialog.
    if (notSaving) notSaving->setActive(game != nullptr && game->savingHeld());
    std::string heading;
    const std::string text = noticeText(engine(), heading);
    if (text.empty() || !dialog) co_return;
    if (title) title->setText(heading);
    if (message) message->setText(text);
    dialog->show();
}

SaveNotice* buildSaveNotice(engine::SceneObject& root) {
    auto* notice = root.addComponent<SaveNotice>();
    kit::DialogFrame frame = kit::buildDialogFrame(
        root, "BoxSaveNotice", kSaveNoticeDepth, {900, 820}, hudText("save.notice.damaged.title"));
    engine::Label& message =
        kit::addLabel(*frame.frame, "Message", "", {0, 20}, {780, 500}, 40.0f, 3);
    message.setWrap(true);
    message.setOverflow(engine::Overflow::ShrinkContent);
    engine::Ref<KepaEngine::Tools::UIElement> element(frame.element);
    // The button's callback outlives this function, so it holds a Ref it can test instead of a
    // bare pointer.
    kit::addButton(*frame.frame, "Ok", hudText("hud.ok"), {0, -300}, {360, 130}, 4, [element] {
        if (element) element->close();
    });
    notice->dialog = frame.element;
    notice->title = frame.title;
    notice->message = &message;

    // Over the top of the page, under the counters: the one thing that must not be missed.
    engine::Sprite& strip =
        kit::addSprite(root, "NotSaving", "UI/ButtonNormal", {0, 560}, {760, 80}, 25, true);
    strip.setColor({1.0f, 0.45f, 0.45f, 1.0f});
    engine::Label& words = kit::addLabel(strip.gameObject(), "Text", hudText("save.notice.strip"),
                                         {0, 2}, {720, 60}, 36.0f, 26);
    words.setBold(true);
    words.setColor(engine::Color::white());
    words.setOutline(2.0f, kit::kTitleOutline);
    words.setOverflow(engine::Overflow::ShrinkContent);
    // Hidden until showWhenReady has seen whether saving is held.
    strip.gameObject().setActive(false);
    notice->notSaving = &strip.gameObject();
    return notice;
}

}  // namespace Mub

// HeadlessPlatform: the queue of injected events.
#include "engine/app/headless/HeadlessPlatform.h"

#include "engine/app/Application.h"
#include "engine/director/View.h"
#include "engine/input/InputDispatcher.h"

namespace eng {

View* HeadlessPlatform::createView(const std::string& title) { return View::createHeadless(title); }

void HeadlessPlatform::touchBegan(int id, Vec2 location) { _events.push_back({Kind::Began, id, location, KeyCode::NONE}); }
void HeadlessPlatform::touchMoved(int id, Vec2 location) { _events.push_back({Kind::Moved, id, location, KeyCode::NONE}); }
void HeadlessPlatform::touchEnded(int id, Vec2 location) { _events.push_back({Kind::Ended, id, location, KeyCode::NONE}); }
void HeadlessPlatform::touchCancelled(int id, Vec2 location) { _events.push_back({Kind::Cancelled, id, location, KeyCode::NONE}); }
void HeadlessPlatform::keyPressed(KeyCode code) { _events.push_back({Kind::KeyDown, 0, {}, code}); }
void HeadlessPlatform::keyReleased(KeyCode code) { _events.push_back({Kind::KeyUp, 0, {}, code}); }
void HeadlessPlatform::sendBackground() { _events.push_back({Kind::Background, 0, {}, KeyCode::NONE}); }
void HeadlessPlatform::sendForeground() { _events.push_back({Kind::Foreground, 0, {}, KeyCode::NONE}); }
void HeadlessPlatform::sendQuit(int exitCode) { _events.push_back({Kind::Quit, exitCode, {}, KeyCode::NONE}); }

void HeadlessPlatform::pumpEvents(bool frameRunning) {
    // Events injected by a callback during delivery wait for the next frame.
    std::vector<Event> events;
    events.swap(_events);
    InputDispatcher& input = InputDispatcher::instance();
    Application* app = Application::instance();
    for (const Event& event : events) {
        const bool lifecycle = event.kind == Kind::Background || event.kind == Kind::Foreground || event.kind == Kind::Quit;
        if (!lifecycle && !frameRunning) continue;
        switch (event.kind) {
            case Kind::Began: input.touchBegan(event.id, event.location); break;
            case Kind::Moved: input.touchMoved(event.id, event.location); break;
            case Kind::Ended: input.touchEnded(event.id, event.location); break;
            case Kind::Cancelled: input.touchCancelled(event.id, event.location); break;
            case Kind::KeyDown: input.key(event.key, true); break;
            case Kind::KeyUp: input.key(event.key, false); break;
            case Kind::Background:
                if (app) app->enterBackground();
                break;
            case Kind::Foreground:
                if (app) app->enterForeground();
                break;
            case Kind::Quit:
                if (app) app->quit(event.id);
                break;
        }
    }
}

}  // namespace eng

// Held, just-pressed and just-released state of a set of buttons (keys or mouse buttons).
//
// Once per frame the owner calls clear_just() and then applies that frame's press and release
// events, so just_pressed/just_released hold for exactly the frame after the change.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace engine {

template <typename T>
class ButtonInput {
  public:
    // Starts holding the button; a press while already held is not a new just-press.
    void press(T button) {
        if (contains(pressed_, button)) {
            return;
        }
        pressed_.push_back(button);
        just_pressed_.push_back(button);
    }

    // Stops holding the button; releasing a button that is not held does nothing.
    void release(T button) {
        if (!erase(pressed_, button)) {
            return;
        }
        if (!contains(just_released_, button)) {
            just_released_.push_back(button);
        }
    }

    // Releases every held button (for example when the window loses the keyboard).
    void release_all() {
        for (const T& button : pressed_) {
            if (!contains(just_released_, button)) {
                just_released_.push_back(button);
            }
        }
        pressed_.clear();
    }

    // Forgets the just-pressed and just-released marks; held buttons stay held.
    void clear_just() {
        just_pressed_.clear();
        just_released_.clear();
    }

    bool pressed(T button) const { return contains(pressed_, button); }
    bool just_pressed(T button) const { return contains(just_pressed_, button); }
    bool just_released(T button) const { return contains(just_released_, button); }

    bool any_pressed(std::initializer_list<T> buttons) const {
        return std::any_of(buttons.begin(), buttons.end(), [&](T b) { return pressed(b); });
    }
    bool any_just_pressed(std::initializer_list<T> buttons) const {
        return std::any_of(buttons.begin(), buttons.end(), [&](T b) { return just_pressed(b); });
    }

    // Held buttons in the order they went down.
    const std::vector<T>& get_pressed() const { return pressed_; }
    const std::vector<T>& get_just_pressed() const { return just_pressed_; }
    const std::vector<T>& get_just_released() const { return just_released_; }

  private:
    // A handful of buttons are held at once, so a flat vector beats a hash set here.
    static bool contains(const std::vector<T>& list, const T& button) {
        return std::find(list.begin(), list.end(), button) != list.end();
    }
    static bool erase(std::vector<T>& list, const T& button) {
        auto it = std::find(list.begin(), list.end(), button);
        if (it == list.end()) {
            return false;
        }
        list.erase(it);
        return true;
    }

    std::vector<T> pressed_;
    std::vector<T> just_pressed_;
    std::vector<T> just_released_;
};

}  // namespace engine

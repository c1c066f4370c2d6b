// Raw input events as a platform backend reports them, before the frame reads them.
#pragma once

#include <string>
#include <vector>

namespace eng {

enum class InputEventType : unsigned char {
    PointerDown,  // primary pointer (left mouse button or first finger) pressed at (x, y)
    PointerMove,  // primary pointer moved to (x, y), pressed or not
    PointerUp,    // primary pointer released at (x, y)
    // Keys by name: lower-case letters "a".."z", digits, "space", "enter", "backspace",
    // "delete", "left", "right", "up", "down", "home", "end", "escape", "tab", "f1"...
    KeyDown,
    KeyUp,
    Text,         // committed UTF-8 text from the platform's text input (IME included)
    TextEditing,  // an IME composition in progress (empty text: the composition ended)
    Quit,         // the window was closed or the OS asked the app to stop
    // The app left the player's sight (minimised, hidden tab, sent to the background) or came
    // back. Game time and sound stand still in between.
    Suspend,
    Resume,
};

// Pointer coordinates are pixels of the drawable with the origin at the bottom-left (y upwards).
struct InputEvent {
    InputEventType type;
    float x = 0, y = 0;
    std::string text;  // key name for key events, UTF-8 for text events
};

using InputEvents = std::vector<InputEvent>;

}  // namespace eng
